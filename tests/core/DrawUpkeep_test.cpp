// The segment table after a freehand stroke or a polyline, and the table
// lookups the drawing tools use.
#include "EditCoreFixture.h"

#include "core/SegmentTable.h"
#include "core/SegmentUpkeep.h"

#include <gtest/gtest.h>

#include <random>

using namespace quillon;
using namespace quillon::core;

namespace {

// Checks how the segment table is brought up to date once a drawing tool has changed the points. A
// test gives a table that is valid or deliberately broken, sets the columns the tool last drew in,
// and calls CommitHandDrawSegment for a stroke or CommitLineDrawSegment for a polyline with the
// column of the release. Depending on where the release falls, points beyond the table get a free
// entry, entries are joined into one free entry, or nothing changes. Where a table is repaired,
// its entries must again cover the points without gap or overlap. The last test compares the two
// lookups in segtable with a plain scan.
class DrawUpkeepTest : public EditCoreTest {
protected:
    // A wave whose view puts index i on column i of a plot `width` wide.
    AnalogWaveRecord& Wave(std::int32_t points, const std::string& table, int width = 400) {
        AnalogWaveRecord& w = MakeWave(1000, points, table);
        w.ViewStart = 0;
        w.ViewEnd = width;
        // Kept for the commit calls, which need the width to turn columns into indexes. It has to
        // match ViewEnd for column i to mean index i.
        plotWidth = width;
        return w;
    }
    int plotWidth = 400;
};

// A stroke: the range it last wrote in, the release column, the table after.
struct StrokeCase {
    const char* name;
    const char* table;
    std::int32_t points;  // DataDots after the stroke
    // Columns of the plot, not point indexes: the right one may lie beyond the last point, as 400
    // does with 350 points.
    std::int32_t drawLeft, drawRight;
    float release;
    const char* after;
    int drawLeftAfter;  // -1: unchanged
};

TEST_F(DrawUpkeepTest, StrokeTable) {
    // Two cases show the rule for joining. With F0-99 S100-199 and points up to 249, a release at
    // 150 turns the standard entry free; it merges with the free one before it and takes in the
    // new tail, giving F0-249 and DrawLeft 0. With S0-99 in front instead, the first entry stays
    // and the result is F100-249 with DrawLeft 100.
    const StrokeCase cases[] = {
        {"appended after a standard end, released past it", "F0-199 S200-299", 350, 300, 400, 320,
         "F0-199 S200-299 F300-349", -1},
        {"appended after a free end", "S0-199 F200-299", 350, 300, 400, 320, "S0-199 F200-349", -1},
        {"released exactly over the table's last index", "F0-199 S200-299", 350, 300, 400, 299,
         "F0-199 S200-299 F300-349", -1},
        {"wrote past the table, released over a standard after a free", "F0-99 S100-199", 250, 200, 400,
         150, "F0-249", 0},
        {"wrote past the table, released over a standard after a standard", "S0-99 S100-199", 250, 200,
         400, 150, "S0-99 F100-249", 100},
        {"wrote past the table, released over a free entry", "S0-99 F100-199 S200-299", 350, 300, 400,
         150, "S0-99 F100-349", -1},
        {"inside a free entry, released in its range", "F0-99 S100-199 F200-299", 300, 200, 299, 250,
         "F0-99 S100-199 F200-299", -1},
        {"inside a free entry, released right of it", "F0-99 S100-199 F200-299 S300-399", 400, 200, 299,
         350, "F0-99 S100-199 F200-299 S300-399", -1},
        {"released over the standard before it", "F0-99 S100-199 F200-299", 300, 200, 300, 150, "F0-299",
         0},
        {"released over a free entry further left", "F0-99 S100-199 F200-299 S300-349 F350-399", 400,
         200, 299, 50, "F0-299 S300-349 F350-399", -1},
        {"released over the first entry, a standard", "S0-99 F100-199 S200-299", 300, 100, 199, 50,
         "F0-199 S200-299", 0},
        {"inside a free entry, then past the table", "F0-99 S100-199 F200-299", 320, 200, 300, 250,
         "F0-99 S100-199 F200-319", -1},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnalogWaveRecord& w = Wave(c.points, c.table);
        w.DrawLeft = c.drawLeft;
        w.DrawRight = c.drawRight;
        // The points are not touched here. DataDots already holds the count after the stroke, so
        // the table may end before it, and closing that tail is part of the commit.
        CommitHandDrawSegment(w, plotWidth, c.release);
        EXPECT_EQ(Table(w), c.after);
        if (c.drawLeftAfter >= 0) {
            EXPECT_EQ(w.DrawLeft, c.drawLeftAfter);
        } else {
            EXPECT_EQ(w.DrawLeft, c.drawLeft);
        }
        // The entries must run from index 0 to DataDots - 1 with no gap or overlap, whatever path
        // the commit took.
        EXPECT_TRUE(segtable::Tiles(w, w.DataDots)) << Table(w);
    }
}

TEST_F(DrawUpkeepTest, StrokeOnTheFirstEntryGivesThatEntrysRange) {
    AnalogWaveRecord& w = Wave(300, "S0-99 F100-199 S200-299");
    w.DrawLeft = 100;
    w.DrawRight = 199;
    // Column 50 lies in the standard entry left of the stroke. That entry turns free and merges
    // with the one drawn in, and DrawLeft moves to its start while DrawRight stays.
    CommitHandDrawSegment(w, plotWidth, 50);
    EXPECT_EQ(Table(w), "F0-199 S200-299");
    EXPECT_EQ(w.DrawLeft, 0);
    EXPECT_EQ(w.DrawRight, 199);
}

// Several columns per index: a release over the stroke's own entry, left of
// its first column, changes nothing.
TEST_F(DrawUpkeepTest, StrokeReleasedOverItsOwnEntryLeftOfItsRange) {
    AnalogWaveRecord& w = Wave(300, "F0-99 S100-199 F200-299", 600);
    // Replaces the view end set by Wave, so 600 columns show 300 indexes, two columns each.
    // DrawLeft 400 is then index 200, and the release at 399 is index 199.5: beyond S100-199,
    // which ends at 199, and so already over F200-299.
    w.ViewEnd = 300;
    w.DrawLeft = 400;
    w.DrawRight = 600;
    CommitHandDrawSegment(w, plotWidth, 399);
    EXPECT_EQ(Table(w), "F0-99 S100-199 F200-299");
}

TEST_F(DrawUpkeepTest, EmptyTableBecomesOneFreeEntryWhereverReleased) {
    // The release column must not matter when there is no entry to find, so values right of the
    // plot and left of it are tried too.
    for (const float x : {0.0f, 10.0f, 399.0f, 1e6f, -50.0f}) {
        for (const bool line : {false, true}) {
            AnalogWaveRecord& w = Wave(21, "");
            w.DrawLeft = 0;
            if (line)
                CommitLineDrawSegment(w, plotWidth, x);
            else
                CommitHandDrawSegment(w, plotWidth, x);
            EXPECT_EQ(Table(w), "F0-20") << x << " " << line;
            EXPECT_EQ(w.Segments[0].Length, 21);
        }
    }
    // Without points there is nothing to cover, and an entry with last index -1 must not appear.
    AnalogWaveRecord& none = Wave(0, "");
    CommitLineDrawSegment(none, plotWidth, 5);
    CommitHandDrawSegment(none, plotWidth, 5);
    EXPECT_EQ(none.SegmentCount, 0);
}

// A polyline: its last two vertices, the right click, the table after.
struct LineCase {
    const char* name;
    const char* table;
    std::int32_t points;
    // The direction of the last leg counts: 350 to 250 runs leftward and can join entries, 150 to
    // 250 runs to the right and changes nothing here.
    std::int32_t prevVertex, lastVertex;
    float release;
    const char* after;
    int drawLeftAfter;  // -1: unchanged
};

TEST_F(DrawUpkeepTest, PolylineTable) {
    // In the first case the leg runs from F300-399 back into S200-299. That standard entry merges
    // with the free ones on both sides, giving F100-399 and DrawLeft 100. In the last case the
    // click at 70 is in S50-99: the join takes F0-49 on the left and runs on through S100-149 to
    // the next free entry, F150-199, while S200-249 stays.
    const LineCase cases[] = {
        {"last leg leftward from a free into a standard", "S0-99 F100-199 S200-299 F300-399", 400, 350,
         250, 250, "S0-99 F100-399", 100},
        {"last leg to the right", "S0-99 F100-199 S200-299 F300-399", 400, 150, 250, 250,
         "S0-99 F100-199 S200-299 F300-399", -1},
        {"last leg within one standard", "S0-99 F100-199 S200-299 F300-399", 400, 280, 220, 250,
         "S0-99 F100-199 S200-299 F300-399", -1},
        {"right click past the table, nothing past it", "F0-99 S100-199", 200, 50, 20, 300,
         "F0-99 S100-199", -1},
        {"right click past the table with points past it", "F0-99 S100-199", 260, 250, 120, 300,
         "F0-99 S100-199 F200-259", -1},
        {"right click over a free entry with no free entry after it", "S0-99 F100-199 S200-299", 300, 180,
         120, 150, "S0-99 F100-199 S200-299", -1},
        {"right click over the first entry, a standard", "S0-99 S100-199 F200-299", 300, 250, 50, 50,
         "F0-299", 0},
        {"join past standards up to the next free entry", "F0-49 S50-99 S100-149 F150-199 S200-249",
         250, 180, 60, 70, "F0-199 S200-249", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnalogWaveRecord& w = Wave(c.points, c.table);
        // A marker that is not the start of any entry in these tables, so an untouched DrawLeft
        // can be told from one that was set.
        w.DrawLeft = 7;
        w.PrevVertexX = c.prevVertex;
        w.LastDrawX = c.lastVertex;
        CommitLineDrawSegment(w, plotWidth, c.release);
        EXPECT_EQ(Table(w), c.after);
        EXPECT_EQ(w.DrawLeft, c.drawLeftAfter >= 0 ? c.drawLeftAfter : 7);
        EXPECT_TRUE(segtable::Tiles(w, w.DataDots)) << Table(w);
    }
}

// Fixed vertical limit lines: a release outside them changes nothing but the
// tail; lines in the wrong order leave no inside at all; a stroke that last
// wrote past the table is not held back by them.
TEST_F(DrawUpkeepTest, FixedLimitLinesHoldBackTheJoin) {
    struct Lines {
        float x1, x2;
    };
    // For a release at 150 the first pair lies right of it, the second left of it, and the third
    // is reversed, so no column is inside.
    for (const Lines l : {Lines{160, 390}, Lines{20, 120}, Lines{390, 20}}) {
        SCOPED_TRACE(std::to_string(l.x1) + ".." + std::to_string(l.x2));
        AnalogWaveRecord& stroke = Wave(320, "F0-99 S100-199 F200-299");
        stroke.LimitFixed = stroke.XLimitOn = true;
        stroke.LimitX1 = l.x1;
        stroke.LimitX2 = l.x2;
        // The stroke starts at 200, within the table, which ends at 299. The limits therefore
        // block the join with S100-199, and only the points 300 to 319 are added to the last
        // entry.
        stroke.DrawLeft = 200;
        stroke.DrawRight = 300;
        CommitHandDrawSegment(stroke, plotWidth, 150);
        EXPECT_EQ(Table(stroke), "F0-99 S100-199 F200-319");

        AnalogWaveRecord& line = Wave(320, "S0-99 F100-199 S200-299 F300-399");
        // Raised to fit the table, which ends at 399. With fewer points the entries would reach
        // past the wave, and the table would be rebuilt as one free entry.
        line.DataDots = 400;
        line.LimitFixed = line.XLimitOn = true;
        line.LimitX1 = l.x1;
        line.LimitX2 = l.x2;
        line.PrevVertexX = 350;
        line.LastDrawX = 250;
        CommitLineDrawSegment(line, plotWidth, 150);
        EXPECT_EQ(Table(line), "S0-99 F100-199 S200-299 F300-399");

        AnalogWaveRecord& beyond = Wave(250, "F0-99 S100-199");
        beyond.LimitFixed = beyond.XLimitOn = true;
        beyond.LimitX1 = l.x1;
        beyond.LimitX2 = l.x2;
        // Column 200 lies past the table's last index 199. For such a stroke the join happens in
        // spite of the lines, giving F0-249.
        beyond.DrawLeft = 200;
        CommitHandDrawSegment(beyond, plotWidth, 150);
        EXPECT_EQ(Table(beyond), "F0-249");
    }
    // Between the lines: a stroke over a free entry stops at the tail, a
    // polyline goes on to its join.
    AnalogWaveRecord& stroke = Wave(400, "F0-99 S100-199 F200-299 S300-349 F350-399");
    stroke.LimitFixed = stroke.XLimitOn = true;
    stroke.LimitX1 = 10;
    stroke.LimitX2 = 390;
    stroke.DrawLeft = 200;
    stroke.DrawRight = 299;
    // Column 50 is inside the lines and over a free entry. Without fixed lines the same stroke
    // gives F0-299 S300-349 F350-399; here the table stays as it is.
    CommitHandDrawSegment(stroke, plotWidth, 50);
    EXPECT_EQ(Table(stroke), "F0-99 S100-199 F200-299 S300-349 F350-399");
    // Runs on the same wave, which the first release left unchanged. Over the standard entry
    // S100-199 the join does take place.
    CommitHandDrawSegment(stroke, plotWidth, 150);
    EXPECT_EQ(Table(stroke), "F0-299 S300-349 F350-399");
}

// Entries that move down the table keep every field; a standard entry that
// turns free keeps its wave type and parameters.
TEST_F(DrawUpkeepTest, MovedEntriesKeepEveryField) {
    AnalogWaveRecord& w = Wave(400, "F0-49 S50-99 F100-149 S150-199 S200-249 F250-399");
    // Values set on the entries that will move, so a shift that copied only kind and range would
    // be noticed.
    w.Segments[3].WaveType = WavePulse;
    w.Segments[3].PulseWidth = 7;
    w.Segments[3].PulseSlope = 3;
    w.Segments[4].WaveType = WaveRamp;
    w.Segments[4].Symmetry = 40;
    // Copies, not references: moving the entries down overwrites these places in the table.
    const SegmentRecord pulse = w.Segments[3], ramp = w.Segments[4], last = w.Segments[5];
    w.PrevVertexX = 120;
    w.LastDrawX = 60;
    // The click at 60 joins the first three entries into F0-149. Two entries disappear, so old
    // entries 3, 4 and 5 must arrive whole at 1, 2 and 3.
    CommitLineDrawSegment(w, plotWidth, 60);
    ASSERT_EQ(Table(w), "F0-149 S150-199 S200-249 F250-399");
    EXPECT_EQ(w.Segments[1], pulse);
    EXPECT_EQ(w.Segments[2], ramp);
    EXPECT_EQ(w.Segments[3], last);

    AnalogWaveRecord& v = Wave(300, "S0-99 F100-199 S200-299");
    const SegmentRecord first = v.Segments[0];
    v.DrawLeft = 100;
    v.DrawRight = 199;
    CommitHandDrawSegment(v, plotWidth, 50);
    // Built from the old first entry with just kind, end and length changed (end 199, length 200),
    // so the comparison of whole records also covers the wave type and parameters it keeps.
    SegmentRecord expected = first;
    expected.Kind = SegmentFree;
    expected.EndIndex = 199;
    expected.Length = 200;
    EXPECT_EQ(v.Segments[0], expected);
}

TEST_F(DrawUpkeepTest, TableThatDoesNotTileIsRebuiltAsOneFreeEntry) {
    // One fault each: a gap from 100 to 149, a start at 5 instead of 0, an end past the 300
    // points, and two entries that overlap. Joining entries in such a table would spread the
    // fault, so both commits replace it with F0-299.
    for (const char* broken : {"F0-99 S150-199", "F5-99", "F0-99 S100-400", "F0-99 F50-120"}) {
        AnalogWaveRecord& w = Wave(300, broken);
        w.DrawLeft = 0;
        CommitHandDrawSegment(w, plotWidth, 10);
        EXPECT_EQ(Table(w), "F0-299") << broken;
        AnalogWaveRecord& l = Wave(300, broken);
        l.PrevVertexX = 10;
        l.LastDrawX = 20;
        CommitLineDrawSegment(l, plotWidth, 10);
        EXPECT_EQ(Table(l), "F0-299") << broken;
    }
}

// The binary-search lookups give what a scan of the table in order gives,
// "none" included, for any real index.
TEST_F(DrawUpkeepTest, LookupsEqualTheScans) {
    // A fixed seed makes a failure repeatable: the same build draws the same tables and probes
    // again.
    std::mt19937 random(77);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 500; ++round) {
        std::string table;
        std::int32_t points = 0;
        // Zero entries is allowed and gives an empty table. At most 12 entries of 9 points make
        // 108, well within the 1000 that Wave allows.
        const int entries = pick(0, 12);
        for (int i = 0; i < entries; ++i) {
            const int length = pick(1, 9);
            table += "F" + std::to_string(points) + "-" + std::to_string(points + length - 1) + " ";
            points += length;
        }
        AnalogWaveRecord& w = Wave(points, table);
        for (int probe = 0; probe < 40; ++probe) {
            // Steps of a quarter from -5 to 5 past the number of points, so probes fall before the
            // table, on whole indexes, between them and beyond the end.
            const double index = pick(-20, (points + 5) * 4) / 4.0;
            std::int32_t atOrAfter = w.SegmentCount, after = w.SegmentCount;
            // Scanning downward lets a lower entry overwrite a higher one, so the first match in
            // table order remains. Without a match both keep SegmentCount, which stands for
            // "none".
            for (std::int32_t i = w.SegmentCount - 1; i >= 0; --i) {
                if (w.Segments[i].EndIndex >= index) atOrAfter = i;
                // The two lookups differ only when the index equals an end. For F0-3 F4-6 and
                // index 3, the first entry ending at or after it is 0 and the first ending after
                // it is 1; for index 6 they are 1 and 2, the latter meaning none.
                if (index < w.Segments[i].EndIndex) after = i;
            }
            ASSERT_EQ(segtable::FirstEndingAtOrAfter(w, index), atOrAfter) << table << " @" << index;
            ASSERT_EQ(segtable::FirstEndingAfter(w, index), after) << table << " @" << index;
        }
    }
}

}  // namespace
