// The straight-line tool: points written and the segment table after it.
#include "core/LineTool.h"
#include "tests/core/EditCoreFixture.h"

using namespace quillon;
using namespace quillon::core;

namespace {

using LineToolTest = EditCoreTest;

// Comparisons here are exact, not within a tolerance, so both argument orders must go through the
// same arithmetic. The reference w is used again after later MakeWave calls, as these refill the
// same wave.
TEST_F(LineToolTest, RunBetweenTwoPoints) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    DrawLineBetweenPoints(7, 3, 0.5, -0.5);  // ends in either order
    // A copy is needed because the next MakeWave resets the points that w refers to.
    const std::vector<WavePoint> reversed = w.Points;
    MakeWave(100, 20, "F0-19");
    DrawLineBetweenPoints(3, 7, -0.5, 0.5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(w.Points[i].Y, reversed[i].Y) << i;
    EXPECT_EQ(w.Points[3].Y, -0.5);
    EXPECT_EQ(w.Points[7].Y, 0.5);
    EXPECT_EQ(w.Points[2].Y, LevelAt(2));
    EXPECT_EQ(w.Points[8].Y, LevelAt(8));

    // Interior levels: y1 + ((y2 - y1) / (x2 - x1)) * i, in that order.
    MakeWave(100, 20, "F0-19");
    // The step 0.6 / 7 has no exact binary form, so another order of operations could differ in
    // the last bit and fail. Steps 1 to 6 are the interior points 3 to 8.
    const double y1 = 0.1, y2 = 0.7;
    DrawLineBetweenPoints(2, 9, y1, y2);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(w.Points[2 + i].Y, y1 + ((y2 - y1) / 7.0) * i) << i;

    // With equal ends x2 - x1 is zero, so the slope formula cannot serve. The neighbours 11 and 13
    // show that the write stays on one point.
    MakeWave(100, 20, "F0-19");
    DrawLineBetweenPoints(12, 12, 0.25, 0.75);  // one point takes the second level
    EXPECT_EQ(w.Points[12].Y, 0.75);
    EXPECT_EQ(w.Points[11].Y, LevelAt(11));
    EXPECT_EQ(w.Points[13].Y, LevelAt(13));
}

TEST_F(LineToolTest, AnUndoableEditThatKeepsTheSelection) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    Select(2, 4);
    DrawLineBetweenPoints(0, 5, 0.5, 0.5);
    EXPECT_TRUE(w.Modified);
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_FALSE(w.ResumeAvailable);
    EXPECT_TRUE(w.HasSelection);
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_FALSE(fullRedraws[0]);
}

// The wave ends at index 99, so a line from 150 leaves a gap at 100..149, which is filled with
// level 0 and running X values. Index 200 becomes the last one, hence 201 points.
TEST_F(LineToolTest, GrowthAfterTheLastPoint) {
    for (bool lastFree : {true, false}) {
        AnalogWaveRecord& w = MakeWave(300, 100, lastFree ? "S0-49 F50-99" : "F0-49 S50-99");
        const SegmentRecord standard = w.Segments[1];
        DrawLineBetweenPoints(150, 200, 0.5, 0.5);
        EXPECT_EQ(w.DataDots, 201);
        EXPECT_EQ(w.LastIndex, 200);
        for (int i = 100; i < 150; ++i) {
            EXPECT_EQ(w.Points[i].Y, 0.0) << i;
            EXPECT_EQ(w.Points[i].X, i);
        }
        if (lastFree) {
            EXPECT_EQ(Table(w), "S0-49 F50-200");
        } else {
            // A standard entry cannot stretch over new points without ceasing to describe them, so
            // gap and line go into a free entry of their own and the old record stays equal in
            // every field.
            EXPECT_EQ(Table(w), "F0-49 S50-99 F100-200");
            EXPECT_EQ(w.Segments[1], standard);
        }
    }
    AnalogWaveRecord& w = MakeWave(300, 100, "F0-99");
    DrawLineBetweenPoints(100, 120, 0.25, 0.5);  // right after the last point
    EXPECT_EQ(w.Points[100].Y, 0.25);
    EXPECT_EQ(Table(w), "F0-120");
}

TEST_F(LineToolTest, SegmentTable) {
    struct Case {
        const char* table;
        std::int32_t points, x1, x2;
        const char* expected;
    };
    // Standard entries that the line touches turn free and merge with free neighbours: 15..25
    // dissolves S10-19 and S20-29, which join F0-9 and F30-39 into F0-39. A start entry that is
    // already free is not merged with a free one before it.
    const Case cases[] = {
        {"", 0, 0, 9, "F0-9"},                                                  // a wave without points
        {"S0-9 S10-19 S20-29", 30, 12, 15, "S0-9 F10-19 S20-29"},
        {"F0-9 S10-19 S20-29 F30-39 S40-49", 50, 15, 25, "F0-39 S40-49"},
        {"S0-9 S10-19 S20-29", 30, 5, 40, "F0-40"},                             // starts in entry 0, ends past the table
        {"S0-9 F10-19 S20-29", 30, 25, 35, "S0-9 F10-35"},                      // standard start, free before
        {"S0-9 S10-19 S20-29", 30, 25, 35, "S0-9 S10-19 F20-35"},               // standard start, standard before
        {"F0-9 F10-19", 20, 15, 25, "F0-9 F10-25"},                             // free start takes the rest alone
        {"F0-9 S10-19 F20-29", 30, 12, 12, "F0-29"},                            // one point dissolves the entry
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(100, c.points, c.table);
        DrawLineBetweenPoints(c.x1, c.x2, 0.1, 0.2);
        EXPECT_EQ(Table(w), c.expected) << c.table << " line " << c.x1 << ".." << c.x2;
    }
}

// The capacity is 100, so index 100 is one too far. The line is refused whole, not clipped to 99,
// and leaves no undo step or redraw behind.
TEST_F(LineToolTest, IndicesOutsideTheWaveAreRefused) {
    AnalogWaveRecord& w = MakeWave(100, 20, "F0-19");
    DrawLineBetweenPoints(5, 100, 0.1, 0.2);
    DrawLineBetweenPoints(-1, 5, 0.1, 0.2);
    EXPECT_EQ(w.DataDots, 20);
    EXPECT_FALSE(w.UndoAvailable);
    EXPECT_FALSE(w.Modified);
    EXPECT_TRUE(redraws.empty());
}

TEST_F(LineToolTest, ATableThatDoesNotFitIsRebuilt) {
    AnalogWaveRecord& w = MakeWave(100, 30, "S0-9 S10-19");  // ten points short
    DrawLineBetweenPoints(12, 15, 0.1, 0.2);
    EXPECT_EQ(Table(w), "F0-29");
    EXPECT_EQ(w.Segments[0].WaveType, 0);
}

}  // namespace
