#pragma once
// Import of an oscilloscope waveform file (".wfm"): a 272-byte little-endian
// header and one byte per sample; one channel becomes an analog wave.
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::files {

struct ScopeTrace {
    std::vector<double> levels;  // sample / largest magnitude, index i = point i
    double period = 0.0;         // seconds covered by the samples taken
    double vpp = 0.0;            // twice the largest magnitude, volts
};

// Why a file gives no trace.
enum class ScopeParse {
    Ok,
    NoChannel,   // neither channel is displayed
    NoSamples,   // the header declares no sample
    Truncated,   // fewer bytes than the header and its declared samples
    BadRate,     // the sample rate (or the period it gives) is not finite and positive
    NoSignal,    // every sample at 0 V, or an amplitude that is not finite
    Unusable,    // more samples than can be taken
};

// Reads a file's bytes (the first 2,000,001 at most) into a trace of at most
// maxPoints samples. `fileSize` is the size of the whole file; a file shorter
// than its header plus the samples it declares is refused rather than padded.
ScopeParse ParseScopeWave(const std::vector<std::uint8_t>& bytes, std::uint64_t fileSize,
                          std::int32_t maxPoints, ScopeTrace& trace);
// The same for a file whose bytes are all given.
ScopeParse ParseScopeWave(const std::vector<std::uint8_t>& bytes, std::int32_t maxPoints,
                          ScopeTrace& trace);

// The message that tells why a file gave no trace, in the current language.
std::string ScopeRefusalText(ScopeParse why, std::int64_t declared = 0, std::int64_t present = 0);

// Asks for a file, reads it and hands back its trace; false (and the trace
// untouched) when cancelled or unusable, the reason told in a message box.
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp);

}  // namespace quillon::files
