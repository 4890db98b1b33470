// The undo copy, Undo and Resume, and their buttons.
#include "core/Clipboard.h"
#include "core/EditAvailability.h"
#include "core/LineTool.h"
#include "core/Undo.h"
#include "tests/core/EditCoreFixture.h"

#include <cstring>

using namespace quillon;
using namespace quillon::core;

namespace {

using UndoTest = EditCoreTest;

bool SameBits(const std::vector<WavePoint>& a, const std::vector<WavePoint>& b, std::size_t n) {
    return a.size() >= n && b.size() >= n && std::memcmp(a.data(), b.data(), n * sizeof(WavePoint)) == 0;
}

TEST_F(UndoTest, UndoAndResumeAreExactToTheBit) {
    AnalogWaveRecord& w = MakeWave(100, 40, "F0-9 S10-29 F30-39");
    w.Points[5].Y = 0.1;
    const std::vector<WavePoint> original = w.Points;
    const std::vector<SegmentRecord> table = w.Segments;

    DrawLineBetweenPoints(20, 60, 0.3, -0.7);
    const std::vector<WavePoint> edited = w.Points;
    const std::vector<SegmentRecord> editedTable(w.Segments.begin(), w.Segments.begin() + w.SegmentCount);
    for (int cycle = 0; cycle < 5; ++cycle) {
        UndoAnalogEdit();
        ASSERT_EQ(w.DataDots, 40);
        EXPECT_TRUE(SameBits(w.Points, original, 40)) << "cycle " << cycle;
        EXPECT_EQ(w.Points[5].Y, 0.1);
        EXPECT_EQ(std::vector<SegmentRecord>(w.Segments.begin(), w.Segments.begin() + w.SegmentCount), table);
        ResumeAnalogEdit();
        ASSERT_EQ(w.DataDots, 61);
        EXPECT_TRUE(SameBits(w.Points, edited, 61)) << "cycle " << cycle;
        EXPECT_EQ(std::vector<SegmentRecord>(w.Segments.begin(), w.Segments.begin() + w.SegmentCount), editedTable);
        EXPECT_EQ(w.LastIndex, 60);
    }
}

TEST_F(UndoTest, StatesAndButtons) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    UndoAnalogEdit();  // no history: nothing
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_TRUE(redraws.empty());

    DrawLineBetweenPoints(0, 5, 0.5, 0.5);
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_FALSE(w.ResumeAvailable);
    EXPECT_TRUE(ui->IsEnabled("UndoAresBtn"));
    EXPECT_EQ(ui->face["UndoAresBtn"], UndoFace);
    EXPECT_FALSE(ui->IsEnabled("ResumeAresBtn", true));
    ResumeAnalogEdit();  // edited: Resume does nothing
    EXPECT_EQ(w.Points[1].Y, 0.5);

    w.Modified = false;
    redraws.clear();
    UndoAnalogEdit();
    EXPECT_FALSE(w.UndoAvailable);
    EXPECT_TRUE(w.ResumeAvailable);
    EXPECT_FALSE(ui->IsEnabled("UndoAresBtn", true));
    EXPECT_EQ(ui->face["UndoAresBtn"], UndoFace);  // a disabled button keeps its face
    EXPECT_TRUE(ui->IsEnabled("ResumeAresBtn"));
    EXPECT_EQ(ui->face["ResumeAresBtn"], ResumeFace);
    EXPECT_FALSE(w.Modified);  // Undo does not touch the modified flag
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_TRUE(fullRedraws.back());
    EXPECT_EQ(viewButtonUpdates, 1);
    UndoAnalogEdit();  // undone: a second Undo does nothing
    EXPECT_EQ(redraws.size(), 1u);

    // A new edit after an Undo loses the undone one for good.
    DrawLineBetweenPoints(8, 9, 0.1, 0.1);
    EXPECT_TRUE(w.Modified);
    EXPECT_FALSE(w.ResumeAvailable);
    ResumeAnalogEdit();
    EXPECT_EQ(w.Points[1].Y, LevelAt(1));
}

TEST_F(UndoTest, PasteAndDeleteComeBackWithTheirTables) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-9 S10-19");
    ClipPoints.assign(10, 0.25);
    ClipPointCount = 10;
    PasteClipboardPoints();
    ASSERT_EQ(Table(w), "F0-9 S10-19 F20-29");
    UndoAnalogEdit();
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_EQ(w.LastIndex, 19);
    EXPECT_EQ(Table(w), "F0-9 S10-19");
    ResumeAnalogEdit();
    EXPECT_EQ(w.DataDots, 30);
    EXPECT_EQ(w.LastIndex, 29);
    EXPECT_EQ(Table(w), "F0-9 S10-19 F20-29");

    // A Delete of three whole entries, undone: every field of every entry.
    AnalogWaveRecord& v = MakeWave(100, 50, "F0-9 S10-19 S20-29 S30-39 F40-49");
    const std::vector<SegmentRecord> table = v.Segments;
    v.SegmentPicked = false;
    v.SelectAll = false;
    Select(10, 39);
    v.PlotWidth = 99;  // band pixels 10 and 39 on a view 0..99: points 10..39
    v.ViewEnd = 99;
    v.SelPixel1 = 10;
    v.SelPixel2 = 39;
    DeleteSelection();
    ASSERT_EQ(Table(v), "F0-19");
    UndoAnalogEdit();
    EXPECT_EQ(std::vector<SegmentRecord>(v.Segments.begin(), v.Segments.begin() + v.SegmentCount), table);
    ResumeAnalogEdit();
    EXPECT_EQ(Table(v), "F0-19");
    UndoAnalogEdit();
    EXPECT_EQ(v.Segments[2].Duty, table[2].Duty);
    EXPECT_EQ(v.Segments[3].OverZero, table[3].OverZero);
}

TEST_F(UndoTest, SwapExchangesTheBuffersWhenCapacitiesMatch) {
    AnalogWaveRecord& w = MakeWave(1000, 500, "F0-499");
    SaveUndoSnapshot(w);
    // The wave moves on from its copy; the swap brings back the copy's
    // points and keeps the edited ones as the new copy.
    const std::vector<WavePoint> copied = w.Points;
    for (int i = 0; i < 500; ++i) w.Points[static_cast<std::size_t>(i)].Y = -0.25 + i * 1e-4;
    const std::vector<WavePoint> edited = w.Points;
    const WavePoint* wave = w.Points.data();
    const WavePoint* copy = w.BackupPoints.data();
    ASSERT_TRUE(SwapWithUndo(w));
    EXPECT_TRUE(SameBits(w.Points, copied, 500));
    EXPECT_TRUE(SameBits(w.BackupPoints, edited, 500));
    EXPECT_EQ(w.Points.size(), 1000u);
    EXPECT_EQ(w.BackupPoints.size(), 1000u);
    // Exchanged, not copied: no point array is made anew.
    EXPECT_EQ(w.Points.data(), copy);
    EXPECT_EQ(w.BackupPoints.data(), wave);
}

TEST_F(UndoTest, ExpandToSuitRefitsTheViewEnd) {
    struct Case {
        std::int32_t pointsBefore;
        std::int32_t viewEnd;
    };
    const Case cases[] = {{1, 1}, {0, 77}, {30, 29}};
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(100, c.pointsBefore, c.pointsBefore ? "F0-" + std::to_string(c.pointsBefore - 1) : "");
        w.ExpandToSuit = true;
        w.ViewEnd = 77;
        if (c.pointsBefore == 0) w.LastIndex = 0;  // as a new wave holds it
        DrawLineBetweenPoints(40, 50, 0.1, 0.2);
        UndoAnalogEdit();
        EXPECT_EQ(w.DataDots, c.pointsBefore);
        EXPECT_EQ(w.ViewEnd, c.viewEnd) << c.pointsBefore;
        EXPECT_EQ(w.LastIndex, c.pointsBefore - 1);  // also for a new wave that held 0
    }
}

TEST_F(UndoTest, UndoClearsTheSelection) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    DrawLineBetweenPoints(0, 5, 0.5, 0.5);
    Select(2, 4);
    SetClipboardButtonsEnabled(true);
    UndoAnalogEdit();
    EXPECT_FALSE(w.HasSelection);
    EXPECT_FALSE(ui->IsEnabled("CutAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("CopyAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("DeletAresBtn", true));
}

// A selection made on the undone wave does not describe the resumed one:
// Resume clears it, and the commands that need one are withdrawn.
TEST_F(UndoTest, ResumeClearsTheSelection) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    DrawLineBetweenPoints(0, 5, 0.5, 0.5);
    UndoAnalogEdit();
    ASSERT_TRUE(w.ResumeAvailable);
    Select(2, 4);
    SetClipboardButtonsEnabled(true);
    ResumeAnalogEdit();
    EXPECT_FALSE(w.HasSelection);
    EXPECT_FALSE(ui->IsEnabled("CutAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("CopyAresBtn", true));
    EXPECT_FALSE(ui->IsEnabled("DeletAresBtn", true));
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_FALSE(w.ResumeAvailable);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(w.Points[i].Y, 0.5) << i;
}

TEST_F(UndoTest, ACopyThatNoLongerFitsTurnsUndoOff) {
    AnalogWaveRecord& w = MakeWave(100, 80, "F0-79");
    DrawLineBetweenPoints(0, 5, 0.5, 0.5);
    // The capacity shrinks below the copy, without a copy being taken.
    w.MaxDots = 50;
    w.Points.resize(50);
    w.DataDots = 40;
    w.LastIndex = 39;
    w.Segments[0].EndIndex = 39;
    w.Segments[0].Length = 40;
    UndoAnalogEdit();
    EXPECT_EQ(w.DataDots, 40);
    EXPECT_EQ(w.Points.size(), 50u);
    EXPECT_FALSE(w.UndoAvailable);
    EXPECT_FALSE(w.ResumeAvailable);
    EXPECT_TRUE(redraws.size() == 1u);  // only the line's own redraw
}

TEST_F(UndoTest, ACopyAfterTheCapacityGrewKeepsBothArraysAtTheCapacity) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    w.MaxDots = 300;
    w.Points.resize(300);
    DrawLineBetweenPoints(250, 260, 0.5, 0.5);
    EXPECT_EQ(w.BackupPoints.size(), 300u);
    UndoAnalogEdit();
    EXPECT_EQ(w.Points.size(), 300u);
    EXPECT_EQ(w.DataDots, 20);
    ResumeAnalogEdit();
    EXPECT_EQ(w.DataDots, 261);
    EXPECT_EQ(w.Points[255].Y, 0.5);
}

}  // namespace
