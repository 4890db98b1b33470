#pragma once
// Saves a document as each of the three analog kinds, opens every file again
// with the reader the Open command uses, and compares what comes back with
// the document that kind describes, worked out here from the kind's rules:
//   .txt  everything; reals to 15 significant digits, segment reals to 7;
//   .csv  the amplitude and period in three digits (the nearest that lies
//         within the instrument's range), each level as its voltage in
//         three digits divided back by that amplitude; segments as .txt;
//   .qwf  the 14-bit code of each level, the stored property defaults, one
//         free segment, a length of at least the shortest the instrument
//         takes.
// A second save and open of what came back must give it again.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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

inline void ExpectSameDocument(const AnalogWaveRecord& got, const AnalogWaveRecord& want, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(got.MaxDots, want.MaxDots);
    ASSERT_EQ(got.DataDots, want.DataDots);
    EXPECT_EQ(got.LastIndex, want.LastIndex);
    EXPECT_EQ(got.Vpp, want.Vpp);
    EXPECT_EQ(got.Period, want.Period);
    EXPECT_EQ(got.Quantization, want.Quantization);
    int wrong = 0, first = -1;
    for (std::int32_t i = 0; i < want.DataDots; ++i)
        if (got.Points[i].X != want.Points[i].X || got.Points[i].Y != want.Points[i].Y) {
            if (wrong++ == 0) first = i;
        }
    EXPECT_EQ(wrong, 0) << "first at point " << first << ": " << got.Points[std::max(first, 0)].Y
                        << " for " << want.Points[std::max(first, 0)].Y;
    ASSERT_EQ(got.SegmentCount, want.SegmentCount);
    for (std::int32_t j = 0; j < want.SegmentCount; ++j) {
        const SegmentRecord &a = got.Segments[j], &b = want.Segments[j];
        EXPECT_TRUE(a.Kind == b.Kind && a.StartIndex == b.StartIndex && a.FirstIndex == b.FirstIndex &&
                    a.EndIndex == b.EndIndex && a.WaveType == b.WaveType && a.Length == b.Length &&
                    a.Amplitude == b.Amplitude && a.Offset == b.Offset && a.Cycles == b.Cycles &&
                    a.Phase == b.Phase && a.Duty == b.Duty && a.PulseWidth == b.PulseWidth &&
                    a.PulseSlope == b.PulseSlope && a.Symmetry == b.Symmetry && a.OverZero == b.OverZero &&
                    a.Damp == b.Damp)
            << "segment " << j;
    }
}

// Saves `w` as `path` and opens it again; the read must be accepted.
inline AnalogWaveRecord SaveAndOpen(const AnalogWaveRecord& w, const std::string& path) {
    std::string reason;
    EXPECT_TRUE(WriteAnalogWaveFile(w, path, reason)) << path << ": " << reason;
    AnalogReadResult r = ReadAnalogFile(path, AnalogFileKindOf(path));
    EXPECT_EQ(r.Status, ReadStatus::Ok) << path << " refused at line " << r.Line << " limit "
                                        << static_cast<int>(r.Limit) << " value " << r.LimitValue;
    EXPECT_FALSE(r.Data.SegmentsReset) << path;
    return FromFile(r.Data);
}

// The whole check for one document that the editor took in.
inline void ExpectEachKindReopens(const AnalogWaveRecord& w, const std::string& folder, const std::string& what,
                                  const QwfDefaults& q = {}) {
    for (AnalogFileKind kind : {AnalogFileKind::Text, AnalogFileKind::Csv, AnalogFileKind::Arb}) {
        const std::string path = folder + "/roundtrip." + Extension(kind);
        const std::string trace = what + " as ." + Extension(kind);
        const AnalogWaveRecord first = SaveAndOpen(w, path);
        if (::testing::Test::HasFatalFailure() || first.DataDots != w.DataDots) {
            ADD_FAILURE() << trace << ": not opened again";
            return;
        }
        ExpectSameDocument(first, Described(w, kind, q), trace);
        const AnalogWaveRecord second = SaveAndOpen(first, path);
        ExpectSameDocument(second, first, trace + ", saved again");
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace roundtrip
