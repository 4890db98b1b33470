/*
 * Tests the length, amplitude, period and quantisation of a document against the ranges of the
 * selected instrument, and words the message for a value that fails. LowerLimit and UpperLimit tie
 * each kind of limit to its bounds, and the range tests and the breach search go through them. A
 * breach carries the kind and the value but not the bounds, which WaveLimitText looks up again, so
 * the text should be made while the same instrument is still selected.
 */
#include "core/WaveLimits.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/NumberText.h"

#include <charconv>
#include <cmath>

namespace quillon::core {

namespace {
// A new kind of limit needs a case both here and in UpperLimit. None gives 0 in both, a range that
// holds only zero.
double LowerLimit(WaveLimit limit) {
    switch (limit) {
        case WaveLimit::Points: return MinPoints;
        case WaveLimit::Amplitude: return MinVpp;
        case WaveLimit::Period: return MinPeriod;
        case WaveLimit::Quantization: return MinQuantBits;
        case WaveLimit::None: break;
    }
    return 0.0;
}

double UpperLimit(WaveLimit limit) {
    switch (limit) {
        case WaveLimit::Points: return MaxPoints;
        case WaveLimit::Amplitude: return MaxVpp;
        case WaveLimit::Period: return MaxPeriod;
        case WaveLimit::Quantization: return MaxQuantBits;
        case WaveLimit::None: break;
    }
    return 0.0;
}

// NaN lies outside every range.
bool Within(WaveLimit limit, double value) { return value >= LowerLimit(limit) && value <= UpperLimit(limit); }
}  // namespace

// The count becomes a double for the shared test; whole numbers up to 2^53 stay exact.
bool IsMaxDotsInRange(std::int64_t n) { return Within(WaveLimit::Points, static_cast<double>(n)); }
bool IsVppInRange(double v) { return Within(WaveLimit::Amplitude, v); }
bool IsPeriodInRange(double p) { return Within(WaveLimit::Period, p); }
bool IsQuantifyInRange(std::int64_t q) { return Within(WaveLimit::Quantization, static_cast<double>(q)); }

// The order of the tests decides what is reported when several values are out: a wave wrong in
// both length and period yields Points.
std::optional<WaveLimitBreach> FindWaveLimitBreach(std::int64_t length, double vpp, double period) {
    if (!IsMaxDotsInRange(length)) return WaveLimitBreach{WaveLimit::Points, static_cast<double>(length)};
    if (!IsVppInRange(vpp)) return WaveLimitBreach{WaveLimit::Amplitude, vpp};
    if (!IsPeriodInRange(period)) return WaveLimitBreach{WaveLimit::Period, period};
    return std::nullopt;
}

std::optional<WaveLimitBreach> FindWaveLimitBreach(const AnalogWaveRecord& w) {
    // Quantisation comes last, so it is reported only when the other three values are within their
    // limits.
    if (auto breach = FindWaveLimitBreach(w.MaxDots, w.Vpp, w.Period)) return breach;
    if (!IsQuantifyInRange(w.Quantization))
        return WaveLimitBreach{WaveLimit::Quantization, static_cast<double>(w.Quantization)};
    return std::nullopt;
}

// A type that is neither B nor C, an unknown number included, is named "NornA".
const char* InstrumentTypeName() {
    switch (InstrumentType) {
        case InstrumentNornB: return "NornB";
        case InstrumentNornC: return "NornC";
        default: return "NornA";
    }
}

namespace {
// A value that lies outside lo..hi in six significant digits, or in full
// where six digits would round it onto the range. Whole numbers are written
// in full.
std::string OutsideValueText(double v, double lo, double hi) {
    // Infinities and NaN fail this test and are written as words by to_chars below.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return GeneralNumberText(v);
    char text[64];
    auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
    double shown = 0.0;
    std::from_chars(text, r.ptr, shown);
    // With a range of 1 to 10, the value 10.000001 shortens to "10", which reads as allowed, so it
    // is written in full; 12.3456789 shortens to "12.3457", still outside, and keeps the short
    // form.
    if (r.ec != std::errc() || (shown >= lo && shown <= hi)) return GeneralNumberText(v);
    std::string s(text, r.ptr);
    // The user's separator goes in only after the read-back above, because from_chars accepts
    // nothing but a point.
    for (char& c : s) {
        if (c == '.') c = DecimalSeparator;
        if (c == 'e') c = 'E';
    }
    return s;
}
}  // namespace

std::string WaveLimitText(const WaveLimitBreach& b, bool english) {
    auto number = [](double v) { return GeneralNumberText(v); };
    const std::string value = OutsideValueText(b.Value, LowerLimit(b.Limit), UpperLimit(b.Limit));
    const std::string model = InstrumentTypeName();
    switch (b.Limit) {
        case WaveLimit::Points: {
            std::string text = english ? "The wave has " + value + " points; the selected instrument, " + model +
                                             ", takes " + number(MinPoints) + " to " + number(MaxPoints) + "."
                                       : "波形有 " + value + " 个点；所选仪器 " + model + " 可用 " +
                                             number(MinPoints) + " 到 " + number(MaxPoints) + " 个点。";
            // A wave with too few points gets no such hint, since the hint speaks of the maximum
            // only.
            if (b.Value > MaxPoints)
                text += english ? " The instrument type (Tool > Instrument Selection...) sets this maximum."
                                : "此上限由仪器类型（工具 > 仪器选择...）决定。";
            return text;
        }
        case WaveLimit::Amplitude:
            return english ? "The amplitude of " + value + " V lies outside " + number(MinVpp) + " to " +
                                 number(MaxVpp) + " V, the range of the selected instrument, " + model + "."
                           : "幅度 " + value + " V 超出所选仪器 " + model + " 的范围 " + number(MinVpp) +
                                 " 到 " + number(MaxVpp) + " V。";
        case WaveLimit::Period:
            return english ? "The period of " + value + " s lies outside " + number(MinPeriod) + " to " +
                                 number(MaxPeriod) + " s, the range of the selected instrument, " + model + "."
                           : "周期 " + value + " s 超出所选仪器 " + model + " 的范围 " + number(MinPeriod) +
                                 " 到 " + number(MaxPeriod) + " s。";
        case WaveLimit::Quantization:
            return english ? "The quantisation of " + value + " bits lies outside " + number(MinQuantBits) +
                                 " to " + number(MaxQuantBits) + " bits."
                           : "量化位数 " + value + " 超出 " + number(MinQuantBits) + " 到 " +
                                 number(MaxQuantBits) + " 位的范围。";
        case WaveLimit::None: break;
    }
    // Reached for None: no breach, no text.
    return {};
}

}  // namespace quillon::core
