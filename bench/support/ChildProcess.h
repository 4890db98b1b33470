#pragma once
// Runs a program as a child process and collects what it writes on its
// standard output, for the benchmarks that measure in fresh processes.
#include <string>
#include <vector>

namespace quillon::bench {

struct ChildRun {
    bool exited = false;  // started and ended by exit (not by a signal)
    int status = -1;      // its exit status when it exited
    std::string output;   // its standard output
};

// Starts argv[0] with the arguments argv (the environment passed on), reads
// its standard output to the end and waits for it.
ChildRun RunChild(const std::vector<std::string>& argv);

}  // namespace quillon::bench
