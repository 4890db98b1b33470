/*
 * Draws wave shapes into a run of points through corvex::DrawCurves and compares the levels with
 * hand-worked tables or with the formula written out again. Args builds the parameters, ShapeRun
 * owns the array and passes its base together with the run's first index, and y(i) reads back
 * relative to that index. Sentinels around and inside the run show which points a call wrote. Many
 * comparisons are exact, so the order of operations and the truncated constants in the expected
 * formulas must stay those of the drawing code.
 */
#include "corvex/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace quillon;

using corvex::Point;
using corvex::ShapeArgs;

namespace {

// No shape drawn here reaches this level, so a point that still holds it was not written.
constexpr double kSentinel = -77.0;

// A run of n points inside a larger array whose other points are sentinels.
struct ShapeRun {
    std::vector<Point> pts;
    int first;
    int n;
    // Three spare points follow the run to catch writes past its end. The size is taken from the
    // parameters because pts is declared, and so initialised, before first and n.
    ShapeRun(int first_, int n_) : pts(first_ + n_ + 3, Point{kSentinel, kSentinel}), first(first_), n(n_) {}
    double y(int i) const { return pts[first + i].Y; }
    bool Draw(const ShapeArgs& a, uint32_t seed = 1) {
        return corvex::DrawCurves(pts.data(), first, n, a, seed);
    }
    void ExpectSentinelsOutside() const {
        for (int i = 0; i < first; ++i) EXPECT_EQ(pts[i].Y, kSentinel);
        for (size_t i = first + n; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].X, kSentinel);
            EXPECT_EQ(pts[i].Y, kSentinel);
        }
    }
};

// Duty, symmetry, pulse, damping and zero-crossing settings keep the defaults of ShapeArgs; a test
// that depends on one sets it afterwards.
ShapeArgs Args(int type, float A, float B, int C, float P = 0) {
    ShapeArgs a;
    a.waveType = static_cast<int16_t>(type);
    a.amplitude = A;
    a.offset = B;
    a.cycles = C;
    a.phase = P;
    return a;
}

}  // namespace

TEST(CorvexShapes, RenumbersIndicesAndTouchesOnlyTheRun) {
    for (int type = 0; type <= 9; ++type) {
        ShapeRun r(5, 12);
        ASSERT_TRUE(r.Draw(Args(type, 0.5f, 0.1f, 3)));
        // X is the index in the whole array, so a run starting at 5 is numbered from 5, not from
        // 0.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(r.pts[5 + i].X, 5 + i) << type;
        r.ExpectSentinelsOutside();
    }
}

TEST(CorvexShapes, TypeNoneAndNoCyclesWriteIndicesOnly) {
    struct Case { int type; int cycles; };
    // The first three cases have a type that draws nothing, the others zero or negative cycles.
    // Even type 8, a constant level, needs at least one cycle before it writes Y.
    for (Case c : {Case{9, 2}, Case{-1, 2}, Case{12, 2}, Case{1, 0}, Case{0, -3}, Case{8, 0}}) {
        ShapeRun r(2, 8);
        ASSERT_TRUE(r.Draw(Args(c.type, 1, 0, c.cycles)));
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(r.pts[2 + i].X, 2 + i);
            EXPECT_EQ(r.y(i), kSentinel) << c.type << " " << c.cycles;
        }
    }
}

TEST(CorvexShapes, InvalidArgumentsWriteNothing) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    std::vector<ShapeArgs> bad = {Args(1, nan, 0, 1), Args(1, 1, inf, 1), Args(1, 1, 0, 1, nan),
                                  Args(4, 1, 0, 1, -inf)};
    bad.push_back(Args(4, 1, 0, 1));
    bad.back().damping = nan;
    for (const ShapeArgs& a : bad) {
        ShapeRun r(1, 6);
        EXPECT_FALSE(r.Draw(a));
        // X is the field to check: a successful call renumbers it even for a type that draws no
        // level, so an untouched X proves the call was refused before it wrote.
        for (const Point& p : r.pts) EXPECT_EQ(p.X, kSentinel);
    }
    ShapeRun r(1, 6);
    EXPECT_FALSE(corvex::DrawCurves(r.pts.data(), -1, 6, Args(1, 1, 0, 1), 1));
    EXPECT_FALSE(corvex::DrawCurves(r.pts.data(), 1, -6, Args(1, 1, 0, 1), 1));
    EXPECT_FALSE(corvex::DrawCurves(nullptr, 1, 6, Args(1, 1, 0, 1), 1));
    // The start alone fits an int32_t, but start plus count does not; the call must refuse before
    // it forms an address.
    EXPECT_FALSE(corvex::DrawCurves(r.pts.data(), INT32_MAX, 2, Args(1, 1, 0, 1), 1));
    // An empty run is valid: the call succeeds and writes nothing.
    EXPECT_TRUE(corvex::DrawCurves(r.pts.data(), 1, 0, Args(1, 1, 0, 1), 1));
    for (const Point& p : r.pts) EXPECT_EQ(p.X, kSentinel);
}

TEST(CorvexShapes, SquareWithDutyAndPhase) {
    // Both values are exact binary fractions, so H = 0.75 and L = -0.25 carry no rounding and can
    // be compared with EXPECT_EQ.
    const double A = 0.5, B = 0.25, H = B + A, L = B - A;
    struct Case { int n, c, duty; float phase; std::vector<double> want; };
    const std::vector<Case> cases = {
        {8, 2, 50, 0, {H, H, L, L, H, H, L, L}},
        // 200 degrees > 3.6 * 50: levels swapped, rotated left by 2 (200*4/360 = 2.22).
        {8, 2, 50, 200, {H, H, L, L, H, H, L, L}},
        // 90 degrees of a period of 4 = 1 position.
        {8, 2, 50, 90, {H, L, L, H, H, L, L, H}},
        {8, 1, 25, 0, {H, H, L, L, L, L, L, L}},
        // Unequal split of 10 points into 3 periods: 0..3, 4..6, 7..9; T = 3.333.
        {10, 3, 50, 0, {H, H, L, L, H, L, L, H, H, L}},
    };
    for (const Case& c : cases) {
        ShapeRun r(3, c.n);
        ShapeArgs a = Args(1, float(A), float(B), c.c, c.phase);
        a.duty = static_cast<int16_t>(c.duty);
        ASSERT_TRUE(r.Draw(a));
        // In the uneven case a point is high while the fraction of i * 3 / 10 is below 0.5. Point
        // 4 gives 0.2 and is high, point 5 gives exactly 0.5 and is low, so the level follows the
        // fractional period and not the whole-numbered split.
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(r.y(i), c.want[i]) << "n=" << c.n << " phase=" << c.phase << " i=" << i;
    }
}

TEST(CorvexShapes, SquarePhaseSwapBoundaryFollowsDuty) {
    // D*18 - P*5 >= 0 keeps the levels: 180 degrees at 50 % keeps them, 181 swaps.
    for (float phase : {180.0f, 181.0f}) {
        // At duty 50 the rule gives 900 - 900 = 0 for 180 degrees and 900 - 905 = -5 for 181. The
        // kept run 1, 1, -1, -1 rotated by 2 starts at -1; the swapped one starts at 1.
        ShapeRun r(0, 4);
        ShapeArgs a = Args(1, 1, 0, 1, phase);
        a.duty = 50;
        ASSERT_TRUE(r.Draw(a));
        // A rotation of round-half-down(phase * 4 / 360) = 2 positions in both.
        const double first = phase <= 180 ? -1.0 : 1.0;
        EXPECT_EQ(r.y(0), first) << phase;
        EXPECT_EQ(r.y(2), -first) << phase;
    }
}

TEST(CorvexShapes, RotationRoundsHalfDownAndWraps) {
    // A ramp of one period of N points has distinct levels, so the rotation
    // shows as the index of the level at output 0.
    auto rotationOf = [](int n, float phase) {
        ShapeRun ref(0, n), r(0, n);
        ShapeArgs a = Args(2, 1, 0, 1, 0);
        // Symmetry 0 falls steadily through the period, so no level repeats and the match below is
        // unique.
        a.symmetry = 0;
        EXPECT_TRUE(ref.Draw(a));
        a.phase = phase;
        EXPECT_TRUE(r.Draw(a));
        for (int k = 0; k < n; ++k)
            if (ref.y(k) == r.y(0)) {
                // Finding the first level is not enough: the whole run must be the reference
                // turned left by k, with the wrapped points at the end.
                for (int i = 0; i < n; ++i) EXPECT_EQ(r.y(i), ref.y((i + k) % n));
                return k;
            }
        // No reference level matched output 0, which cannot equal any expected rotation.
        return -1;
    };
    struct Case { int n; float phase; int rotation; };
    for (Case c : {Case{10, 90.0f, 2},       // s = 2.5 moves by 2
                   Case{100, 9.036f, 3},     // s = 2.51 moves by 3
                   Case{10, 360.0f, 0},      // a whole period (= N) leaves the run in place
                   Case{10, 720.0f, 0},      // limited to N: no move
                   Case{10, -90.0f, 8},      // s = -2.5: -2, taken modulo N
                   Case{10, -36.0f, 9}}) {
        EXPECT_EQ(rotationOf(c.n, c.phase), c.rotation) << c.n << " " << c.phase;
    }
}

TEST(CorvexShapes, RampSymmetries) {
    const float A = 0.25f, B = 0.5f;
    struct Case { int symmetry; std::vector<double> want; };
    const std::vector<Case> cases = {
        // v = 0, .25, .5, .75 per period of 4
        {0, {0.75, 0.625, 0.5, 0.375}},
        {100, {0.5, 0.625, 0.25, 0.375}},
        {50, {0.5, 1.0, 0.5, 0.0}},
        {150, {0, 0, 0, 0}},
        {-5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ShapeRun r(0, 8);
        ShapeArgs a = Args(2, A, B, 2);
        a.symmetry = static_cast<int16_t>(c.symmetry);
        ASSERT_TRUE(r.Draw(a));
        for (int i = 0; i < 8; ++i) {
            // The table row for symmetry 50 is written for an amplitude of 0.5; halving its
            // distance from the offset 0.5 fits it to A = 0.25, so 1.0 becomes 0.75 and 0.0
            // becomes 0.25. Symmetries outside 0..100 give 0, not the offset.
            const double want = c.symmetry == 50 ? (c.want[i % 4] - 0.5) * 0.5 + 0.5 : c.want[i % 4];
            EXPECT_DOUBLE_EQ(r.y(i), want) << "S=" << c.symmetry << " i=" << i;
        }
    }
}

TEST(CorvexShapes, PulseEdges) {
    const float A = 1, B = 0;
    struct Case { int width, slope; std::vector<double> want; };
    const std::vector<Case> cases = {
        {3, 0, {1, 1, 1, 0, 0, 0, 0, 0}},
        {3, 1, {1, 1, 1, 0, 0, 0, 0, 0}},
        // E = 3: rise 0, .5, 1; top to W-1 = 4; fall at 5..6: .5, 0; then B.
        {5, 3, {0, 0.5, 1, 1, 1, 0.5, 0, 0}},
        // E = W: no flat top.
        {4, 4, {0, 1.0 / 3, 2.0 / 3, 1, 2.0 / 3, 1.0 / 3, 0, 0}},
    };
    for (const Case& c : cases) {
        ShapeRun r(1, 8);
        ShapeArgs a = Args(3, A, B, 1);
        a.pulseWidth = c.width;
        a.pulseSlope = c.slope;
        ASSERT_TRUE(r.Draw(a));
        // An edge of E points moves in steps of 1 / (E - 1): 0.5 for E = 3 and a third for E = 4.
        // Thirds are inexact, hence the comparison within a few units in the last place.
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(r.y(i), c.want[i]) << c.width << "/" << c.slope << " i=" << i;
    }
}

TEST(CorvexShapes, ExponentialsAndSine) {
    ShapeRun rise(0, 4), fall(0, 4), sine(0, 8);
    ShapeArgs a = Args(4, 0.5f, 0.125f, 1);
    // The damping goes into the exponent with its sign, so -2 makes type 4 climb from B towards B
    // + A and type 5 decay from B + A towards B.
    a.damping = -2;
    ASSERT_TRUE(rise.Draw(a));
    a.waveType = 5;
    ASSERT_TRUE(fall.Draw(a));
    for (int i = 0; i < 4; ++i) {
        const double v = i / 4.0;
        EXPECT_EQ(rise.y(i), (1 - std::exp(-2 * v)) * 0.5 + 0.125);
        EXPECT_EQ(fall.y(i), std::exp(-2 * v) * 0.5 + 0.125);
    }
    ASSERT_TRUE(sine.Draw(Args(0, 1, 0, 2, 90)));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sine.y(i), std::sin(i * 6.2831853 * 2 / 8 + (90.0 + 90.0) * 3.14159265 / 360));
    // The constants in the formula have few digits, so the peaks miss 1 and -1 slightly. Phase 90
    // adds a quarter turn, which puts the peak at point 0 and the trough half a period later, at
    // point 2.
    EXPECT_NEAR(sine.y(0), 1.0, 1e-8);
    EXPECT_NEAR(sine.y(2), -1.0, 1e-8);
}

TEST(CorvexShapes, SincPeakAndZeroCrossings) {
    ShapeRun r(0, 16);
    ShapeArgs a = Args(7, 0.5f, 0.25f, 2);
    a.overZero = 2;
    ASSERT_TRUE(r.Draw(a));
    EXPECT_EQ(r.y(4), 0.75);   // T = 8, peak at T/2 of every period
    EXPECT_EQ(r.y(12), 0.75);
    // Point 4 is left out because u is 0 there and the formula would divide 0 by 0; its limit is
    // checked above.
    for (int i : {0, 1, 2, 3, 5}) {
        const double u = 2 * 6.2831853 * (i / 8.0 - 0.5);
        EXPECT_EQ(r.y(i), std::sin(u) * 0.5 / u + 0.25);
    }
    ShapeRun z(0, 6);
    a.overZero = 0;  // the limit of sin(u)/u: B + A everywhere, never NaN
    ASSERT_TRUE(z.Draw(a));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(z.y(i), 0.75);
}

TEST(CorvexShapes, DcAndNoiseAgainstTheGenerator) {
    ShapeRun dc(2, 5);
    // The amplitude of 3 must have no effect on a constant level.
    ASSERT_TRUE(dc.Draw(Args(8, 3, -0.5f, 1)));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dc.y(i), -0.5);

    // Reference: state * 214013 + 2531011, draws of bits 16..30.
    const uint32_t seed = 123456;
    uint32_t state = seed;
    auto draw = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    };
    ShapeRun noise(1, 2000);
    ASSERT_TRUE(noise.Draw(Args(6, 0.5f, 0.25f, 1), seed));
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 2000; ++i) {
        // The two draws stand in separate statements to fix their order. Each is at most 32767, so
        // the product stays below 2^30 and cannot overflow an int32_t.
        const int32_t a = draw();
        const int32_t p = a * draw();
        const double r = (-10000 + p % 20000) / 10000.0;
        EXPECT_EQ(noise.y(i), r * 0.5 + 0.25) << i;
        lo = std::min(lo, noise.y(i));
        hi = std::max(hi, noise.y(i));
    }
    // The remainder runs from 0 to 19999, so r runs from -1 to 0.9999: the lower bound -0.25 can
    // be reached, the upper bound 0.75 cannot.
    EXPECT_GE(lo, -0.25);
    EXPECT_LT(hi, 0.75);
    // A second run with the same seed must repeat the first, so no generator state may carry over
    // between calls.
    ShapeRun again(1, 2000);
    ASSERT_TRUE(again.Draw(Args(6, 0.5f, 0.25f, 1), seed));
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(again.y(i), noise.y(i));
}

TEST(CorvexShapes, MorePeriodsThanPointsStaysInRange) {
    ShapeRun r(0, 7);
    // A period is far shorter than the spacing of the points, so most periods hold no point; every
    // point must still get one of the two levels.
    ASSERT_TRUE(r.Draw(Args(1, 1, 0, 1000000000)));
    r.ExpectSentinelsOutside();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(r.y(i) == 1 || r.y(i) == -1);
}
