// The analog editing dialogs and commands on a wave of 1,048,576 points, from
// OK (or a list choice, or a keystroke) to the redraw request: standard wave
// append and replace, a keystroke's preview, resize, smoothing, low-pass,
// wave math and window math, the in-place operations and the window
// functions. ReadPass is one read pass over the points (the library's MaxMin),
// the unit the costs are judged in. The wave math buffers hold levels alone.
#include "analog_ops/InPlaceCommands.h"
#include "analog_ops/LowPassModel.h"
#include "analog_ops/MathBuffers.h"
#include "analog_ops/MathModels.h"
#include "analog_ops/ResizeModel.h"
#include "analog_ops/SmoothModel.h"
#include "analog_ops/StandardWaveModel.h"
#include "analog_view/MathPreview.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "corvex/CorvexBinding.h"
#include "tests/support/FakeUi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

using namespace quillon;
using namespace quillon::corvex;
using namespace quillon::core;

using namespace analog_ops;

namespace {

constexpr std::int32_t Points = 1048576;

FakeUi& Ui0() {
    static FakeUi ui;
    ui.activeTag = 0;
    ui.log.clear();
    return ui;
}

// Slot `slot` active (or not), its wave `data` points of a sine out of
// Points, one free segment.
AnalogWaveRecord& MakeWave(int slot = 0, std::int32_t data = Points) {
    SetUi(&Ui0());
    InstrumentType = InstrumentNornC;
    ApplyInstrumentLimits();
    AnalogSlotUsed[static_cast<std::size_t>(slot)] = true;
    AnalogWindowCount = std::max(AnalogWindowCount, slot + 1);
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    w = AnalogWaveRecord{};
    w.MaxDots = Points;
    w.Vpp = 2;
    w.ViewTop = 1;
    w.ViewBottom = -1;
    w.Points.resize(Points);
    w.BackupPoints.resize(Points);
    for (std::int32_t i = 0; i < Points; ++i) w.Points[static_cast<std::size_t>(i)] = {double(i), 0.8 * std::sin(i * 0.001)};
    w.DataDots = data;
    w.LastIndex = data - 1;
    SegmentRecord s;
    s.EndIndex = data - 1;
    s.Length = data;
    w.Segments = {s};
    w.SegmentCount = data > 0 ? 1 : 0;
    return w;
}

void Restore(AnalogWaveRecord& w, std::int32_t data) {
    w.DataDots = data;
    w.LastIndex = data - 1;
    SegmentRecord s;
    s.EndIndex = data - 1;
    s.Length = data;
    w.Segments = {s};
    w.SegmentCount = 1;
    w.HasSelection = false;
}

void Select(AnalogWaveRecord& w, std::int32_t start, std::int32_t end) {
    w.HasSelection = true;
    w.SelStart = start;
    w.SelEnd = end;
}

void ReadPass(benchmark::State& state) {
    const AnalogWaveRecord& w = MakeWave();
    double mx = 0, mn = 0;
    for (auto _ : state) {
        CorvexMaxMin(w.Points.data(), Points, mx, mn);
        benchmark::DoNotOptimize(mx);
    }
}
BENCHMARK(ReadPass)->Unit(benchmark::kMillisecond);

// Standard wave OK: 0 appends a Sine to an empty wave, 1 replaces the first
// half of the wave by a Sine of a quarter, moving the other half.
void StandardWaveOk(benchmark::State& state) {
    const bool replace = state.range(0) == 1;
    AnalogWaveRecord& w = MakeWave(0, replace ? Points : 0);
    StandardWaveModel& model = SharedStandardWaveModel();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(w, replace ? Points : 0);
        if (replace) Select(w, 0, Points / 2 - 1);
        model.Load();
        model.SetText(StandardWaveModel::DotnumTxt, std::to_string(replace ? Points / 4 : Points));
        state.ResumeTiming();
        model.Ok();
    }
}
BENCHMARK(StandardWaveOk)->ArgName("replace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A keystroke in the cycles field: its rules and one preview of the points.
void StandardWaveKeystroke(benchmark::State& state) {
    MakeWave(0, 0);
    StandardWaveModel& model = SharedStandardWaveModel();
    model.Load();
    model.SetText(StandardWaveModel::DotnumTxt, std::to_string(Points));
    bool odd = false;
    for (auto _ : state) {
        model.SetText(StandardWaveModel::CyclesTxt, (odd = !odd) ? "3" : "4");
        benchmark::DoNotOptimize(model.PreviewGeneration());
    }
}
BENCHMARK(StandardWaveKeystroke)->Unit(benchmark::kMillisecond);

// Resize of 524,288 points to 1,048,576.
void ResizeTwice(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave(0, Points / 2);
    for (auto _ : state) {
        state.PauseTiming();
        Restore(w, Points / 2);
        Select(w, 0, Points / 2 - 1);
        ResizeModel model;
        model.Load();
        model.NewDotNum = Points;
        state.ResumeTiming();
        model.Ok();
    }
}
BENCHMARK(ResizeTwice)->Unit(benchmark::kMillisecond);

void SmoothWindow99(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(w, Points);
        SmoothModel model;
        model.Load();
        model.SmoothDotCount = 99;
        state.ResumeTiming();
        model.Ok();
    }
}
BENCHMARK(SmoothWindow99)->Unit(benchmark::kMillisecond);

// Low-pass OK and its deferred run, by cut-off multiple (42: about a million
// taps; 411000: about 101).
void LowPass(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    {  // the numeric library's tables for this FFT length, built once
        LowPassModel warm;
        warm.Load();
        warm.Ok();
        warm.RunFilter();
    }
    for (auto _ : state) {
        state.PauseTiming();
        Restore(w, Points);
        LowPassModel model;
        model.Load();
        model.SetText(LowPassModel::CutOffTxt, std::to_string(state.range(0)));
        state.ResumeTiming();
        model.Ok();
        model.RunFilter();
    }
}
BENCHMARK(LowPass)->ArgName("m")->Arg(42)->Arg(411000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Wave math, clipboard "+", the whole wave selected: the source choice with
// both previews drawn, then OK.
void WaveMathSourceAndPreview(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    ClipPoints.assign(Points, 0.1);
    ClipPointCount = Points;
    platform::Surface result(357, 169), source(157, 101);
    analog_view::CurveScratch scratch;
    Select(w, 0, Points - 1);
    WaveMathModel model;
    model.Load();
    model.RuleClick(1);
    for (auto _ : state) {
        model.SourceClick(1);
        const WaveMathBuffers& b = MathBuffers();
        analog_view::DrawMathPreview(source, b.source.data(), Points, true, true, scratch);
        analog_view::DrawMathPreview(result, b.result.data(), Points, true, true, scratch);
    }
}
BENCHMARK(WaveMathSourceAndPreview)->Unit(benchmark::kMillisecond);

void WaveMathOk(benchmark::State& state) {
    AnalogWaveRecord& w = MakeWave();
    ClipPoints.assign(Points, 0.1);
    ClipPointCount = Points;
    for (auto _ : state) {
        state.PauseTiming();
        Select(w, 0, Points - 1);
        WaveMathModel model;
        model.Load();
        model.RuleClick(1);
        model.SourceClick(1);
        state.ResumeTiming();
        model.Ok();
    }
}
BENCHMARK(WaveMathOk)->Unit(benchmark::kMillisecond);

// Window math with two full windows: a list change (0) and OK (1).
void WindowMath(benchmark::State& state) {
    MakeWave(1);
    AnalogWaveRecord& w = MakeWave(0);
    for (auto _ : state) {
        state.PauseTiming();
        Restore(w, Points);
        WindowMathModel model;
        model.Load();
        model.OperateClick(1);
        state.ResumeTiming();
        if (state.range(0) == 0)
            model.MathClick(2);
        else
            model.Ok();
    }
}
BENCHMARK(WindowMath)->ArgName("ok")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The in-place operations over the whole wave: 0 Absolute, 1 Invert,
// 2 Mirror, 3 Math Cut, 4 Hamming, 5 Raised Cosine, 6 Extend Cosine.
void InPlace(benchmark::State& state) {
    const std::function<void()> commands[] = {AbsoluteCommand, InvertCommand,      MirrorCommand,
                                              MathCutCommand,  HammingCommand,     RaisedCosineCommand,
                                              ExtendCosineCommand};
    Hooks().AnalogPlotSize = [](int, int& wd, int& h) {
        wd = 800;
        h = 600;
    };
    AnalogWaveRecord& w = MakeWave();
    w.LimitFixed = true;
    w.LimitY1 = 100;
    w.LimitY2 = 500;
    for (auto _ : state) {
        state.PauseTiming();
        Select(w, 0, Points - 1);
        state.ResumeTiming();
        commands[state.range(0)]();
    }
}
BENCHMARK(InPlace)->ArgName("command")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
