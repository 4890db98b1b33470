#pragma once
// Import of an oscilloscope waveform file (".wfm"): a 272-byte little-endian
// header and one byte per sample; one channel becomes an analog wave.
#include <cstdint>
#include <string>
#include <vector>

struct ScopeTrace {
    std::vector<double> levels;  // sample / largest magnitude, index i = point i
    double period = 0.0;         // seconds covered by the samples taken
    double vpp = 0.0;            // twice the largest magnitude, volts
};

enum class ScopeParse { Ok, NoChannel, Unusable };

// Reads a file's bytes (the first 2,000,001 at most; missing bytes read as 0)
// into a trace of at most maxPoints samples.
ScopeParse ParseScopeWave(const std::vector<std::uint8_t>& bytes, std::int32_t maxPoints,
                          ScopeTrace& trace);

// Asks for a file, reads it and hands back its trace; false (and the trace
// untouched) when cancelled or unusable, the reason told in a message box.
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp);
