#pragma once
// What an analog document must keep to under the selected instrument: its
// length, amplitude, period and quantisation. The file readers test every
// value they read with these, and every other way a document comes in (the
// oscilloscope import, the read-back from the instrument) tests the values
// it is about to take, so that whatever the editor holds can be saved and
// opened again under the same instrument.
#include <cstdint>
#include <optional>
#include <string>

namespace quillon::core {

struct AnalogWaveRecord;

// The limit a value lies outside.
enum class WaveLimit { None, Points, Amplitude, Period, Quantization };

bool IsMaxDotsInRange(std::int64_t n);
bool IsVppInRange(double volts);
bool IsPeriodInRange(double seconds);
bool IsQuantifyInRange(std::int64_t bits);

struct WaveLimitBreach {
    WaveLimit Limit = WaveLimit::None;
    double Value = 0.0;  // the value that lies outside
};

// The first of length, amplitude and period that lies outside its limit.
std::optional<WaveLimitBreach> FindWaveLimitBreach(std::int64_t length, double vpp, double period);
// The same for a document, its quantisation included.
std::optional<WaveLimitBreach> FindWaveLimitBreach(const AnalogWaveRecord& wave);

// One sentence naming the value, the range it lies outside and the selected
// instrument, in English or Chinese.
std::string WaveLimitText(const WaveLimitBreach& breach, bool english);

// The name of the selected instrument type ("NornA", "NornB", "NornC").
const char* InstrumentTypeName();

}  // namespace quillon::core
