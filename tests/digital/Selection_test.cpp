// Selections and the mapping between list pixels, model lines and rows.
#include "digital/DigitSelection.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;

using namespace digital;

namespace {

// Gives the tests one document to share. The line numbers and pixel positions in their tables only
// make sense against the list built here, so a change to it means working them out again.
class SelectionTest : public DigitTest {
protected:
    // A 3-member expanded bus on lines 0..3 and a channel on line 4, a
    // collapsed bus on 5; ten lines fit.
    void BuildList() {
        // With 500 dots the last index is 499, the end expected of every full selection below.
        DocBuilder().Dots(500).Expanded("D", {0, 1, 2}).Channel("EN", 3).Bus("A", {4, 5}).Build();
    }
};

TEST_F(SelectionTest, ListLineFromYAgreesWithTheListHitTestInsideTheLines) {
    BuildList();
    ASSERT_EQ(Doc().ListLines.LineCount, 6);
    // Half steps are exact in a float, so the loop lands precisely on each boundary, 180 included.
    for (float y = 0.0f; y <= 180.0f; y += 0.5f)
        EXPECT_EQ(ListLineFromY(0, y), ListLineAtY(0, 0.0f, y)) << y;
    // Beyond the lines the list finds none, and above them only the wave
    // mapping still answers line 1.
    EXPECT_EQ(ListLineFromY(0, 181.0f), 0);
    EXPECT_EQ(ListLineAtY(0, 0.0f, 181.0f), 0);
    EXPECT_EQ(ListLineFromY(0, -5.0f), 1);
    EXPECT_EQ(ListLineAtY(0, 0.0f, -5.0f), 0);
    EXPECT_EQ(ListLineFromY(0, 30.0f), 1);
    EXPECT_EQ(ListLineFromY(0, 30.5f), 2);
    Doc().ListLines.LineCount = 0;
    EXPECT_EQ(ListLineFromY(0, 0.0f), 0);
}

TEST_F(SelectionTest, LinesMapToRowsAndMembersThroughTheWindow) {
    BuildList();
    struct Case { int first, line; std::optional<int> row; bool member; int j; };
    const Case cases[] = {
        {0, 1, 0, false, 0}, {0, 2, 0, true, 0}, {0, 4, 0, true, 2}, {0, 5, 1, false, 0},
        {0, 6, 2, false, 0}, {0, 7, std::nullopt, false, 0}, {2, 1, 0, true, 1},
        {2, 3, 1, false, 0}, {0, 0, std::nullopt, false, 0}, {3, 0, std::nullopt, false, 0}};
    for (const Case& c : cases) {
        Doc().FirstVisibleLine = c.first;
        EXPECT_EQ(RowAtListLine(0, c.line), c.row) << c.first << "/" << c.line;
        // These values show what LocateRowAtLine leaves alone: everything when the line has no
        // row, and EvaluateMember when the line is a row's own.
        EvaluateRow = 99;
        EvaluateIsMember = true;
        EvaluateMember = 42;
        LocateRowAtLine(0, c.line);
        if (!c.row) {
            EXPECT_EQ(EvaluateRow, 99) << "line " << c.line << " targets nothing";
            continue;
        }
        EXPECT_EQ(EvaluateRow, *c.row);
        EXPECT_EQ(EvaluateIsMember, c.member);
        EXPECT_EQ(EvaluateMember, c.member ? c.j : 42);
    }
    Doc().FirstVisibleLine = 2;
    EXPECT_EQ(ListLineOfRow(0, 1), 3);
    EXPECT_EQ(ListLineOfRow(0, 0), -1);
}

TEST_F(SelectionTest, AssembleAndSplitFollowWhatTheListSelects) {
    struct Case { std::vector<int> lines; bool assemble, split; };
    const Case cases[] = {
        {{5}, false, false},       // one channel
        {{5, 6}, true, true},      // a channel and a collapsed bus
        {{6}, false, true},        // one collapsed bus
        {{4}, false, true},        // a member line: its bus takes part once
        {{2, 3}, false, true},     // two members of one bus: one participant
        {{2, 5}, true, true},
        {{0}, false, false},       // no line
    };
    for (const Case& c : cases) {
        BuildList();
        for (int line : c.lines) SelectRowAtLine(0, line);
        EXPECT_EQ(Doc().BranchToBusEnabled, c.assemble) << c.lines.size() << " lines from " << c.lines[0];
        EXPECT_EQ(Doc().BusToBranchEnabled, c.split) << c.lines[0];
        EXPECT_EQ(ui->IsEnabled("BranchToBusAresBtn", !c.assemble), c.assemble);
        EXPECT_EQ(ui->IsEnabled("BusToBranchAresBtn", !c.split), c.split);
        EXPECT_EQ(Doc().SelStartDot, 0);
        EXPECT_EQ(Doc().SelEndDot, 499);
    }
    BuildList();
    // A member line sets only that member's flags. The row's own flags stay off, so code that
    // looks for selected rows must check both.
    SelectRowAtLine(0, 4);
    const DigitEntryRecord& d = Doc().Rows[0];
    EXPECT_TRUE(d.MemberListSelected[2] && d.MemberDataSelected[2]);
    EXPECT_EQ(d.MemberSelEnd[2], 499);
    EXPECT_FALSE(d.ListSelected || d.DataSelected);
}

// Clearing the rows drops their flags and disables assembling and splitting, but the range,
// HasSelection and the mode outlive it. SetDataSelected with false is what ends those modes.
TEST_F(SelectionTest, ClearingKeepsRangesAndModesUntilTheSelectionGoes) {
    BuildList();
    SelectRowAtLine(0, 5);
    SelectRowAtLine(0, 6);
    Doc().HasSelection = true;
    SetListSelectMode(0, true);
    ClearRowSelection(0);
    EXPECT_FALSE(Doc().Rows[1].ListSelected || Doc().Rows[1].DataSelected);
    EXPECT_EQ(Doc().Rows[1].SelEnd, 499) << "the range stays";
    EXPECT_TRUE(Doc().HasSelection);
    EXPECT_TRUE(Doc().ListSelectMode);
    EXPECT_FALSE(Doc().BranchToBusEnabled || Doc().BusToBranchEnabled);

    SetDataSelected(0, true);
    EXPECT_TRUE(Doc().ListSelectMode) << "turning it on touches no mode";
    EXPECT_TRUE(ui->IsEnabled("CutAresBtn"));
    SetWaveSelectMode(0, true);
    ui->log.clear();
    SetDataSelected(0, false);
    EXPECT_FALSE(Doc().ListSelectMode || Doc().WaveSelectMode || Doc().HasSelection);
    EXPECT_FALSE(ui->IsEnabled("DeletAresBtn", true));
    EXPECT_TRUE(ui->visible["picDigitDispTimeBar"]) << "the status bar was refreshed";

    // Empties the recorded drawing calls, so the counts below belong to ClearDigitSelection alone:
    // one redraw of the traces without the frame, and one of the list.
    window->ClearRecord();
    ClearDigitSelection(0);
    ASSERT_EQ(window->redraws.size(), 1u);
    EXPECT_FALSE(window->redraws[0].frame);
    EXPECT_TRUE(window->redraws[0].traces);
    EXPECT_EQ(window->listDraws.size(), 1u);
}

// Lines are 30 pixels high, so y 100 falls in the fourth, from 90 to 120, and y 130 in the fifth.
TEST_F(SelectionTest, SelectEntireSelectsTheLineUnderTheClick) {
    BuildList();
    Doc().PopupY = 100.0f;  // line 4: member 2 of D
    SelectEntireFromList(0);
    EXPECT_TRUE(Doc().Rows[0].MemberListSelected[2]);
    EXPECT_TRUE(Doc().Rows[0].MemberDataSelected[2]);
    EXPECT_TRUE(Doc().ListSelectMode && Doc().HasSelection);

    // A click in the wave replaces the earlier selection and marks only data. With no list
    // selection, assembling and splitting stay disabled.
    SelectEntireFromWave(0, 130.0f);  // line 5: the channel
    EXPECT_FALSE(Doc().Rows[0].MemberDataSelected[2]);
    EXPECT_TRUE(Doc().Rows[1].DataSelected);
    EXPECT_FALSE(Doc().Rows[1].ListSelected);
    EXPECT_EQ(Doc().Rows[1].SelDrawEnd, 499.0f);
    EXPECT_TRUE(Doc().WaveSelectMode && Doc().HasSelection);
    EXPECT_FALSE(Doc().ListSelectMode);
    EXPECT_FALSE(Doc().BranchToBusEnabled || Doc().BusToBranchEnabled);

    // Below the last line nothing is selected and no mode is left on.
    Doc().PopupY = 500.0f;
    // Y 500 is past the 180 pixels of the list. The selection left by the wave click must still
    // go, and both modes with it.
    SelectEntireFromList(0);
    for (int i = 0; i < Doc().RowCount; ++i) EXPECT_FALSE(Doc().Rows[i].DataSelected);
    EXPECT_FALSE(Doc().HasSelection || Doc().ListSelectMode || Doc().WaveSelectMode);
    SelectEntireFromWave(0, 500.0f);
    EXPECT_FALSE(Doc().HasSelection || Doc().WaveSelectMode);
}

// Members are marked whether or not their bus is expanded, so the collapsed bus A is covered too.
TEST_F(SelectionTest, SelectAllTakesEveryRowAndMemberOverTheWholeLength) {
    BuildList();
    SelectAllDigit(0);
    for (int i = 0; i < Doc().RowCount; ++i) {
        const DigitEntryRecord& r = Doc().Rows[i];
        EXPECT_TRUE(r.ListSelected && r.DataSelected);
        EXPECT_EQ(r.SelEnd, 499);
        // A channel has width 1, so its single member is flagged as well.
        for (int j = 0; j < r.Width; ++j) EXPECT_TRUE(r.MemberListSelected[j] && r.MemberDataSelected[j]);
    }
    EXPECT_TRUE(Doc().HasSelection && Doc().ListSelectMode);
    EXPECT_FALSE(Doc().WaveSelectMode);
    // The caption counts dots with both ends included: 499 - 0 + 1 = 500.
    EXPECT_EQ(ui->caption["lblSelectDot"], "500");
}

}  // namespace
