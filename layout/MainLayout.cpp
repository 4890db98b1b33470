/*
 * Places the main window's border pictures, menu buttons, status panels and toolbar by naming
 * controls to the installed FrameView, which does the actual moving. Until SetFrameView is called,
 * requests land on a view that ignores them. InitMainWindowLayout sizes and centres the window,
 * and PlaceMenuBarButtons records where the buttons ended up; both keep their results in shared
 * variables. Switching the toolbar sets visibility from name lists and then takes positions from
 * one table. The layer procedures work from the current layer width, so they have to run again
 * when that width changes.
 */
#include "layout/MainLayout.h"

#include "core/Globals.h"

#include <cmath>

namespace quillon::layout {
using namespace core;

namespace {
// Not owned: whoever installs the view keeps it alive, and passes null to SetFrameView before
// destroying it.
FrameView* view = nullptr;

// A view that does nothing, so the procedures are safe before the window exists.
class NullView final : public FrameView {
public:
    void SetVisible(const std::string&, bool) override {}
    void Move(const std::string&, int, int) override {}
    void SetLeft(const std::string&, int) override {}
    int Left(const std::string&) const override { return 0; }
    int Width(const std::string&) const override { return 0; }
    void SetLayerExtent(const std::string&, int) override {}
    int LayerWidthTwips(const std::string&) const override { return 0; }
    void DrawLine(const std::string&, int, int, int, int, std::uint32_t) override {}
    void SetMaxButtonImages(int, int, int) override {}
    bool IsMinimized() const override { return false; }
    void SetWindowWidth(int) override {}
    void SetWindowHeight(int) override {}
    void SetWindowLeft(double) override {}
    void SetWindowTop(double) override {}
    int WindowLeft() const override { return 0; }
    int WindowTop() const override { return 0; }
    int WindowWidth() const override { return 0; }
    int WindowHeight() const override { return 0; }
    int ScreenWidth() const override { return 0; }
    int ScreenHeight() const override { return 0; }
    TwipRect AvailableArea() const override { return {}; }
};

// Looks the view up on each call, so a newly installed view takes effect at once. Procedures that
// keep the reference in a local hold it just for their own run.
FrameView& V() {
    static NullView null;
    return view ? *view : null;
}

// Both colours have three equal components, so they read the same in RGB and BGR order.
constexpr std::uint32_t GrooveDark = 0x6E6E6E;   // RGB(110, 110, 110)
constexpr std::uint32_t GrooveLight = 0xFFFFFF;

// A dark line directly above a light one looks like an engraved groove. It starts at x 15 and ends
// at x2, which the caller picks to suit the length of its first toolbar row.
void DrawGroove(int x2) {
    V().DrawLine("Leftmnupic", 15, 64, x2, 64, GrooveDark);
    V().DrawLine("Leftmnupic", 15, 65, x2, 65, GrooveLight);
}

enum class Arrangement { Analog, AnalogWithDigital, Digital };

// Moves the controls that have a place in the given arrangement and does not touch visibility. The
// caller therefore has to show and hide the controls as well, or those left out would stay visible
// at their old positions.
void PlaceToolbar(Arrangement which) {
    for (const ToolbarPlace& place : ToolbarPlaces()) {
        int left = which == Arrangement::Analog              ? place.analog
                   : which == Arrangement::AnalogWithDigital ? place.analogWithDigital
                                                             : place.digital;
        // A control marked -1 keeps its former position. The test is for negative values, so 0
        // would still be a valid left edge.
        if (left >= 0) V().Move(place.control, left, place.top);
    }
}
}  // namespace

void SetFrameView(FrameView* v) { view = v; }
FrameView* CurrentFrameView() { return view; }

std::array<std::int32_t, 9> MenuButtonLeft{};
bool MainMaximized = false;
std::int32_t MainRestoreLeft = 0, MainRestoreTop = 0, MainRestoreWidth = 0, MainRestoreHeight = 0;
int SideBarNotDockedLeft = 0;

// Resets the variables only and moves nothing; the window and its buttons stay where they are
// until the layout procedures run.
void ResetLayoutState() {
    MenuButtonLeft.fill(0);
    MainMaximized = false;
    MainRestoreLeft = MainRestoreTop = MainRestoreWidth = MainRestoreHeight = 0;
    SideBarNotDockedLeft = 0;
}


// Hidden as a group when the digital toolbar is laid out. A name here needs -1 in the digital
// column of ToolbarPlaces, and the names must match the view's spelling exactly, index in brackets
// included.
const std::vector<std::string> AnalogOnlyControls = {
    "SelectAresBtn", "HandDrawAresBtn", "LineDrawAresBtn", "MarkAresBtn", "MarkXAresBtn",
    "MarkYAresBtn", "MarkFixAresBtn", "GridAresBtn", "CursorTrackAresBtn", "ExpandsuitAresBtn",
    "ZoomUndoAresBtn", "ZoomXAresBtn", "ZoomYAresBtn", "ZoomRegionAresBtn", "ZoomOutCenterAresBtn",
    "LoadAresBtn", "Seprator(3)", "Seprator(7)", "Seprator(8)"};

// The counterpart for the analog toolbars: these names have -1 in both analog columns.
// NewDigitWaveAresBtn and OpenDigitAresBtn are in neither list, so switching the toolbar leaves
// their visibility alone.
const std::vector<std::string> DigitalOnlyControls = {
    "InsertNodeAresBtn", "FindAresBtn", "SortAresBtn", "SortDescendAresBtn", "BusToBranchAresBtn",
    "BranchToBusAresBtn", "ExpandAllAresBtn", "CloseAllAresBtn", "ZoomInAresBtn", "ZoomOutAresBtn",
    "LoadDigitAresBtn"};

const std::vector<std::string> SharedToolbarControls = {
    "NewAnaWaveAresBtn", "OpenAresBtn", "SaveAresBtn", "PrintAresBtn", "CutAresBtn", "CopyAresBtn",
    "PasteAresBtn", "DeletAresBtn", "UndoAresBtn", "ResumeAresBtn", "EditPointAresBtn",
    "ConnectAresBtn", "TransAresBtn", "HelpAresBtn", "ZoomNotAresBtn", "Seprator(0)", "Seprator(1)",
    "Seprator(2)", "Seprator(4)", "Seprator(5)", "Seprator(6)"};

// ShowIdlePanel works on these eight, so the two digital panels at the end of StatusPanels keep
// their visibility there.
const std::vector<std::string> AnalogStatusPanels = {
    "picEditDot", "picIdle", "picLineDraw", "picSelect", "PicZoom", "picZoomCenter", "picZoomH", "picZoomV"};

const std::vector<std::string> StatusPanels = {
    "picEditDot", "picIdle", "picLineDraw", "picSelect", "PicZoom", "picZoomCenter", "picZoomH",
    "picZoomV", "picDigitFind_Edit", "picDigitDispTimeBar"};

// Neighbouring buttons stand 29 px apart, and a new button widens a row by that much. The two
// digital buttons in row 1 therefore push everything from SaveAresBtn on by 58 in the middle
// column: 75 becomes 133, and HelpAresBtn goes from 579 to 637. Row 2 is the same in both analog
// columns. One table keeps the three arrangements side by side, so a control that is moved has to
// be checked in each column.
const std::vector<ToolbarPlace>& ToolbarPlaces() {
    static const std::vector<ToolbarPlace> places = {
        // Row 1
        {"NewAnaWaveAresBtn", ToolbarRow1Top, 17, 17, 17},
        {"NewDigitWaveAresBtn", ToolbarRow1Top, -1, 75, 75},
        {"OpenAresBtn", ToolbarRow1Top, 46, 46, 46},
        {"OpenDigitAresBtn", ToolbarRow1Top, -1, 104, 104},
        {"SaveAresBtn", ToolbarRow1Top, 75, 133, 133},
        {"PrintAresBtn", ToolbarRow1Top, 104, 162, 162},
        {"Seprator(0)", ToolbarRow1Top, 136, 194, 194},
        {"CutAresBtn", ToolbarRow1Top, 145, 203, 203},
        {"CopyAresBtn", ToolbarRow1Top, 174, 232, 232},
        {"PasteAresBtn", ToolbarRow1Top, 203, 261, 261},
        {"DeletAresBtn", ToolbarRow1Top, 232, 290, 290},
        {"Seprator(1)", ToolbarRow1Top, 264, 322, 322},
        {"UndoAresBtn", ToolbarRow1Top, 273, 331, 331},
        {"ResumeAresBtn", ToolbarRow1Top, 302, 360, 360},
        {"Seprator(2)", ToolbarRow1Top, 334, 392, 392},
        {"SelectAresBtn", ToolbarRow1Top, 343, 401, -1},
        {"Seprator(3)", ToolbarRow1Top, 375, 433, -1},
        {"HandDrawAresBtn", ToolbarRow1Top, 384, 442, -1},
        {"LineDrawAresBtn", ToolbarRow1Top, 413, 471, -1},
        {"InsertNodeAresBtn", ToolbarRow1Top, -1, -1, 401},
        {"FindAresBtn", ToolbarRow1Top, -1, -1, 430},
        {"EditPointAresBtn", ToolbarRow1Top, 442, 500, 459},
        {"Seprator(4)", ToolbarRow1Top, 471, 529, 491},
        {"ConnectAresBtn", ToolbarRow1Top, 480, 538, 500},
        {"LoadAresBtn", ToolbarRow1Top, 509, 567, -1},
        {"LoadDigitAresBtn", ToolbarRow1Top, -1, -1, 529},
        {"TransAresBtn", ToolbarRow1Top, 538, 596, 558},
        {"Seprator(5)", ToolbarRow1Top, 570, 628, 590},
        {"HelpAresBtn", ToolbarRow1Top, 579, 637, 599},
        // Row 2
        {"MarkAresBtn", ToolbarRow2Top, 17, 17, -1},
        {"MarkXAresBtn", ToolbarRow2Top, 46, 46, -1},
        {"MarkYAresBtn", ToolbarRow2Top, 75, 75, -1},
        {"MarkFixAresBtn", ToolbarRow2Top, 104, 104, -1},
        {"SortAresBtn", ToolbarRow2Top, -1, -1, 17},
        {"SortDescendAresBtn", ToolbarRow2Top, -1, -1, 46},
        {"BusToBranchAresBtn", ToolbarRow2Top, -1, -1, 75},
        {"BranchToBusAresBtn", ToolbarRow2Top, -1, -1, 104},
        {"ExpandAllAresBtn", ToolbarRow2Top, -1, -1, 133},
        {"CloseAllAresBtn", ToolbarRow2Top, -1, -1, 162},
        {"Seprator(6)", ToolbarRow2Top, 136, 136, 194},
        {"GridAresBtn", ToolbarRow2Top, 145, 145, -1},
        {"Seprator(7)", ToolbarRow2Top, 177, 177, -1},
        {"CursorTrackAresBtn", ToolbarRow2Top, 186, 186, -1},
        {"Seprator(8)", ToolbarRow2Top, 218, 218, -1},
        {"ExpandsuitAresBtn", ToolbarRow2Top, 227, 227, -1},
        {"ZoomXAresBtn", ToolbarRow2Top, 256, 256, -1},
        {"ZoomYAresBtn", ToolbarRow2Top, 285, 285, -1},
        {"ZoomRegionAresBtn", ToolbarRow2Top, 314, 314, -1},
        {"ZoomOutCenterAresBtn", ToolbarRow2Top, 343, 343, -1},
        {"ZoomUndoAresBtn", ToolbarRow2Top, 372, 372, -1},
        {"ZoomInAresBtn", ToolbarRow2Top, -1, -1, 204},
        {"ZoomOutAresBtn", ToolbarRow2Top, -1, -1, 233},
        {"ZoomNotAresBtn", ToolbarRow2Top, 401, 401, 262},
    };
    return places;
}

void InitMainWindowLayout() {
    FrameView& v = V();
    // 1-4. Layer sizes (the pictures inside measure in pixels).
    v.SetLayerExtent("MenuLayerPic", 1485);
    // Extents are in twips while the contents use pixels: 780 twips make a layer 52 px high.
    v.SetLayerExtent("statelayerpic", 780);
    v.SetLayerExtent("Wavecutlayerpic", 1140);
    v.SetLayerExtent("upkuanglayer", 165);
    v.SetLayerExtent("dnkuanglayerpic", 150);
    v.SetLayerExtent("leftkuang", 180);
    // 5. Start size.
    v.SetWindowHeight(9000);
    // 12075 x 9000 twips are 805 x 600 px.
    v.SetWindowWidth(12075);
    // 6. Centred on the screen, from the size as the window reports it.
    v.SetWindowLeft((v.ScreenWidth() - v.WindowWidth()) / 2.0);
    // The size is read back because the window may not have taken exactly what was asked for.
    // Dividing by 2.0 keeps a half twip: a screen 28800 wide and a window 12075 wide give a left
    // edge of 8362.5.
    v.SetWindowTop((v.ScreenHeight() - v.WindowHeight()) / 2.0);
    // 7. Not maximized; the restore rectangle is this placement.
    MainMaximized = false;
    // Read after the move, so the rectangle holds the placement the window really has, in whole
    // twips.
    MainRestoreLeft = v.WindowLeft();
    MainRestoreTop = v.WindowTop();
    MainRestoreWidth = v.WindowWidth();
    MainRestoreHeight = v.WindowHeight();
}

void PlaceMenuBarButtons() {
    for (int i = 0; i < 9; ++i) {
        std::string name = "MnuBtnAresBtn(" + std::to_string(i) + ")";
        // The nine buttons stand 52 px apart, from 196 for the first to 612 for the last.
        V().Move(name, 196 + 52 * i, 5);
        // Stores the position the view reports, not the one requested. With no view installed this
        // is 0, so the procedure has to run again once there is one.
        MenuButtonLeft[i] = V().Left(name);
    }
}

void ShowAnalogToolButtons(bool visible) {
    for (const std::string& name : AnalogOnlyControls) V().SetVisible(name, visible);
}

void ShowDigitalToolButtons(bool visible) {
    for (const std::string& name : DigitalOnlyControls) V().SetVisible(name, visible);
}

void LayoutAnalogToolbar() {
    ShowDigitalToolButtons(false);
    ShowAnalogToolButtons(true);
    // With the digital feature on, the row is longer to make room for the two extra buttons, and
    // the groove is drawn to 662. The plain analog arrangement draws no groove here.
    if (DigitalFeatureEnabled) {
        PlaceToolbar(Arrangement::AnalogWithDigital);
        DrawGroove(662);
    } else {
        PlaceToolbar(Arrangement::Analog);
    }
}

void LayoutDigitalToolbar() {
    ShowDigitalToolButtons(true);
    ShowAnalogToolButtons(false);
    PlaceToolbar(Arrangement::Digital);
    DrawGroove(620);
}

// Leaves picIdle as the one visible panel of the eight. They share the right end of the status
// layer, so two visible at once would overlap.
void ShowIdlePanel() {
    for (const std::string& name : AnalogStatusPanels)
        if (name != "picIdle") V().SetVisible(name, false);
    V().SetVisible("picIdle", true);
}

void ShowSideBar() {
    V().SetVisible("ActiveBar21", true);
    SideBarNotDockedLeft = 0;
}

void LayoutMenuLayer() {
    FrameView& v = V();
    // A minimized window has no useful layer width to anchor to, so the pictures keep their places
    // until a later call.
    if (v.IsMinimized()) return;
    double w = v.LayerWidthTwips("MenuLayerPic") / static_cast<double>(TwipsPerPixel);
    // The fraction is dropped after the subtraction: a layer of 12080 twips is 805.33 px, and with
    // a picture 200 px wide the left edge becomes 605.
    int right = static_cast<int>(w - v.Width("Rightmnupic"));
    v.Move("Leftmnupic", 0, 0);
    v.Move("Rightmnupic", right, 0);
    // The mask starts 800 px left of the right-hand picture, which puts it at a negative position
    // in a narrow window.
    v.Move("MenuMaskPic", right - 800, 0);
}

void LayoutTopBorder() {
    FrameView& v = V();
    if (v.IsMinimized()) return;
    double w = v.LayerWidthTwips("upkuanglayer") / static_cast<double>(TwipsPerPixel);
    v.Move("upkuangleftpic", 0, 0);
    v.Move("upkuangrightpic", static_cast<int>(w - v.Width("upkuangrightpic")), 0);
}

void LayoutBottomBorder() {
    FrameView& v = V();
    if (v.IsMinimized()) return;
    double w = v.LayerWidthTwips("dnkuanglayerpic") / static_cast<double>(TwipsPerPixel);
    v.Move("dnkuangleftpic", 0, 0);
    v.Move("dnkuangrightpic", static_cast<int>(w - v.Width("dnkuangrightpic")), 0);
}

// Every status panel is set flush with the right edge by its own width, so panels of different
// widths still end at the same place. The hidden ones are moved too and are in position when
// shown.
void LayoutStatusLayer() {
    FrameView& v = V();
    if (v.IsMinimized()) return;
    double w = v.LayerWidthTwips("statelayerpic") / static_cast<double>(TwipsPerPixel);
    v.Move("Leftstatepic", 0, 0);
    for (const std::string& panel : StatusPanels)
        v.Move(panel, static_cast<int>(w - v.Width(panel)), 0);
    // Measured from the width of picZoomV, whichever panel is visible.
    v.Move("statemaskpic", static_cast<int>(w - v.Width("picZoomV") - 800), 0);
}

// Normal and hover use the same image in both states; just the pressed face differs. Changes the
// pictures alone, not MainMaximized.
void SetMaximizeButtonPictures(bool maximized) {
    if (maximized)
        V().SetMaxButtonImages(3, 3, 4);
    else
        V().SetMaxButtonImages(1, 1, 2);
}

}  // namespace quillon::layout
