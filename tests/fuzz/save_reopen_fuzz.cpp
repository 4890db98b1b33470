// Every document the program takes in can be saved in each kind and opened
// again unchanged. The first byte picks how the fuzzed file comes in: the
// real Open of a .txt, .csv or .qwf file, or the real Import of a scope
// (.wfm) file into the open document. A refused file changes nothing. What
// was taken in is saved as .txt, .csv and .qwf; each file must open again
// as the document that kind describes (RoundTripRules.h), and a second save
// and open of what came back must give it again.
#include "core/AnalogWindows.h"
#include "files/AnalogFileCommands.h"
#include "tests/files/RoundTripRules.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDocuments.h"

#include <cstdlib>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

bool SameDocument(const AnalogWaveRecord& a, const AnalogWaveRecord& b) {
    if (a.MaxDots != b.MaxDots || a.DataDots != b.DataDots || a.LastIndex != b.LastIndex || a.Vpp != b.Vpp ||
        a.Period != b.Period || a.Quantization != b.Quantization || a.SegmentCount != b.SegmentCount)
        return false;
    for (std::int32_t i = 0; i < b.DataDots; ++i) {
        const WavePoint &p = a.Points[static_cast<std::size_t>(i)], &q = b.Points[static_cast<std::size_t>(i)];
        if (p.X != q.X || p.Y != q.Y) return false;
    }
    for (std::int32_t j = 0; j < b.SegmentCount; ++j) {
        const SegmentRecord &s = a.Segments[static_cast<std::size_t>(j)], &t = b.Segments[static_cast<std::size_t>(j)];
        if (!(s.Kind == t.Kind && s.StartIndex == t.StartIndex && s.FirstIndex == t.FirstIndex &&
              s.EndIndex == t.EndIndex && s.WaveType == t.WaveType && s.Length == t.Length &&
              s.Amplitude == t.Amplitude && s.Offset == t.Offset && s.Cycles == t.Cycles && s.Phase == t.Phase &&
              s.Duty == t.Duty && s.PulseWidth == t.PulseWidth && s.PulseSlope == t.PulseSlope &&
              s.Symmetry == t.Symmetry && s.OverZero == t.OverZero && s.Damp == t.Damp))
            return false;
    }
    return true;
}

// Saves `w` as `path` and opens it again; aborts when either fails.
AnalogWaveRecord SaveAndOpen(const AnalogWaveRecord& w, const std::string& path) {
    std::string reason;
    FUZZ_FAIL_IF(!WriteAnalogWaveFile(w, path, reason));
    const AnalogReadResult r = ReadAnalogFile(path, AnalogFileKindOf(path));
    FUZZ_FAIL_IF(r.Status != ReadStatus::Ok || r.Data.SegmentsReset);
    return roundtrip::FromFile(r.Data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const names[] = {"in.txt", "in.csv", "in.qwf", "in.wfm"};
    const int how = data[0] % 4;
    fuzz::WriteInput(names[how], data + 1, size - 1);
    fuzz::OpenKnownDocument();
    InstallAnalogFileHooks();

    const AnalogWaveRecord* taken = nullptr;
    if (how < 3) {
        OpenAnalogWave();
        FUZZ_FAIL_IF(!fuzz::SameAsKnown(AnalogWaves[0]));
        for (int slot = 2; slot < MaxAnalogWindows; ++slot)
            FUZZ_FAIL_IF(AnalogSlotUsed[static_cast<std::size_t>(slot)]);
        if (AnalogSlotUsed[1]) taken = &AnalogWaves[1];
    } else {
        ImportWaveFile();
        for (int slot = 1; slot < MaxAnalogWindows; ++slot)
            FUZZ_FAIL_IF(AnalogSlotUsed[static_cast<std::size_t>(slot)]);
        if (!fuzz::SameAsKnown(AnalogWaves[0])) taken = &AnalogWaves[0];
    }
    if (!taken) return 0;  // refused, and nothing changed

    const std::string folder = fuzz::Folder();
    for (AnalogFileKind kind : {AnalogFileKind::Text, AnalogFileKind::Csv, AnalogFileKind::Arb}) {
        const std::string path = folder + "/roundtrip." + roundtrip::Extension(kind);
        const AnalogWaveRecord first = SaveAndOpen(*taken, path);
        FUZZ_FAIL_IF(!SameDocument(first, roundtrip::Described(*taken, kind, {})));
        const AnalogWaveRecord second = SaveAndOpen(first, path);
        FUZZ_FAIL_IF(!SameDocument(second, first));
    }
    return 0;
}
