// One polyline vertex on the document, case by case: which points the line
// from the previous vertex writes (free entries, the room after the table,
// the boundary of a standard entry), the levels it starts from (a chain's
// left edge, the limit box), the index a previous vertex stands for, and the
// vertex state it leaves. The expected levels come from the line's rule:
// line(k) = f + (g - f) / |i2 - i1| * |k - i1|, with f the previous vertex's
// level and g the new one's.
#include "analog_view/DrawEngine.h"
#include "analog_view/ViewGeometry.h"
#include "core/AnalogWave.h"
#include "tests/core/EditCoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using namespace quillon;
using namespace quillon::core;

namespace {

using analog_view::LineDrawAddVertex;
using analog_view::PointWriter;

constexpr int W = 40, H = 100;
constexpr std::int32_t Capacity = 60;
constexpr double Unset = 9.0;  // points past the defined ones

double Before(int k) { return 0.001 * k - 0.3; }  // a defined point's level before the vertex
double Row(double y) { return 1.0 - y / 50.0; }   // the level of a row (+1 at the top, -1 at row 100)

// The line's level at k from (i1, f) to (i2, g).
double LineAt(double f, double g, int i1, int i2, int k) {
    return f + (g - f) / std::abs(i2 - i1) * std::abs(k - i1);
}

struct VertexCase {
    const char* name;
    std::int32_t points;  // defined points
    const char* table;    // "F0-9 S10-19"
    std::int32_t viewEnd; // the view 0..viewEnd on W columns
    int lastX;            // the previous vertex's column
    float lastY;          // and row
    int drawLeft;
    float x, y;           // the new vertex
    std::map<int, double> written;  // every point the vertex writes, with its level
    std::int32_t dataDots;
    bool limitY = false;  // fixed limit rows 20 and 80
};

class PolylineVertexTest : public EditCoreTest {
protected:
    static AnalogWaveRecord MakeWave(const VertexCase& c);
};

AnalogWaveRecord PolylineVertexTest::MakeWave(const VertexCase& c) {
    AnalogWaveRecord r;
    r.MaxDots = Capacity;
    r.Points.resize(Capacity);
    for (int k = 0; k < Capacity; ++k) r.Points[k] = {double(k), k < c.points ? Before(k) : Unset};
    r.DataDots = c.points;
    r.LastIndex = c.points - 1;
    r.Segments = ParseTable(c.table);
    r.SegmentCount = static_cast<std::int32_t>(r.Segments.size());
    r.ViewStart = 0;
    r.ViewEnd = c.viewEnd;
    r.LastDrawX = c.lastX;
    r.LastDrawY = c.lastY;
    r.DrawLeft = c.drawLeft;
    r.PrevVertexX = -7;
    r.Drawing = r.LineInProgress = true;
    if (c.limitY) {
        r.LimitFixed = r.YLimitOn = true;
        r.LimitY1 = 80;
        r.LimitY2 = 20;
    }
    return r;
}

// The levels of a line from (i1, f) to (i2, g) over a..b.
void Put(std::map<int, double>& m, double f, double g, int i1, int i2, int a, int b) {
    for (int k = a; k <= b; ++k) m[k] = LineAt(f, g, i1, i2, k);
}

TEST_F(PolylineVertexTest, WritesTheLineWhereTheTableAllowsAndMovesTheVertex) {
    const double f = Row(25), g = Row(75);  // 0.5 and -0.5
    std::map<int, double> leavesTable, startAfterTable, startInFree, beyondEntries, standardBoundary,
        leftInside, leftFromAfterStandard, growWithoutTable, leftWithoutTable, lastPointColumn, boxedStart, boxedFromBelow;
    Put(leavesTable, f, g, 5, 25, 5, 9);
    Put(leavesTable, f, g, 5, 25, 20, 25);
    for (int k = 10; k <= 12; ++k) startAfterTable[k] = Before(9);
    Put(startAfterTable, Before(9), g, 12, 20, 12, 20);
    for (int k = 5; k <= 8; ++k) startInFree[k] = Before(5);
    Put(startInFree, Before(5), g, 8, 15, 8, 15);
    Put(beyondEntries, f, g, 5, 30, 5, 9);
    Put(beyondEntries, f, g, 5, 30, 15, 30);
    Put(standardBoundary, f, g, 15, 25, 20, 25);
    Put(leftInside, f, g, 30, 20, 20, 29);
    Put(leftFromAfterStandard, f, g, 25, 15, 20, 24);
    for (int k = 10; k <= 15; ++k) growWithoutTable[k] = f;
    Put(growWithoutTable, f, g, 15, 20, 16, 20);
    Put(leftWithoutTable, f, g, 20, 10, 10, 19);
    Put(lastPointColumn, f, g, 29, 40, 29, 40);
    Put(boxedStart, Row(20), Row(50), 10, 20, 10, 20);
    Put(boxedFromBelow, Row(80), Row(50), 10, 20, 10, 20);

    const VertexCase cases[] = {
        {"same index on the last point of a standard entry writes nothing", 25, "F0-9 S10-19", W, 19, 25, 0,
         19, 75, {}, 25},
        {"a line leaving the table within the defined points: free entries and the room after it", 30,
         "F0-9 S10-19", W, 5, 25, 0, 25, 75, leavesTable, 30},
        {"a chain starting on a left edge after the table starts from the last entry's end", 15, "F0-9", W, 12,
         25, 12, 20, 75, startAfterTable, 21},
        {"a chain starting on a left edge in a free entry starts from its first point", 30, "S0-4 F5-29", W, 8,
         25, 8, 15, 75, startInFree, 30},
        {"a line past the defined points over free, standard and free entries", 25,
         "F0-9 S10-14 F15-19 F20-24", W, 5, 25, 0, 30, 75, beyondEntries, 31},
        {"rightward out of a standard entry: from the point after its end", 30, "S0-19", W, 15, 25, 0, 25, 75,
         standardBoundary, 30},
        {"leftward inside a free entry: up to the point before the previous vertex", 40, "F0-39", W, 30, 25, 0,
         20, 75, leftInside, 40},
        {"leftward into a standard entry: only the points after its end", 30, "S0-19", W, 25, 25, 0, 15, 75,
         leftFromAfterStandard, 30},
        {"without a table, a line past the defined points fills up to its start", 10, "", W, 15, 25, 0, 20, 75,
         growWithoutTable, 21},
        {"without a table, leftward within the defined points", 30, "", W, 20, 25, 0, 10, 75, leftWithoutTable,
         30},
        // Two indices a column: column 14 shows index 29 (the last defined
        // point) though it stores index 28.
        {"a previous vertex on the last point's column stands for that point", 30, "F0-29", 80, 14, 25, 0, 20,
         75, lastPointColumn, 41},
        {"fixed limit rows hold the previous vertex's row too", 40, "F0-39", W, 10, 5, 0, 20, 50, boxedStart, 40,
         true},
        {"and from below", 40, "F0-39", W, 10, 95, 0, 20, 50, boxedFromBelow, 40, true},
    };
    for (const VertexCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnalogWaveRecord r = MakeWave(c);
        const analog_view::ViewGeometry view = analog_view::MakeGeometry(W, H, 0, c.viewEnd, 1.0, -1.0);
        PointWriter out(r);
        float x = c.x, y = c.y;
        const int previous = r.LastDrawX;
        LineDrawAddVertex(r, view, out, x, y);
        for (int k = 0; k < Capacity; ++k) {
            const auto w = c.written.find(k);
            const double want = w != c.written.end() ? w->second : k < c.points ? Before(k) : Unset;
            EXPECT_NEAR(r.Points[k].Y, want, 1e-12) << "point " << k;
        }
        EXPECT_EQ(r.DataDots, c.dataDots);
        EXPECT_EQ(r.LastIndex, c.dataDots - 1);
        EXPECT_EQ(r.PrevVertexX, previous) << "the previous vertex's column";
        EXPECT_EQ(r.LastDrawX, static_cast<int>(std::lround(c.x)));
        EXPECT_EQ(r.LastDrawY, c.y);
    }
}

}  // namespace
