#pragma once
// The redraw of an analog wave window: brings the frame and plot pictures of
// a slot up to date with its document, in layers through the window's
// off-screen buffers (grid cache, grid with limit lines, finished plot), in
// screen colours or, while the document is printed, in print colours.
#include "analog_view/CurvePlot.h"
#include "analog_view/GridLayout.h"
#include "analog_view/Overlays.h"
#include "analog_view/ViewTarget.h"

#include <vector>

namespace quillon::analog_view {

// Redraws the window of `slot`. fullRedraw true recomputes grid, labels and
// the grid cache; false reuses them. When expand to suit refits the view, the
// redraw becomes full and fullRedraw is set to true in the caller's variable
// (a caller that must not see that change passes a copy). Nothing happens for
// a slot outside 0..10 or one without a registered target.
//
// On screen the plot picture ends with the complete view and the selection
// band, the plot buffer with the same picture without the band, the grid
// buffer with the grid of the last full redraw, the limit buffer with grid
// and limit lines (when a kind is shown), the frame picture with the labels
// of the last full redraw and the current scroll thumbs; the target is asked
// to repaint. While the record's Printing is set the redraw is always full,
// in black on white, without band, thumbs or repaint, and the finished plot is
// copied into the frame picture at the plot margins.
void RedrawAnalogWave(int slot, bool& fullRedraw);
// The same redraw for a caller whose own flag stays as it is.
void RedrawAnalogView(int slot, bool fullRedraw);

// The size in pixels of the plot picture of the slot's registered target;
// 0 x 0 without one.
void AnalogPlotSize(int slot, int& width, int& height);

// Installs the window-side hooks of the document code below this folder:
// RedrawAnalogWave, CreateWaveBuffers and ReleaseWaveBuffers, AnalogPlotSize,
// and the targets' picture sizes as the source of the buffer sizes.
void InstallAnalogViewHooks();

// Working storage of a slot's redraws.
struct ViewScratch {
    CurveScratch curve;
    std::vector<int> marks;
    // What the limit buffer holds: the limit lines drawn over which grid.
    // A redraw whose grid and lines are the same reuses the buffer as it is.
    struct LimitStamp {
        bool valid = false;
        const platform::Surface* limitBuffer = nullptr;
        const platform::Surface* gridBuffer = nullptr;
        unsigned long long gridGeneration = 0;
        LimitLineInputs lines;
        bool print = false;
    } limitStamp;
    unsigned long long gridGeneration = 0;  // counts the grids drawn into the grid buffer
};
ViewScratch& ScratchOf(int slot);

}  // namespace quillon::analog_view
