// Moving-average smoothing and the centre-zoom view.
#include "core/Smoothing.h"
#include "tests/core/EditCoreFixture.h"

#include <algorithm>
#include <random>

using namespace quillon;
using namespace quillon::core;

namespace {

using SmoothingTest = EditCoreTest;

// X is the point's index, so a test can also check that smoothing left the horizontal position
// alone.
std::vector<WavePoint> Levels(const std::vector<double>& ys) {
    std::vector<WavePoint> out;
    for (std::size_t i = 0; i < ys.size(); ++i) out.push_back({static_cast<double>(i), ys[i]});
    return out;
}

// Dropping X leaves plain doubles, which the vector comparison checks for exact equality, with no
// tolerance.
std::vector<double> Ys(const std::vector<WavePoint>& points) {
    std::vector<double> out;
    for (const WavePoint& p : points) out.push_back(p.Y);
    return out;
}

// The divisor is the full width even where the window is cut off at an end of the run. With width
// 3 the first result of 0.9, 0, 0, 0, 0.9 is (0.9 + 0) / 3 = 0.3, not 0.45.
TEST_F(SmoothingTest, WorkedExamples) {
    struct Case {
        std::vector<double> in;
        std::int32_t w;
        std::vector<double> out;
    };
    // The expected values are written as sums in index order because the comparison is exact and a
    // rounded decimal could differ in the last bit. In the final case, reading back an already
    // smoothed neighbour would give (0.3 + 0.9 + 0) / 3 = 0.4 in the middle instead of 0.3.
    const std::vector<Case> cases = {
        {{0.9, 0, 0, 0, 0.9}, 3, {(0.9 + 0) / 3, (0.9 + 0 + 0) / 3, 0, (0 + 0 + 0.9) / 3, (0 + 0.9) / 3}},
        {std::vector<double>(10, 0.9), 5,
         {(0.9 + 0.9 + 0.9) / 5, (0.9 + 0.9 + 0.9 + 0.9) / 5, (0.9 + 0.9 + 0.9 + 0.9 + 0.9) / 5,
          (0.9 + 0.9 + 0.9 + 0.9 + 0.9) / 5, (0.9 + 0.9 + 0.9 + 0.9 + 0.9) / 5, (0.9 + 0.9 + 0.9 + 0.9 + 0.9) / 5,
          (0.9 + 0.9 + 0.9 + 0.9 + 0.9) / 5, (0.9 + 0.9 + 0.9 + 0.9 + 0.9) / 5, (0.9 + 0.9 + 0.9 + 0.9) / 5,
          (0.9 + 0.9 + 0.9) / 5}},
        {{0.6}, 3, {0.6 / 3}},
        {{0.1, -0.4, 0.7}, 1, {0.1, -0.4, 0.7}},
        {{0, 0.9, 0}, 3, {0.9 / 3, 0.9 / 3, 0.9 / 3}},  // every average from the levels before
    };
    for (const Case& c : cases) {
        std::vector<WavePoint> points = Levels(c.in);
        MovingAverageSmooth(points, 0, static_cast<std::int32_t>(c.in.size()), c.w);
        EXPECT_EQ(Ys(points), c.out);
    }
    // A constant level sags at the ends: three of five terms give 0.54, four give 0.72, and the
    // full window gives 0.9 again.
    std::vector<WavePoint> constant = Levels(std::vector<double>(10, 0.9));
    MovingAverageSmooth(constant, 0, 10, 5);
    EXPECT_NEAR(constant[0].Y, 0.54, 1e-15);
    EXPECT_NEAR(constant[1].Y, 0.72, 1e-15);
    EXPECT_NEAR(constant[5].Y, 0.9, 1e-15);
}

// The run is points 100 to 109, and the points on either side hold outlying levels. They must
// neither change nor leak into the averages at the edges of the run.
TEST_F(SmoothingTest, ARunLeavesItsNeighboursAlone) {
    std::vector<WavePoint> points = Levels(std::vector<double>(200, 0.5));
    points[99].Y = 1.0;
    points[110].Y = -1.0;
    MovingAverageSmooth(points, 100, 10, 5);
    EXPECT_EQ(points[99].Y, 1.0);
    EXPECT_EQ(points[110].Y, -1.0);
    EXPECT_EQ(points[100].Y, (0.5 + 0.5 + 0.5) / 5);  // 99 is not in the sum
    // Width 5 reaches two points each way, so 104 averages 102 to 106 and is the first check here
    // with a full window.
    EXPECT_EQ(points[104].Y, (0.5 + 0.5 + 0.5 + 0.5 + 0.5) / 5);
    EXPECT_EQ(points[104].X, 104.0);
}

TEST_F(SmoothingTest, BitExactAgainstTheDirectSum) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> level(-1.0, 1.0);
    // The counts include runs shorter than the widest window, where both ends of the window are
    // cut at once, and runs far longer than it.
    for (std::int32_t count : {1, 2, 7, 98, 99, 100, 257, 600, 1500}) {
        for (std::int32_t w : {1, 2, 3, 4, 9, 51, 99}) {
            // The ten extra points put five on each side of the run, which starts at 5.
            std::vector<WavePoint> points(static_cast<std::size_t>(count) + 10);
            for (auto& p : points) p.Y = level(random);
            // Starting from a copy means the points outside the run are expected back unchanged.
            std::vector<WavePoint> expected = points;
            // With the default rounding mode nearbyint sends halves to the even number, which
            // matters for even widths. Width 2 gives 0.5 and so 0, just the point itself; width 4
            // gives 1.5 and so 2, five levels still divided by 4.
            const std::int32_t h = static_cast<std::int32_t>(std::nearbyint((w - 1) / 2.0));
            for (std::int32_t j = 0; j < count; ++j) {
                // Floating-point addition depends on its order, so a match to the bit needs this
                // ascending sum. It reads points, which still holds the unsmoothed levels here.
                double sum = 0.0;
                for (std::int32_t k = std::max(0, j - h); k <= std::min(count - 1, j + h); ++k) sum += points[5 + k].Y;
                expected[5 + j].Y = sum / w;
            }
            MovingAverageSmooth(points, 5, count, w);
            for (std::size_t i = 0; i < points.size(); ++i)
                ASSERT_EQ(points[i].Y, expected[i].Y) << "count " << count << " w " << w << " i " << i;
        }
    }
}

TEST_F(SmoothingTest, ArgumentsOutsideTheRunChangeNothing) {
    const std::vector<WavePoint> original = Levels({0.1, 0.2, 0.3, 0.4});
    struct Case {
        std::int32_t start, count, w;
    };
    // In order: an empty run, a negative count, a zero width, a start before the array, and a run
    // from 2 to 4 in an array whose last index is 3.
    for (const Case& c : {Case{0, 0, 3}, Case{0, -2, 3}, Case{0, 4, 0}, Case{-1, 2, 3}, Case{2, 3, 3}}) {
        std::vector<WavePoint> points = original;
        MovingAverageSmooth(points, c.start, c.count, c.w);
        EXPECT_EQ(Ys(points), Ys(original)) << c.start << " " << c.count << " " << c.w;
    }
}

TEST_F(SmoothingTest, CentreZoomRange) {
    struct Case {
        std::int32_t maxDots, c, viewStart, viewEnd, factor;
        std::int32_t start, end;
    };
    // The span is divided by the factor, rounded with halves to even, and laid evenly around the
    // centre. Near an end both sides shrink together, so the centre stays in the middle: centre 10
    // with a span of 100 would reach from -40 to 60, and becomes 0 to 20.
    const Case cases[] = {
        {4096, 500, 0, 1000, 2, 250, 750},
        {4096, 500, 0, 999, 2, 250, 750},   // 499.5 goes to 500
        {4096, 500, 0, 997, 2, 251, 749},   // 498.5 goes to 498
        {4096, 500, 0, 6, 2, 499, 501},     // 3 made 2
        {4096, 500, 0, 2, 2, 499, 501},
        {4096, 500, 0, 0, 2, 499, 501},
        {4096, 10, 0, 200, 2, 0, 20},       // near the start
        {1000, 990, 0, 200, 2, 981, 999},   // near the end
        {1000, 1, 0, 999, 1, 0, 2},         // the panel's smallest centre: three points
        {1000, 998, 0, 999, 1, 997, 999},
    };
    for (const Case& c : cases) {
        // Ten points are defined in each wave, yet centres such as 500 are accepted, so the limit
        // is the capacity and not the data.
        AnalogWaveRecord& w = MakeWave(c.maxDots, 10, "F0-9");
        ComputeCenterZoomRange(0, c.c, c.viewStart, c.viewEnd, c.factor, w);
        EXPECT_EQ(w.ViewStart, c.start) << c.c << " " << c.viewEnd;
        EXPECT_EQ(w.ViewEnd, c.end) << c.c << " " << c.viewEnd;
    }
}

TEST_F(SmoothingTest, CentreZoomGuards) {
    AnalogWaveRecord& w = MakeWave(1000, 10, "F0-9");
    // A recognisable view is set first, so that a rejected call which still wrote a range would
    // show.
    w.ViewStart = 3;
    w.ViewEnd = 300;
    ComputeCenterZoomRange(0, 500, 0, 999, 0, w);     // factor 0
    ComputeCenterZoomRange(0, 1000, 0, 999, 2, w);    // centre past the wave
    ComputeCenterZoomRange(11, 500, 0, 999, 2, w);    // no such slot
    EXPECT_EQ(w.ViewStart, 3);
    EXPECT_EQ(w.ViewEnd, 300);
}

}  // namespace
