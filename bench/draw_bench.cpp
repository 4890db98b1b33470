// Redraw speed of an analog window: a 1,048,576-point wave in a 1000 x 600
// plot (frame 1110 x 692), full redraw (grid, labels, curve, limit lines,
// segment marks, thumbs) and partial redraw (curve over the kept grid), set
// against one read pass over the points (the library's MaxMin). The counters report heap
// allocations per redraw.
#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/WaveBuffers.h"
#include "corvex/CorvexBinding.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>

#include <unistd.h>

using namespace quillon;
using namespace quillon::corvex;
using namespace quillon::core;

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::int32_t kPoints = 1048576;
constexpr int kSlot = 0;

enum Shape { Sine = 0, Noise = 1 };

struct Window {
    std::unique_ptr<analog_view::MemoryViewTarget> target;
};

// The application lives until the process ends (destroying it from an exit
// handler, after Qt's own statics, would crash).
void EnsureApplication() {
    static QGuiApplication* app = nullptr;
    if (app) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "draw_bench";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

Window& SetUpWindow(Shape shape, bool dotLink) {
    static Window window;
    static int preparedShape = -1;
    EnsureApplication();
    if (!window.target) {
        InitGlobals();
        window.target = std::make_unique<analog_view::MemoryViewTarget>(1110, 692);
        analog_view::SetAnalogViewTarget(kSlot, window.target.get());
        analog_view::InstallAnalogViewHooks();
        CreateWaveBuffers(kSlot);
    }
    AnalogWaveRecord& w = AnalogWaves[kSlot];
    if (preparedShape != shape) {
        preparedShape = shape;
        w.MaxDots = w.DataDots = kPoints;
        w.LastIndex = kPoints - 1;
        w.Points.resize(kPoints);
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (std::int32_t i = 0; i < kPoints; ++i)
            w.Points[i] = {static_cast<double>(i),
                           shape == Sine ? 0.9 * std::sin(i * 2 * M_PI * 7 / kPoints) : noise(gen)};
        // Sixteen segments, so that there are marks to draw.
        w.Segments.assign(16, SegmentRecord{});
        for (int k = 0; k < 16; ++k) {
            w.Segments[k].StartIndex = w.Segments[k].FirstIndex = k * (kPoints / 16);
            w.Segments[k].EndIndex = (k + 1) * (kPoints / 16) - 1;
            w.Segments[k].Length = kPoints / 16;
        }
        w.SegmentCount = 16;
    }
    w.Vpp = 10.0;
    w.Period = 0.001;
    w.ViewStart = 0;
    w.ViewEnd = kPoints - 1;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
    w.ShowGrid = true;
    w.ShowSegmentMarks = true;
    w.DotLink = dotLink;
    w.XLimitOn = w.YLimitOn = true;
    w.LimitX1 = 200.0f;
    w.LimitX2 = 800.0f;
    w.LimitY1 = 75.0f;
    w.LimitY2 = 524.0f;
    w.XZoomed = w.YZoomed = true;  // both thumbs drawn
    w.HasSelection = false;
    return window;
}

// One read pass: the library's MaxMin over the points.
void ReadPass(benchmark::State& state) {
    SetUpWindow(static_cast<Shape>(state.range(0)), true);
    const auto& pts = AnalogWaves[kSlot].Points;
    for (auto _ : state) {
        double mx = 0.0, mn = 0.0;
        CorvexMaxMin(pts.data(), kPoints, mx, mn);
        benchmark::DoNotOptimize(mx);
        benchmark::DoNotOptimize(mn);
    }
}

void Redraw(benchmark::State& state, bool full, bool dotLink) {
    SetUpWindow(static_cast<Shape>(state.range(0)), dotLink);
    bool first = true;
    analog_view::RedrawAnalogWave(kSlot, first);  // grid cache and scratch in place
    long long before = allocations.load();
    for (auto _ : state) {
        bool flag = full;
        analog_view::RedrawAnalogWave(kSlot, flag);
    }
    state.counters["allocs/redraw"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void FullRedraw(benchmark::State& s) { Redraw(s, true, true); }
void PartialRedraw(benchmark::State& s) { Redraw(s, false, true); }
void FullRedrawDots(benchmark::State& s) { Redraw(s, true, false); }
void PartialRedrawDots(benchmark::State& s) { Redraw(s, false, false); }

}  // namespace

BENCHMARK(ReadPass)->ArgName("noise")->Arg(Sine)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedraw)->ArgName("noise")->Arg(Sine)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(PartialRedraw)->ArgName("noise")->Arg(Sine)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawDots)->ArgName("noise")->Arg(Sine)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(PartialRedrawDots)->ArgName("noise")->Arg(Sine)->Arg(Noise)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
