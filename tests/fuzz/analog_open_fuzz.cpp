// The real Open on a fuzzed .txt, .csv or .qwf file (the first byte picks the
// kind). A refused file opens no window and leaves the open document as it
// was; an accepted one opens exactly one window on a wave within the limits.
#include "files/AnalogFileCommands.h"
#include "tests/fuzz/FuzzDocuments.h"

#include <cmath>
#include <cstdlib>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const names[] = {"in.txt", "in.csv", "in.qwf"};
    fuzz::WriteInput(names[data[0] % 3], data + 1, size - 1);
    fuzz::OpenKnownDocument();

    OpenAnalogWave();

    if (!fuzz::SameAsKnown(AnalogWaves[0])) std::abort();  // the open document is never touched
    int opened = 0;
    for (int slot = 1; slot < MaxAnalogWindows; ++slot) {
        if (!AnalogSlotUsed[static_cast<std::size_t>(slot)]) continue;
        ++opened;
        const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        if (w.DataDots <= 0 || w.DataDots > w.MaxDots || (MaxPoints > 0 && w.MaxDots > MaxPoints))
            std::abort();
        if (static_cast<std::size_t>(w.DataDots) > w.Points.size()) std::abort();
        for (std::int32_t i = 0; i < w.DataDots; ++i)
            if (!std::isfinite(w.Points[static_cast<std::size_t>(i)].Y)) std::abort();
    }
    if (opened > 1 || AnalogWindowCount != 1 + opened) std::abort();
    return 0;
}
