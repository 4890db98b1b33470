// Cut, Copy, Paste and Delete of the analog editor.
#include "core/Clipboard.h"
#include "core/Globals.h"
#include "core/Undo.h"
#include "tests/core/EditCoreFixture.h"

using namespace quillon;
using namespace quillon::core;

namespace {

// Exercises the clipboard commands on waves whose points carry the known levels LevelAt(i), so
// each surviving or copied point can be traced to its old index. A test builds a wave with
// MakeWave, marks a range with Band, Select or SelectAll, runs the command and compares points,
// counts, undo flags and the segment table. Tables are written as text: "F0-9 S10-19" is a free
// entry over points 0 to 9, then a standard one over 10 to 19. The clipboard itself is the global
// pair ClipPoints and ClipPointCount, shared by all windows.
class ClipboardTest : public EditCoreTest {
protected:
    // A band over points start..end on a view 0..99 shown 99 pixels wide,
    // where column c shows point c.
    void Band(AnalogWaveRecord& w, std::int32_t start, std::int32_t end) {
        w.ViewStart = 0;
        w.ViewEnd = 99;
        w.PlotWidth = 99;
        w.HasSelection = true;
        w.SelPixel1 = start;
        w.SelPixel2 = end;
    }
    void Clip(std::size_t count, double level) {
        // Fills the clipboard directly, without a copy command. The vector and the count are
        // separate globals and have to agree.
        ClipPoints.assign(count, level);
        ClipPointCount = static_cast<std::int32_t>(count);
    }
};

TEST_F(ClipboardTest, CopyTakesTheLevelsAndLeavesTheWave) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    Band(w, 5, 9);
    const std::vector<WavePoint> before = w.Points;
    CopySelection();
    // Both ends of the band belong to the selection: 5 to 9 gives five levels.
    ASSERT_EQ(ClipPointCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ClipPoints[i], LevelAt(5 + i));
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_TRUE(w.HasSelection);
    // Copy does not edit the wave, so it must neither offer an undo nor mark the wave as modified.
    EXPECT_FALSE(w.UndoAvailable);
    EXPECT_FALSE(w.Modified);
    EXPECT_TRUE(ui->IsEnabled("PasteAresBtn"));
    EXPECT_EQ(ui->face["PasteAresBtn"], 107);
    EXPECT_EQ(w.Points[7].Y, before[7].Y);
}

TEST_F(ClipboardTest, CutAndDeleteRemoveExactlyTheSelection) {
    for (bool cut : {true, false}) {
        AnalogWaveRecord& w = MakeWave(100, 20, "F0-9 S10-19");
        // Three levels that cannot be mistaken for the nine selected ones: Cut must replace them,
        // Delete must leave them.
        Clip(3, 0.75);
        Band(w, 1, 9);  // starts at point 1: point 0 is not selected
        if (cut)
            CutSelection();
        else
            DeleteSelection();
        // Removing points 1 to 9 takes nine of 20 and leaves 11. Old point 10 moves to index 1 and
        // old point 19 to index 10, so the free entry shrinks to F0-0 and the standard one becomes
        // S1-10.
        EXPECT_EQ(w.DataDots, 11);
        EXPECT_EQ(w.LastIndex, 10);
        EXPECT_EQ(w.Points[0].Y, LevelAt(0));
        EXPECT_EQ(w.Points[1].Y, LevelAt(10));
        EXPECT_EQ(w.Points[10].Y, LevelAt(19));
        EXPECT_EQ(Table(w), "F0-0 S1-10");
        EXPECT_FALSE(w.HasSelection);
        EXPECT_TRUE(w.UndoAvailable);
        EXPECT_FALSE(w.ResumeAvailable);
        EXPECT_TRUE(w.Modified);
        // The counter is not reset between the two passes, so it reads 1 after Cut and 2 after
        // Delete.
        EXPECT_EQ(viewButtonUpdates, cut ? 1 : 2);
        if (cut) {
            ASSERT_EQ(ClipPointCount, 9);
            EXPECT_EQ(ClipPoints[0], LevelAt(1));
            EXPECT_EQ(ClipPoints[8], LevelAt(9));
        } else {
            EXPECT_EQ(ClipPointCount, 3);  // Delete leaves the clipboard
            EXPECT_EQ(ClipPoints[0], 0.75);
        }
    }
}

// A band that reaches the right edge of a view zoomed into the middle of the
// wave ends on the last point in view, not one past it: column c stands for
// the index nearest to S + c / W * (E - S).
TEST_F(ClipboardTest, CutAndCopyAtTheRightEdgeOfAZoomedView) {
    // View 1000..1999 on 500 columns: column 400 is index 1799.2 -> 1799,
    // column 500 is index 1999.
    const std::int32_t first = 1799, last = 1999, n = last - first + 1;
    // 201 points are selected, 1799 to 1999 inclusive. Copy and Cut must agree on that range.
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        AnalogWaveRecord& w = MakeWave(4096, 3000, "F0-2999");
        w.ViewStart = 1000;
        w.ViewEnd = 1999;
        w.PlotWidth = 500;
        w.HasSelection = true;
        w.SelPixel1 = 400;
        w.SelPixel2 = 500;
        if (cut)
            CutSelection();
        else
            CopySelection();
        ASSERT_EQ(ClipPointCount, n);
        for (int i = 0; i < n; ++i) ASSERT_EQ(ClipPoints[i], LevelAt(first + i)) << i;
        if (!cut) {
            EXPECT_EQ(w.DataDots, 3000);
            continue;
        }
        // 3000 - 201 leaves 2799 points with last index 2798. Point 1798 stays where it was, and
        // old point 2000 closes up to index 1799.
        EXPECT_EQ(w.DataDots, 3000 - n);
        EXPECT_EQ(w.LastIndex, 3000 - n - 1);
        EXPECT_EQ(w.Points[first - 1].Y, LevelAt(first - 1));
        EXPECT_EQ(w.Points[first].Y, LevelAt(last + 1));
        EXPECT_EQ(w.Points[3000 - n - 1].Y, LevelAt(2999));
        EXPECT_EQ(Table(w), "F0-" + std::to_string(3000 - n - 1));
    }
    // The wave's own end inside the zoomed view: the band to the right edge
    // stops at the last defined point.
    AnalogWaveRecord& w = MakeWave(4096, 1500, "F0-1499");
    w.ViewStart = 1000;
    w.ViewEnd = 1999;
    w.PlotWidth = 500;
    w.HasSelection = true;
    w.SelPixel1 = 200;  // index 1399.6 -> 1400
    w.SelPixel2 = 500;
    // The right edge stands for index 1999, but the wave ends at 1499, so the range is cut down to
    // 1400 to 1499: 100 points, leaving 1400.
    CutSelection();
    ASSERT_EQ(ClipPointCount, 100);
    EXPECT_EQ(ClipPoints[0], LevelAt(1400));
    EXPECT_EQ(ClipPoints[99], LevelAt(1499));
    EXPECT_EQ(w.DataDots, 1400);
    EXPECT_EQ(Table(w), "F0-1399");
}

TEST_F(ClipboardTest, CutAfterSelectAllTakesTheWholeWaveAndPasteRebuilds) {
    AnalogWaveRecord& w = MakeWave(200, 100, "F0-49 S50-99");
    w.ViewStart = 10;  // a view zoomed in time
    w.ViewEnd = 60;
    w.HasSelection = true;
    // Select All overrides the view: no band columns are set and the view shows only 10 to 60, yet
    // all 100 points are taken.
    w.SelectAll = true;
    CutSelection();
    EXPECT_EQ(w.DataDots, 0);
    // An empty wave has last index -1 and no segment entries.
    EXPECT_EQ(w.LastIndex, -1);
    EXPECT_EQ(w.SegmentCount, 0);
    ASSERT_EQ(ClipPointCount, 100);
    EXPECT_EQ(ClipPoints[99], LevelAt(99));

    PasteClipboardPoints();
    EXPECT_EQ(w.DataDots, 100);
    EXPECT_EQ(w.LastIndex, 99);
    // The clipboard carries levels and no segments, so the standard half does not come back: the
    // paste makes one free entry over everything and numbers X afresh from 0.
    EXPECT_EQ(Table(w), "F0-99");
    EXPECT_EQ(w.Points[42].Y, LevelAt(42));
    EXPECT_EQ(w.Points[42].X, 42.0);
}

TEST_F(ClipboardTest, NothingSelectedChangesNothing) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    Clip(2, 0.5);
    // No selection exists yet. Each command must return before it touches the wave, the undo state
    // or the clipboard.
    CutSelection();
    DeleteSelection();
    CopySelection();
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_FALSE(w.UndoAvailable);
    EXPECT_FALSE(w.Modified);
    EXPECT_EQ(ClipPointCount, 2);

    // A band that covers no defined point (right of the last one).
    Band(w, 30, 40);
    // A band exists now, but columns 30 to 40 lie right of point 19. An empty range must not empty
    // the clipboard either.
    CutSelection();
    DeleteSelection();
    CopySelection();
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_FALSE(w.UndoAvailable);
    EXPECT_FALSE(w.Modified);
    EXPECT_EQ(ClipPointCount, 2);
    EXPECT_EQ(ClipPoints.size(), 2u);
    EXPECT_TRUE(redraws.empty());
}

TEST_F(ClipboardTest, PasteJoinsOrAddsAFreeEntry) {
    struct Case {
        const char* table;
        std::int32_t maxDots, dataDots;
        std::size_t clip;
        const char* expected;
        std::int32_t dataDotsAfter;
    };
    // Pasted points go to the end of the wave. A free last entry grows over them (F10-19 becomes
    // F10-29), while after a standard one a new free entry is added (F20-29). Points that do not
    // fit under maxDots are dropped: 5000 levels on an empty wave of 4096 give F0-4095.
    const Case cases[] = {
        {"S0-9 F10-19", 100, 20, 10, "S0-9 F10-29", 30},
        {"F0-9 S10-19", 100, 20, 10, "F0-9 S10-19 F20-29", 30},
        {"F0-9 S10-19", 24, 20, 10, "F0-9 S10-19 F20-23", 24},   // only four fit
        {"F0-19 F20-21", 24, 22, 10, "F0-19 F20-23", 24},        // two fit
        {"", 4096, 0, 5000, "F0-4095", 4096},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(c.maxDots, c.dataDots, c.table);
        Clip(c.clip, -0.5);
        Select(3, 4);
        PasteClipboardPoints();
        EXPECT_EQ(Table(w), c.expected) << c.table;
        EXPECT_EQ(w.DataDots, c.dataDotsAfter) << c.table;
        EXPECT_EQ(w.LastIndex, c.dataDotsAfter - 1) << c.table;
        EXPECT_EQ(w.Points[c.dataDotsAfter - 1].Y, -0.5);
        EXPECT_EQ(w.Points[c.dataDotsAfter - 1].X, c.dataDotsAfter - 1);
        EXPECT_FALSE(w.HasSelection);  // Paste ends the selection, never replaces it
        // The empty wave has no old point 3 to compare: its point 3 comes from the paste.
        if (c.dataDots > 3) {
            EXPECT_EQ(w.Points[3].Y, LevelAt(3));
        }
        EXPECT_TRUE(w.UndoAvailable);
    }
}

TEST_F(ClipboardTest, PasteRefusedAtTheLimit) {
    for (int language : {LanguageEnglish, LanguageChinese}) {
        LanguageIndex = language;
        // One point is still free (23 of 24), yet the paste is refused as a whole. With two free,
        // as in the 22 of 24 case above, the points that fit are taken.
        AnalogWaveRecord& w = MakeWave(24, 23, "F0-22");
        Clip(10, 0.5);
        messages->Expect(platform::MsgAnswer::Ok);
        PasteClipboardPoints();
        // Messages add up over both passes, so the expected count depends on English running
        // first.
        ASSERT_EQ(messages->shown.size(), language == LanguageEnglish ? 1u : 2u);
        EXPECT_EQ(messages->LastText(), language == LanguageEnglish ? "Waveform Dots up limit" : "波形点数达到上限");
        EXPECT_EQ(messages->shown.back().title, "Quillon");
        EXPECT_EQ(w.DataDots, 23);
        EXPECT_FALSE(w.Modified);
        EXPECT_FALSE(w.UndoAvailable);
    }
}

TEST_F(ClipboardTest, EmptyClipboardPastesNothing) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-9 S10-19");
    PasteClipboardPoints();
    EXPECT_EQ(Table(w), "F0-9 S10-19");
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_FALSE(w.Modified);
    EXPECT_FALSE(w.UndoAvailable);
}

TEST_F(ClipboardTest, LevelsTravelBetweenWindowsUnchanged) {
    AnalogWaveRecord& from = MakeWave(100, 20, "F0-19");
    // The two windows have different Vpp, 10 and 1. The levels must arrive as stored, not
    // converted to the same voltage.
    from.Vpp = 10.0;
    Band(from, 4, 6);
    CutSelection();

    AnalogWaveRecord& to = AnalogWaves[1];
    to.MaxDots = 50;
    to.Points.assign(50, WavePoint{});
    to.DataDots = 0;
    to.LastIndex = 0;
    to.Vpp = 1.0;
    AnalogSlotUsed[1] = true;
    // Only the active tag is moved to the second window. CurrentAnalogWave has to follow inside
    // the paste, which the last check confirms.
    ui->activeTag = 1;
    PasteClipboardPoints();
    ASSERT_EQ(to.DataDots, 3);
    EXPECT_EQ(to.Points[0].Y, LevelAt(4));
    EXPECT_EQ(to.Points[2].Y, LevelAt(6));
    EXPECT_EQ(Table(to), "F0-2");
    EXPECT_EQ(CurrentAnalogWave, 1);
}

}  // namespace
