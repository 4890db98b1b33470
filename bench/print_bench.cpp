// Print speed of an analog window: a 1,048,576-point wave in a 1000 x 600
// plot (frame 1110 x 692) printed to a PDF file (print-colour redraw, the
// page composed and written), against the page alone for the same picture.
#include "analog_view/DrawAnalogWave.h"
#include "analog_view/PrintWave.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "platform/PagePrint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

using namespace quillon;
using namespace quillon::core;

namespace {

// Compares printing a whole analog window with printing a ready picture of it. Both benchmarks
// call SetUpWindow, which on its first call wires slot 0 to an in-memory target, fills its wave
// and directs the print engine to a PDF file. PrintToPdf then times PrintWave in full, while
// PageOnly redraws once before its loop and times PrintPicture alone, so the gap between them is
// roughly the cost of the redraw.
constexpr std::int32_t kPoints = 1048576;
constexpr int kSlot = 0;

// The application lives until the process ends (destroying it from an exit
// handler, after Qt's own statics, would crash).
void EnsureApplication() {
    static QApplication* app = nullptr;
    if (app) return;
    // A platform chosen in the environment is kept. The variable must be set before the
    // QApplication is constructed, which is when Qt reads it.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "print_bench";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

// Drops each control update and reports slot 0 as the active child, standing in for a real main
// window.
class ActiveSlot final : public ControlPort {
public:
    void SetEnabled(const std::string&, bool) override {}
    void SetVisible(const std::string&, bool) override {}
    void SetCaption(const std::string&, const std::string&) override {}
    void SetFace(const std::string&, int) override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetToolTip(const std::string&, const std::string&) override {}
    void SetChecked(const std::string&, bool) override {}
    int ActiveChildTag() const override { return kSlot; }
};

// The static target doubles as the "already set up" mark: later calls return it untouched. It and
// the port are static because their addresses are handed out below and must stay valid.
analog_view::MemoryViewTarget& SetUpWindow() {
    static std::unique_ptr<analog_view::MemoryViewTarget> target;
    static ActiveSlot ui;
    EnsureApplication();
    if (target) return *target;
    SetUi(&ui);
    Hooks().CreatePrintEngine = [] { platform::CreatePrintEngine(); };
    InitGlobals();
    target = std::make_unique<analog_view::MemoryViewTarget>(1110, 692);
    analog_view::SetAnalogViewTarget(kSlot, target.get());
    analog_view::InstallAnalogViewHooks();
    CreateWaveBuffers(kSlot);
    AnalogWaveRecord& w = AnalogWaves[kSlot];
    w.MaxDots = w.DataDots = kPoints;
    w.LastIndex = kPoints - 1;
    w.Points.resize(kPoints);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // Seven sine periods of amplitude 0.8 plus noise of up to 0.1 keep levels within 0.9 of zero,
    // inside the view of 1.0 to -1.0. At i = 262144 the phase is 3.5 pi, so the sine part is -0.8.
    for (std::int32_t i = 0; i < kPoints; ++i)
        w.Points[i] = {static_cast<double>(i), 0.8 * std::sin(i * 2 * M_PI * 7 / kPoints) +
                                                   0.1 * noise(gen)};
    w.Vpp = 2.0;
    w.Period = 0.001;
    w.ViewStart = 0;
    w.ViewEnd = kPoints - 1;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
    w.ShowGrid = true;
    w.DotLink = true;
    w.Segments.assign(1, SegmentRecord{});
    // One segment covers the whole wave; its end is the last point's index, like LastIndex and
    // ViewEnd.
    w.Segments[0].EndIndex = kPoints - 1;
    w.SegmentCount = 1;
    platform::PrintEngineToPdf(QDir::temp().filePath("quillon-print-bench.pdf").toStdString());
    return *target;
}

void PrintToPdf(benchmark::State& state) {
    SetUpWindow();
    for (auto _ : state) analog_view::PrintWave();
}

void PageOnly(benchmark::State& state) {
    analog_view::MemoryViewTarget& target = SetUpWindow();
    // The flag is up only for this one redraw, which gives the picture its print colours.
    AnalogWaves[kSlot].Printing = true;
    bool full = true;
    analog_view::RedrawAnalogWave(kSlot, full);
    AnalogWaves[kSlot].Printing = false;
    // A deep copy, so the timed loop prints pixels independent of the target's own picture.
    const QImage picture = target.FramePicture()->image().copy();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::PrintPicture(picture, platform::PrintAction::Print));
}

}  // namespace

BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
