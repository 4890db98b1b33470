#pragma once
// A clock for how long the calling thread itself kept something from
// happening, on a machine that may be busy: the wall clock less the time the
// thread spent ready to run but waiting for a processor (the kernel's run
// delay of the thread). A sleep, a wait or a blocked call of the thread counts
// in full; the time a busy machine kept the thread from running does not.
// Where the kernel keeps no such count it is the wall clock. Read it on the
// thread it measures.
#include <chrono>
#include <fstream>

class ReadyClock {
public:
    ReadyClock() : start_(Read()) {}
    // Milliseconds since the clock was made.
    double Ms() const { return Read() - start_; }

private:
    static double Read() {
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        std::ifstream in("/proc/thread-self/schedstat");
        unsigned long long running = 0, waiting = 0;
        in >> running >> waiting;
        return wall - static_cast<double>(waiting) / 1e6;
    }

    double start_;
};
