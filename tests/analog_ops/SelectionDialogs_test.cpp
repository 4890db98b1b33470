// The resize, low-pass and smoothing dialogs as models: field and spin
// rules, stored settings, and what OK does to the wave.
#include "analog_ops/LowPassModel.h"
#include "analog_ops/ResizeModel.h"
#include "analog_ops/SmoothModel.h"
#include "core/Undo.h"
#include "platform/Settings.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/support/ReferenceFir.h"

#include <cmath>
#include <random>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;

namespace {
// Drives the three dialog models without a window: a test opens a wave with Open, picks a run with
// Select where it needs one, calls Load, edits through SetText, Leave or the spin calls, and then
// calls Ok. Load comes first because the field limits depend on the wave and the selection it
// reads. Resize and smoothing change the wave within Ok, while the low-pass Ok leaves the
// filtering to RunFilter. Expected numbers come from tables and, for the low-pass, from a second
// calculation of the plan and the filter.
class ResizeTest : public EditTest {
protected:
    ResizeModel model;
};
class SmoothTest : public EditTest {
protected:
    SmoothModel model;
};
class LowPassTest : public EditTest {
protected:
    LowPassModel model;
};
}  // namespace

// ---- Resize ----

TEST_F(ResizeTest, OpensOnlyOnASelectionWithItsLengthAndFullLevel) {
    AnalogWaveRecord& w = Open(0, Ramp(50), 200);
    EXPECT_FALSE(model.Load());
    Select(w, 10, 19);
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(ResizeModel::DotTxt), "10");
    EXPECT_EQ(model.Text(ResizeModel::AmplTxt), "100");
    // The largest new count is the free room plus the points being replaced: 200 - 50 + 10 = 160.
    EXPECT_EQ(model.MaxNew(), 160);
}

TEST_F(ResizeTest, FieldLimitsWhileTypingAndOnLeaving) {
    AnalogWaveRecord& w = Open(0, Ramp(50), 200);
    Select(w, 10, 19);
    ASSERT_TRUE(model.Load());
    // Upper limits act at once and lower limits only on leaving, so a number can be typed digit by
    // digit: "1" stays until Leave raises it to 2. Text that is no number counts as too large,
    // hence 160 for "junk". Leading zeros survive both steps.
    struct Case {
        int field;
        const char* typed;
        const char* whileTyping;
        const char* onLeaving;
    } cases[] = {
        {ResizeModel::DotTxt, "500", "160", "160"},  {ResizeModel::DotTxt, "", "", "2"},
        {ResizeModel::DotTxt, "1", "1", "2"},        {ResizeModel::DotTxt, "0050", "0050", "0050"},
        {ResizeModel::DotTxt, "junk", "160", "160"}, {ResizeModel::AmplTxt, "40000", "30000", "30000"},
        {ResizeModel::AmplTxt, "", "", "0"},         {ResizeModel::AmplTxt, "150", "150", "150"},
    };
    for (const Case& c : cases) {
        model.SetText(c.field, c.typed);
        EXPECT_EQ(model.Text(c.field), c.whileTyping) << c.typed;
        model.Leave(c.field);
        EXPECT_EQ(model.Text(c.field), c.onLeaving) << c.typed;
    }
    // These are what the last case of each field left behind: 160 points from "junk" and 150
    // percent. Reordering the table changes them.
    EXPECT_EQ(model.NewDotNum, 160);
    EXPECT_EQ(model.AmplPercent, 150);
}

TEST_F(ResizeTest, HeldPointSpinGrowsItsStepAndStopsAtTheRoom) {
    AnalogWaveRecord& w = Open(0, Ramp(10), 100000);
    // All 10 points are selected, so the new count may take the whole room: 100000 - 10 + 10.
    Select(w, 0, 9);
    ASSERT_TRUE(model.Load());
    model.SpinPress(ResizeModel::DotUp, 1);
    EXPECT_EQ(model.Text(ResizeModel::DotTxt), "110");
    std::vector<std::string> shown;
    // shown[k] holds the text after tick k + 1. The press itself already stepped from 10 to 110,
    // so ten ticks of 100 reach 1110 and ten more of 500 reach 6110.
    for (int t = 1; t <= 60; ++t) {
        model.TimerTick();
        shown.push_back(model.Text(ResizeModel::DotTxt));
    }
    EXPECT_EQ(shown[9], "1110");    // ten ticks of 100
    EXPECT_EQ(shown[10], "1610");   // then 500
    EXPECT_EQ(shown[20], "7110");   // then 1000
    // At 1000 a tick, the 40 ticks that follow 6110 would end at 46110, so the step has to grow
    // again for the count to reach the room.
    EXPECT_EQ(shown.back(), "100000");  // the room of the wave
    EXPECT_EQ(model.NewDotNum, 100000);
    // A right press does not step; the percent steps by one and stops at 0.
    model.SpinRelease();
    model.SpinPress(ResizeModel::AmplDn, 2);
    EXPECT_EQ(model.Text(ResizeModel::AmplTxt), "100");
    model.SetText(ResizeModel::AmplTxt, "0");
    model.SpinPress(ResizeModel::AmplDn, 1);
    EXPECT_EQ(model.Text(ResizeModel::AmplTxt), "0");
    EXPECT_EQ(model.AmplPercent, 0);
}

TEST_F(ResizeTest, OkResamplesMovesTheTailAndIsOneEdit) {
    struct Case {
        const char* name;
        int newCount, percent;
        int dataDots;
    } cases[] = {
        {"grow", 20, 100, 60}, {"shrink", 4, 100, 44}, {"150 % same length", 10, 150, 50},
        {"0 %", 10, 0, 50},
    };
    for (const Case& c : cases) {
        std::vector<double> levels = Ramp(50, -0.8, 0.8);
        AnalogWaveRecord& w = Open(0, levels, 200);
        w.Segments = {Free(0, 9), Standard(10, 19, WaveSine), Free(20, 49)};
        w.SegmentCount = 3;
        Select(w, 10, 19);
        ASSERT_TRUE(model.Load());
        model.SetText(ResizeModel::DotTxt, std::to_string(c.newCount));
        model.Leave(ResizeModel::DotTxt);
        model.SetText(ResizeModel::AmplTxt, std::to_string(c.percent));
        model.Leave(ResizeModel::AmplTxt);
        ASSERT_TRUE(model.Ok());
        // The 50 points lose the 10 selected and gain the new count: 20 gives 60 and 4 gives 44.
        // InsertDelta is the same difference, +10 and -6.
        EXPECT_EQ(w.DataDots, c.dataDots) << c.name;
        EXPECT_EQ(w.LastIndex, c.dataDots - 1) << c.name;
        EXPECT_EQ(InsertDelta, c.newCount - 10) << c.name;
        // The tail moved with its levels and renumbered X.
        for (int i = 0; i < 30; ++i) {
            // The 30 points behind the selection start at old index 20 and land at 10 + newCount:
            // at 30 after growing to 20, at 14 after shrinking to 4.
            EXPECT_EQ(w.Points[10 + c.newCount + i].Y, levels[20 + i]) << c.name;
            EXPECT_EQ(w.Points[10 + c.newCount + i].X, 10 + c.newCount + i) << c.name;
        }
        // The ends of the run keep the selection's end levels, scaled and held.
        const double scale = c.percent / 100.0;
        EXPECT_NEAR(w.Points[10].Y, std::clamp(levels[10] * scale, -1.0, 1.0), 1e-12) << c.name;
        // (A shrink's resampling ends one point later, under the moved tail.)
        if (c.newCount >= 10) {
            EXPECT_NEAR(w.Points[9 + c.newCount].Y, std::clamp(levels[19] * scale, -1.0, 1.0), 1e-12) << c.name;
        }
        for (int i = 0; i < c.newCount; ++i) EXPECT_LE(std::fabs(w.Points[10 + i].Y), 1.0);
        // One free segment over the new run, merged with its free neighbours.
        ASSERT_EQ(w.SegmentCount, 1) << c.name;
        EXPECT_EQ(w.Segments[0].EndIndex, c.dataDots - 1) << c.name;
        EXPECT_FALSE(w.HasSelection);
        EXPECT_TRUE(w.UndoAvailable);
        // A single undo has to bring back both the count and the levels, so resampling, scaling
        // and the move of the tail must share one saved state.
        UndoAnalogEdit();
        EXPECT_EQ(w.DataDots, 50) << c.name;
        EXPECT_EQ(Levels(w), levels) << c.name;
    }
}

TEST_F(ResizeTest, OkUnchangedOrImpossibleClosesWithoutAnEdit) {
    // With 10 free points, the selection of 10 can become at most 60 - 50 + 10 = 20.
    AnalogWaveRecord& w = Open(0, Ramp(50), 60);
    Select(w, 10, 19);
    ASSERT_TRUE(model.Load());
    // Ok returns true here although nothing changed, so its result cannot tell an edit from a
    // plain close; Modified and the selection can.
    EXPECT_TRUE(model.Ok());
    EXPECT_FALSE(w.Modified);
    EXPECT_TRUE(w.HasSelection);
    // A count past the room (held by no field rule here) closes unchanged.
    model.NewDotNum = 21;
    EXPECT_TRUE(model.Ok());
    EXPECT_FALSE(w.Modified);
    EXPECT_EQ(w.DataDots, 50);
    // Filling the room exactly withdraws the insert commands.
    model.NewDotNum = 20;
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(w.DataDots, 60);
    EXPECT_FALSE(ui->IsEnabled("MnuDraw_InsertStandardWave", true));
}

TEST_F(ResizeTest, AOnePointSelectionFillsTheNewPointsWithItsScaledLevel) {
    AnalogWaveRecord& w = Open(0, {0.1, 0.8, 0.3}, 20);
    Select(w, 1, 1);
    ASSERT_TRUE(model.Load());
    model.NewDotNum = 4;
    model.AmplPercent = 150;
    ASSERT_TRUE(model.Ok());
    // The single level 0.8 at 150 percent gives 1.2, which is held to 1.0 and repeated four times.
    // The neighbours 0.1 and 0.3 are not scaled.
    EXPECT_EQ(Levels(w), (std::vector<double>{0.1, 1.0, 1.0, 1.0, 1.0, 0.3}));
}

// ---- Smoothing ----

TEST_F(SmoothTest, CountRulesWhileTypingOnLeavingAndBySpin) {
    Open(0, Ramp(200), 300);
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), "3");
    // The count is an odd number from 3 to 99. The upper limit acts while typing; oddness and the
    // lower limit wait for Leave, so 4 becomes 5 and 1 becomes 3.
    struct Case {
        const char* typed;
        const char* whileTyping;
        const char* onLeaving;
    } cases[] = {{"150", "99", "99"}, {"4", "4", "5"}, {"", "", "3"}, {"1", "1", "3"}, {"junk", "99", "99"}};
    for (const Case& c : cases) {
        model.SetText(SmoothModel::SmoothDotTxt, c.typed);
        EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), c.whileTyping) << c.typed;
        model.Leave(SmoothModel::SmoothDotTxt);
        EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), c.onLeaving) << c.typed;
    }
    model.SetText(SmoothModel::SmoothDotTxt, "97");
    // The spin steps by 2, which keeps the count odd: 97 goes to 99 and the next tick is held
    // there. Downwards, 5 goes to 3 and stays.
    model.SpinPress(SmoothModel::DotNumUp, 1);
    EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), "99");
    model.TimerTick();
    EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), "99");
    model.SpinRelease();
    model.SetText(SmoothModel::SmoothDotTxt, "5");
    model.SpinPress(SmoothModel::DotNumDn, 1);
    model.TimerTick();
    EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), "3");
    EXPECT_EQ(model.SmoothDotCount, 3);
}

TEST_F(SmoothTest, StoredCountIsHeldToTheSelectionAndOkSmoothsIt) {
    platform::SaveSetting("Quillon", "Quillon_Smooth", "SmoothDot", "15");
    AnalogWaveRecord& w = Open(0, std::vector<double>(20, 1.0));
    // Points 5 to 13 are nine points, so the stored 15 comes down to 9, and Ok then stores the
    // lowered value.
    Select(w, 5, 13);
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(SmoothModel::SmoothDotTxt), "9");
    model.Leave(SmoothModel::SmoothDotTxt);
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_Smooth", "SmoothDot", ""), "9");
    // The run's ends are drawn toward 0, its middle stays, outside is untouched.
    EXPECT_NEAR(w.Points[5].Y, 5.0 / 9, 1e-12);
    EXPECT_NEAR(w.Points[9].Y, 1.0, 1e-12);
    EXPECT_EQ(w.Points[4].Y, 1.0);
    EXPECT_EQ(w.Points[14].Y, 1.0);
    EXPECT_FALSE(w.HasSelection);
    EXPECT_TRUE(w.UndoAvailable);
}

TEST_F(SmoothTest, EvenOrShortRunsUseTheLargestOddWindowOrKeepTheirLevels) {
    // With 4 points and a count of 5 the window shrinks to 3, and the first point averages 0, 1
    // and 1 to 2 / 3.
    struct Case {
        int length, count;
        double firstLevel;  // level of the run's first point afterwards
    } cases[] = {
        {4, 5, 2.0 / 3},  // an even run of 4: window 3
        {2, 3, 1.0},      // too short: levels kept
        {1, 3, 1.0},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, std::vector<double>(10, 1.0));
        Select(w, 2, 2 + c.length - 1);
        ASSERT_TRUE(model.Load());
        // Set directly and after Load, so that a window larger than the run reaches Ok itself
        // instead of being lowered by the field rules first.
        model.SmoothDotCount = static_cast<std::int16_t>(c.count);
        ASSERT_TRUE(model.Ok());
        EXPECT_NEAR(w.Points[2].Y, c.firstLevel, 1e-12) << c.length;
        // Undo is offered even where the levels stay the same: Ok counts as an edit for runs too
        // short to smooth.
        EXPECT_TRUE(w.UndoAvailable) << c.length;
        EXPECT_EQ(redraws.size(), 1u);
        // The list grows across the cases; without clearing it the second case would count two
        // redraws.
        redraws.clear();
    }
    // Without a selection the whole wave is smoothed and becomes one free segment.
    AnalogWaveRecord& w = Open(0, std::vector<double>(10, 1.0));
    w.Segments = {Standard(0, 4, WaveSine), Standard(5, 9, WaveDC)};
    w.SegmentCount = 2;
    ASSERT_TRUE(model.Load());
    model.SmoothDotCount = 3;
    model.Ok();
    // Places beyond the ends of the wave count as 0 as well: (0 + 1 + 1) / 3.
    EXPECT_NEAR(w.Points[0].Y, 2.0 / 3, 1e-12);
    EXPECT_NEAR(w.Points[9].Y, 2.0 / 3, 1e-12);
    ASSERT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
}

// ---- Low-pass ----

TEST(LowPassPlan, LengthTapsAndCutOff) {
    // For 4096 points and multiple 100, 3 x 4096 = 12288 leads to a length of 16384, 9.9 x 16384 /
    // 100 = 1622.016 gives 1622 taps, and 2 x 100 / 16384 is the cut-off. For 1000 points at
    // multiple 1, the 40550 taps asked are cut to 999. A single point ends with 0 taps.
    struct Case {
        int n, m;
        int fft, taps;
        double cutoff;
    } cases[] = {
        {4096, 100, 16384, 1622, 0.01220703125},
        {1000, 1, 4096, 999, 2.0 / 4096},
        {1000, 500, 4096, 81, 0.244140625},
        {1, 1, 4, 0, 0.5},
        {1048576, 10, 4194304, 1048575, 20.0 / 4194304},
    };
    for (const Case& c : cases) {
        const LowPassPlan p = PlanLowPass(c.n, c.m);
        EXPECT_EQ(p.fftLength, c.fft) << c.n;
        EXPECT_EQ(p.taps, c.taps) << c.n;
        EXPECT_DOUBLE_EQ(p.cutoff, c.cutoff) << c.n;
    }
    // 4096 gives exactly half. The odd counts give their half raised to the next even number: 9
    // gives 4.5 and so 6, 4097 gives 2048.5 and so 2050.
    const std::pair<int, int> multiples[] = {{1, 2}, {3, 2}, {5, 4}, {7, 4}, {9, 6}, {4096, 2048}, {4097, 2050}, {4099, 2050}};
    for (auto [n, max] : multiples) EXPECT_EQ(MaxCutMultiple(n), max) << n;
}

namespace {
// The plan by the rule: L the least power of two of at least 3 n; taps
// 9.9 L / m to the nearest whole number (halves to even), then n - 1 when
// that is n or more; the cut-off 2 m / L.
struct RulePlan {
    std::int64_t l = 1;
    // Taps asked before the limit is applied, kept so that the sweeps can recognise the pairs that
    // ask for n - 1, n or n + 1.
    double raw = 0;
    std::int32_t taps = 0;
    double cutoff = 0;
};
RulePlan PlanByRule(std::int32_t n, std::int32_t m) {
    RulePlan p;
    while (p.l < 3 * std::int64_t{n}) p.l *= 2;
    const double x = 9.9 * static_cast<double>(p.l) / m;
    p.raw = std::floor(x);
    // The rounding is written out, so the expected value does not depend on a library call or the
    // rounding mode: 39.6 has the fraction 0.6 and becomes 40, 81.1008 becomes 81.
    if (x - p.raw > 0.5 || (x - p.raw == 0.5 && std::fmod(p.raw, 2.0) != 0)) p.raw += 1;
    // The comparison is made on the double, before the narrowing cast, and n itself is already one
    // too many.
    p.taps = p.raw >= n ? n - 1 : static_cast<std::int32_t>(p.raw);
    p.cutoff = static_cast<double>(m) / static_cast<double>(p.l) * 2;
    return p;
}
}  // namespace

// Every wave of 1 to 2100 points with every multiple the field accepts:
// taps asked of n - 1, n, n + 1 (and far more, at the smallest cut-off)
// come down to n - 1 and no lower.
TEST(LowPassPlan, TapsAroundThePointCountComeDownToOneLess) {
    // L lies between 3 n and 6 n, so about n taps are asked only at multiples of roughly 30 to 60.
    // At multiple 40, L = 4096 asks 1013.76, so 1014: a wave of 1014 points gets 1013 taps, one of
    // 1013 gets 1012, and one of 1015 keeps all 1014.
    int atCount = 0, aboveCount = 0, justBelow = 0;
    for (std::int32_t n = 1; n <= 2100; ++n) {
        for (std::int32_t m = 1; m <= MaxCutMultiple(n); ++m) {
            const RulePlan r = PlanByRule(n, m);
            const LowPassPlan p = PlanLowPass(n, m);
            ASSERT_EQ(p.taps, r.taps) << n << " points, multiple " << m << ", asked " << r.raw;
            ASSERT_EQ(p.fftLength, r.l) << n;
            // Exact equality is possible because L is a power of two: dividing by it and doubling
            // lose no bits.
            ASSERT_EQ(p.cutoff, r.cutoff) << n << " " << m;
            atCount += r.raw == n;
            aboveCount += r.raw == n + 1;
            justBelow += r.raw == n - 1;
        }
    }
    // The sweep met each case many times.
    EXPECT_GT(atCount, 20);
    EXPECT_GT(aboveCount, 20);
    EXPECT_GT(justBelow, 20);
}

// OK and the deferred run through the numeric library on waves where the
// filter's count + taps - 1 lies within 2 of a power of two (1025 points at
// the smallest cut-off: 1024 taps, 2049 values), at the smallest cut-off and
// at every multiple that asks n - 1, n or n + 1 taps: every level against
// the term-by-term filter of the taps and cut-off the rule gives; X and the
// points past the wave untouched.
TEST_F(LowPassTest, FiltersWithTapsCappedBelowThePointCountAsTheRuleSays) {
    int runs = 0, askedCount = 0, askedMore = 0;
    for (std::int32_t n = 3; n <= 2100; ++n) {
        bool near = false;
        // With n - 1 taps, count + taps - 1 is 2 n - 2. Lying within 2 of p leaves n at p / 2, p /
        // 2 + 1 or p / 2 + 2, such as 1024, 1025 and 1026 for p = 2048.
        for (std::int64_t p = 4; p <= 8192; p *= 2)
            near = near || std::llabs(2 * std::int64_t{n} - 2 - p) <= 2;
        if (!near) continue;
        std::vector<std::int32_t> multiples = {1};
        for (std::int32_t m = 2; m <= MaxCutMultiple(n); ++m) {
            const double raw = PlanByRule(n, m).raw;
            if (raw >= n - 1 && raw <= n + 1) multiples.push_back(m);
        }
        for (const std::int32_t m : multiples) {
            const RulePlan r = PlanByRule(n, m);
            SCOPED_TRACE(std::to_string(n) + " points, multiple " + std::to_string(m) + ", taps " + std::to_string(r.taps));
            // The seed depends only on the length and the multiple, so a failing pair gets the
            // same levels whichever pairs ran before it.
            std::mt19937 gen(static_cast<unsigned>(n * 31 + m));
            std::uniform_real_distribution<double> dist(-1, 1);
            std::vector<double> levels(static_cast<std::size_t>(n));
            for (double& v : levels) v = dist(gen);
            AnalogWaveRecord& w = Open(0, levels, n + 50);
            // Marks the 50 spare points behind the wave, so that a write past its last point is
            // noticed below.
            for (int i = n; i < n + 50; ++i) w.Points[static_cast<std::size_t>(i)].Y = 0.25;
            ASSERT_TRUE(model.Load());
            model.SetText(LowPassModel::CutOffTxt, std::to_string(m));
            model.Ok();
            EXPECT_EQ(model.Plan.taps, r.taps);
            EXPECT_EQ(model.Plan.fftLength, r.l);
            model.RunFilter();
            const std::vector<double> want = quillon::test::ReferenceFirOutputs(levels, r.taps, r.cutoff);
            for (int t = 0; t < n; ++t) {
                ASSERT_NEAR(w.Points[static_cast<std::size_t>(t)].Y, want[static_cast<std::size_t>(t)], 1e-12) << "point " << t;
                ASSERT_EQ(w.Points[static_cast<std::size_t>(t)].X, t);
            }
            for (int i = n; i < n + 50; ++i) ASSERT_EQ(w.Points[static_cast<std::size_t>(i)].Y, 0.25) << i;
            ++runs;
            askedCount += r.raw == n;
            askedMore += r.raw == n + 1;
        }
    }
    // Lengths 3 to 6 and the three starting at each power of two from 8 to 2048 give 31 runs at
    // multiple 1 alone. The two checks that follow are the ones that prove n and n + 1 taps were
    // asked as well.
    EXPECT_GT(runs, 30);
    EXPECT_GT(askedCount, 0);
    EXPECT_GT(askedMore, 0);
}

TEST_F(LowPassTest, FieldAndSpinStayWithinOneToTheLargestMultiple) {
    platform::SaveSetting("Quillon", "Quillon_LowPass", "CutFreq", "5000");
    Open(0, Ramp(4096), 5000);
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "2048");
    model.SetText(LowPassModel::CutOffTxt, "");
    // An emptied field becomes 1 at once, unlike the count fields of the other two dialogs, which
    // stay empty until they are left.
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "1");
    model.SpinPress(LowPassModel::DnAresBtn, 1);
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "1");
    model.SpinRelease();
    model.SpinPress(LowPassModel::UpAresBtn, 1);
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "2");
    for (int t = 0; t < 10; ++t) model.TimerTick();
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "12");
    model.TimerTick();
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "22");
    // At 10 a tick these 100 ticks would end at 1022, so the step has to grow again to reach 2048.
    for (int t = 0; t < 100; ++t) model.TimerTick();
    EXPECT_EQ(model.Text(LowPassModel::CutOffTxt), "2048");
}

TEST_F(LowPassTest, OkFiltersTheWholeWaveOnceAndUndoBringsItBack) {
    const int n = 1000;
    std::vector<double> levels(n);
    for (int i = 0; i < n; ++i) levels[i] = 0.5 + 0.3 * std::sin(2 * M_PI * 200 * i / n);
    AnalogWaveRecord& w = Open(0, levels, n);
    w.Segments = {Standard(0, 499, WaveSine), Free(500, n - 1)};
    w.SegmentCount = 2;
    // The selection must not narrow the filter: the stretch checked after the run, 300 to 699,
    // lies wholly outside it.
    Select(w, 100, 200);
    ASSERT_TRUE(model.Load());
    model.SetText(LowPassModel::CutOffTxt, "20");
    // Ok returns false because the filtering still waits for RunFilter. The undo state and the
    // stored multiple are written by now, so the undo holds the unfiltered levels.
    EXPECT_FALSE(model.Ok());
    EXPECT_TRUE(model.Waiting());
    EXPECT_EQ(Levels(w), levels) << "nothing filtered before the deferred run";
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_LowPass", "CutFreq", ""), "20");
    model.RunFilter();
    // The fast component is gone; the wave's middle keeps its mean level.
    for (int i = 300; i < 700; ++i) EXPECT_NEAR(w.Points[i].Y, 0.5, 0.05) << i;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(w.Points[i].Y));
    ASSERT_EQ(w.SegmentCount, 1);
    EXPECT_FALSE(w.HasSelection);
    EXPECT_EQ(redraws.size(), 1u);
    UndoAnalogEdit();
    EXPECT_EQ(Levels(w), levels);
}

TEST_F(LowPassTest, OneOrTwoPointsKeepTheirLevels) {
    // At multiple 1 the limit of n - 1 leaves 0 taps for one point and 1 tap for two. The levels
    // stay, yet the run still counts as an edit that can be undone.
    for (int n : {1, 2}) {
        AnalogWaveRecord& w = Open(0, std::vector<double>(n, 0.4), 10);
        ASSERT_TRUE(model.Load());
        model.Ok();
        model.RunFilter();
        EXPECT_EQ(Levels(w), std::vector<double>(n, 0.4));
        EXPECT_TRUE(w.UndoAvailable);
    }
}

TEST_F(LowPassTest, AConstantWaveKeepsItsLevel) {
    // For 1000 points, multiples 1 and 5 ask for too many taps and get 999, while 100 asks 405.504
    // and gets 406. The level has to hold at the very ends too, where smoothing would draw it
    // toward 0.
    for (int m : {1, 5, 100}) {
        AnalogWaveRecord& w = Open(0, std::vector<double>(1000, 0.4), 1000);
        ASSERT_TRUE(model.Load());
        model.SetText(LowPassModel::CutOffTxt, std::to_string(m));
        model.Ok();
        model.RunFilter();
        for (int i = 0; i < 1000; ++i) ASSERT_NEAR(w.Points[i].Y, 0.4, 1e-6) << "m " << m << " point " << i;
    }
}
