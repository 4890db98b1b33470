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
#include "app/Wiring.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Undo.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "layout/MainLayout.h"
#include "platform/FileDialog.h"
#include "platform/Settings.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace quillon;
using namespace quillon::resources;
using namespace quillon::analog_view;
using namespace quillon::core;
using namespace quillon::files;

namespace {

constexpr int Points = 1048576, SmallPoints = 4096;

// Resident memory in MB, after returning what the allocator holds free.
double ResidentMB() {
    ::malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct Program {
    Program() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-memory-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "window_memory_bench";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);  // lives until the process ends
        platform::SetSettingsFolder(folder + "/settings");

        // The files, written by the program's own writer.
        for (const int points : {Points, SmallPoints}) {
            AnalogWaveRecord w;
            w.MaxDots = w.DataDots = points;
            w.Vpp = 2.5;
            w.Period = 0.001;
            w.Quantization = 14;
            w.LastIndex = points - 1;
            w.Points.resize(static_cast<std::size_t>(points) + 1);
            for (int i = 0; i < points; ++i)
                w.Points[static_cast<std::size_t>(i)] = {double(i), std::sin(i * 0.001) * 0.8 + std::sin(i * 0.0371) * 0.15};
            w.SegmentCount = 1;
            w.Segments = SingleFreeSegment(points);
            std::string reason;
            WriteAnalogWaveFile(w, Path(points), reason);
        }

        RegisterArtwork();
        shell::ResetShellState();
        layout::ResetLayoutState();
        form = new shell::MainForm();  // like the application, kept until the process ends
        app::Wire(*form);
        form->MDIForm_Load();
        form->show();
        Settle();
        // The program's largest instrument, so that the wave is taken.
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
    }
    ~Program() { std::filesystem::remove_all(folder); }
    std::string Path(int points) const { return folder + "/wave" + std::to_string(points) + ".txt"; }

    QApplication* app = nullptr;
    shell::MainForm* form = nullptr;
    std::string folder;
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
        OpenAnalogWave();
        Settle();
        int slot = -1;
        for (int s = 0; s < MaxAnalogWindows; ++s)
            if (AnalogSlotUsed[static_cast<std::size_t>(s)] && AnalogWaves[static_cast<std::size_t>(s)].FilePath == path)
                slot = s;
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
