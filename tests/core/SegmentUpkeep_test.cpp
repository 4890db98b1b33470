// The segment-table upkeeps: range lookup, removal, range rewrite,
// standard-wave insert, the whole-table reset, the guards against tables and
// indices that do not fit, and a randomised check of the tiling invariant.
#include "core/Clipboard.h"
#include "core/LineTool.h"
#include "core/SegmentRange.h"
#include "core/SegmentTable.h"
#include "core/SegmentUpkeep.h"
#include "tests/core/EditCoreFixture.h"

#include <random>

using namespace quillon;
using namespace quillon::core;

namespace {

class SegmentUpkeepTest : public EditCoreTest {
protected:
    // What the selection resolution leaves for start..end: the two entries
    // and the boundary flags.
    void ResolveFor(AnalogWaveRecord& w, std::int32_t start, std::int32_t end) {
        Select(start, end);
        FindSegmentRange(w, start, end);
        w.SelStartOnSegment = w.Segments[w.SelFirstSegment].FirstIndex == start;
        w.SelEndOnSegment = w.Segments[w.SelLastSegment].EndIndex == end;
    }
    void Remove(AnalogWaveRecord& w, std::int32_t start, std::int32_t end) {
        ResolveFor(w, start, end);
        ClosePointGap(w);
        RemoveRangeFromSegments(w);
    }
};

const char* const FourEntries = "F0-99 S100-299 F300-399 S400-499";

TEST_F(SegmentUpkeepTest, FindSegmentRangeFollowsTheEntryEnds) {
    struct Case {
        std::int32_t x1, x2;
        std::int32_t first, last;
    };
    const Case cases[] = {
        {50, 250, 0, 2},   // ends in different entries
        {99, 100, 0, 1},   // an index equal to an end belongs to that entry
        {120, 150, 1, 1},  // both inside one entry
        {250, 400, 2, 2},  // past the last entry's end
        {250, 50, 2, 2},   // last before first: the second search starts at the first
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(300, 300, "F0-99 S100-199 F200-299");
        w.SelFirstSegment = w.SelLastSegment = -7;
        FindSegmentRange(0, c.x1, c.x2);
        EXPECT_EQ(w.SelFirstSegment, c.first) << c.x1 << ".." << c.x2;
        EXPECT_EQ(w.SelLastSegment, c.last) << c.x1 << ".." << c.x2;
    }
}

TEST_F(SegmentUpkeepTest, FindSegmentRangeKeepsFieldsItCannotFill) {
    AnalogWaveRecord& w = MakeWave(300, 300, "F0-99 S100-199 F200-299");
    w.SelFirstSegment = 1;
    w.SelLastSegment = 0;
    FindSegmentRange(0, 400, 500);  // first index past every entry
    EXPECT_EQ(w.SelFirstSegment, 1);
    EXPECT_EQ(w.SelLastSegment, 2);

    w.SegmentCount = 0;
    w.SelFirstSegment = 5;
    w.SelLastSegment = 6;
    FindSegmentRange(0, 10, 20);
    EXPECT_EQ(w.SelFirstSegment, 5);
    EXPECT_EQ(w.SelLastSegment, 6);

    // A count larger than the storage reads only the entries that exist.
    w.SegmentCount = 50;
    FindSegmentRange(0, 150, 1000);
    EXPECT_EQ(w.SelFirstSegment, 1);
    EXPECT_EQ(w.SelLastSegment, 2);
}

TEST_F(SegmentUpkeepTest, RemovalKeepsTheTableTiling) {
    struct Case {
        const char* table;
        std::int32_t points, start, end;
        const char* expected;
    };
    const Case cases[] = {
        {"F0-4 S5-9", 10, 0, 9, ""},                                    // every point removed
        {"S0-9", 10, 3, 5, "F0-6"},                                     // inside the only entry
        {"F0-4 S5-9 F10-14 S15-19", 20, 5, 9, "F0-9 S10-14"},           // whole entry between free ones
        {"S0-9 F10-19 S20-29 F30-39", 40, 15, 24, "S0-9 F10-29"},       // survivors join the free one after
        {"S0-9 S10-19 S20-29", 30, 12, 15, "S0-9 F10-15 S16-25"},       // inside a standard entry
        {"S0-9 S10-19 S20-29", 30, 5, 24, "F0-9"},                      // across three entries
        {"F0-9 S10-19 S20-29", 30, 10, 19, "F0-9 S10-19"},              // whole entry, standard after
        {"F0-9 S10-19 F20-29", 30, 12, 15, "F0-25"},                    // free on both sides
        {"F0-9 S10-19 F20-29", 30, 10, 19, "F0-19"},                    // whole entry, free on both sides
        {"S0-9 S10-19 S20-29", 30, 20, 29, "S0-9 S10-19"},              // the last entry
        {"S0-9 F10-19", 20, 0, 14, "F0-4"},                             // from the first point
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(100, c.points, c.table);
        Remove(w, c.start, c.end);
        EXPECT_EQ(Table(w), c.expected) << c.table << " minus " << c.start << ".." << c.end;
        EXPECT_EQ(w.DataDots, c.points - (c.end - c.start + 1));
        EXPECT_EQ(w.LastIndex, w.DataDots - 1);
    }
}

TEST_F(SegmentUpkeepTest, RemovalFlagsAndKeptParameters) {
    AnalogWaveRecord& w = MakeWave(100, 30, "S0-9 S10-19 S20-29");
    Remove(w, 10, 19);  // whole entries: the flags are cleared
    EXPECT_EQ(Table(w), "S0-9 S10-19");
    EXPECT_FALSE(w.SelStartOnSegment);
    EXPECT_FALSE(w.SelEndOnSegment);
    EXPECT_EQ(w.Segments[1].WaveType, 3);  // the former third entry, moved whole
    EXPECT_EQ(w.Segments[1].Duty, 32);

    AnalogWaveRecord& v = MakeWave(100, 30, "S0-9 S10-19 S20-29");
    Remove(v, 10, 15);  // starts on an entry: the start flag stays
    EXPECT_EQ(Table(v), "S0-9 F10-13 S14-23");
    EXPECT_TRUE(v.SelStartOnSegment);
    EXPECT_FALSE(v.SelEndOnSegment);
    EXPECT_EQ(v.Segments[1].WaveType, 2);  // a free entry keeps what its slot held
}

TEST_F(SegmentUpkeepTest, RemovalOfAnEmptyRangeChangesNothing) {
    AnalogWaveRecord& w = MakeWave(100, 30, "S0-9 S10-19 S20-29");
    Select(15, 14);
    FindSegmentRange(w, 15, 14);
    RemoveRangeFromSegments(w);
    EXPECT_EQ(Table(w), "S0-9 S10-19 S20-29");
}

TEST_F(SegmentUpkeepTest, RemovalWithStaleIndicesRebuildsOneFreeEntry) {
    AnalogWaveRecord& w = MakeWave(100, 30, "S0-9 S10-19 S20-29");
    ResolveFor(w, 12, 15);
    w.SelLastSegment = 9;  // no entry of the table
    ClosePointGap(w);
    RemoveRangeFromSegments(w);
    EXPECT_EQ(Table(w), "F0-25");

    AnalogWaveRecord& v = MakeWave(100, 30, "S0-9 S10-19 S20-29");
    ResolveFor(v, 12, 15);
    v.SelStartOnSegment = true;  // does not describe SelStart
    ClosePointGap(v);
    RemoveRangeFromSegments(v);
    EXPECT_EQ(Table(v), "F0-25");
}

TEST_F(SegmentUpkeepTest, RangeRewriteTable) {
    struct Case {
        const char* table;
        std::int32_t points, start, end, newCount;
        int picked;  // -1: a dragged selection
        const char* expected;
    };
    const Case cases[] = {
        {FourEntries, 500, 150, 349, 200, -1, "F0-399 S400-499"},            // invert across two entries
        {FourEntries, 500, 120, 180, 61, -1, "F0-399 S400-499"},             // inside the Sine entry
        {FourEntries, 500, 420, 499, 80, -1, "F0-99 S100-299 F300-499"},     // inside the last entry
        {FourEntries, 500, 150, 349, 300, -1, "F0-499 S500-599"},            // resize, d = +100
        {FourEntries, 500, 100, 299, 50, 1, "F0-249 S250-349"},              // picked E1 resized, d = -150
        {FourEntries, 500, 400, 499, 150, 3, "F0-99 S100-299 F300-549"},     // picked last entry, d = +50
        {FourEntries, 500, 100, 299, 200, 1, "F0-399 S400-499"},             // picked E1 mirrored
        {FourEntries, 500, 0, 499, 500, -1, "F0-499"},                       // the whole wave
        {"S0-99 S100-199 S200-299", 300, 150, 299, 150, -1, "S0-99 F100-299"},
        {"F0-99 F100-199 S200-299 F300-399 F400-499", 500, 250, 260, 11, -1, "F0-99 F100-399 F400-499"},
        {"F0-99 S100-199 F200-299 S300-399", 400, 120, 180, 91, -1, "F0-329 S330-429"},
        {"S0-99 F100-199 S200-299", 300, 0, 49, 80, -1, "F0-229 S230-329"},
        {"S0-999", 1000, 200, 299, 300, -1, "F0-1199"},
        {"S0-99 S100-199 F200-299", 300, 0, 99, 100, 0, "F0-99 S100-199 F200-299"},
        {FourEntries, 500, 150, 349, 200, 1, "F0-399 S400-499"},  // picked flag, other span
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(2000, c.points, c.table);
        Select(c.start, c.end);
        w.SegmentPicked = c.picked >= 0;
        w.PickedSegment = c.picked;
        w.DataDots = c.points + c.newCount - (c.end - c.start + 1);  // the resize already set it
        w.LastIndex = w.DataDots - 1;
        MarkRangeEdited(0, c.start, c.end, c.newCount);
        EXPECT_EQ(Table(w), c.expected) << c.table << " rewrite " << c.start << ".." << c.end << " -> " << c.newCount;
        EXPECT_TRUE(w.HasSelection);  // the selection is the caller's to clear
    }
}

TEST_F(SegmentUpkeepTest, RewriteMovesLaterEntriesWhole) {
    AnalogWaveRecord& w = MakeWave(2000, 500, FourEntries);
    const SegmentRecord square = w.Segments[3];
    Select(150, 349);
    w.DataDots = 600;
    MarkRangeEdited(0, 150, 349, 300);
    ASSERT_EQ(w.SegmentCount, 2);
    SegmentRecord moved = square;
    moved.StartIndex = moved.FirstIndex = 500;
    moved.EndIndex = 599;
    EXPECT_EQ(w.Segments[1], moved);
}

TEST_F(SegmentUpkeepTest, SelectionAndWholeTableEntries) {
    AnalogWaveRecord& w = MakeWave(600, 500, "S0-99 S100-299 F300-399 S400-499");
    UpdateSegmentsForSelection(0, 10, 20);  // no selection: nothing
    EXPECT_EQ(Table(w), "S0-99 S100-299 F300-399 S400-499");

    UpdateSegmentsAfterSmooth(0, 0, 0);  // no selection: one free entry
    EXPECT_EQ(Table(w), "F0-499");
    EXPECT_EQ(w.Segments[0].WaveType, 1);  // the slot keeps what it held

    MakeWave(600, 500, FourEntries);
    Select(120, 180);
    UpdateSegmentsAfterSmooth(0, 120, 180);
    EXPECT_EQ(Table(w), "F0-399 S400-499");

    MakeWave(600, 500, FourEntries);
    Select(120, 180);
    CurrentAnalogWave = 0;
    ResetToSingleSegment();
    EXPECT_EQ(Table(w), "F0-499");

    MakeWave(600, 0, "");
    ResetToSingleSegment();  // no points: no entries
    EXPECT_EQ(w.SegmentCount, 0);
}

TEST_F(SegmentUpkeepTest, RewriteRebuildsTablesThatDoNotFit) {
    struct Case {
        const char* table;
        int picked;
    };
    const Case cases[] = {
        {"", -1},                        // points without entries
        {"F0-99 S100-199", -1},          // a table shorter than the points
        {"F0-99 S100-299 F300-499", 7},  // a picked entry outside the table
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(600, 500, c.table);
        Select(120, 180);
        w.SegmentPicked = c.picked >= 0;
        w.PickedSegment = c.picked;
        MarkRangeEdited(0, 120, 180, 61);
        EXPECT_EQ(Table(w), "F0-499") << c.table;
    }
}

TEST_F(SegmentUpkeepTest, StandardInsertTable) {
    struct Case {
        const char* table;
        std::int32_t start, end, count;
        int picked;
        const char* expected;
    };
    const Case cases[] = {
        {FourEntries, 150, 349, 100, -1, "F0-299 S300-399"},
        {FourEntries, 100, 149, 50, -1, "F0-399 S400-499"},  // dragged onto an entry start
        {FourEntries, 450, 499, 10, -1, "F0-99 S100-299 F300-459"},
        {FourEntries, 100, 299, 50, 1, "F0-99 S100-149 F150-249 S250-349"},
        {FourEntries, 100, 299, 200, 1, "F0-99 S100-299 F300-399 S400-499"},
        {FourEntries, 300, 399, 100, 2, "F0-99 S100-299 S300-399 S400-499"},  // a free entry picked
        {FourEntries, 100, 299, 200, -1, "F0-399 S400-499"},  // dragged over exactly one entry
        {FourEntries, 0, 149, 150, 1, "F0-399 S400-499"},     // picked flag, other span: dissolves
        {"S0-999", 200, 299, 300, -1, "F0-1199"},
        {"F0-99 S100-199 S200-299", 150, 249, 100, -1, "F0-299"},
        {"S0-99 F100-199 S200-299 S300-399", 0, 149, 150, -1, "F0-199 S200-299 S300-399"},
        {"S0-99 F100-199 S200-299 S300-399", 0, 149, 200, -1, "F0-249 S250-349 S350-449"},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(2000, 0, c.table);
        w.DataDots = w.Segments.empty() ? 0 : w.Segments.back().EndIndex + 1;
        Select(c.start, c.end);
        w.SegmentPicked = c.picked >= 0;
        w.PickedSegment = c.picked;
        UpdateSegmentsAfterStandardInsert(0, c.start, c.end, c.count, WaveRamp, 2.5f, 0.5f, 4, 90.0f, 30,
                                          7, 2, 60, 10, 0.25f);
        EXPECT_EQ(Table(w), c.expected) << c.table << " insert " << c.start << ".." << c.end << " count " << c.count;
    }
}

TEST_F(SegmentUpkeepTest, StandardInsertIntoAPickedEntryKeepsItsParameters) {
    AnalogWaveRecord& w = MakeWave(600, 500, FourEntries);
    Select(100, 299);
    w.SegmentPicked = true;
    w.PickedSegment = 1;
    UpdateSegmentsAfterStandardInsert(0, 100, 299, 50, WavePulse, 2.5f, 0.5f, 4, 90.0f, 30, 7, 2, 60, 10,
                                      0.25f);
    const SegmentRecord& e = w.Segments[1];
    EXPECT_EQ(e.WaveType, WavePulse);
    EXPECT_EQ(e.Amplitude, 2.5f);
    EXPECT_EQ(e.Offset, 0.5f);
    EXPECT_EQ(e.Cycles, 4);
    EXPECT_EQ(e.Phase, 90.0f);
    EXPECT_EQ(e.Duty, 30);
    EXPECT_EQ(e.PulseWidth, 7);
    EXPECT_EQ(e.PulseSlope, 2);
    EXPECT_EQ(e.Symmetry, 60);
    EXPECT_EQ(e.OverZero, 10);
    EXPECT_EQ(e.Damp, 0.25f);
    EXPECT_EQ(w.Segments[3].WaveType, 4);  // the Square entry moved with its own fields
    EXPECT_TRUE(w.SegmentPicked);          // the pick is not the upkeep's to clear

    // Without a selection, or with an empty one, nothing changes.
    AnalogWaveRecord& v = MakeWave(600, 500, FourEntries);
    UpdateSegmentsAfterStandardInsert(0, 100, 299, 50, WaveSine, 1, 0, 1, 0, 50, 1, 1, 50, 1, 0);
    Select(200, 199);
    UpdateSegmentsAfterStandardInsert(0, 200, 199, 50, WaveSine, 1, 0, 1, 0, 50, 1, 1, 50, 1, 0);
    EXPECT_EQ(Table(v), FourEntries);
}

// Random tables and ranges through every upkeep: the table always tiles the
// points, and every standard entry the edit did not touch is still there,
// unchanged but for the shift of its indices.
TEST_F(SegmentUpkeepTest, RandomEditsKeepTilingAndUntouchedStandardEntries) {
    std::mt19937 random(20240611);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 3000; ++round) {
        std::string table;
        std::int32_t points = 0;
        const int entries = pick(1, 10);
        for (int i = 0; i < entries; ++i) {
            const int length = pick(1, 15);
            table += std::string(pick(0, 1) ? "S" : "F") + std::to_string(points) + "-" +
                     std::to_string(points + length - 1) + " ";
            points += length;
        }
        AnalogWaveRecord& w = MakeWave(400, points, table);
        const std::vector<SegmentRecord> before(w.Segments.begin(), w.Segments.begin() + w.SegmentCount);

        std::int32_t start = pick(0, points - 1);
        std::int32_t end = pick(start, points - 1);
        std::int32_t d = 0;
        int op = pick(0, 3);
        bool pickedInsert = false;
        if (op == 0) {  // removal
            Remove(w, start, end);
            d = -(end - start + 1);
        } else if (op == 1) {  // rewrite, perhaps resized, perhaps of a picked entry
            Select(start, end);
            if (pick(0, 2) == 0) {
                const int p = pick(0, entries - 1);
                w.SegmentPicked = true;
                w.PickedSegment = p;
                if (pick(0, 1)) Select(start = before[p].FirstIndex, end = before[p].EndIndex);
            }
            const std::int32_t count = pick(1, 30);
            d = count - (end - start + 1);
            w.DataDots = points + d;
            MarkRangeEdited(0, start, end, count);
        } else if (op == 2) {  // standard insert
            Select(start, end);
            if (pick(0, 1)) {
                const int p = pick(0, entries - 1);
                Select(start = before[p].FirstIndex, end = before[p].EndIndex);
                w.SegmentPicked = true;
                w.PickedSegment = p;
                pickedInsert = true;
            }
            const std::int32_t count = pick(1, 30);
            d = count - (end - start + 1);
            UpdateSegmentsAfterStandardInsert(0, start, end, count, WaveSinc, 1, 0, 1, 0, 50, 1, 1, 50, 1, 0);
            w.DataDots = points + d;
        } else {  // straight line, anywhere in the capacity
            std::int32_t x1 = pick(0, points + 20), x2 = pick(0, points + 20);
            DrawLineBetweenPoints(x1, x2, 0.25, -0.25);
            start = std::min(x1, x2);
            end = std::max(x1, x2);
            d = 0;
        }
        SCOPED_TRACE(table + " op " + std::to_string(op) + " " + std::to_string(start) + ".." + std::to_string(end));
        ASSERT_TRUE(segtable::Tiles(w, w.DataDots)) << Table(w);

        int untouchedStandards = 0;
        for (const SegmentRecord& old : before) {
            if (old.Kind != SegmentStandard) continue;
            const bool touched = !(old.EndIndex < start || old.FirstIndex > end);
            if (touched) continue;
            ++untouchedStandards;
            SegmentRecord expected = old;
            if (old.FirstIndex > end) {
                expected.StartIndex += d;
                expected.FirstIndex += d;
                expected.EndIndex += d;
            }
            bool found = false;
            for (std::int32_t i = 0; i < w.SegmentCount; ++i) found = found || w.Segments[i] == expected;
            EXPECT_TRUE(found) << "lost " << old.FirstIndex << "-" << old.EndIndex << " in " << Table(w);
        }
        int standards = 0;
        for (std::int32_t i = 0; i < w.SegmentCount; ++i) standards += w.Segments[i].Kind == SegmentStandard;
        EXPECT_EQ(standards, untouchedStandards + (pickedInsert ? 1 : 0)) << Table(w);
    }
}

}  // namespace
