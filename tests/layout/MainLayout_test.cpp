/*
 * Runs the main window's layout functions against a FakeFrame and compares what they leave there
 * with fixed numbers: toolbar positions and groove, start size, menu buttons, right-edge
 * anchoring, panels and the maximize button. Inputs go in through the frame's fields and the
 * layout's globals, such as DigitalFeatureEnabled, and must be set before the call that reads
 * them. The fixture gives each test a new frame and resets those globals around it.
 */
#include "layout/MainLayout.h"

#include "core/Globals.h"
#include "tests/layout/FakeFrame.h"

#include <gtest/gtest.h>

#include <set>

using namespace quillon;
using namespace quillon::core;

namespace {

// The frame member is built before SetUp and destroyed after TearDown, so both resets run with a
// frame registered. Resetting on both sides keeps a test independent of globals left by tests
// before it, and leaves none behind.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout::ResetLayoutState();
        DigitalFeatureEnabled = false;
    }
    void TearDown() override {
        layout::ResetLayoutState();
        DigitalFeatureEnabled = false;
    }
    FakeFrame frame;
};

// One control's top and its left in each of three arrangements, where -1 means that the
// arrangement does not place it. SelectAresBtn, for example, stands at 343, or at 401 with the
// digital feature on, and has no place in the digital toolbar.
struct Expected {
    const char* control;
    int top, analog, analogWithDigital, digital;
};

// The binding position table of the two toolbar rows.
const Expected kTable[] = {
    {"NewAnaWaveAresBtn", 39, 17, 17, 17},   {"NewDigitWaveAresBtn", 39, -1, 75, 75},
    {"OpenAresBtn", 39, 46, 46, 46},         {"OpenDigitAresBtn", 39, -1, 104, 104},
    {"SaveAresBtn", 39, 75, 133, 133},       {"PrintAresBtn", 39, 104, 162, 162},
    {"Seprator(0)", 39, 136, 194, 194},      {"CutAresBtn", 39, 145, 203, 203},
    {"CopyAresBtn", 39, 174, 232, 232},      {"PasteAresBtn", 39, 203, 261, 261},
    {"DeletAresBtn", 39, 232, 290, 290},     {"Seprator(1)", 39, 264, 322, 322},
    {"UndoAresBtn", 39, 273, 331, 331},      {"ResumeAresBtn", 39, 302, 360, 360},
    {"Seprator(2)", 39, 334, 392, 392},      {"SelectAresBtn", 39, 343, 401, -1},
    {"Seprator(3)", 39, 375, 433, -1},       {"HandDrawAresBtn", 39, 384, 442, -1},
    {"LineDrawAresBtn", 39, 413, 471, -1},   {"InsertNodeAresBtn", 39, -1, -1, 401},
    {"FindAresBtn", 39, -1, -1, 430},        {"EditPointAresBtn", 39, 442, 500, 459},
    {"Seprator(4)", 39, 471, 529, 491},      {"ConnectAresBtn", 39, 480, 538, 500},
    {"LoadAresBtn", 39, 509, 567, -1},       {"LoadDigitAresBtn", 39, -1, -1, 529},
    {"TransAresBtn", 39, 538, 596, 558},     {"Seprator(5)", 39, 570, 628, 590},
    {"HelpAresBtn", 39, 579, 637, 599},
    {"MarkAresBtn", 67, 17, 17, -1},         {"MarkXAresBtn", 67, 46, 46, -1},
    {"MarkYAresBtn", 67, 75, 75, -1},        {"MarkFixAresBtn", 67, 104, 104, -1},
    {"SortAresBtn", 67, -1, -1, 17},         {"SortDescendAresBtn", 67, -1, -1, 46},
    {"BusToBranchAresBtn", 67, -1, -1, 75},  {"BranchToBusAresBtn", 67, -1, -1, 104},
    {"ExpandAllAresBtn", 67, -1, -1, 133},   {"CloseAllAresBtn", 67, -1, -1, 162},
    {"Seprator(6)", 67, 136, 136, 194},      {"GridAresBtn", 67, 145, 145, -1},
    {"Seprator(7)", 67, 177, 177, -1},       {"CursorTrackAresBtn", 67, 186, 186, -1},
    {"Seprator(8)", 67, 218, 218, -1},       {"ExpandsuitAresBtn", 67, 227, 227, -1},
    {"ZoomXAresBtn", 67, 256, 256, -1},      {"ZoomYAresBtn", 67, 285, 285, -1},
    {"ZoomRegionAresBtn", 67, 314, 314, -1}, {"ZoomOutCenterAresBtn", 67, 343, 343, -1},
    {"ZoomUndoAresBtn", 67, 372, 372, -1},   {"ZoomInAresBtn", 67, -1, -1, 204},
    {"ZoomOutAresBtn", 67, -1, -1, 233},     {"ZoomNotAresBtn", 67, 401, 401, 262},
};

enum Column { Analog, AnalogWithDigital, Digital };

// The first two columns are both the analog toolbar, with the digital feature off and on. Turning
// it on makes room for two digital buttons at 75 and 104, so upper-row controls from 75 on shift
// by 58: SaveAresBtn goes from 75 to 133.
int LeftIn(const Expected& e, Column c) {
    return c == Analog ? e.analog : c == AnalogWithDigital ? e.analogWithDigital : e.digital;
}

// Every control the column places stands at its place; the other tool set's
// own controls are hidden and the shared ones visible.
void ExpectArrangement(const FakeFrame& f, Column column) {
    std::set<std::string> analogOnly(layout::AnalogOnlyControls.begin(), layout::AnalogOnlyControls.end());
    std::set<std::string> digitalOnly(layout::DigitalOnlyControls.begin(), layout::DigitalOnlyControls.end());
    for (const Expected& e : kTable) {
        SCOPED_TRACE(e.control);
        int left = LeftIn(e, column);
        // A control without a place may still hold its position from an earlier arrangement, so it
        // is not compared.
        if (left >= 0) {
            EXPECT_EQ(f.Left(e.control), left);
            // Only Move fills top, and at() throws for a missing key, so a control that was never
            // placed fails here instead of reading as 0.
            EXPECT_EQ(f.top.at(e.control), e.top);
        }
        std::string name = e.control;
        // Names in neither set get the position check alone.
        if (analogOnly.count(name)) {
            EXPECT_EQ(f.IsVisible(name), column != Digital);
        }
        if (digitalOnly.count(name)) {
            EXPECT_EQ(f.IsVisible(name), column == Digital);
        }
    }
    // The layouts never change the digital New and Open buttons' visibility.
    EXPECT_EQ(f.visible.count("NewDigitWaveAresBtn"), 0u);
    EXPECT_EQ(f.visible.count("OpenDigitAresBtn"), 0u);
}

// Runs the arrangements in turn on one frame, so that a position computed from the previous one
// would show up as drift.
TEST_F(LayoutTest, ToolbarArrangementsFollowThePositionTableAndRepeatIdentically) {
    // A control added to the layout's own table without a row here fails at once.
    ASSERT_EQ(layout::ToolbarPlaces().size(), std::size(kTable));

    layout::LayoutAnalogToolbar();
    ExpectArrangement(frame, Analog);
    EXPECT_TRUE(frame.lines.empty()) << "the delivered analog arrangement draws no groove";
    auto analogLeft = frame.left;
    layout::LayoutAnalogToolbar();
    // Compares the whole map, which also covers controls outside the table.
    EXPECT_EQ(frame.left, analogLeft);

    layout::LayoutDigitalToolbar();
    ExpectArrangement(frame, Digital);
    auto digitalLeft = frame.left;
    layout::LayoutDigitalToolbar();
    EXPECT_EQ(frame.left, digitalLeft);
    // Back again: no position depends on the previous arrangement.
    layout::LayoutAnalogToolbar();
    ExpectArrangement(frame, Analog);

    // The flag is read during the layout call, so switching it needs no reset in between.
    DigitalFeatureEnabled = true;
    layout::LayoutAnalogToolbar();
    ExpectArrangement(frame, AnalogWithDigital);
}

TEST_F(LayoutTest, GrooveIsDrawnBetweenTheRowsAndOnlyWhereTheArrangementDrawsIt) {
    layout::LayoutDigitalToolbar();
    // The groove is two lines, a dark one at y 64 and a light one right below at 65, between the
    // row tops 39 and 67.
    ASSERT_EQ(frame.lines.size(), 2u);
    const auto& dark = frame.lines[0];
    const auto& light = frame.lines[1];
    EXPECT_EQ(dark.picture, "Leftmnupic");
    EXPECT_EQ(std::make_tuple(dark.x1, dark.y1, dark.x2, dark.y2, dark.rgb),
              std::make_tuple(15, 64, 620, 64, 0x6E6E6Eu));
    EXPECT_EQ(std::make_tuple(light.x1, light.y1, light.x2, light.y2, light.rgb),
              std::make_tuple(15, 65, 620, 65, 0xFFFFFFu));

    DigitalFeatureEnabled = true;
    layout::LayoutAnalogToolbar();
    // The frame keeps appending lines, so entries 2 and 3 belong to this second layout; only their
    // right end differs, 662 against 620.
    ASSERT_EQ(frame.lines.size(), 4u);
    EXPECT_EQ(frame.lines[2].x2, 662);
    EXPECT_EQ(frame.lines[3].x2, 662);
}

TEST_F(LayoutTest, StartSizeIsCentredAndBecomesTheRestoreRectangle) {
    // A 1024 x 768 screen: Left 1642.5 twips asked, the window reports whole pixels.
    frame.screenWidth = 15360;
    frame.screenHeight = 11520;
    // Set beforehand so that the check below shows the call clearing it.
    layout::MainMaximized = true;
    layout::InitMainWindowLayout();
    EXPECT_EQ(frame.extent.at("MenuLayerPic"), 1485);
    EXPECT_EQ(frame.extent.at("statelayerpic"), 780);
    EXPECT_EQ(frame.extent.at("upkuanglayer"), 165);
    EXPECT_EQ(frame.extent.at("dnkuanglayerpic"), 150);
    EXPECT_EQ(frame.extent.at("leftkuang"), 180);
    EXPECT_EQ(frame.extent.at("Wavecutlayerpic"), 1140);
    EXPECT_EQ(frame.WindowWidth(), 12075);
    EXPECT_EQ(frame.WindowHeight(), 9000);
    // Centred: (11520 - 9000) / 2 is 1260, already whole pixels. The left, (15360 - 12075) / 2 =
    // 1642.5, comes back as 1650.
    EXPECT_EQ(frame.WindowTop(), 1260);
    EXPECT_EQ(frame.WindowLeft(), 1650);
    EXPECT_FALSE(layout::MainMaximized);
    // The restore rectangle holds the position read back from the window, not the 1642.5 asked
    // for.
    EXPECT_EQ(layout::MainRestoreLeft, 1650);
    EXPECT_EQ(layout::MainRestoreTop, 1260);
    EXPECT_EQ(layout::MainRestoreWidth, 12075);
    EXPECT_EQ(layout::MainRestoreHeight, 9000);
}

// The screen width is chosen so that centring gives exactly 37500 twips, 2500 pixels of 15, which
// a signed 16-bit value (at most 32767) could not hold.
TEST_F(LayoutTest, RestoreRectangleHoldsPositionsBeyondSixteenBitTwips) {
    // A window on a second monitor, 2500 pixels to the right.
    frame.screenWidth = 2 * 37500 + 12075;
    layout::InitMainWindowLayout();
    EXPECT_GT(layout::MainRestoreLeft, 32767);
    EXPECT_EQ(layout::MainRestoreLeft, frame.WindowLeft());
}

TEST_F(LayoutTest, MenuButtonsStandAtTheirHomesWhateverTheWindowSize) {
    // 1280 pixels, well beyond the last button, which must not draw the buttons to the right.
    frame.layerWidth["MenuLayerPic"] = 19200;
    layout::PlaceMenuBarButtons();
    for (int i = 0; i < 9; ++i) {
        std::string name = "MnuBtnAresBtn(" + std::to_string(i) + ")";
        EXPECT_EQ(frame.Left(name), 196 + 52 * i);
        EXPECT_EQ(frame.top.at(name), 5);
        // The layout's own array must agree with where the buttons were put: the last is 196 + 52
        // * 8 = 612.
        EXPECT_EQ(layout::MenuButtonLeft[i], 196 + 52 * i);
    }
    EXPECT_EQ(layout::MenuButtonLeft[8], 612);
}

// Expected lefts in pixels for one layer width. With 800, the right picture stands at 800 - 95 =
// 705 and the panels at 800 - 765 = 35; each mask lies 800 further left, at -95 and -765. Negative
// lefts are therefore valid results.
struct AnchorCase {
    int layerPixels;
    int rightPicture, mask, panels, statusMask;
};

TEST_F(LayoutTest, EndPicturesAndPanelsAreAnchoredToTheRightEdge) {
    frame.width["Rightmnupic"] = 95;
    frame.width["upkuangrightpic"] = 55;
    frame.width["dnkuangrightpic"] = 94;
    // The panels share one width and so one left: they lie on top of each other, and visibility
    // decides which is seen.
    for (const std::string& panel : layout::StatusPanels) frame.width[panel] = 765;
    const AnchorCase cases[] = {{800, 705, -95, 35, -765}, {1280, 1185, 385, 515, -285}};
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.layerPixels);
        // Layer widths are given in twips while control positions are in pixels, hence the factor
        // 15.
        for (const char* layer : {"MenuLayerPic", "upkuanglayer", "dnkuanglayerpic", "statelayerpic"})
            frame.layerWidth[layer] = c.layerPixels * 15;
        layout::LayoutMenuLayer();
        layout::LayoutTopBorder();
        layout::LayoutBottomBorder();
        layout::LayoutStatusLayer();
        EXPECT_EQ(frame.Left("Leftmnupic"), 0);
        EXPECT_EQ(frame.Left("Rightmnupic"), c.rightPicture);
        EXPECT_EQ(frame.Left("MenuMaskPic"), c.mask);
        EXPECT_EQ(frame.Left("upkuangrightpic"), c.layerPixels - 55);
        EXPECT_EQ(frame.Left("dnkuangrightpic"), c.layerPixels - 94);
        for (const std::string& panel : layout::StatusPanels) EXPECT_EQ(frame.Left(panel), c.panels) << panel;
        EXPECT_EQ(frame.Left("statemaskpic"), c.statusMask);
        EXPECT_EQ(frame.Left("Leftstatepic"), 0);
    }
}

// The move counter starts at 0 with the test's new frame, so any Move by one of the four functions
// shows.
TEST_F(LayoutTest, NothingIsAnchoredWhileTheWindowIsMinimized) {
    frame.minimized = true;
    layout::LayoutMenuLayer();
    layout::LayoutTopBorder();
    layout::LayoutBottomBorder();
    layout::LayoutStatusLayer();
    EXPECT_EQ(frame.moves, 0);
}

TEST_F(LayoutTest, IdlePanelAloneAmongTheAnalogPanelsAndTheSideBarShown) {
    // Seeded as shown, so that hiding it along with the analog panels would be noticed.
    frame.visible["picDigitDispTimeBar"] = true;
    // Starts at 1 because the reset state might already be 0, which would prove nothing.
    layout::SideBarNotDockedLeft = 1;
    layout::ShowIdlePanel();
    layout::ShowSideBar();
    for (const std::string& panel : layout::AnalogStatusPanels)
        EXPECT_EQ(frame.IsVisible(panel), panel == "picIdle") << panel;
    EXPECT_TRUE(frame.IsVisible("picDigitDispTimeBar")) << "the digital panels are not touched";
    EXPECT_TRUE(frame.IsVisible("ActiveBar21"));
    EXPECT_EQ(layout::SideBarNotDockedLeft, 0);
}

// The frame keeps only the last triple and starts with zeros, so neither expectation can pass
// without its call. Going back to false shows that the faces are switched both ways.
TEST_F(LayoutTest, MaxButtonFacesFollowTheMaximizedState) {
    layout::SetMaximizeButtonPictures(true);
    EXPECT_EQ(frame.maxImages, std::make_tuple(3, 3, 4));
    layout::SetMaximizeButtonPictures(false);
    EXPECT_EQ(frame.maxImages, std::make_tuple(1, 1, 2));
}

}  // namespace
