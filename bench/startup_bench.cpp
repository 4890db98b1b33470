// Start-up: launch to painted main window of the editor (startup_program,
// the program's own main and wiring) against a bare QMainWindow with a menu
// bar, a toolbar and a status text (startup_baseline), started in turns in
// the same run. Each child writes the monotonic clock once its window has
// been painted; the time counts from just before the process is spawned.
// Run under the display to measure (xvfb-run -a build/bin/startup_bench);
// the argument is the number of starts of each (default 15).
#include "bench/support/ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from spawn to the child's painted window; negative on failure.
double LaunchToPainted(const std::string& program) {
    const long long start = Now();
    const quillon::bench::ChildRun run = quillon::bench::RunChild({program});
    if (!run.exited) return -1;
    const long long painted = std::atoll(run.output.c_str());
    if (painted <= start) return -1;
    return static_cast<double>(painted - start) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string baseline = (here / "startup_baseline").string();
    const std::string program = (here / "startup_program").string();
    // One start of each first, so that both find their files in the cache.
    LaunchToPainted(baseline);
    LaunchToPainted(program);
    std::vector<double> base, prog;
    for (int i = 0; i < rounds; ++i) {
        const double b = LaunchToPainted(baseline);
        const double p = LaunchToPainted(program);
        if (b < 0 || p < 0) {
            std::fprintf(stderr, "a start failed (is a display or QT_QPA_PLATFORM set?)\n");
            return 1;
        }
        base.push_back(b);
        prog.push_back(p);
    }
    const double mb = Median(base), mp = Median(prog);
    std::printf("launch to painted main window, %d starts each (ms)\n", rounds);
    std::printf("%-10s median %7.1f  min %7.1f  max %7.1f\n", "baseline", mb,
                *std::min_element(base.begin(), base.end()), *std::max_element(base.begin(), base.end()));
    std::printf("%-10s median %7.1f  min %7.1f  max %7.1f\n", "program", mp,
                *std::min_element(prog.begin(), prog.end()), *std::max_element(prog.begin(), prog.end()));
    std::printf("program - baseline: %.1f ms (goal <= 130: the 100 ms start pause + 30)\n", mp - mb);
    return 0;
}
