#pragma once
// The first layout of an analog wave window: the normal style (10500 x 6000
// twips, caption strip hidden) or the program's own maximized style (caption
// strip shown, the child active before returned to the normal style first),
// the three caption buttons, the frame picture over the window and the plot
// picture inset by the plot margins, and the plot size in the record.
//
// The layouts reach a window through AnalogWindowView, which the window side
// installs; sizes of the window and the frame picture's placement are in
// twips (15 to a pixel), everything inside the pictures in pixels.
#include <functional>
#include <string>

namespace quillon::layout {

class AnalogWindowView {
public:
    enum StripButton { ExtBtn, MaxBtn, MinBtn };

    virtual ~AnalogWindowView() = default;
    virtual int Tag() const = 0;
    // 0 normal, 1 minimized, 2 maximized.
    virtual void SetWindowState(int state) = 0;
    virtual void SetWindowSize(int widthTwips, int heightTwips) = 0;
    // Outer size, frame and caption bar included.
    virtual int WindowWidth() const = 0;
    virtual int WindowHeight() const = 0;
    virtual std::string Caption() const = 0;
    // The caption label Titlelbl on the caption strip.
    virtual void SetTitleLabel(const std::string& text) = 0;
    // The caption strip CoTitlePic (height in twips) and its buttons (pixels).
    virtual void SetStripVisible(bool visible) = 0;
    virtual void SetStripHeight(int twips) = 0;
    virtual void PlaceStripButton(StripButton button, double left, double top) = 0;
    // Caption buttons of the title bar: a button with face `face` of the
    // window's image list (1 close, 2 maximize, 3 minimize, 4 restore), white
    // transparent; returns its number.
    virtual int AddCaptionButton(int rightOffset, int face) = 0;
    virtual void SetCaptionButtonFace(int button, int face) = 0;
    virtual void RefreshCaption() = 0;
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

constexpr int ChildNormalWidth = 10500;   // twips
constexpr int ChildNormalHeight = 6000;
constexpr int CaptionStripHeight = 300;
constexpr int ChildTwipsPerPixel = 15;

// First layout of the analog window of `slot`. previousSlot: the slot,
// within its kind, of the child active before this window was made (-1:
// none); its kind is read from the active child's tag. maximized: the
// program's own maximized style.
void LayoutAnalogWindow(int slot, int previousSlot, bool maximized);

// Places the two pictures for the window's current size (WaveBackPic over
// the window from its top-left corner, WavePic inset by the plot margins,
// at least 1 x 1 pixel) and stores the plot size in the slot's record.
void PlaceAnalogPictures(AnalogWindowView& window, int slot);

// Left edges of the strip buttons for a window `widthTwips` wide: 26, 42 and
// 58 pixels left of the width in pixels.
double StripButtonLeft(AnalogWindowView::StripButton button, int widthTwips);
constexpr double StripButtonTop = 2.0;

}  // namespace quillon::layout
