// The analog editing core on a wave of 1,048,576 points: the undo copy and
// exchange, Cut and Paste of half the wave, a line over the whole wave,
// smoothing with the widest window the dialog allows, and the segment upkeep.
#include "core/AnalogWave.h"
#include "core/Clipboard.h"
#include "core/LineTool.h"
#include "core/Ports.h"
#include "core/SegmentTable.h"
#include "core/SegmentUpkeep.h"
#include "core/Smoothing.h"
#include "core/Undo.h"
#include "tests/support/FakeUi.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace quillon;
using namespace quillon::core;

namespace {

constexpr std::int32_t Points = 1048576;

// The fake main window of the tests, with slot 0 as the active window.
FakeUi& Ui0() {
    static FakeUi ui;
    ui.activeTag = 0;
    ui.log.clear();
    return ui;
}

// Slot 0: a full wave of Points points and a table of `entries` entries,
// alternating free and standard.
AnalogWaveRecord& MakeWave(std::int32_t entries = 16) {
    SetUi(&Ui0());
    AnalogSlotUsed[0] = true;
    AnalogWindowCount = 1;
    AnalogWaveRecord& w = AnalogWaves[0];
    w = AnalogWaveRecord{};
    w.MaxDots = Points;
    w.Points.resize(Points);
    w.BackupPoints.resize(Points);
    for (std::int32_t i = 0; i < Points; ++i) w.Points[i] = {static_cast<double>(i), std::sin(i * 0.001)};
    w.DataDots = Points;
    w.LastIndex = Points - 1;
    w.ViewEnd = Points - 1;
    w.PlotWidth = 1000;
    const std::int32_t length = Points / entries;
    w.Segments.resize(static_cast<std::size_t>(entries));
    for (std::int32_t i = 0; i < entries; ++i) {
        SegmentRecord& e = w.Segments[i];
        e.Kind = i % 2 ? SegmentStandard : SegmentFree;
        e.StartIndex = e.FirstIndex = i * length;
        e.EndIndex = (i + 1) * length - 1;
        e.Length = length;
    }
    w.SegmentCount = entries;
    return w;
}

void BM_UndoSnapshot(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    for (auto _ : state) {
        SaveUndoSnapshot(w);
        benchmark::DoNotOptimize(w.BackupPoints.data());
    }
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

void BM_SwapWithUndo(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    SaveUndoSnapshot(w);
    for (auto _ : state) {
        SwapWithUndo(w);
        benchmark::DoNotOptimize(w.Points.data());
    }
}
BENCHMARK(BM_SwapWithUndo)->Unit(benchmark::kNanosecond);

void BM_CutThenPasteHalf(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    for (auto _ : state) {
        // Select All, then drag over the first half: a band of pixels 1..499
        // on a plot 1000 pixels wide.
        w.HasSelection = true;
        w.SelPixel1 = 1;
        w.SelPixel2 = 499;
        CutSelection();
        PasteClipboardPoints();
        Ui0();  // keeps the fake window's log short
        benchmark::DoNotOptimize(w.DataDots);
    }
}
BENCHMARK(BM_CutThenPasteHalf)->Unit(benchmark::kMillisecond);

void BM_LineOverWholeWave(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    for (auto _ : state) {
        DrawLineBetweenPoints(0, Points - 1, -0.5, 0.5);
        benchmark::DoNotOptimize(w.Points.data());
    }
}
BENCHMARK(BM_LineOverWholeWave)->Unit(benchmark::kMillisecond);

void BM_SmoothWindow99(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    for (auto _ : state) {
        MovingAverageSmooth(w.Points, 0, Points, 99);
        benchmark::DoNotOptimize(w.Points.data());
    }
}
BENCHMARK(BM_SmoothWindow99)->Unit(benchmark::kMillisecond);

// The range rewrite on tables of growing size: linear in the entries.
void BM_MarkRangeEdited(benchmark::State& state) {
    const auto entries = static_cast<std::int32_t>(state.range(0));
    AnalogWaveRecord& w = MakeWave(entries);
    const AnalogWaveRecord fresh = w;
    for (auto _ : state) {
        state.PauseTiming();
        w.Segments = fresh.Segments;
        w.SegmentCount = fresh.SegmentCount;
        w.DataDots = Points;
        w.HasSelection = true;
        w.SelStart = Points / entries + 1;  // inside the second entry
        w.SelEnd = w.SelStart + 10;
        state.ResumeTiming();
        MarkRangeEdited(0, w.SelStart, w.SelEnd, 11);
        benchmark::DoNotOptimize(w.SegmentCount);
    }
    state.SetComplexityN(entries);
}
BENCHMARK(BM_MarkRangeEdited)->RangeMultiplier(8)->Range(8, 32768)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
