#pragma once
// The first layout of an analog wave window: the normal style (10500 x 6000
// twips, caption strip hidden) or the program's own maximized style (caption
// strip shown, the child active before returned to the normal style first),
// the three caption buttons, the frame picture over the window and the plot
// picture inset by the plot margins, and the plot size in the record.
//
// The layouts reach a window through AnalogWindowView, which the window side
// installs; sizes of the window and the frame picture's placement are in
// twips (15 to a pixel), everything inside the pictures in pixels. The
// window's style, strip and caption buttons are those of every wave window
// (CaptionedWindowLayout.h).
#include "layout/CaptionedWindowLayout.h"

#include <functional>
#include <string>

namespace quillon::layout {

class AnalogWindowView : public virtual CaptionedWindowView {
public:
    virtual std::string Caption() const = 0;
    // The caption label Titlelbl on the caption strip.
    virtual void SetTitleLabel(const std::string& text) = 0;
    // Both pictures get a black background.
    virtual void SetPicturesBlack() = 0;
    // WaveBackPic: placement in twips; its inner size in pixels.
    virtual void PlaceFramePicture(int left, int top, int width, int height) = 0;
    virtual int FrameScaleWidth() const = 0;
    virtual int FrameScaleHeight() const = 0;
    // WavePic inside WaveBackPic, in pixels; its inner size in pixels.
    virtual void PlacePlotPicture(double left, double top, double width, double height) = 0;
    virtual int PlotScaleWidth() const = 0;
    virtual int PlotScaleHeight() const = 0;
};

// The window of an analog slot: made on first use when `create` is true,
// else null when the slot has none. Installed by the window side.
using AnalogWindowProvider = std::function<AnalogWindowView*(int slot, bool create)>;
void SetAnalogWindowProvider(AnalogWindowProvider provider);
AnalogWindowView* AnalogWindowOf(int slot, bool create);

// First layout of the analog window of `slot`. previousSlot: the slot,
// within its kind, of the child active before this window was made (-1:
// none); its kind is read from the active child's tag. maximized: the
// program's own maximized style.
void LayoutAnalogWindow(int slot, int previousSlot, bool maximized);

// Places the two pictures for the window's current size (WaveBackPic over
// the window from its top-left corner, WavePic inset by the plot margins,
// at least 1 x 1 pixel) and stores the plot size in the slot's record.
void PlaceAnalogPictures(AnalogWindowView& window, int slot);

}  // namespace quillon::layout
