// The readers at the edges of what they take: a segment's wave type at
// either end of the known types and one past them, and a pattern row as wide
// as the channels allow and one channel wider, with a bus flag that fits it,
// and an oscilloscope file short of its declared samples by one.
#include "files/AnalogFiles.h"
#include "files/DigitalFiles.h"
#include "files/ScopeImport.h"

#include <cstring>
#include "tests/files/FileFixture.h"

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

class ReaderEdges : public FileTest {};

}  // namespace

// A text file of three points and one segment over them of the wave type
// given: the known types 0 (sine) to 9 (none) keep the table; any other
// replaces it by one free segment over the points, which still open.
TEST_F(ReaderEdges, SegmentWaveTypesOutsideTheKnownOnesResetTheTable) {
    struct Case {
        const char* type;
        bool kept;
    };
    const Case cases[] = {{" 0 ", true}, {" 9 ", true}, {" 10 ", false}, {"-1 ", false}, {" 8 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> l = {"Ostrand Technologies,Inc. Save analog waveform to text files.",
                                      " 8 ", " 3 ", " 2 ", " 1E-05 ", " 12 ", " 2 ", " 1 ",
                                      " 0 ", " 0.5 ", " 1 ", "-1 ", " 2 ", " 0.25 ",
                                      " 0 ", " 0 ", " 0 ", " 2 ", c.type, " 3 "};
        for (int i = 0; i < 10; ++i) l.push_back(" 0 ");
        WriteBytes(PathOf("seg.txt"), Lines(l));
        const AnalogReadResult r = ReadAnalogTextFile(PathOf("seg.txt"));
        ASSERT_EQ(r.Status, ReadStatus::Ok);
        EXPECT_EQ(r.Data.DataDots, 3);
        EXPECT_EQ(r.Data.Points[1].Y, -1.0);
        EXPECT_EQ(r.Data.SegmentsReset, !c.kept);
        ASSERT_EQ(r.Data.SegmentCount, 1);
        EXPECT_EQ(r.Data.Segments[0].EndIndex, 2);
        EXPECT_EQ(r.Data.Segments[0].Length, 3);
        EXPECT_EQ(r.Data.Segments[0].Kind, c.kept ? 0 : SegmentFree);
        if (c.kept) {
            EXPECT_EQ(r.Data.Segments[0].WaveType, std::stoi(c.type));
        }
    }
}

// One bus over all 16 channels opens; a bus flag with a width of 17 is
// refused at the width's line before any member is read.
TEST_F(ReaderEdges, PatternRowsAreAtMostSixteenChannelsWide) {
    auto pattern = [](int width) {
        std::vector<std::string> l = {" 8 ", " 100000 ", " 0 ", " 1 ", " " + std::to_string(width) + " ", " 1 ",
                                      " 65535 ", " 0 ",
                                      " 0 ", " 1 ", " " + std::to_string(width) + " ", " 0 ", "BUS", " 0 ", " 0 ",
                                      " 1 "};
        for (int j = 0; j < width; ++j) l.push_back(" " + std::to_string(width - 1 - j) + " ");
        return l;
    };
    WriteBytes(PathOf("w16.DPAT"), Lines(pattern(16)));
    const DigitalReadResult ok = ReadDigitalPatternFile(PathOf("w16.DPAT"));
    ASSERT_EQ(ok.Status, ReadStatus::Ok) << ok.Line << " " << ok.Error;
    EXPECT_EQ(ok.Doc.Rows[0].Width, 16);
    EXPECT_EQ(ok.Doc.Rows[0].MemberBits[15], 0);

    std::vector<std::string> wide = pattern(16);
    wide[10] = " 17 ";
    wide.push_back(" 0 ");
    WriteBytes(PathOf("w17.DPAT"), Lines(wide));
    const DigitalReadResult r = ReadDigitalPatternFile(PathOf("w17.DPAT"));
    EXPECT_EQ(r.Status, ReadStatus::Invalid);
    EXPECT_EQ(r.Line, 11);
}

// An oscilloscope file must hold every sample its header declares, even
// when the instrument's maximum takes fewer: one missing sample refuses it.
TEST_F(ReaderEdges, ScopeFilesShortOfOneDeclaredSampleAreRefused) {
    struct Case {
        std::int32_t declared;
        std::size_t present;
        std::int32_t maxPoints;
        ScopeParse result;
    };
    const Case cases[] = {
        {5, 5, 4, ScopeParse::Ok},        {5, 4, 4, ScopeParse::Truncated}, {5, 4, 3, ScopeParse::Truncated},
        {4, 4, 4, ScopeParse::Ok},        {4, 3, 3, ScopeParse::Truncated}, {4, 5, 4, ScopeParse::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.declared) + " declared, " + std::to_string(c.present) + " present, at most " +
                     std::to_string(c.maxPoints));
        // The header's fields as the oscilloscope writes them: the sample
        // count at 28, channel 1's scale (1 V in microvolts) at 36 and its
        // shown flag at 49, the sample rate at 100; samples from byte 272.
        std::vector<std::uint8_t> bytes(272 + c.present, 0);
        const std::int32_t scale = 1000000;
        const float rate = 1000000.0f;
        std::memcpy(&bytes[28], &c.declared, 4);
        std::memcpy(&bytes[36], &scale, 4);
        bytes[49] = 1;
        std::memcpy(&bytes[100], &rate, 4);
        for (std::size_t i = 0; i < c.present; ++i) bytes[272 + i] = static_cast<std::uint8_t>(i % 2 ? 100 : 150);
        ScopeTrace t;
        EXPECT_EQ(ParseScopeWave(bytes, c.maxPoints, t), c.result);
        if (c.result == ScopeParse::Ok) {
            EXPECT_EQ(t.levels.size(), static_cast<std::size_t>(std::min(c.declared, c.maxPoints)));
        } else {
            EXPECT_TRUE(t.levels.empty());
        }
    }
}
