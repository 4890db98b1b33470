// Limit lines, drawing modes, Select All and the display switches of the
// active analog wave, with the faces and redraws they leave.
#include "core/ButtonFaces.h"
#include "core/EditModes.h"
#include "tests/core/EditCoreFixture.h"

#include <string>

using namespace quillon;
using namespace quillon::core;

namespace f = toolbar_face;

namespace {
// Adds the two plot hooks to the slot 0 wave fixture: one records pointer changes, the other
// reports a plot size that each test can set.
class EditModesTest : public EditCoreTest {
protected:
    void SetUp() override {
        EditCoreTest::SetUp();
        Hooks().SetPlotPointer = [this](int slot, int pointer) {
            // The slot is folded into the number, so slot 0 records the bare pointer value. The
            // tests can then compare pointers.back() with a plot_pointer constant, and a call for
            // slot 3 would show up 3000 too high.
            pointers.push_back(slot * 1000 + pointer);
        };
        // The width is read when the hook is called, so a test can change plotWidth after SetUp
        // and the next command sees the new value.
        Hooks().AnalogPlotSize = [this](int, int& w, int& h) {
            w = plotWidth;
            h = 300;
        };
    }
    std::vector<int> pointers;
    int plotWidth = 600;
};

// Limit states as text: "-" none, "X", "Y", "XY"; a trailing "!" when fixed.
std::string LimitState(const AnalogWaveRecord& w) {
    std::string s = w.XLimitOn ? (w.YLimitOn ? "XY" : "X") : (w.YLimitOn ? "Y" : "-");
    if (w.LimitFixed) s += "!";
    return s;
}

// Writes all four flags, since MakeWave leaves them as the previous row set them. LimitOn is
// derived from the two lines, the same rule the test checks after the command.
void SetLimitState(AnalogWaveRecord& w, const std::string& s) {
    w.XLimitOn = s.find('X') != std::string::npos;
    w.YLimitOn = s.find('Y') != std::string::npos;
    w.LimitOn = w.XLimitOn || w.YLimitOn;
    w.LimitFixed = s.find('!') != std::string::npos;
}
}  // namespace

// Each row puts the wave in one line state, runs one command and checks the new state, the redraw
// and the faces. Rows starting with "!" show that a fixed limit refuses everything but Fix, and
// Fix itself is refused when there is no line to fix.
TEST_F(EditModesTest, LimitCommandsMoveBetweenTheLineStates) {
    enum Cmd { Area, X, Y, Fix };
    struct Case {
        const char* from;
        Cmd cmd;
        const char* to;
        bool redraw;
        int markFace, fixFace;  // -1: not set by the command
        int fixEnabled;         // -1 not set
    };
    const Case cases[] = {
        {"-", Area, "XY", true, f::MarkOn, f::MarkFixOff, 1},
        {"X", Area, "-", true, f::MarkOff, f::MarkFixNoLimits, 0},  // hides, not adds Y
        {"Y", Area, "-", true, f::MarkOff, f::MarkFixNoLimits, 0},
        {"XY", Area, "-", true, f::MarkOff, f::MarkFixNoLimits, 0},
        {"-", X, "X", true, f::MarkOn, f::MarkFixOff, 1},
        {"X", X, "-", true, f::MarkOff, f::MarkFixNoLimits, 0},
        {"XY", X, "Y", true, -1, -1, -1},  // Y stays: Mark and Fix untouched
        {"Y", X, "XY", true, f::MarkOn, f::MarkFixOff, 1},
        {"-", Y, "Y", true, f::MarkOn, f::MarkFixOff, 1},
        {"XY", Y, "X", true, -1, -1, -1},
        {"X!", Area, "X!", false, -1, -1, -1},
        {"XY!", X, "XY!", false, -1, -1, -1},
        {"Y!", Y, "Y!", false, -1, -1, -1},
        {"-", Fix, "-", false, -1, -1, -1},
        {"X", Fix, "X!", true, f::MarkLocked, f::MarkFixOn, 1},
        {"XY!", Fix, "XY", true, f::MarkOn, f::MarkFixOff, 1},
    };
    for (const Case& c : cases) {
        // The command prints as its enum number, so "XY cmd 1" is the row that presses X with both
        // lines on.
        SCOPED_TRACE(std::string(c.from) + " cmd " + std::to_string(c.cmd));
        AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
        SetLimitState(w, c.from);
        // Emptied for each row so that a missing key afterwards means this command did not set
        // that face, which the table writes as -1.
        ui->face.clear();
        ui->enabled.clear();
        redraws.clear();
        switch (c.cmd) {
            case Area: ToggleMarkArea(); break;
            case X: ToggleMarkX(); break;
            case Y: ToggleMarkY(); break;
            case Fix: ToggleMarkFix(); break;
        }
        EXPECT_EQ(LimitState(w), c.to);
        EXPECT_EQ(w.LimitOn, w.XLimitOn || w.YLimitOn);
        EXPECT_EQ(redraws.size(), c.redraw ? 1u : 0u);
        if (c.redraw) {
            EXPECT_FALSE(fullRedraws.back());
        }
        // count() is asked first because indexing a missing key would insert it, and the check
        // below that a refused command leaves the face map empty would then fail.
        EXPECT_EQ(ui->face.count("MarkAresBtn") ? ui->face["MarkAresBtn"] : -1, c.markFace);
        EXPECT_EQ(ui->face.count("MarkFixAresBtn") ? ui->face["MarkFixAresBtn"] : -1, c.fixFace);
        EXPECT_EQ(ui->State("MarkFixAresBtn"), c.fixEnabled);
        if (c.redraw) {
            // The X and Y buttons always end showing their state (or locked).
            const bool fixed = w.LimitFixed;
            // Fixing locks both buttons whichever line is on: "X" with Fix ends with the locked
            // face on Y too, although Y has no line.
            EXPECT_EQ(ui->face["MarkXAresBtn"],
                      fixed ? f::MarkXLocked : (w.XLimitOn ? f::MarkXOn : f::MarkXOff));
            EXPECT_EQ(ui->face["MarkYAresBtn"],
                      fixed ? f::MarkYLocked : (w.YLimitOn ? f::MarkYOn : f::MarkYOff));
            EXPECT_EQ(ui->IsEnabled("MarkXAresBtn"), !fixed);
        } else {
            EXPECT_TRUE(ui->face.empty()) << "a refused command touches no face";
        }
    }
}

TEST_F(EditModesTest, DrawingModesExcludeEachOtherAndSwapSelectMode) {
    AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
    // Select mode starts on so that line drawing has something to switch off and leaving the last
    // drawing mode has something to bring back.
    w.SelectMode = true;
    w.LineX1 = 5;
    w.LineY1 = 0.5;
    w.LineX2 = 9;
    w.LineY2 = -0.5;

    ToggleLineDrawMode();
    EXPECT_TRUE(w.LineDraw);
    EXPECT_FALSE(w.SelectMode);
    EXPECT_FALSE(w.LineX1 || w.LineX2 || w.LineY1 || w.LineY2) << "typed ends emptied";
    EXPECT_EQ(ui->face["LineDrawAresBtn"], f::LineDrawOn);
    EXPECT_EQ(ui->face["SelectAresBtn"], f::SelectOff);
    EXPECT_FALSE(ui->IsEnabled("SelectAresBtn", true));
    EXPECT_EQ(pointers.back(), plot_pointer::LineDraw);
    EXPECT_EQ(ui->InfoPanelShows(), 1);

    ToggleHandDrawMode();  // ends line drawing, starts hand drawing, select stays off
    EXPECT_FALSE(w.LineDraw);
    EXPECT_TRUE(w.HandDraw);
    EXPECT_FALSE(w.SelectMode);
    EXPECT_EQ(ui->face["LineDrawAresBtn"], f::LineDrawOff);
    EXPECT_EQ(ui->face["HandDrawAresBtn"], f::HandDrawOn);
    EXPECT_EQ(pointers.back(), plot_pointer::HandDraw);
    EXPECT_EQ(ui->InfoPanelShows(), 1) << "hand drawing refreshes no panel";

    // Pressing the active mode again leaves no drawing mode, so select mode, its button and the
    // default pointer all return.
    ToggleHandDrawMode();
    EXPECT_FALSE(w.HandDraw);
    EXPECT_TRUE(w.SelectMode);
    EXPECT_EQ(ui->face["SelectAresBtn"], f::SelectOn);
    EXPECT_TRUE(ui->IsEnabled("SelectAresBtn"));
    EXPECT_EQ(pointers.back(), plot_pointer::Default);
    EXPECT_TRUE(redraws.empty()) << "the toggles themselves do not redraw";
}

TEST_F(EditModesTest, PointEditEmptiesTheTypedPointOnlyWhenSwitchedOn) {
    AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
    w.EditX = 4;
    w.EditY = 0.25;
    TogglePointEditMode();
    EXPECT_TRUE(w.PointEdit);
    EXPECT_FALSE(w.EditX || w.EditY);
    EXPECT_EQ(ui->face["EditPointAresBtn"], f::EditPointOn);
    // Typed while the mode is on; switching off must leave it, unlike the values above, which
    // switching on emptied.
    w.EditX = 7;
    TogglePointEditMode();
    EXPECT_FALSE(w.PointEdit);
    EXPECT_EQ(w.EditX, 7);
    EXPECT_EQ(ui->face["EditPointAresBtn"], f::EditPointOff);
    EXPECT_FALSE(ui->WasSet("EditPointAresBtn")) << "its enabled state is left alone";
    // One panel refresh for each of the two toggles, on and off alike.
    EXPECT_EQ(ui->InfoPanelShows(), 2);
}

TEST_F(EditModesTest, TimeAxisLocksThePointEditButtonButKeepsTheMode) {
    AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
    // Set directly, not through the toggle, so the faces checked below come from ToggleTimeAxis
    // alone.
    w.PointEdit = true;
    ToggleTimeAxis();
    EXPECT_TRUE(w.ShowTime);
    EXPECT_TRUE(w.PointEdit);
    EXPECT_FALSE(ui->IsEnabled("EditPointAresBtn", true));
    EXPECT_EQ(ui->face["EditPointAresBtn"], f::EditPointLocked);
    EXPECT_TRUE(fullRedraws.back());
    ToggleTimeAxis();
    EXPECT_TRUE(ui->IsEnabled("EditPointAresBtn"));
    EXPECT_EQ(ui->face["EditPointAresBtn"], f::EditPointOff);
}

TEST_F(EditModesTest, DisplaySwitchesFlipAndRedrawByKind) {
    AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
    w.DotLink = w.ShowSegmentMarks = true;
    ToggleDotLink();
    ToggleSegmentMark();
    EXPECT_FALSE(w.DotLink);
    EXPECT_FALSE(w.ShowSegmentMarks);
    // These two switches ask for a partial redraw each, while the grid and the time axis ask for a
    // full one.
    EXPECT_EQ(fullRedraws, (std::vector<bool>{false, false}));

    // The grid acts on the slot passed, not on the active window.
    AnalogWaves[4].ShowGrid = true;
    // Both grids start on, so a toggle that went to the active slot 0 by mistake would turn this
    // one off and be caught.
    w.ShowGrid = true;
    ToggleGrid(4);
    EXPECT_FALSE(AnalogWaves[4].ShowGrid);
    EXPECT_TRUE(w.ShowGrid);
    EXPECT_EQ(redraws.back(), 4);
    EXPECT_TRUE(fullRedraws.back());
    EXPECT_EQ(ui->face["GridAresBtn"], f::GridOff);
}

TEST_F(EditModesTest, SelectAllSpansEveryDefinedPointOnce) {
    AnalogWaveRecord& w = MakeWave(1000, 500, "F0-499");
    // The view spans 600 points over a 600 pixel plot, so a point's pixel is its index less 100:
    // point 0 falls at -100 and point 499 at 399. The result is not clipped to the plot.
    w.ViewStart = 100;
    w.ViewEnd = 700;
    w.SegmentPicked = true;
    w.LineDraw = true;
    SelectAllPoints();
    EXPECT_TRUE(w.HasSelection && w.SelectAll);
    EXPECT_EQ(w.SelStart, 0);
    // The selection ends at the last of the 500 defined points, not at the 1000 point capacity.
    EXPECT_EQ(w.SelEnd, 499);
    EXPECT_EQ(w.SelPixel1, -100) << "600 x -100 / 600";
    EXPECT_EQ(w.SelPixel2, 399);  // 600 x 399 / 600
    EXPECT_FALSE(w.SegmentPicked);
    EXPECT_TRUE(ui->IsEnabled("CutAresBtn"));
    EXPECT_FALSE(w.LineDraw) << "Select All ends line drawing";
    EXPECT_EQ(redraws.size(), 1u);

    // A second time changes nothing and does not redraw.
    w.SelEnd = 10;
    // The 10 is a marker: a second full run would put 499 back. The SelectAll flag left by the
    // first call is what makes this one stop early.
    SelectAllPoints();
    EXPECT_EQ(w.SelEnd, 10);
    EXPECT_EQ(redraws.size(), 1u);
}

TEST_F(EditModesTest, SelectAllEdgeCases) {
    // Halves round to even: 5 x 1 / 2 = 2.5 -> 2, 5 x -1 / 2 = -2.5 -> -2.
    AnalogWaveRecord& w = MakeWave(10, 3, "F0-2");
    // With a view from 1 to 3 the span is 2, and points 0 and 2 lie one point either side of the
    // view start, which gives the two halves. Rounding away from zero would give 3 and -3 instead.
    plotWidth = 5;
    w.ViewStart = 1;
    w.ViewEnd = 3;
    SelectAllPoints();
    EXPECT_EQ(w.SelPixel2, 2);
    EXPECT_EQ(w.SelPixel1, -2);

    // A view without span takes the plot's edges.
    w.SelectAll = false;
    // SelectAll had to be cleared first or the call would count as a repeat. With start and end
    // equal the span is 0 and cannot be divided by, so the pixels become 0 and the plot width, 5.
    w.ViewStart = w.ViewEnd = 2;
    SelectAllPoints();
    EXPECT_EQ(w.SelPixel1, 0);
    EXPECT_EQ(w.SelPixel2, 5);

    // No points: nothing selected, but hand drawing still ends.
    AnalogWaveRecord& empty = MakeWave(10, 0, "");
    // This is the same slot 0 record as w. MakeWave has cleared its SelectAll flag, so the call is
    // not taken for a repeat and gets as far as ending hand drawing, which brings select mode
    // back.
    empty.HandDraw = true;
    SelectAllPoints();
    EXPECT_FALSE(empty.HasSelection);
    EXPECT_FALSE(empty.HandDraw);
    EXPECT_TRUE(empty.SelectMode);
}

TEST_F(EditModesTest, NothingHappensWithoutAnActiveAnalogWindow) {
    // Slot 0 holds a usable wave on purpose: a command that fell back to it instead of checking
    // the active window would leave a mark on w.
    AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
    ui->activeTag = 12;  // a digital window
    ToggleMarkArea();
    ToggleHandDrawMode();
    ToggleLineDrawMode();
    TogglePointEditMode();
    SelectAllPoints();
    ToggleTimeAxis();
    // Checked once after all six commands, so any one of them getting through fails here.
    // ToggleGrid is not among them because it takes its slot as an argument.
    EXPECT_FALSE(w.LimitOn || w.HandDraw || w.LineDraw || w.PointEdit || w.HasSelection ||
                 w.ShowTime);
    EXPECT_TRUE(ui->face.empty());
    EXPECT_TRUE(redraws.empty());
}
