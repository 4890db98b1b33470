#pragma once
// The six off-screen drawing buffers of an analog window: overlay, grid, plot
// and limit buffers of the plot picture's size, black when made, and the two
// scroll-thumb buffers of the frame picture's size. Grid and plot buffers are
// made with the window's pictures; the others only while they are used: the
// overlay from the first gesture that needs it, the limit buffer while limit
// lines are shown, a thumb buffer while its thumb is drawn (the view zoomed
// on that axis). Absent buffers are null; the drawing code skips them.
#include <functional>
#include <optional>

namespace quillon::platform {
class Surface;
}

namespace quillon::core {

struct WavePictureSizes {
    int plotWidth = 0, plotHeight = 0;    // WavePic
    int frameWidth = 0, frameHeight = 0;  // WaveBackPic
};

// Where the sizes of a slot's pictures come from: the window side installs a
// source (null removes it). Without one, or when it knows no pictures for the
// slot, the record's PlotWidth and PlotHeight give the plot, and the frame is
// the plot plus the plot margins.
using WavePictureSizeSource = std::function<std::optional<WavePictureSizes>(int slot)>;
void SetWavePictureSizeSource(WavePictureSizeSource source);
WavePictureSizes WavePictureSizesOf(int slot);

// Makes the slot's grid and plot buffers at the current picture sizes; the
// overlay and limit buffers are made later at the same plot size (below). A
// buffer that cannot be made (no pixels, or no memory for them) stays null;
// the others are still made. Buffers the slot still holds, overlay, limit and
// thumb buffers too, are released first. A slot outside 0..10 is ignored.
void CreateWaveBuffers(int slot);
void CreateWaveBuffers(int slot, const WavePictureSizes& sizes);
// True when the slot's last CreateWaveBuffers could not make a buffer for
// lack of memory (a window being built then cannot be finished).
bool WaveBuffersShortOfMemory(int slot);

// Frees every buffer of the slot that exists; absent ones are skipped.
void ReleaseWaveBuffers(int slot);

// The slot's overlay buffer, made (black) at the plot size of the slot's
// last CreateWaveBuffers the first time it is asked for; null when the slot
// has no buffers or the buffer cannot be made.
struct AnalogWaveRecord;
platform::Surface* OverlayBufferOf(int slot);

// The limit buffer a redraw needs: made (black) at the plot size of the
// slot's last CreateWaveBuffers while limit lines are shown, freed while
// they are not. True when the buffer was made or freed, so that nothing
// remembered about the old one is taken for the new one.
bool KeepLimitBuffer(int slot, bool shown);

// The thumb buffers a redraw needs: the buffer of each thumb drawn is made
// at the frame's size (made again when the frame's size changed), the buffer
// of a thumb not drawn is freed. Windows whose frames have the same size share
// their thumb buffers (each holds only what one draw copies into it); a
// buffer goes when no window holds it.
void KeepThumbBuffers(AnalogWaveRecord& w, int frameWidth, int frameHeight, bool horizontal,
                      bool vertical);

}  // namespace quillon::core
