/*
 * Sets up analog wave records, runs the menu refresh functions and reads from a fake user
 * interface which items were enabled or checked. A test opens a window in a slot, changes the
 * flags of its record, refreshes and compares. The tables run one set of checks over many wave
 * states, starting from empty documents and a new fake each time so that no state leaks between
 * rows. Further tests cover the toolbar's zoom buttons, the context menus and the file menu of the
 * digital tool set.
 */
#include "shell/AnalogMenuState.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

class AnalogMenuTest : public QuillonTest {
protected:
    // 1 enabled, 0 disabled, -1 when no refresh has set the item.
    int State(const std::string& c) const { return ui->State(c); }
    // 1 checked, 0 unchecked, -1 never set.
    int Check(const std::string& c) const {
        auto it = ui->checked.find(c);
        return it == ui->checked.end() ? -1 : it->second;
    }
    // Covers the six menu-bar refreshes; the context menus and the toolbar are refreshed by the
    // tests that need them.
    void RefreshAll() {
        RefreshFileMenu();
        RefreshEditMenu();
        RefreshViewMenu();
        RefreshDrawMenu();
        RefreshReworkMenu();
        RefreshMathMenu();
    }
};

// These items are enabled for any open wave, even one without points.
const std::vector<std::string> kViewDisplay = {"MnuView_Grid", "MnuView_DotLink",
                                               "MnuView_SegmentMark", "MnuView_ShowTime",
                                               "MnuView_ZoomOutFit"};
// These need points: they are disabled at none and keep their last state at exactly one.
const std::vector<std::string> kViewZoom = {"MnuView_CurSorTrack", "MnuView_ZoomOutCenter",
                                            "MnuView_ZoomX", "MnuView_ZoomY", "MnuView_ZoomW"};

TEST_F(AnalogMenuTest, NoAnalogWindowDisablesEveryRefreshedItem) {
    // An index left over with no window open: the refreshes must not treat slot 4 as active, and
    // must not change the index either.
    CurrentAnalogWave = 4;
    ui->checked["MnuView_Grid"] = true;
    RefreshAll();
    for (const char* item : {"MnuFile_New", "MnuFile_Open", "MnuFile_Exit"}) EXPECT_EQ(State(item), 1) << item;
    // Goes through the full list of names, so an item added there must also be disabled without a
    // window, unless it is excepted here.
    for (const std::string& item : AnalogMenuItemNames()) {
        if (item == "MnuFile_New" || item == "MnuFile_Open" || item == "MnuFile_Exit") continue;
        // The context menus are popped only by an analog window.
        if (item.rfind("MnuIdle_", 0) == 0 || item.rfind("MnuSelect_", 0) == 0 ||
            item == "Mnuselect_Smooth")
            continue;
        EXPECT_EQ(State(item), 0) << item;
    }
    EXPECT_EQ(Check("MnuView_Grid"), 1) << "check marks stay";
    // Only the mark set by hand above is present, so no refresh wrote a mark of its own.
    EXPECT_EQ(ui->checked.size(), 1u);
    // These two are not governed by the wave's state, so the refreshes must leave them unset.
    EXPECT_EQ(State("MnuFile_PrinterSetup"), -1);
    EXPECT_EQ(State("MnuTool_Connect"), -1);
    EXPECT_EQ(CurrentAnalogWave, 4);
}

// The menu-bar menus over the states of the active wave.
TEST_F(AnalogMenuTest, MenuDecisionTable) {
    struct Case {
        const char* name;
        int dots, maxDots;
        bool selection;
        int clip;
        bool limitFixed, limitOn;
        // expected enabled states
        int save, selAll, cutCopyDelete, paste, viewZoom, insert, rework, filterWin, waveMath,
            mathCut, fixup, areaLimits;
    };
    // Paste depends on the clipboard alone, even for an empty wave. Insert is refused only when
    // the wave is full and has no selection. In this menu bar MathCut needs a selection and fixed
    // limits together. Fixup follows limitOn, while the area limits are offered until the limits
    // are fixed.
    const Case cases[] = {
        {"empty wave", 0, 100, false, 0, false, false, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        {"empty wave, clipboard", 0, 100, false, 2, false, false, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1},
        {"two points", 2, 100, false, 0, false, true, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1},
        {"selection", 50, 100, true, 0, false, false, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1},
        {"selection, fixed limits", 50, 100, true, 0, true, true, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0},
        {"fixed limits, no selection", 50, 100, false, 0, true, true, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0},
        {"full wave", 100, 100, false, 3, false, false, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1},
        {"full wave, selection", 100, 100, true, 3, false, false, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalogDocuments();
        // The old fake is destroyed before the next is built; a plain assignment would have both
        // alive for a moment. The new one has no states, so an item that a refresh misses reads -1
        // and fails.
        ui.reset();
        ui = std::make_unique<FakeUi>();
        ClipPointCount = c.clip;
        // Opened after the reset, which would otherwise clear the window again. Slot 3 rather than
        // 0 shows that the refreshes use the active wave and not the first one.
        AnalogWaveRecord& w = OpenWindow(3, c.dots, c.maxDots);
        w.HasSelection = c.selection;
        w.LimitFixed = c.limitFixed;
        w.LimitOn = c.limitOn;
        RefreshAll();

        for (const char* item : {"MnuFile_ImportWave", "MnuFile_Print", "MnuFile_PrintView"})
            EXPECT_EQ(State(item), 1) << item;
        EXPECT_EQ(State("MnuFile_Save"), c.save);
        EXPECT_EQ(State("MnuFile_SaveAs"), c.save);
        EXPECT_EQ(State("MnuEdit_SelAll"), c.selAll);
        for (const char* item : {"MnuEdit_Cut", "MnuEdit_Copy", "MnuEdit_delet"})
            EXPECT_EQ(State(item), c.cutCopyDelete) << item;
        EXPECT_EQ(State("MnuEdit_Paste"), c.paste);
        for (const auto& item : kViewDisplay) EXPECT_EQ(State(item), 1) << item;
        for (const auto& item : kViewZoom) EXPECT_EQ(State(item), c.viewZoom) << item;
        EXPECT_EQ(State("MnuDraw_InsertStandardWave"), c.insert);
        EXPECT_EQ(State("MnuRework_property"), 1);
        for (const char* item : {"MnuRework_Invert", "MnuRework_Mirror", "MnuRework_Resize"})
            EXPECT_EQ(State(item), c.rework) << item;
        EXPECT_EQ(State("MnuMath_Filter"), c.filterWin);
        EXPECT_EQ(State("MnuMath_Win"), c.filterWin);
        EXPECT_EQ(State("MnuMath_WaveMath"), c.waveMath);
        EXPECT_EQ(State("MnuMath_ABS"), c.waveMath);
        EXPECT_EQ(State("MnuMath_MathCut"), c.mathCut);
        EXPECT_EQ(State("MnuDraw_FixupLimit"), c.fixup);
        for (const char* item : {"MNuDraw_AreaLimit", "MnuDraw_XLimit", "MnuDraw_YLimit"})
            EXPECT_EQ(State(item), c.areaLimits) << item;
        EXPECT_EQ(CurrentAnalogWave, 3);
    }
}

TEST_F(AnalogMenuTest, ViewZoomItemsKeepTheirStateAtOnePoint) {
    // The five points enable the zoom items first, which gives the later steps a state that can be
    // kept.
    AnalogWaveRecord& w = OpenWindow(0, 5);
    w.ZoomXMode = true;
    w.CursorTrack = true;
    RefreshViewMenu();
    EXPECT_EQ(Check("MnuView_ZoomX"), 1);
    EXPECT_EQ(Check("MnuView_CurSorTrack"), 1);
    EXPECT_EQ(Check("MnuView_ZoomY"), 0);

    // Exactly one point: neither enabled state nor check marks change.
    w.DataDots = 1;
    // Clearing the flag makes the rule visible: had the refresh written the marks, ZoomX would now
    // read 0.
    w.ZoomXMode = false;
    RefreshViewMenu();
    EXPECT_EQ(State("MnuView_ZoomX"), 1);
    EXPECT_EQ(Check("MnuView_ZoomX"), 1);

    // No point: disabled, check marks left alone.
    w.DataDots = 0;
    RefreshViewMenu();
    // The enabled state drops to 0 while the mark stays 1, so the two are handled separately.
    EXPECT_EQ(State("MnuView_ZoomX"), 0);
    EXPECT_EQ(Check("MnuView_ZoomX"), 1);
}

TEST_F(AnalogMenuTest, CheckMarksFollowTheModeFlags) {
    AnalogWaveRecord& w = OpenWindow(2, 10);
    // Flags not set here stay off, and their items must read 0. That differs from -1, which marks
    // items that never get a check mark, such as ZoomUndo.
    w.ShowGrid = w.ShowSegmentMarks = w.ExpandToSuit = true;
    w.LineDraw = true;
    w.XLimitOn = true;
    w.LimitFixed = true;
    w.ZoomRegionMode = true;
    RefreshViewMenu();
    RefreshDrawMenu();
    // The drawing modes appear in the idle menu as well, so LineDraw must be checked in both
    // places.
    RefreshIdlePopupMenu();
    const std::vector<std::pair<std::string, int>> expected = {
        {"MnuView_Grid", 1},        {"MnuView_DotLink", 0},      {"MnuView_SegmentMark", 1},
        {"MnuView_ShowTime", 0},    {"MnuView_ZoomOutFit", 1},   {"MnuView_ZoomW", 1},
        {"MnuView_ZoomX", 0},       {"MnuView_ZoomUndo", -1},    {"MnuView_ZoomDisable", -1},
        {"MnuDraw_HandDraw", 0},    {"MnuDraw_LineDraw", 1},     {"MnuDraw_PointEdit", 0},
        {"MNuDraw_AreaLimit", 0},   {"MnuDraw_XLimit", 1},       {"MnuDraw_YLimit", 0},
        {"MnuDraw_FixupLimit", 1},  {"MnuDraw_InsertStandardWave", -1},
        {"MnuIdle_Handdraw", 0},    {"MnuIdle_LineDraw", 1},     {"MnuIdle_pointEdit", 0},
        {"MnuIdle_Insert", -1}};
    for (const auto& [item, check] : expected) EXPECT_EQ(Check(item), check) << item;
}

TEST_F(AnalogMenuTest, ZoomUndoItemsShowWhatTheToolbarShows) {
    struct Case {
        int dots;
        bool undo, x, y;
        // Undo follows its own flag, and disable needs either axis to be zoomed. Both also need
        // points: the last case sets all three flags at 0 points and expects 0 for both.
        int undoItem, disableItem;
    };
    AnalogWaveRecord& w = OpenWindow(1, 0);
    for (const Case& c : {Case{10, false, false, false, 0, 0}, Case{10, true, false, false, 1, 0},
                          Case{10, false, false, true, 0, 1}, Case{10, true, true, false, 1, 1},
                          Case{0, true, true, true, 0, 0}}) {
        w.DataDots = c.dots;
        w.ZoomUndoAvailable = c.undo;
        w.XZoomed = c.x;
        w.YZoomed = c.y;
        RefreshViewMenu();
        EXPECT_EQ(State("MnuView_ZoomUndo"), c.undoItem);
        EXPECT_EQ(State("MnuView_ZoomDisable"), c.disableItem);
        // The toolbar's own refresh of the same wave shows the same.
        ui->enabled.erase("ZoomUndoAresBtn");
        // With both entries erased, State reads -1 until the toolbar refresh sets them, so an
        // earlier value cannot pass for a new one.
        ui->enabled.erase("ZoomNotAresBtn");
        RefreshAnalogToolbar();
        EXPECT_EQ(State("ZoomUndoAresBtn"), c.undoItem) << c.dots << c.undo << c.x << c.y;
        EXPECT_EQ(State("ZoomNotAresBtn"), c.disableItem) << c.dots << c.undo << c.x << c.y;
        // The two single-button updates must agree with the full toolbar refresh for a wave with
        // points.
        UpdateZoomUndoButton();
        UpdateZoomNotButton();
        if (c.dots > 0) {
            EXPECT_EQ(State("ZoomUndoAresBtn"), c.undoItem);
            EXPECT_EQ(State("ZoomNotAresBtn"), c.disableItem);
        }
    }
}

TEST_F(AnalogMenuTest, WindowMathLooksAtTheOpenWindows) {
    // Two windows without points: nothing to offer.
    OpenWindow(0, 0);
    // Slots 0 and 5 are open, so the window count is 2 while the highest used slot is 5. A search
    // that stopped at the count would miss slot 5.
    OpenWindow(5, 0);
    RefreshMathMenu();
    EXPECT_EQ(State("MnuMath_WinMath"), 0);

    // A wave with points in slot 5 counts, though slot 5 >= the window count.
    AnalogWaves[5].DataDots = 8;
    RefreshMathMenu();
    EXPECT_EQ(State("MnuMath_WinMath"), 1);

    // A record of a closed slot does not.
    AnalogWaves[5].DataDots = 0;
    // Slot 1 lies below the count of 2 but is not open, so its leftover 8 points must not enable
    // the item. The search has to go by the used slots.
    AnalogWaves[1].DataDots = 8;
    RefreshMathMenu();
    EXPECT_EQ(State("MnuMath_WinMath"), 0);
}

TEST_F(AnalogMenuTest, ContextMenus) {
    struct Case {
        const char* name;
        int dots, maxDots;
        bool selection, fixed, undo;
        int clip;
        int insert, selAll, selectionItems, paste, mathCut, smooth, undoItem;
    };
    // Insert follows the same rule as in the menu bar, but MathCut differs: here fixed limits are
    // enough without a selection, as the last case shows. Smooth needs only points.
    const Case cases[] = {
        {"empty wave", 0, 100, false, false, false, 0, 1, 0, 0, 0, 0, 0, 0},
        {"points, undo", 10, 100, false, false, true, 0, 1, 1, 0, 0, 0, 1, 1},
        {"full wave", 100, 100, false, false, false, 1, 0, 1, 0, 1, 0, 1, 0},
        {"full wave, selection", 100, 100, true, false, false, 0, 1, 1, 1, 0, 0, 1, 0},
        {"selection, fixed limits", 10, 100, true, true, false, 0, 1, 1, 1, 0, 1, 1, 0},
        {"fixed limits only", 10, 100, false, true, false, 0, 1, 1, 0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalogDocuments();
        ui.reset();
        ui = std::make_unique<FakeUi>();
        ClipPointCount = c.clip;
        AnalogWaveRecord& w = OpenWindow(6, c.dots, c.maxDots);
        w.HasSelection = c.selection;
        w.LimitFixed = c.fixed;
        w.UndoAvailable = c.undo;
        RefreshIdlePopupMenu();
        RefreshSelectPopupMenu();
        EXPECT_EQ(State("MnuIdle_Insert"), c.insert);
        // Insert is in both context menus and must agree in them.
        EXPECT_EQ(State("MnuSelect_Insert"), c.insert);
        EXPECT_EQ(State("MnuIdle_SelAll"), c.selAll);
        EXPECT_EQ(State("MnuIdle_Undo"), c.undoItem);
        // Resume is expected to be disabled in every row, including the one where undo is
        // available.
        EXPECT_EQ(State("MnuIdle_Resume"), 0);
        for (const char* item : {"MnuIdle_Handdraw", "MnuIdle_LineDraw", "MnuIdle_pointEdit"})
            EXPECT_EQ(State(item), 1) << item;
        for (const char* item : {"MnuSelect_Cut", "MnuSelect_Copy", "MnuSelect_Delete",
                                 "MnuSelect_Wavemath", "MnuSelect_Abs", "MnuSelect_Resize",
                                 "MnuSelect_Invert", "MnuSelect_Mirror"})
            EXPECT_EQ(State(item), c.selectionItems) << item;
        EXPECT_EQ(State("MnuSelect_Paste"), c.paste);
        EXPECT_EQ(State("MnuSelect_MathCut"), c.mathCut);
        EXPECT_EQ(State("Mnuselect_Smooth"), c.smooth);
        EXPECT_EQ(CurrentAnalogWave, 6);
    }
}

TEST_F(AnalogMenuTest, ContextMenusWithoutAnActiveAnalogWindowChangeNothing) {
    // Tag 12 is active while no analog window is open, so neither refresh has a wave to show.
    ui->activeTag = 12;
    RefreshIdlePopupMenu();
    RefreshSelectPopupMenu();
    // An empty log means that the refreshes made no recorded call, which is stricter than finding
    // the states unchanged.
    EXPECT_TRUE(ui->log.empty());
}

TEST_F(AnalogMenuTest, FileMenuInTheDigitalToolSet) {
    // Switches the file menu to the digital documents, so its items depend on their rows and not
    // on the analog wave's points.
    EditorMode = 1;
    OpenWindow(0, 10);  // an analog window elsewhere changes nothing here

    struct Case {
        const char* name;
        std::vector<int> open;
        int activeTag, rows;
        int expected;
    };
    // Tag 13 belongs to digital slot 3, so its row count decides: 0 rows disable the items and 4
    // enable them. Tag 0 names no digital window, so the same 4 rows do not count.
    const Case cases[] = {
        {"no digital window", {}, -1, 0, 0},
        {"document without rows", {3}, 13, 0, 0},
        {"document with rows", {3}, 13, 4, 1},
        {"active tag names no digital window", {3}, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The digital documents open, the one of slot 3 with its rows.
        digital::ResetDigitDocuments();
        for (int slot : c.open) digital::DigitSlotUsed[slot] = true;
        // Set for each case after the reset, so the rows of the case before cannot carry over.
        digital::DigitWaves[3].RowCount = c.rows;
        ui->activeTag = c.activeTag;
        RefreshFileMenu();
        EXPECT_EQ(State("MnuFile_ImportWave"), 0);
        for (const char* item : {"MnuFile_Save", "MnuFile_SaveAs", "MnuFile_Print", "MnuFile_PrintView"})
            EXPECT_EQ(State(item), c.expected) << item;
        for (const char* item : {"MnuFile_New", "MnuFile_Open", "MnuFile_Exit"}) EXPECT_EQ(State(item), 1);
    }
    // The digital records are global, so they are emptied again for the tests that follow.
    digital::ResetDigitDocuments();
}

}  // namespace
