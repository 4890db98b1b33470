#pragma once
// The program as main starts it, for the benchmarks that measure it whole:
// a temporary folder (its settings in it), the application (offscreen unless
// QT_QPA_PLATFORM names another platform) and the main window built, wired,
// loaded and shown. Both live until the process ends.
#include <functional>
#include <string>

class QApplication;

namespace quillon::shell {
class MainForm;
}

namespace quillon::bench {

struct BenchProgram {
    explicit BenchProgram(const char* name);
    ~BenchProgram();  // removes the folder
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    std::string folder;
    QApplication* app = nullptr;
    shell::MainForm* form = nullptr;
};

// Writes a .txt wave of `points` points (2.5 Vpp, 1 ms, 14 bits, one free
// segment) whose point i has the level value(i), with the program's own writer;
// only the first `defined` points are defined when it is given.
bool WriteWaveFile(const std::string& path, int points, const std::function<double(int)>& value,
                   int defined = -1);

// The slot of the analog window holding the file at `path`, -1 when none.
int AnalogSlotOf(const std::string& path);

// Resident memory in MB (from /proc/self/statm), after returning to the
// system what the allocator holds free (QUILLON_UNTRIMMED=1 reads it as it is).
double ResidentMB();

}  // namespace quillon::bench
