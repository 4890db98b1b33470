// The status strip on every mouse move (ComputeInfoPanel for the idle
// read-outs, the time read-out and the cursor read-out) and the wave math
// preview of a 1,048,576-point selection (joined and dotted), set against
// one plain read pass over the same points.
#include "analog_view/MathPreview.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "corvex/CorvexBinding.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace quillon;
using namespace quillon::corvex;
using namespace quillon::core;

namespace {

constexpr std::int32_t kPoints = 1048576;

void EnsureApplication() {
    static QGuiApplication* app = nullptr;
    if (app) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "panel_bench";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

AnalogWaveRecord& Wave() {
    static AnalogWaveRecord w;
    if (w.MaxDots == 0) {
        w.MaxDots = w.DataDots = kPoints;
        w.Vpp = 2.0;
        w.Period = 1e-3;
        w.Points.resize(kPoints);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (std::int32_t i = 0; i < kPoints; ++i) w.Points[i] = {double(i), noise(rng)};
        w.ViewStart = 0, w.ViewEnd = kPoints - 1, w.ViewTop = 1.0, w.ViewBottom = -1.0;
    }
    return w;
}

// Arg 0 idle (point numbers), 1 idle (times), 2 cursor tracking.
void InfoPanel(benchmark::State& state) {
    AnalogWaveRecord& w = Wave();
    w.ShowTime = state.range(0) == 1;
    w.CursorTrack = state.range(0) == 2;
    int x = 0;
    for (auto _ : state) {
        w.MouseX = x;
        w.MouseY = x % 600;
        w.CursorIndex = x * 1000;
        x = (x + 7) % 1000;
        InfoPanelContent c = ComputeInfoPanel(w, 1000, 600, w.ViewStart, w.ViewEnd, w.ViewTop,
                                              w.ViewBottom);
        benchmark::DoNotOptimize(c);
    }
}

// One read pass: the library's MaxMin over the points.
void ReadPass(benchmark::State& state) {
    const auto& pts = Wave().Points;
    for (auto _ : state) {
        double mx = 0.0, mn = 0.0;
        CorvexMaxMin(pts.data(), kPoints, mx, mn);
        benchmark::DoNotOptimize(mx);
        benchmark::DoNotOptimize(mn);
    }
}

// Arg 1 joined, 0 dots.
void MathPreview(benchmark::State& state) {
    EnsureApplication();
    GridColour = platform::MakeRgb(150, 150, 150);
    CurveColour = platform::MakeRgb(255, 255, 0);
    CurvePen = {CurveColour, 1, platform::PenStyle::Solid};
    const auto& pts = Wave().Points;
    std::vector<double> levels(pts.size());  // the math buffers keep the levels alone
    for (std::size_t i = 0; i < pts.size(); ++i) levels[i] = pts[i].Y;
    platform::Surface picture(320, 160);
    analog_view::CurveScratch scratch;
    for (auto _ : state) {
        analog_view::DrawMathPreview(picture, levels.data(), kPoints, true, state.range(0) != 0,
                                     scratch);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(InfoPanel)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);
BENCHMARK(ReadPass)->Unit(benchmark::kMillisecond);
BENCHMARK(MathPreview)->ArgName("joined")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
