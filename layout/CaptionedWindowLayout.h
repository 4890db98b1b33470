#pragma once
// What the analog and the digital wave windows share in their layout: the
// window's style (the normal size, or the program's own maximized style
// with the caption strip CoTitlePic inside the window), the three strip
// buttons ExtBtn, MaxBtn and MinBtn and the three caption buttons of the
// title bar.
//
// The layouts reach a window through CaptionedWindowView, which the window
// side implements; sizes of the window and of the strip are in twips (15 to
// a pixel), places on the strip in pixels.
namespace quillon::layout {

constexpr int ChildNormalWidth = 10500;   // twips
constexpr int ChildNormalHeight = 6000;
constexpr int CaptionStripHeight = 300;
constexpr int ChildTwipsPerPixel = 15;
constexpr double StripButtonTop = 2.0;

// Twips of a child window to whole pixels, halves to even.
int TwipsToPixels(int twips);

class CaptionedWindowView {
public:
    virtual ~CaptionedWindowView() = default;
    virtual int Tag() const = 0;
    // 0 normal, 1 minimized, 2 maximized.
    virtual void SetWindowState(int state) = 0;
    virtual void SetWindowSize(int widthTwips, int heightTwips) = 0;
    // Outer size, frame and caption bar included, in twips.
    virtual int WindowWidth() const = 0;
    virtual int WindowHeight() const = 0;
    // The caption strip CoTitlePic (height in twips) and its buttons: close
    // (k 1), restore (2) and minimize (3), placed in pixels.
    virtual void SetStripVisible(bool visible) = 0;
    virtual void SetStripHeight(int twips) = 0;
    virtual int StripHeight() const = 0;
    virtual void PlaceStripButton(int k, double left, double top) = 0;
    // Caption buttons of the title bar: a button with face `face` of the
    // window's image list (1 close, 2 maximize, 3 minimize, 4 restore), white
    // transparent; returns its number.
    virtual int AddCaptionButton(int rightOffset, int face) = 0;
    virtual void SetCaptionButtonFace(int button, int face) = 0;
    virtual void RefreshCaption() = 0;
};

// Left edge in pixels of strip button k for a window `widthTwips` wide:
// 26, 42 and 58 pixels left of the width in pixels (single precision), so
// that the 16-pixel buttons stand edge to edge, the close button rightmost.
double StripButtonLeft(int k, int widthTwips);
// Places the three strip buttons for the window's current width.
void PlaceStripButtons(CaptionedWindowView& window);

// The normal state at 10500 x 6000 twips.
void SetNormalSize(CaptionedWindowView& window);
// The strip hidden, 300 twips high.
void HideStrip(CaptionedWindowView& window);
// The normal-state faces of the minimize (3) and maximize (2) caption
// buttons; nothing repainted.
void ShowNormalFaces(CaptionedWindowView& window);
// The first layout's style and caption buttons of a new window.
// maximized: the program's own maximized style. previousSlot: the slot,
// within its kind, of the child active before the window was made (-1:
// none); in that style that child, of the kind the active child's tag
// names, first returns to the normal style; then the window is maximized
// with the strip shown 300 twips high and its buttons placed. Otherwise the
// normal size and the strip hidden, in the order the kind of window takes
// them. Then the three caption buttons (close at offset -33, maximize and
// minimize) and the caption repainted.
enum class NormalStyleOrder { SizeFirst, StripFirst };
void LayOutStyleAndCaptionButtons(CaptionedWindowView& window, int previousSlot, bool maximized,
                                  NormalStyleOrder order);

}  // namespace quillon::layout
