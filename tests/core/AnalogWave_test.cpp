/*
 * Checks the record kept for each analog waveform window and the rules that switch the edit
 * commands on and off. The tests write straight into the shared slot table, records and clipboard
 * count, make a window active through its tag, call one routine, and then look at the record and
 * at the fake window's controls. The routines find their record through the active tag, so the tag
 * and the slot must be set before the call. Resetting a record and clearing a selection are also
 * checked for what they must leave alone, which matters as much as what they change.
 */
#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "tests/support/TestEnvironment.h"

using namespace quillon;
using namespace quillon::core;

class AnalogRecordTest : public QuillonTest {};

// With slots 0 and 2 taken the answer is 1, the gap, not 3. With 0 to 9 taken there is no answer,
// and freeing slot 9 makes it available again.
TEST_F(AnalogRecordTest, FreeSlotIsTheLowestUnused) {
    EXPECT_EQ(FindFreeAnalogSlot(), 0);
    AnalogSlotUsed[0] = AnalogSlotUsed[2] = true;
    EXPECT_EQ(FindFreeAnalogSlot(), 1);
    for (int s = 0; s < 10; ++s) AnalogSlotUsed[s] = true;
    EXPECT_FALSE(FindFreeAnalogSlot().has_value()) << "slot 10 is never handed out";
    AnalogSlotUsed[9] = false;
    EXPECT_EQ(FindFreeAnalogSlot(), 9);
}

TEST_F(AnalogRecordTest, ResetRestoresEditingStateAndKeepsTheDocument) {
    ui->activeTag = 3;
    // A reference to the record itself, so the checks after the reset see the changed values. The
    // fields that the reset restores are first loaded with other values, so a field it forgets
    // shows up.
    AnalogWaveRecord& w = AnalogWaves[3];
    w.MaxDots = 100;
    w.DataDots = 10;
    w.Points.assign(100, WavePoint{});
    w.ViewStart = 5; w.ViewEnd = 50; w.ViewTop = 0.5; w.ViewBottom = -0.25;
    w.SavedViewStart = 7; w.LimitX1 = 12.5f; w.LimitY2 = 40.0f;
    w.WaveName = "Waveform 3"; w.FilePath = "/tmp/a.txt"; w.Modified = true;
    w.HandDraw = w.LineDraw = w.PointEdit = w.CursorTrack = w.ExpandToSuit = true;
    w.ZoomXMode = w.ZoomYMode = w.ZoomRegionMode = w.ZoomCenterMode = true;
    w.SelectMode = false; w.HasSelection = true; w.SelectAll = true; w.SelStart = 4; w.SelEnd = 9;
    w.ShowGrid = w.DotLink = w.ShowSegmentMarks = false; w.ShowTime = true;
    w.XLimitOn = w.YLimitOn = w.LimitOn = w.LimitFixed = true;
    w.UndoAvailable = w.ResumeAvailable = true;
    w.ZoomVY1Unit = 1000; w.ZoomVY1 = 3.5;
    WaveMathMode = 2;

    ResetAnalogWaveRecord(3);

    EXPECT_TRUE(w.SelectMode);
    EXPECT_FALSE(w.HandDraw || w.LineDraw || w.PointEdit || w.CursorTrack || w.ExpandToSuit);
    EXPECT_FALSE(w.ZoomXMode || w.ZoomYMode || w.ZoomRegionMode || w.ZoomCenterMode);
    EXPECT_FALSE(w.HasSelection || w.SelectAll);
    EXPECT_EQ(w.SelStart, 0);
    EXPECT_EQ(w.SelEnd, 0);
    EXPECT_TRUE(w.AnchorPastEnd);
    EXPECT_TRUE(w.ShowGrid && w.DotLink && w.ShowSegmentMarks);
    EXPECT_FALSE(w.ShowTime);
    EXPECT_FALSE(w.XLimitOn || w.YLimitOn || w.LimitOn || w.LimitFixed);
    EXPECT_FALSE(w.UndoAvailable || w.ResumeAvailable);
    // The empty fields convert to false, while LineX2 comes back as 0 and LineY2 and EditY as -1.
    // The two kinds of starting value are not interchangeable.
    EXPECT_FALSE(w.LineX1) << "empty";
    EXPECT_FALSE(w.LineY1) << "empty";
    EXPECT_EQ(w.LineX2, 0);
    EXPECT_EQ(w.LineY2, -1.0);
    EXPECT_FALSE(w.EditX) << "empty";
    EXPECT_EQ(w.EditY, -1.0);
    // The unit goes from 1000 back to 1, but the typed level 3.5 is kept as a number and not
    // converted.
    EXPECT_EQ(w.ZoomVY1Unit, 1);
    EXPECT_EQ(w.ZoomVY1, 3.5) << "typed zoom levels stay";
    EXPECT_EQ(WaveMathMode, 0);
    // What the reset leaves alone: points, view, saved view, limit positions, name, paths, modified.
    EXPECT_EQ(w.DataDots, 10);
    EXPECT_EQ(w.ViewStart, 5);
    EXPECT_EQ(w.ViewEnd, 50);
    EXPECT_EQ(w.ViewTop, 0.5);
    EXPECT_EQ(w.SavedViewStart, 7);
    EXPECT_EQ(w.LimitX1, 12.5f);
    EXPECT_EQ(w.LimitY2, 40.0f);
    EXPECT_EQ(w.WaveName, "Waveform 3");
    EXPECT_EQ(w.FilePath, "/tmp/a.txt");
    EXPECT_TRUE(w.Modified);
    // Every level entry back in volts, and the clipboard buttons off.
    for (int i = 0; i <= 6; ++i) {
        // The button of the unit in force is the one switched off, so in volts the V button is off
        // and the mV button is on, for each of the seven entries.
        EXPECT_FALSE(ui->IsEnabled(Indexed("VAresBtn", i), true)) << i;
        EXPECT_TRUE(ui->IsEnabled(Indexed("mVAresBtn", i), false)) << i;
    }
    EXPECT_FALSE(ui->IsEnabled("CutAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("CopyAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("DeletAresBtn", true));
}

// Tags 0 to 9 are the slots themselves. Anything outside gives -1, including digital tags such as
// 12, so callers must test for -1 before using the result as an index.
TEST_F(AnalogRecordTest, TagsMapToAnalogSlotsOnly) {
    EXPECT_EQ(AnalogSlotOfTag(0), 0);
    EXPECT_EQ(AnalogSlotOfTag(9), 9);
    EXPECT_EQ(AnalogSlotOfTag(10), -1);
    EXPECT_EQ(AnalogSlotOfTag(-1), -1);
    ui->activeTag = 12;
    EXPECT_EQ(ActiveAnalogSlot(), -1);
}

// ---- Edit command availability ----

class EditAvailabilityTest : public QuillonTest {
protected:
    // Sets up one open analog window in slot 1. The hook counts calls and enables nothing, so
    // offering the insert commands shows as a call, and withholding them shows as controls
    // switched off.
    void SetUp() override {
        QuillonTest::SetUp();
        ui->activeTag = 1;
        AnalogSlotUsed[1] = true;
        AnalogWindowCount = 1;
        Hooks().EnableInsertTools = [this] { ++enableInsertCalls; };
    }
    int enableInsertCalls = 0;
};

TEST_F(EditAvailabilityTest, InsertCommandsFollowFreeRoomAndSelection) {
    struct Case { int dataDots, maxDots; bool selection; bool offered; };
    // The commands are offered when DataDots is below MaxDots or when something is selected: 10 of
    // 100 leaves room, while 100 of 100 needs a selection that can be replaced.
    const Case cases[] = {
        {10, 100, false, true},   // free room
        {100, 100, true, true},   // full, but a selection may be replaced
        {100, 100, false, false}, // full and nothing selected
        {0, 8, false, true},      // empty wave
    };
    for (const Case& c : cases) {
        enableInsertCalls = 0;
        ui->enabled.clear();
        AnalogWaves[1].DataDots = c.dataDots;
        AnalogWaves[1].MaxDots = c.maxDots;
        AnalogWaves[1].HasSelection = c.selection;
        // Points at the wrong record on purpose; the refresh has to move to slot 1 itself, from
        // the active tag.
        CurrentAnalogWave = 0;
        RefreshInsertAvailability();
        EXPECT_EQ(CurrentAnalogWave, 1);
        EXPECT_EQ(enableInsertCalls, c.offered ? 1 : 0);
        if (!c.offered) {
            EXPECT_FALSE(ui->IsEnabled("MnuDraw_InsertStandardWave", true));
            EXPECT_FALSE(ui->IsEnabled("MnuEdit_Paste", true));
            EXPECT_FALSE(ui->IsEnabled("MnuIdle_Insert", true));
            for (int i = 0; i <= 8; ++i) EXPECT_FALSE(ui->IsEnabled(Indexed("WaveAresBtn", i), true));
            EXPECT_FALSE(ui->WasSet("PasteAresBtn")) << "the Paste button is not touched";
        }
    }
}

// Clearing drops the selection flags only. The indices 3 and 9 and the picked segment stay, so
// code must look at HasSelection before it trusts the indices.
TEST_F(EditAvailabilityTest, ClearSelectionKeepsTheIndices) {
    AnalogWaveRecord& w = AnalogWaves[1];
    w.MaxDots = 100; w.DataDots = 50;
    w.HasSelection = w.SelectAll = true;
    w.SelStart = 3; w.SelEnd = 9; w.SegmentPicked = true; w.PickedSegment = 2;
    // Switched on first, so that finding it off later is the work of ClearSelection.
    ui->SetEnabled("CutAresBtn", true);
    ClearSelection();
    EXPECT_FALSE(w.HasSelection);
    EXPECT_FALSE(w.SelectAll);
    EXPECT_EQ(w.SelStart, 3);
    EXPECT_EQ(w.SelEnd, 9);
    EXPECT_TRUE(w.SegmentPicked);
    EXPECT_FALSE(ui->IsEnabled("CutAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("CopyAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("DeletAresBtn", true));
    // Clearing also refreshes the insert commands, once; with 50 of 100 points used there is room,
    // so they are offered.
    EXPECT_EQ(enableInsertCalls, 1);
}

TEST_F(EditAvailabilityTest, PasteButtonFaces) {
    AnalogWaves[1].MaxDots = 100;
    AnalogWaves[1].DataDots = 10;
    // The clipboard holds points throughout, so switching paste off must follow the argument and
    // not this count.
    ClipPointCount = 5;
    SetPasteAvailable(true);
    EXPECT_TRUE(ui->IsEnabled("PasteAresBtn"));
    // The picture on the button changes together with its enabled state: coloured when on, grey
    // when off.
    EXPECT_EQ(ui->face["PasteAresBtn"], PasteFaceColour);
    SetPasteAvailable(false);
    EXPECT_FALSE(ui->IsEnabled("PasteAresBtn", true)) << "off even while the clipboard holds points";
    EXPECT_EQ(ui->face["PasteAresBtn"], PasteFaceGrey);
}

// Cut, copy and delete are switched as one group, checked on and then off, so a button left out of
// either direction is found.
TEST_F(EditAvailabilityTest, ClipboardButtonsSwitchTogether) {
    AnalogWaves[1].MaxDots = 100;
    SetClipboardButtonsEnabled(true);
    for (const char* b : {"CutAresBtn", "CopyAresBtn", "DeletAresBtn"}) EXPECT_TRUE(ui->IsEnabled(b)) << b;
    SetClipboardButtonsEnabled(false);
    for (const char* b : {"CutAresBtn", "CopyAresBtn", "DeletAresBtn"}) EXPECT_FALSE(ui->IsEnabled(b, true)) << b;
}
