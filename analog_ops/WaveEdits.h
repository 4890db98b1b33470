#pragma once
// The level rules of the analog editing commands and dialogs as plain
// functions over a wave record: the in-place operations on the selection,
// the window functions over the whole wave, the level scale and resampling
// of the resize, the low-pass plan, the smoothing window and the combination
// of two operands. None of them touches the undo copy, the segment table or
// the windows; the commands around them do.
#include "core/AnalogWave.h"

#include <cstdint>
#include <vector>

namespace quillon::analog_ops {

// A valid selection of defined points: SelStart..SelEnd within 0..DataDots-1.
bool SelectionInData(const core::AnalogWaveRecord& w);

// Levels of SelStart..SelEnd made positive / sign-reversed / reversed in time
// (Mirror also stores SelLength).
void AbsoluteLevels(core::AnalogWaveRecord& w);
void InvertLevels(core::AnalogWaveRecord& w);
void MirrorLevels(core::AnalogWaveRecord& w);
// The level a pixel row of the plot stands for in the present view: row 0 is
// ViewTop, row `height` is ViewBottom.
double RowLevel(const core::AnalogWaveRecord& w, double row, double height);
// Clips SelStart..SelEnd between the levels of the two horizontal limit
// lines, read through the view over a plot `height` pixels high. False
// (nothing changed) for a height of 0 or less.
bool MathCutLevels(core::AnalogWaveRecord& w, double height);

enum class WindowShape { Hamming, RaisedCosine, ExtendCosine };
// Weights the levels 0..DataDots-1; fewer than 2 points keep their levels.
void ApplyWindow(core::AnalogWaveRecord& w, WindowShape shape);

// Combination rule of the math dialogs: 0 none, 1 +, 2 -, 3 ×; the result is
// held within -1..+1 (above 1 becomes 1, otherwise below -1 becomes -1).
inline double CombineLevel(double a, double b, int rule) {
    double r = a;
    switch (rule) {
        case 1: r = a + b; break;
        case 2: r = a - b; break;
        case 3: r = a * b; break;
        default: return a;
    }
    if (r > 1) return 1;
    if (r < -1) return -1;
    return r;
}

// ---- Resize ----
// Resizes SelStart..SelEnd of `w` to newCount points scaled by percent (the
// numeric library's linear resampling; a one-point selection gives copies of
// its level), levels above 100 % held within -1..+1: the tail after the
// selection moves, DataDots and LastIndex follow. False (and
// nothing changed) when the new length would pass MaxDots, newCount < 2 or
// the selection is not within the data. `filled` is set when DataDots
// reached MaxDots.
bool ResizeSelection(core::AnalogWaveRecord& w, std::int32_t newCount, std::int32_t percent,
                     bool& filled);

// ---- Low-pass ----
struct LowPassPlan {
    std::int32_t fftLength = 0;  // L: the smallest power of two of at least 3 N
    std::int32_t taps = 0;       // 9.9 L / m, at most N - 1
    double cutoff = 0.0;         // 2 m / L of the Nyquist frequency
};
// The largest multiple the field accepts for N points.
std::int32_t MaxCutMultiple(std::int32_t n);
LowPassPlan PlanLowPass(std::int32_t n, std::int32_t multiple);

// ---- Smoothing ----
// The window the smoothing applies for a count and the run's length L: the
// largest odd count within the count, L and 99; 0 when L < 3.
std::int32_t SmoothingWindow(std::int32_t count, std::int32_t length);

}  // namespace quillon::analog_ops
