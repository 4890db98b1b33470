// The real Import of a fuzzed oscilloscope (.wfm) file into the active wave.
// A refused file leaves the wave exactly as it was; an accepted one gives
// finite levels within -1..+1, a positive period and amplitude.
#include "core/AnalogWindows.h"
#include "files/AnalogFileCommands.h"
#include "tests/fuzz/FuzzDocuments.h"

#include <cmath>
#include <cstdlib>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("in.wfm", data, size);
    fuzz::OpenKnownDocument();
    InstallAnalogFileHooks();

    ImportWaveFile();

    const AnalogWaveRecord& w = AnalogWaves[0];
    if (fuzz::SameAsKnown(w)) return 0;  // refused
    if (!w.Modified || w.DataDots <= 0 || static_cast<std::size_t>(w.DataDots) > w.Points.size())
        std::abort();
    if (!(w.Period > 0.0) || !std::isfinite(w.Period) || !(w.Vpp > 0.0) || !std::isfinite(w.Vpp))
        std::abort();
    for (std::int32_t i = 0; i < w.DataDots; ++i) {
        const double y = w.Points[static_cast<std::size_t>(i)].Y;
        if (!std::isfinite(y) || y < -1.0 || y > 1.0) std::abort();
    }
    return 0;
}
