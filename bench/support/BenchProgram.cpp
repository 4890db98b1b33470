/*
 * Brings the whole editor up inside a benchmark process, then feeds and measures it. A
 * BenchProgram has to exist first, because its constructor chooses the settings folder and builds
 * the window. WriteWaveFile then makes the input, AnalogSlotOf finds the slot a file was opened
 * into by searching the shared wave records, and ResidentMB is read before and after a step to get
 * its growth.
 */
#include "bench/support/BenchProgram.h"

#include "app/Wiring.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "layout/MainLayout.h"
#include "platform/Settings.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"

#include <QApplication>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillon::bench {

BenchProgram::BenchProgram(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("quillon-") + name + "-XXXXXX")).string();
    folder = ::mkdtemp(pattern.data());
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv for its whole life, so they are static and
    // outlast this constructor.
    static int argc = 1;
    static std::string programName;
    programName = name;
    static char* argv[] = {programName.data(), nullptr};
    app = new QApplication(argc, argv);
    platform::SetSettingsFolder(folder + "/settings");

    resources::RegisterArtwork();
    shell::ResetShellState();
    layout::ResetLayoutState();
    form = new shell::MainForm();
    app::Wire(*form);
    form->MDIForm_Load();
    form->show();
}

BenchProgram::~BenchProgram() { std::filesystem::remove_all(folder); }

bool WriteWaveFile(const std::string& path, int points, const std::function<double(int)>& value,
                   int defined) {
    if (defined < 0 || defined > points) defined = points;
    core::AnalogWaveRecord w;
    w.MaxDots = points;
    w.DataDots = defined;
    w.Vpp = 2.5;
    w.Period = 0.001;
    w.Quantization = 14;
    w.LastIndex = defined - 1;
    // One entry more than the points; entries from `defined` on keep their default value. With
    // 4096 points and no `defined`, there are 4097 entries and LastIndex is 4095.
    w.Points.resize(static_cast<std::size_t>(points) + 1);
    for (int i = 0; i < defined; ++i) w.Points[static_cast<std::size_t>(i)] = {double(i), value(i)};
    w.SegmentCount = 1;
    w.Segments = files::SingleFreeSegment(defined);
    std::string reason;
    return files::WriteAnalogWaveFile(w, path, reason);
}

int AnalogSlotOf(const std::string& path) {
    for (int s = 0; s < core::MaxAnalogWindows; ++s)
        if (core::AnalogSlotUsed[static_cast<std::size_t>(s)] &&
            core::AnalogWaves[static_cast<std::size_t>(s)].FilePath == path)
            return s;
    return -1;
}

double ResidentMB() {
    if (!std::getenv("QUILLON_UNTRIMMED")) ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // Both fields count pages, and the first is read only to reach the second: 25600 resident
    // pages of 4096 bytes give 100 MB.
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

}  // namespace quillon::bench
