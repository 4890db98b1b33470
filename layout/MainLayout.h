#pragma once
// Placement of the main window's chrome: the layers and their end pictures,
// the drawn menu buttons, the status panels, the side bar and the two
// toolbar arrangements. The procedures act on the main window through the
// FrameView it installs; sizes of the window are in twips (15 to a pixel),
// everything inside a layer in pixels.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::layout {

constexpr int TwipsPerPixel = 15;

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The main window as the layout sees it.
class FrameView {
public:
    virtual ~FrameView() = default;
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    // Left and top in pixels within the control's own picture.
    virtual void Move(const std::string& control, int left, int top) = 0;
    virtual void SetLeft(const std::string& control, int left) = 0;
    virtual int Left(const std::string& control) const = 0;
    virtual int Width(const std::string& control) const = 0;  // pixels
    // Height (top and bottom layers) or width (left and right layers) of a
    // docked layer, in twips.
    virtual void SetLayerExtent(const std::string& layer, int twips) = 0;
    virtual int LayerWidthTwips(const std::string& layer) const = 0;
    // A one-pixel line into the persistent image of a picture.
    virtual void DrawLine(const std::string& picture, int x1, int y1, int x2, int y2,
                          std::uint32_t rgb) = 0;
    // The Max button's normal, hover and pressed faces from the image list
    // of the window buttons (images 1 to 4).
    virtual void SetMaxButtonImages(int normal, int hover, int pressed) = 0;
    virtual bool IsMinimized() const = 0;
    // The window's rectangle and the screen, in twips.
    virtual void SetWindowWidth(int twips) = 0;
    virtual void SetWindowHeight(int twips) = 0;
    virtual void SetWindowLeft(double twips) = 0;
    virtual void SetWindowTop(double twips) = 0;
    virtual int WindowLeft() const = 0;
    virtual int WindowTop() const = 0;
    virtual int WindowWidth() const = 0;
    virtual int WindowHeight() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The part of the screen not taken by panels and docks.
    virtual TwipRect AvailableArea() const = 0;
};

void SetFrameView(FrameView* view);
FrameView* CurrentFrameView();

// ---- State kept for the main window ----
// Home places of the nine drawn menu buttons (pixels in Leftmnupic).
extern std::array<std::int32_t, 9> MenuButtonLeft;
// The program's own maximized state and the rectangle to restore to, in
// twips. Held in 32 bits: a window on a second monitor lies beyond the
// range of 16-bit twips.
extern bool MainMaximized;
extern std::int32_t MainRestoreLeft, MainRestoreTop, MainRestoreWidth, MainRestoreHeight;
// 1 while the side bar stands anywhere but the left edge, else 0.
extern int SideBarNotDockedLeft;

void ResetLayoutState();

// ---- Names ----
extern const std::vector<std::string> AnalogOnlyControls;
extern const std::vector<std::string> DigitalOnlyControls;
extern const std::vector<std::string> SharedToolbarControls;
extern const std::vector<std::string> AnalogStatusPanels;   // the eight analog panels
extern const std::vector<std::string> StatusPanels;         // all ten, in anchoring order

// One row of the toolbar position table: Left in each arrangement (-1 when
// the arrangement does not place the control).
struct ToolbarPlace {
    const char* control;
    int top;
    int analog;
    int analogWithDigital;
    int digital;
};
const std::vector<ToolbarPlace>& ToolbarPlaces();

constexpr int ToolbarRow1Top = 39;
constexpr int ToolbarRow2Top = 67;

// ---- Procedures ----
void InitMainWindowLayout();
void PlaceMenuBarButtons();
void ShowAnalogToolButtons(bool visible);
void ShowDigitalToolButtons(bool visible);
void LayoutAnalogToolbar();
void LayoutDigitalToolbar();
void ShowIdlePanel();
void ShowSideBar();
void LayoutMenuLayer();
void LayoutTopBorder();
void LayoutBottomBorder();
void LayoutStatusLayer();
void SetMaximizeButtonPictures(bool maximized);


}  // namespace quillon::layout
