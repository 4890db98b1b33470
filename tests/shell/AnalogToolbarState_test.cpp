#include "shell/AnalogToolbarState.h"

#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Ports.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

namespace f = toolbar_face;

const std::vector<std::string> kBase = {"PrintAresBtn",     "HandDrawAresBtn", "LineDrawAresBtn",
                                        "EditPointAresBtn", "GridAresBtn",     "ExpandsuitAresBtn"};
const std::vector<std::string> kPointButtons = {"SaveAresBtn",       "CursorTrackAresBtn",
                                                "ZoomXAresBtn",      "ZoomYAresBtn",
                                                "ZoomRegionAresBtn", "ZoomOutCenterAresBtn"};
const std::vector<std::string> kClipButtons = {"CutAresBtn", "CopyAresBtn", "DeletAresBtn"};

class AnalogToolbarTest : public QuillonTest {
protected:
    int State(const std::string& c) const { return ui->State(c); }
    int Face(const std::string& c) const {
        auto it = ui->face.find(c);
        return it == ui->face.end() ? -1 : it->second;
    }
};

// The full refresh over the states of the active window.
TEST_F(AnalogToolbarTest, FullRefreshDecisionTable) {
    struct Case {
        const char* name;
        bool window;
        int dots, maxDots;
        bool selection;
        int clip;
        bool zoomUndo, xZoomed, yZoomed;
        // expected: 1 on, 0 off, -1 untouched
        int base, paste, points, clipButtons, zoomUndoBtn, zoomNotBtn, insert, editPaste;
    };
    const Case cases[] = {
        {"no window", false, 0, 0, false, 5, false, false, false, 0, 0, 0, 0, 0, 0, -1, -1},
        {"empty wave", true, 0, 100, false, 0, true, true, false, 1, 0, 0, 0, 0, 0, 1, 0},
        {"empty wave, clipboard", true, 0, 100, false, 3, false, false, false, 1, 1, 0, 0, 0, 0, 1, 1},
        {"one point", true, 1, 100, false, 0, false, false, false, 1, 0, 1, 0, 0, 0, 1, 0},
        {"points", true, 50, 100, false, 0, false, false, false, 1, 0, 1, 0, 0, 0, 1, 0},
        {"selection", true, 50, 100, true, 0, false, false, false, 1, 0, 1, 1, 0, 0, 1, 0},
        {"zoomed on X", true, 50, 100, false, 0, true, true, false, 1, 0, 1, 0, 1, 1, 1, 0},
        {"zoomed on Y", true, 50, 100, false, 0, false, false, true, 1, 0, 1, 0, 0, 1, 1, 0},
        {"full wave", true, 100, 100, false, 4, false, false, false, 1, 1, 1, 0, 0, 0, 0, 0},
        {"full wave, selection", true, 100, 100, true, 4, false, false, false, 1, 1, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalogDocuments();
        ui.reset();  // the old window lets go of the port first
        ui = std::make_unique<FakeUi>();
        ui->enabled["ConnectAresBtn"] = true;
        ClipPointCount = c.clip;
        if (c.window) {
            AnalogWaveRecord& w = OpenWindow(4, c.dots, c.maxDots);
            w.HasSelection = c.selection;
            w.ZoomUndoAvailable = c.zoomUndo;
            w.XZoomed = c.xZoomed;
            w.YZoomed = c.yZoomed;
            w.UndoAvailable = true;
        }
        RefreshAnalogToolbar();

        for (const char* b : {"NewAnaWaveAresBtn", "OpenAresBtn", "HelpAresBtn"}) EXPECT_EQ(State(b), 1) << b;
        for (const auto& b : kBase) EXPECT_EQ(State(b), c.base) << b;
        EXPECT_EQ(State("PasteAresBtn"), c.paste);
        for (const auto& b : kPointButtons) EXPECT_EQ(State(b), c.points) << b;
        for (const auto& b : kClipButtons) EXPECT_EQ(State(b), c.clipButtons) << b;
        EXPECT_EQ(State("ZoomUndoAresBtn"), c.zoomUndoBtn);
        EXPECT_EQ(State("ZoomNotAresBtn"), c.zoomNotBtn);
        EXPECT_EQ(State("UndoAresBtn"), c.window ? 1 : 0);
        EXPECT_EQ(State("ResumeAresBtn"), 0);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(State(Indexed("WaveAresBtn", i)), c.insert) << i;
        EXPECT_EQ(State("MnuDraw_InsertStandardWave"), c.insert);
        EXPECT_EQ(State("MnuIdle_Insert"), c.insert);
        EXPECT_EQ(State("MnuEdit_Paste"), c.editPaste);
        // The link buttons belong to the link state.
        EXPECT_TRUE(ui->IsEnabled("ConnectAresBtn"));
        EXPECT_EQ(State("LoadAresBtn"), -1);
        EXPECT_EQ(State("TransAresBtn"), -1);
    }
}

TEST_F(AnalogToolbarTest, NoWindowLeavesFacesAndTheCurrentWaveAlone) {
    CurrentAnalogWave = 6;
    RefreshAnalogToolbar();
    EXPECT_TRUE(ui->face.empty());
    EXPECT_EQ(CurrentAnalogWave, 6);
    EXPECT_EQ(State("SelectAresBtn"), 0);
    for (const char* b : {"MarkAresBtn", "MarkXAresBtn", "MarkYAresBtn", "MarkFixAresBtn"})
        EXPECT_EQ(State(b), 0) << b;
}

TEST_F(AnalogToolbarTest, FacesAfterAResetOfTheEditingState) {
    AnalogWaveRecord& w = OpenWindow(2, 10);
    w.SelectMode = true;
    RefreshAnalogToolbar();
    EXPECT_EQ(CurrentAnalogWave, 2);
    EXPECT_EQ(State("SelectAresBtn"), 1);
    EXPECT_EQ(Face("SelectAresBtn"), f::SelectOn);
    EXPECT_EQ(Face("MarkAresBtn"), f::MarkOff);
    EXPECT_EQ(Face("MarkXAresBtn"), f::MarkXOff);
    EXPECT_EQ(Face("MarkYAresBtn"), f::MarkYOff);
    EXPECT_EQ(Face("MarkFixAresBtn"), f::MarkFixNoLimits);
    EXPECT_EQ(State("MarkFixAresBtn"), 0);
    for (const char* b : {"MarkAresBtn", "MarkXAresBtn", "MarkYAresBtn"}) EXPECT_EQ(State(b), 1) << b;
    EXPECT_EQ(Face("HandDrawAresBtn"), f::HandDrawOff);
    EXPECT_EQ(Face("ZoomXAresBtn"), f::ZoomXOff);
    EXPECT_EQ(Face("CursorTrackAresBtn"), f::CursorTrackOff);
}

TEST_F(AnalogToolbarTest, LimitButtons) {
    struct Case {
        bool fixed, limitOn, xOn, yOn;
        int markEnabled, fixEnabled, mark, markX, markY, fix;
    };
    const Case cases[] = {
        {true, true, true, true, 0, 1, f::MarkLocked, f::MarkXLocked, f::MarkYLocked, f::MarkFixOn},
        {true, false, false, false, 0, 0, f::MarkLocked, f::MarkXLocked, f::MarkYLocked, f::MarkFixOn},
        {false, true, true, true, 1, 1, f::MarkOn, f::MarkXOn, f::MarkYOn, f::MarkFixOff},
        {false, false, true, false, 1, 0, f::MarkOff, f::MarkXOn, f::MarkYOff, f::MarkFixOff},
        {false, false, false, true, 1, 0, f::MarkOff, f::MarkXOff, f::MarkYOn, f::MarkFixOff},
        {false, false, false, false, 1, 0, f::MarkOff, f::MarkXOff, f::MarkYOff, f::MarkFixNoLimits},
    };
    AnalogWaveRecord& w = OpenWindow(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fixed " << c.fixed << " on " << c.limitOn << " x " << c.xOn
                                        << " y " << c.yOn);
        w.LimitFixed = c.fixed;
        w.LimitOn = c.limitOn;
        w.XLimitOn = c.xOn;
        w.YLimitOn = c.yOn;
        RefreshAnalogToolbar();
        for (const char* b : {"MarkAresBtn", "MarkXAresBtn", "MarkYAresBtn"})
            EXPECT_EQ(State(b), c.markEnabled) << b;
        EXPECT_EQ(State("MarkFixAresBtn"), c.fixEnabled);
        EXPECT_EQ(Face("MarkAresBtn"), c.mark);
        EXPECT_EQ(Face("MarkXAresBtn"), c.markX);
        EXPECT_EQ(Face("MarkYAresBtn"), c.markY);
        EXPECT_EQ(Face("MarkFixAresBtn"), c.fix);
    }
}

TEST_F(AnalogToolbarTest, ModeFacesFollowTheRecord) {
    AnalogWaveRecord& w = OpenWindow(1, 20);
    w.HandDraw = w.LineDraw = w.PointEdit = w.ShowGrid = w.ExpandToSuit = w.CursorTrack = true;
    w.ZoomXMode = w.ZoomYMode = w.ZoomRegionMode = w.ZoomCenterMode = true;
    RefreshAnalogToolbar();
    EXPECT_EQ(Face("SelectAresBtn"), f::SelectOff);
    EXPECT_EQ(State("SelectAresBtn"), 0);
    EXPECT_EQ(Face("HandDrawAresBtn"), f::HandDrawOn);
    EXPECT_EQ(Face("LineDrawAresBtn"), f::LineDrawOn);
    EXPECT_EQ(Face("EditPointAresBtn"), f::EditPointOn);
    EXPECT_EQ(Face("GridAresBtn"), f::GridOn);
    EXPECT_EQ(Face("ExpandsuitAresBtn"), f::ExpandOn);
    EXPECT_EQ(Face("CursorTrackAresBtn"), f::CursorTrackOn);
    EXPECT_EQ(Face("ZoomXAresBtn"), f::ZoomXOn);
    EXPECT_EQ(Face("ZoomYAresBtn"), f::ZoomYOn);
    EXPECT_EQ(Face("ZoomRegionAresBtn"), f::ZoomRegionOn);
    EXPECT_EQ(Face("ZoomOutCenterAresBtn"), f::ZoomCenterOn);

    // Without points the cursor and zoom buttons go off and keep their faces.
    w.DataDots = 0;
    w.ZoomXMode = false;
    ui->face.clear();
    RefreshAnalogToolbar();
    EXPECT_EQ(Face("ZoomXAresBtn"), -1);
    EXPECT_EQ(Face("CursorTrackAresBtn"), -1);
    EXPECT_EQ(State("ZoomXAresBtn"), 0);
}

TEST_F(AnalogToolbarTest, ViewButtonsFollowThePointCountAfterEdits) {
    struct Case {
        int dots;
        std::optional<bool> before;
        int expected;
    };
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {1, false, 0}, {2, false, 1}, {500, false, 1}};
    AnalogWaveRecord& w = OpenWindow(5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dots);
        for (const auto& b : kPointButtons) ui->enabled[b] = *c.before;
        w.DataDots = c.dots;
        CurrentAnalogWave = 0;
        UpdateViewButtons();
        EXPECT_EQ(CurrentAnalogWave, 5);
        for (const auto& b : kPointButtons) EXPECT_EQ(State(b), c.expected) << b;
    }
}

TEST_F(AnalogToolbarTest, GuardedRoutinesDoNothingWithoutAWindow) {
    CurrentAnalogWave = 3;
    UpdateViewButtons();
    UpdateZoomUndoButton();
    UpdateZoomNotButton();
    SetCursorTrackButtonPicture();
    EXPECT_TRUE(ui->log.empty());
    EXPECT_EQ(CurrentAnalogWave, 3);
}

TEST_F(AnalogToolbarTest, ZoomButtonsAndCursorFace) {
    AnalogWaveRecord& w = OpenWindow(7, 40);
    struct Case {
        bool undo, x, y;
        bool undoBtn, notBtn;
    };
    for (const Case& c : {Case{false, false, false, false, false}, Case{true, false, false, true, false},
                          Case{false, true, false, false, true}, Case{false, false, true, false, true},
                          Case{true, true, true, true, true}}) {
        w.ZoomUndoAvailable = c.undo;
        w.XZoomed = c.x;
        w.YZoomed = c.y;
        UpdateZoomUndoButton();
        UpdateZoomNotButton();
        EXPECT_EQ(ui->IsEnabled("ZoomUndoAresBtn"), c.undoBtn);
        EXPECT_EQ(ui->IsEnabled("ZoomNotAresBtn"), c.notBtn);
    }
    w.CursorTrack = true;
    SetCursorTrackButtonPicture();
    EXPECT_EQ(Face("CursorTrackAresBtn"), f::CursorTrackOn);
    w.CursorTrack = false;
    SetCursorTrackButtonPicture();
    EXPECT_EQ(Face("CursorTrackAresBtn"), f::CursorTrackOff);

    SetZoomRegionButtonPicture(true);
    EXPECT_EQ(Face("ZoomRegionAresBtn"), f::ZoomRegionOn);
    SetExpandButtonPicture(false);
    EXPECT_EQ(Face("ExpandsuitAresBtn"), f::ExpandOff);
    EXPECT_EQ(State("ExpandsuitAresBtn"), -1) << "face routines change no enabled state";
}

TEST_F(AnalogToolbarTest, ASelectionReopensInsertingIntoAFullWave) {
    InstallAnalogToolbarHooks();
    AnalogWaveRecord& w = OpenWindow(0, 100, 100);
    w.HasSelection = true;
    ClipPointCount = 2;
    hooks::RefreshAnalogToolbar();
    EXPECT_FALSE(ui->IsEnabled(Indexed("WaveAresBtn", 0), true));
    EXPECT_FALSE(ui->IsEnabled("MnuEdit_Paste", true));

    // The selection gestures run the core's rule, which counts the selection.
    RefreshInsertAvailability();
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(ui->IsEnabled(Indexed("WaveAresBtn", i))) << i;
    EXPECT_TRUE(ui->IsEnabled("MnuDraw_InsertStandardWave"));
    EXPECT_TRUE(ui->IsEnabled("MnuIdle_Insert"));
    EXPECT_TRUE(ui->IsEnabled("MnuEdit_Paste"));
}

}  // namespace
