#pragma once
// What a document becomes when it is saved as each of the three analog kinds
// and opened again, worked out from the kinds' rules:
//   .txt  everything; reals to 15 significant digits, segment reals to 7;
//   .csv  the amplitude and period in three digits (the nearest that lies
//         within the instrument's range), each level as its voltage in
//         three digits divided back by that amplitude; segments as .txt;
//   .qwf  the 14-bit code of each level, the stored property defaults, one
//         free segment, a length of at least the shortest the instrument
//         takes.
// Shared by the round-trip tests and the save-and-reopen fuzz target.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "files/AnalogFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace roundtrip {

inline double Digits(double v, int significant) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", significant - 1, v);
    return std::strtod(text, nullptr);
}

inline float SegmentReal(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return static_cast<float>(std::strtod(text, nullptr));
}

// The three-digit value written for a property that must stay within lo..hi:
// of the three-digit decimals, the one nearest to v that lies within.
inline double ThreeDigitsWithin(double v, double lo, double hi) {
    const double nearest = Digits(v, 3);
    if (nearest >= lo && nearest <= hi) return nearest;
    double best = nearest;
    double bestDistance = INFINITY;
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    for (int exponent = e - 1; exponent <= e + 1; ++exponent) {
        for (int m = 100; m <= 999; ++m) {
            char text[32];
            std::snprintf(text, sizeof text, "%d.%02de%d", m / 100, m % 100, exponent);
            const double c = std::strtod(text, nullptr);
            if (c < lo || c > hi) continue;
            if (std::fabs(c - v) < bestDistance) {
                bestDistance = std::fabs(c - v);
                best = c;
            }
        }
    }
    return best;
}

inline std::string Extension(AnalogFileKind kind) {
    switch (kind) {
        case AnalogFileKind::Text: return "txt";
        case AnalogFileKind::Csv: return "csv";
        default: return "qwf";
    }
}

inline AnalogWaveRecord FromFile(const AnalogFileData& d) {
    AnalogWaveRecord w;
    w.MaxDots = d.MaxDots;
    w.DataDots = d.DataDots;
    w.Vpp = d.Vpp;
    w.Period = d.Period;
    w.Quantization = d.Quantization;
    w.LastIndex = d.LastIndex;
    w.SegmentCount = d.SegmentCount;
    w.Points = d.Points;
    w.Segments = d.Segments;
    return w;
}

struct QwfDefaults {
    double vpp = 2.0, period = 0.00001;
    std::int16_t quantization = 12;
};

// What a kind gives back for `w`.
inline AnalogWaveRecord Described(const AnalogWaveRecord& w, AnalogFileKind kind, const QwfDefaults& q) {
    AnalogWaveRecord e;
    const std::int32_t d = w.DataDots;
    e.DataDots = d;
    e.LastIndex = d - 1;
    e.Points.assign(static_cast<std::size_t>(d), WavePoint{});
    if (kind == AnalogFileKind::Arb) {
        e.MaxDots = std::max(d, MinPoints);
        e.Vpp = q.vpp;
        e.Period = q.period;
        e.Quantization = q.quantization;
        for (std::int32_t i = 0; i < d; ++i) {
            const double y = std::clamp(w.Points[i].Y, -1.0, 1.0);
            const double code = std::nearbyint((y + 1.0) / 2.0 * 16383.0);
            e.Points[i] = WavePoint{static_cast<double>(i), code / 16383.0 * 2.0 - 1.0};
        }
        e.SegmentCount = 1;
        SegmentRecord s{};
        s.Kind = SegmentFree;
        s.EndIndex = d - 1;
        s.Length = d;
        e.Segments = {s};
        return e;
    }
    e.MaxDots = w.MaxDots;
    e.Quantization = w.Quantization;
    if (kind == AnalogFileKind::Text) {
        e.Vpp = Digits(w.Vpp, 15);
        e.Period = Digits(w.Period, 15);
        for (std::int32_t i = 0; i < d; ++i) e.Points[i] = WavePoint{static_cast<double>(i), Digits(w.Points[i].Y, 15)};
    } else {
        e.Vpp = ThreeDigitsWithin(w.Vpp, MinVpp, MaxVpp);
        e.Period = ThreeDigitsWithin(w.Period, MinPeriod, MaxPeriod);
        for (std::int32_t i = 0; i < d; ++i) {
            const double volts = Digits(w.Points[i].Y * w.Vpp / 2, 3);
            e.Points[i] = WavePoint{static_cast<double>(i), 2 * volts / e.Vpp};
        }
    }
    e.SegmentCount = w.SegmentCount;
    e.Segments.assign(w.Segments.begin(), w.Segments.begin() + w.SegmentCount);
    for (SegmentRecord& s : e.Segments) {
        s.Kind = static_cast<std::int16_t>(s.Kind == SegmentFree ? SegmentFree : SegmentStandard);
        for (float* f : {&s.Amplitude, &s.Offset, &s.Phase, &s.Damp}) *f = SegmentReal(*f);
    }
    return e;
}

}  // namespace roundtrip
