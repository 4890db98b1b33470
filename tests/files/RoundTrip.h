#pragma once
// Saves a document as each of the three analog kinds, opens every file again
// with the reader the Open command uses, and compares what comes back with
// the document that kind describes (RoundTripRules.h), worked out from the
// kind's rules:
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
#include "tests/files/RoundTripRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace roundtrip {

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
