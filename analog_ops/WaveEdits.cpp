/*
 * Edits the levels of a wave record in place and computes filter and smoothing sizes without
 * running either. Operations on the selection first ask SelectionInData and leave the levels alone
 * when it refuses, while the window functions run over the defined points from index 0. Resizing
 * alone changes how many points are defined, so it carries the tail along and updates DataDots and
 * LastIndex.
 */
#include "analog_ops/WaveEdits.h"

#include "corvex/CorvexBinding.h"

#include <algorithm>
#include <cmath>

namespace quillon::analog_ops {
using namespace core;
using namespace corvex;

namespace {
// Two times pi as the window functions have always taken it.
constexpr double kTwoPi = 2.0 * 3.1415926;

double Clamp1(double v) {
    if (v > 1) return 1;
    if (v < -1) return -1;
    return v;
}
}  // namespace

// SelEnd is inclusive. The first two tests prove it non-negative before the cast to size_t, where
// a negative value would turn huge.
bool SelectionInData(const AnalogWaveRecord& w) {
    return w.SelStart >= 0 && w.SelStart <= w.SelEnd && w.SelEnd < w.DataDots &&
           static_cast<std::size_t>(w.SelEnd) < w.Points.size();
}

void AbsoluteLevels(AnalogWaveRecord& w) {
    if (!SelectionInData(w)) return;
    for (std::int32_t i = w.SelStart; i <= w.SelEnd; ++i) w.Points[i].Y = std::fabs(w.Points[i].Y);
}

void InvertLevels(AnalogWaveRecord& w) {
    if (!SelectionInData(w)) return;
    // Subtracting from 0.0 keeps a zero level at +0; a plain negation would give -0.
    for (std::int32_t i = w.SelStart; i <= w.SelEnd; ++i) w.Points[i].Y = 0.0 - w.Points[i].Y;
}

void MirrorLevels(AnalogWaveRecord& w) {
    if (!SelectionInData(w)) return;
    w.SelLength = w.SelEnd - w.SelStart + 1;
    // With an odd length the middle point stays: 5..9 swaps 5 with 9 and 6 with 8.
    const std::int32_t half = w.SelLength / 2;
    for (std::int32_t k = 0; k < half; ++k)
        std::swap(w.Points[w.SelStart + k].Y, w.Points[w.SelEnd - k].Y);
}

// Rows grow downwards: with a view of 1 to -1 and height 200, row 50 gives 1 - 0.25 * 2 = 0.5. The
// caller rules out a height of 0.
double RowLevel(const AnalogWaveRecord& w, double row, double height) {
    return w.ViewTop - row / height * (w.ViewTop - w.ViewBottom);
}

bool MathCutLevels(AnalogWaveRecord& w, double height) {
    if (!(height > 0) || !SelectionInData(w)) return false;
    // The limit lines may lie in either order; the smaller row is the higher level.
    const double rTop = std::min(w.LimitY1, w.LimitY2);
    const double rBottom = std::max(w.LimitY1, w.LimitY2);
    const double upper = RowLevel(w, rTop, height);
    const double lower = RowLevel(w, rBottom, height);
    for (std::int32_t i = w.SelStart; i <= w.SelEnd; ++i) {
        double& y = w.Points[i].Y;
        if (y > upper) y = upper;
        if (y < lower) y = lower;
    }
    return true;
}

void ApplyWindow(AnalogWaveRecord& w, WindowShape shape) {
    const std::int32_t n = std::min<std::int32_t>(w.DataDots, static_cast<std::int32_t>(w.Points.size()));
    if (n < 2) return;
    // Dividing by n - 1 puts the last point at a full period, so both ends get the same weight.
    const double span = n - 1;
    switch (shape) {
        case WindowShape::Hamming:
            for (std::int32_t i = 0; i < n; ++i)
                w.Points[i].Y *= 0.46 * (1 - std::cos(kTwoPi * i / span)) + 0.08;
            break;
        case WindowShape::RaisedCosine:
            for (std::int32_t i = 0; i < n; ++i)
                w.Points[i].Y *= 0.5 * (1 - std::cos(kTwoPi * i / span));
            break;
        // Only the outer tenths are tapered. The factor 5 brings the weight from 0 to 1 within a
        // tenth: for 101 points, 0..10 rise, 90..100 fall and the rest keep their levels.
        case WindowShape::ExtendCosine: {
            const auto a = static_cast<std::int32_t>(std::nearbyint(span / 10));
            const auto b = static_cast<std::int32_t>(std::nearbyint(span * 9 / 10));
            auto weigh = [&](std::int32_t i) { w.Points[i].Y *= 0.5 * (1 - std::cos(kTwoPi * 5 * i / span)); };
            for (std::int32_t i = 0; i <= a && i < n; ++i) weigh(i);
            for (std::int32_t i = std::max(b, a + 1); i < n; ++i) weigh(i);
            break;
        }
    }
}

bool ResizeSelection(AnalogWaveRecord& w, std::int32_t newCount, std::int32_t percent, bool& filled) {
    filled = false;
    if (!SelectionInData(w) || newCount < 2) return false;
    const std::int32_t selLength = w.SelEnd - w.SelStart + 1;
    const std::int64_t delta = std::int64_t{newCount} - selLength;
    const std::int64_t newData = std::int64_t{w.DataDots} + delta;
    if (newData > w.MaxDots || static_cast<std::size_t>(w.MaxDots) > w.Points.size()) return false;
    // This is the old length. SelEnd also stays at the old end, so a caller that goes on using the
    // selection must set it anew.
    w.SelLength = selLength;

    // The points after the selection, kept while the run is rewritten.
    const std::int32_t tail = w.DataDots - w.SelEnd - 1;
    // Growing the run overwrites the tail, hence the copy beforehand. Levels suffice, as X is
    // rebuilt from the new index.
    std::vector<double> kept;
    if (delta != 0 && tail > 0) {
        kept.resize(static_cast<std::size_t>(tail));
        for (std::int32_t i = 0; i < tail; ++i) kept[static_cast<std::size_t>(i)] = w.Points[w.SelEnd + 1 + i].Y;
    }
    if (delta != 0) {
        w.DataDots = static_cast<std::int32_t>(newData);
        filled = w.DataDots >= w.MaxDots;
        w.LastIndex = w.DataDots - 1;
    }
    // A shrink lets the resampling write one point past the new run; that
    // place is inside the old selection and the tail is written after it.
    std::vector<WavePoint> scratch(static_cast<std::size_t>(selLength));
    CorvexResize(&w.Points[static_cast<std::size_t>(w.SelStart)], scratch.data(), selLength,
                 static_cast<std::int32_t>(delta), percent, w.SelStart);
    if (percent > 100)
        for (std::int32_t i = 0; i < newCount; ++i) w.Points[w.SelStart + i].Y = Clamp1(w.Points[w.SelStart + i].Y);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kept.size()); ++i) {
        const std::int32_t at = w.SelStart + newCount + i;
        w.Points[at] = WavePoint{static_cast<double>(at), kept[static_cast<std::size_t>(i)]};
    }
    return true;
}

// Halves round to even in the default rounding mode, so odd counts step unevenly: 5 gives 4, 7
// gives 4, 9 gives 6.
std::int32_t MaxCutMultiple(std::int32_t n) {
    if (n % 2 == 0) return n / 2;
    return static_cast<std::int32_t>(std::nearbyint(n / 2.0 + 1));
}

// For n = 1000, L is 4096; multiple 100 gives 406 taps and cutoff 0.0488, while multiple 10 would
// give 4055 taps and is held to 999.
LowPassPlan PlanLowPass(std::int32_t n, std::int32_t multiple) {
    LowPassPlan plan;
    if (n < 1 || multiple < 1) return plan;
    std::int64_t l = 1;
    while (l < 3 * std::int64_t{n}) l *= 2;
    plan.fftLength = static_cast<std::int32_t>(std::min<std::int64_t>(l, INT32_MAX));
    double taps = std::nearbyint(9.9 * static_cast<double>(l) / multiple);
    if (taps >= n) taps = n - 1;
    plan.taps = static_cast<std::int32_t>(taps);
    plan.cutoff = static_cast<double>(multiple) / static_cast<double>(l) * 2;
    return plan;
}

std::int32_t SmoothingWindow(std::int32_t count, std::int32_t length) {
    std::int32_t wnd = std::min({count, length, std::int32_t{99}});
    if (wnd % 2 == 0) --wnd;
    return wnd < 3 ? 0 : wnd;
}

}  // namespace quillon::analog_ops
