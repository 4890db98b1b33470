#pragma once
// The two pictures of an analog wave window as the drawing code sees them:
// the frame picture (WaveBackPic: axis labels and scroll thumbs around the
// plot) and the plot picture (WavePic, placed inside the frame at the plot
// margins). Each is a persistent surface that the window shows; the drawing
// asks for a repaint when it has finished. The window registers itself per
// slot; tests register in-memory pictures.
#include "platform/Surface.h"

#include <memory>

namespace quillon::analog_view {

class AnalogViewTarget {
public:
    virtual ~AnalogViewTarget() = default;
    // WaveBackPic; null while the window has none.
    virtual platform::Surface* FramePicture() = 0;
    // WavePic; null while the window has none.
    virtual platform::Surface* PlotPicture() = 0;
    // The pictures changed: show them on screen.
    virtual void RequestRepaint() = 0;
};

// The target of an analog slot (0..9), or null when none is registered.
// Registering null removes the slot's target. The registry does not own it.
void SetAnalogViewTarget(int slot, AnalogViewTarget* target);
AnalogViewTarget* AnalogViewTargetOf(int slot);
void ClearAnalogViewTargets();

// Two in-memory pictures: a frame of the given size and the plot inside it at
// the plot margins (at least one pixel each way).
class MemoryViewTarget final : public AnalogViewTarget {
public:
    MemoryViewTarget(int frameWidth, int frameHeight);
    platform::Surface* FramePicture() override { return &frame_; }
    platform::Surface* PlotPicture() override { return &plot_; }
    void RequestRepaint() override { ++repaints_; }
    int Repaints() const { return repaints_; }

private:
    platform::Surface frame_;
    platform::Surface plot_;
    int repaints_ = 0;
};

}  // namespace quillon::analog_view
