#include "corvex/Numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace quillon;

using corvex::Pixel;
using corvex::Point;

namespace {
std::vector<Point> Levels(const std::vector<double>& y, double firstX = 0) {
    std::vector<Point> p(y.size());
    for (size_t i = 0; i < y.size(); ++i) p[i] = {firstX + double(i), y[i]};
    return p;
}
}  // namespace

TEST(CorvexMaxMin, PositionsOfTheExtremes) {
    struct Case { std::vector<double> y; double maxAt, minAt; };
    for (const Case& c : std::vector<Case>{{{0, 1, 1, -1, -1}, 1, 3},
                                           {{5, 4, 3, 2, 1}, 0, 4},
                                           {{2, 2, 2}, 0, 0},
                                           {{7}, 0, 0},
                                           {{0, -1, 3, -2, 3}, 2, 3}}) {
        const std::vector<Point> p = Levels(c.y);
        double mx = -1, mn = -1;
        ASSERT_TRUE(corvex::MaxMin(p.data(), int(p.size()), &mx, &mn));
        EXPECT_EQ(mx, c.maxAt);
        EXPECT_EQ(mn, c.minAt);
    }
    double mx = -1, mn = -1;
    ASSERT_TRUE(corvex::MaxMin(nullptr, 0, &mx, &mn));  // count 0 reads nothing, writes 0 and 0
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(mn, 0);
    mx = mn = -1;
    EXPECT_FALSE(corvex::MaxMin(nullptr, 3, &mx, &mn));
    EXPECT_FALSE(corvex::MaxMin(nullptr, -1, &mx, &mn));
    EXPECT_EQ(mx, -1);
}

TEST(CorvexDot, MapsPointsAndDropsConsecutiveDuplicates) {
    std::vector<Point> p = Levels(std::vector<double>(101, 0.0));
    std::vector<Pixel> px(101);
    int32_t n = -1;
    ASSERT_TRUE(corvex::Dot(p.data(), px.data(), 10, 10, 0, 100, 1, -1, &n, 500, 201));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(px[0].X, 0);  // the origin is the first index
    ASSERT_TRUE(corvex::Dot(p.data(), px.data(), 0, 10, 0, 100, 1, -1, &n, 500, 201));
    ASSERT_EQ(n, 11);
    EXPECT_EQ(px[10].X, 50);
    EXPECT_EQ(px[10].Y, 100);

    // Five hundredths of a column per index: 20 points of one level share a column.
    std::vector<Point> q = Levels(std::vector<double>(40, 0.5));
    ASSERT_TRUE(corvex::Dot(q.data(), px.data(), 0, 39, 0, 10000, 1, -1, &n, 500, 201));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(px[0].X, 0);
    EXPECT_EQ(px[1].X, 1);
    EXPECT_EQ(px[0].Y, 50);

    // A return to an earlier pixel after another gives a new entry.
    std::vector<Point> r = Levels({0, 1, 0});
    ASSERT_TRUE(corvex::Dot(r.data(), px.data(), 0, 2, 0, 10000, 1, -1, &n, 500, 201));
    EXPECT_EQ(n, 3);
}

// Long runs go four points at a time where the processor allows: the entries
// stay those of the rule point by point, for every start within a group,
// with points without a level (ending a run), repeats that cross groups,
// returns to an earlier pixel, and levels far outside.
TEST(CorvexDot, LongRunsKeepTheEntriesOfThePointByPointRule) {
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> level(-1.2, 1.2);
    std::vector<double> y(2000);
    for (size_t i = 0; i < y.size(); ++i) {
        if (i % 97 < 30) y[i] = 0.25;                      // a run on one pixel per column
        else if (i % 97 < 40) y[i] = (i % 2) ? 0.5 : -0.5;  // back and forth
        else y[i] = level(gen);
    }
    for (size_t i : {5u, 6u, 7u, 8u, 300u, 303u, 1001u, 1999u}) y[i] = NAN;
    y[600] = 1e300;
    y[601] = -1e300;
    const std::vector<Point> p = Levels(y, 3);
    for (int first = 0; first < 5; ++first) {
        for (int32_t width : {50, 700}) {
            const int32_t last = 1999 - first % 2;
            const int32_t vs = 2, ve = 1990;
            const double top = 1.1, bottom = -0.9;
            std::vector<Pixel> px(2000, Pixel{-7, -7});
            int32_t n = -1;
            ASSERT_TRUE(corvex::Dot(p.data(), px.data(), first, last, vs, ve, top, bottom, &n,
                                    static_cast<int16_t>(width), 301));
            // The rule: x = (X - first) * W / span, y = (top - Y) * (H - 1) / (top - bottom),
            // each held in the integer range and truncated; an entry when the
            // pixel differs from the previous point's, or that point had no level.
            std::vector<Pixel> want;
            bool running = false;
            Pixel prev{0, 0};
            const double sx = width * (1 / double(ve - vs)), sy = 300 * (1 / (top - bottom));
            for (int32_t j = first; j <= last; ++j) {
                const double x = (p[j].X - first) * sx, yy = (top - p[j].Y) * sy;
                if (std::isnan(x) || std::isnan(yy)) {
                    running = false;
                    continue;
                }
                const Pixel q{static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0)),
                              static_cast<int32_t>(std::clamp(yy, -2147483648.0, 2147483647.0))};
                if (!running || q.X != prev.X || q.Y != prev.Y) want.push_back(q);
                prev = q;
                running = true;
            }
            ASSERT_EQ(n, static_cast<int32_t>(want.size())) << first << " " << width;
            for (size_t k = 0; k < want.size(); ++k) {
                ASSERT_EQ(px[k].X, want[k].X) << first << " " << width << " entry " << k;
                ASSERT_EQ(px[k].Y, want[k].Y) << first << " " << width << " entry " << k;
            }
        }
    }
}

TEST(CorvexDot, EmptySpansAndBadValues) {
    std::vector<Point> p = Levels({0, 0.5, 1});
    std::vector<Pixel> px(3, Pixel{-9, -9});
    struct Case { int first, last, vs, ve; double top, bottom; };
    for (Case c : {Case{0, 2, 5, 5, 1, -1}, Case{0, 2, 0, 10, 1, 1}, Case{-1, 2, 0, 10, 1, -1},
                   Case{2, 1, 0, 10, 1, -1}, Case{0, 2, 0, 10, NAN, -1}, Case{0, 2, 0, 10, 1, INFINITY}}) {
        int32_t n = 7;
        corvex::Dot(p.data(), px.data(), c.first, c.last, c.vs, c.ve, c.top, c.bottom, &n, 100, 100);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(px[0].X, -9);
    }
    // A point without a level is not plotted; one far outside is held at the
    // ends of the integer range.
    std::vector<Point> q = Levels({0, NAN, 1e300, -1e300});
    int32_t n = 0;
    ASSERT_TRUE(corvex::Dot(q.data(), px.data(), 0, 3, 0, 10, 1, -1, &n, 100, 101));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(px[1].Y, INT32_MIN);
    EXPECT_EQ(px[2].Y, INT32_MAX);
}

TEST(CorvexResize, LinearInterpolationAndScaling) {
    struct Case { std::vector<double> y; int added, percent; std::vector<double> want; };
    const std::vector<Case> cases = {
        {{0, 1}, 2, 100, {0, 1.0 / 3, 2.0 / 3, 1}},
        {{0, 1}, 2, 50, {0, 1.0 / 6, 1.0 / 3, 0.5}},
        // Shrinking by 2 writes count + added + 1 points.
        {{10, 20, 30, 40}, -2, 100, {10, 20, 40}},
        {{1, 3, 5}, 0, 100, {1, 3, 5}},
        {{0, 4, 8}, 4, 100, {0, 4.0 / 3, 8.0 / 3, 4, 16.0 / 3, 20.0 / 3, 8}},
        {{0.5}, 3, 200, {1, 1, 1, 1}},  // one point: copies of the scaled level
    };
    for (const Case& c : cases) {
        const int count = int(c.y.size());
        std::vector<Point> p = Levels(c.y, 7);
        p.resize(c.want.size() + 2, Point{-5, -5});
        std::vector<Point> scratch(count);
        ASSERT_TRUE(corvex::Resize(p.data(), scratch.data(), count, c.added, c.percent, 7));
        for (size_t j = 0; j < c.want.size(); ++j) {
            EXPECT_NEAR(p[j].Y, c.want[j], 1e-15) << count << "/" << c.added << " j=" << j;
            EXPECT_EQ(p[j].X, 7.0 + j);
        }
        if (c.want.size() >= c.y.size()) {
            EXPECT_EQ(p[c.want.size()].Y, -5);
        }
    }
}

TEST(CorvexResize, AgreesWithLinearInterpolationOnLongRuns) {
    const int count = 1000;
    std::vector<double> y(count);
    for (int i = 0; i < count; ++i) y[i] = std::sin(i * 0.01);
    for (int added : {999, 3000, -500}) {
        std::vector<Point> p = Levels(y);
        p.resize(count + std::max(added, 0) + 1);
        std::vector<Point> scratch(count);
        ASSERT_TRUE(corvex::Resize(p.data(), scratch.data(), count, added, 100, 0));
        const int written = added < 0 ? count + added + 1 : count + added;
        for (int j = 0; j + 1 < written; j += 37) {
            // Position j lies between the source points whose offsets straddle it.
            int i = 0;
            while (i + 1 < count && scratch[i + 1].X <= j) ++i;
            const double x0 = scratch[i].X, x1 = scratch[i + 1].X;
            const double want = y[i] + (y[i + 1] - y[i]) * (j - x0) / (x1 - x0);
            EXPECT_NEAR(p[j].Y, want, 1e-12) << added << " j=" << j;
        }
        EXPECT_EQ(p[written - 1].Y, y[count - 1]);
    }
}

TEST(CorvexResize, InvalidCountsWriteNothing) {
    std::vector<Point> p = Levels({1, 2, 3});
    std::vector<Point> s(3, Point{-1, -1});
    for (auto [count, added] : {std::pair{0, 3}, {-2, 5}, {3, -3}, {1, -1}}) {
        EXPECT_FALSE(corvex::Resize(p.data(), s.data(), count, added, 100, 0));
        EXPECT_FALSE(corvex::ClipboardResample(p.data(), s.data(), count, added));
    }
    EXPECT_EQ(p[0].Y, 1);
    EXPECT_EQ(s[0].Y, -1);
}

TEST(CorvexResize, IndicesThatAreNotConsecutiveStayInsideTheRun) {
    // Source indices far apart would ask for many points; the run written
    // never passes count + added.
    std::vector<Point> p = {{0, 0}, {1e9, 1}, {2e9, 2}};
    p.resize(8, Point{-5, -5});
    std::vector<Point> s(3);
    ASSERT_TRUE(corvex::Resize(p.data(), s.data(), 3, 2, 100, 0));
    for (int j = 5; j < 8; ++j) EXPECT_EQ(p[j].Y, -5);
    std::vector<Point> q = {{0, 0}, {NAN, 1}, {2, 2}};
    q.resize(6, Point{-5, -5});
    ASSERT_TRUE(corvex::Resize(q.data(), s.data(), 3, 0, 100, 0));
    EXPECT_EQ(q[3].Y, -5);
}

TEST(CorvexClipboard, ResamplesFromZeroWithoutScaling) {
    struct Case { std::vector<double> y; int added; std::vector<double> want; };
    const std::vector<Case> cases = {
        {{0, 1}, 2, {0, 1.0 / 3, 2.0 / 3, 1}},
        {{10, 20, 30, 40}, -3, {10}},
        {{10, 20, 30, 40}, -2, {10, 20}},
        {{0.25}, 2, {0.25, 0.25, 0.25}},
    };
    for (const Case& c : cases) {
        const int count = int(c.y.size());
        std::vector<Point> p = Levels(c.y, 50);
        p.resize(std::max<size_t>(c.want.size(), p.size()) + 1, Point{-5, -5});
        const Point after = p[c.want.size()];
        std::vector<Point> s(count);
        ASSERT_TRUE(corvex::ClipboardResample(p.data(), s.data(), count, c.added));
        for (size_t j = 0; j < c.want.size(); ++j) {
            EXPECT_NEAR(p[j].Y, c.want[j], 1e-15);
            EXPECT_EQ(p[j].X, double(j));
        }
        EXPECT_EQ(p[c.want.size()].Y, after.Y);
    }
}
