// What an analog window of 1,048,576 points holds in memory: the program
// started offscreen as main starts it, a 1,048,576-point .txt file opened
// through the Open command into a window, the window painted, then a first
// edit (the undo copy taken as every edit takes it, one level changed) painted
// again. The counters give the growth of the process's
// resident memory over the program before the open, in MB: after the open
// and paint (OpenedMB) and after the first edit (EditedMB); PointsMB, the
// point array itself, is the baseline, and so is a window of 4096 points
// opened the same way before it (which also carries the program's one-time
// costs of a first wave window; --benchmark_filter=/1048576 measures the
// large window as the first one). Settings go to a temporary folder.
//
// The window is painted by grab(), which also lays out the window's hidden
// menus (its caption strip's menus and the system menu) and so loads their
// font, Noto Sans CJK: about 2.6 MB (its face tables and the pages of the
// font file read) that a window painted on screen pays only when a menu first
// opens. The first window's figures carry that cost; painted by repaint()
// instead, the first 1,048,576-point window holds about 2.6 MB less.
#include "analog_view/WaveFrm.h"
#include "bench/support/BenchProgram.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/Undo.h"
#include "files/AnalogFileCommands.h"
#include "platform/FileDialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace quillon;
using namespace quillon::bench;
using namespace quillon::analog_view;
using namespace quillon::core;

namespace {

constexpr int Points = 1048576, SmallPoints = 4096;

void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct Program : BenchProgram {
    Program() : BenchProgram("window_memory_bench") {
        // The files, written by the program's own writer.
        for (const int points : {Points, SmallPoints})
            WriteWaveFile(Path(points), points,
                          [](int i) { return std::sin(i * 0.001) * 0.8 + std::sin(i * 0.0371) * 0.15; });
        Settle();
        // The program's largest instrument, so that the wave is taken.
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
    }
    std::string Path(int points) const { return folder + "/wave" + std::to_string(points) + ".txt"; }
};

void BM_WindowMemory(benchmark::State& state) {
    static Program program;
    const int points = static_cast<int>(state.range(0));
    const std::string path = program.Path(points);
    double opened = 0, edited = 0;
    for (auto _ : state) {
        const double before = ResidentMB();
        platform::SetFileDialogResponder([&](const platform::FileDialogRequest&) {
            return std::optional<platform::FileDialogResult>(platform::FileDialogResult{path, 1});
        });
        files::OpenAnalogWave();
        Settle();
        const int slot = AnalogSlotOf(path);
        if (slot < 0 || AnalogWaves[static_cast<std::size_t>(slot)].DataDots != points) {
            state.SkipWithError("not opened");
            break;
        }
        WaveFrm* window = AnalogWindowForms[static_cast<std::size_t>(slot)];
        if (window) window->grab();
        Settle();
        opened = ResidentMB() - before;

        // A first edit: the undo copy taken, one level changed, redrawn.
        AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        SaveUndoSnapshot(w);
        w.Points[1000].Y = -0.5;
        bool full = true;
        if (Hooks().RedrawAnalogWave) Hooks().RedrawAnalogWave(slot, full);
        if (window) window->grab();
        Settle();
        edited = ResidentMB() - before;
    }
    state.counters["OpenedMB"] = opened;
    state.counters["EditedMB"] = edited;
    state.counters["PointsMB"] = (points + 1) * sizeof(WavePoint) / 1048576.0;
}
BENCHMARK(BM_WindowMemory)->Arg(SmallPoints)->Arg(Points)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
