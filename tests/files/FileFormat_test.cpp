// The bytes of the text, CSV and binary waveform files and their number forms.
#include "tests/files/FileFixture.h"

#include <charconv>
#include <cstring>
#include <iomanip>
#include <random>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

// Pins down the exact characters and bytes of the waveform writers, then checks that the readers
// get back as much as those bytes can hold. Number forms come first, converted under a point and a
// comma separator. The golden tests then write one fixed document into a string sink and compare
// it with hand-built lines, while the round trips write a random wave to disk and read it again.
// DecimalSeparator and the selected instrument are shared program state, so a test has to set them
// before it calls a writer or reader that depends on them.
struct NumberCase {
    double value;
    const char* point;
    const char* comma;
};

// The general form has up to 15 significant digits with trailing zeros dropped, so 0.1 + 0.2 gives
// "0.3". It turns to an exponent below 0.0001 and for numbers too long for 15 digits, and negative
// zero loses its sign.
TEST(FileNumberTexts, GeneralTextOfRealsInBothLocales) {
    const NumberCase cases[] = {
        {4096, "4096", "4096"},
        {0.5, "0.5", "0,5"},
        {-1, "-1", "-1"},
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {0.00001, "1E-05", "1E-05"},
        {0.0001, "0.0001", "0,0001"},
        {1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {0.1 + 0.2, "0.3", "0,3"},
        {123456789012345678.0, "1.23456789012346E+17", "1,23456789012346E+17"},
        {-2.5e-300, "-2.5E-300", "-2,5E-300"},
    };
    for (const auto& c : cases) {
        DecimalSeparator = '.';
        EXPECT_EQ(GeneralText(c.value), c.point) << c.value;
        DecimalSeparator = ',';
        EXPECT_EQ(GeneralText(c.value), c.comma) << c.value;
    }
    // DecimalSeparator outlives the test, and a plain TEST has no fixture to put it back, so the
    // point is restored by hand here.
    DecimalSeparator = '.';
    // Single precision keeps seven digits.
    EXPECT_EQ(GeneralText(0.1f), "0.1");
    EXPECT_EQ(GeneralText(1.0f / 3), "0.3333333");
    EXPECT_EQ(GeneralText(-90.5f), "-90.5");
}

// The general text must be exactly printf's "%.15g" (localised), which the
// writer reaches by a faster road for most values.
TEST(FileNumberTexts, GeneralTextEqualsFifteenDigitConversion) {
    // Independent conversion to compare with: to_chars with precision 15 ignores the locale, and
    // the loop then puts in the current separator and a capital E. Zero is handled first because
    // -0.0 would come out as "-0", which the program writes as "0".
    auto reference = [](double v) {
        if (v == 0.0) return std::string("0");
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        std::string s(buf, r.ptr);
        for (char& c : s) {
            if (c == '.') c = DecimalSeparator;
            if (c == 'e') c = 'E';
        }
        return s;
    };
    // A fixed seed gives the same values on each run, so a mismatch can be repeated.
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-320, 300);
    // Values picked for the edges of the conversion: ties at the 15th digit, carries into a new
    // digit (999999999999999.5 becomes 1E+15), both sides of the switch to an exponent, and the
    // smallest and largest doubles.
    std::vector<double> values = {
        0.1234567890123455, 0.1234567890123445, 999999999999999.5, 99999999999999.95,
        9.999999999999995e-5, 9.999999999999995e-6, 0.0001, 1e-5, 1e15, 1e16, 123456789012345.0,
        -123456789012345.6, 4.9e-324, 1.7976931348623157e308, 2.5, 0.15, 1.05, 1e21, 1e-7};
    // Each round adds levels in the usual range, numbers scaled over nearly the whole exponent
    // range including subnormals, whole numbers up to a million in size, and raw bit patterns.
    for (int i = 0; i < 300000; ++i) {
        values.push_back(unit(gen));
        values.push_back(unit(gen) * std::pow(10.0, scale(gen)));
        values.push_back(std::nearbyint(unit(gen) * 1e6));
        // Random bit patterns: every exponent and mantissa.
        uint64_t bits = gen();
        // memcpy reads the bits as a double without breaking the aliasing rules. Patterns with all
        // exponent bits set are infinities or NaNs and are left out.
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
    }
    for (char sep : {'.', ','}) {
        DecimalSeparator = sep;
        int mismatches = 0;
        for (double v : values) {
            // The counter rises only on a mismatch, and just the first nine are printed, so a
            // broad failure doesn't flood the log while the total is still checked below.
            if (GeneralText(v) != reference(v) && ++mismatches < 10)
                ADD_FAILURE() << std::setprecision(17) << v << ": " << GeneralText(v)
                              << " vs " << reference(v);
        }
        EXPECT_EQ(mismatches, 0);
    }
    DecimalSeparator = '.';
}

// The mantissa has one digit before the separator and two after it. The exponent has at least two
// digits and a sign only when negative. Rounding may carry into the exponent: 0.9996 is 9.996E-01,
// which rounds to 10.00 and so becomes 1.00E00.
TEST(FileNumberTexts, ExponentFormRoundsToThreeDigits) {
    const NumberCase cases[] = {
        {2, "2.00E00", "2,00E00"},
        {0.00001, "1.00E-05", "1,00E-05"},
        {-0.5, "-5.00E-01", "-5,00E-01"},
        {0, "0.00E00", "0,00E00"},
        {-0.0, "0.00E00", "0,00E00"},
        {20, "2.00E01", "2,00E01"},
        {1000000, "1.00E06", "1,00E06"},
        {12345, "1.23E04", "1,23E04"},
        {0.9996, "1.00E00", "1,00E00"},
        {-0.0012345, "-1.23E-03", "-1,23E-03"},
        {4e-8, "4.00E-08", "4,00E-08"},
        {1e-100, "1.00E-100", "1,00E-100"},
    };
    for (const auto& c : cases) {
        DecimalSeparator = '.';
        EXPECT_EQ(ExponentText(c.value), c.point) << c.value;
        DecimalSeparator = ',';
        EXPECT_EQ(ExponentText(c.value), c.comma) << c.value;
    }
    DecimalSeparator = '.';
}

// No dot is needed, so "mytxt" counts as a text file, while a name shorter than three characters
// has no kind.
TEST(FileKinds, OnlyTheLastThreeCharactersCountCaseSensitively) {
    EXPECT_EQ(AnalogFileKindOf("/a/wave.txt"), AnalogFileKind::Text);
    EXPECT_EQ(AnalogFileKindOf("/a/wave.csv"), AnalogFileKind::Csv);
    EXPECT_EQ(AnalogFileKindOf("/a/wave.qwf"), AnalogFileKind::Arb);
    EXPECT_EQ(AnalogFileKindOf("/a/mytxt"), AnalogFileKind::Text);
    EXPECT_EQ(AnalogFileKindOf("/a/wave.TXT"), AnalogFileKind::None);
    EXPECT_EQ(AnalogFileKindOf("/a/wave.Csv"), AnalogFileKind::None);
    EXPECT_EQ(AnalogFileKindOf("/a/wave"), AnalogFileKind::None);
    EXPECT_EQ(AnalogFileKindOf("xt"), AnalogFileKind::None);
}

class GoldenFiles : public FileTest {
protected:
    // Three points of eight, a free segment and a pulse segment.
    static AnalogWaveRecord Document() {
        // One point and one segment more than the counts are held: 9 points for MaxDots 8 and 3
        // segments for SegmentCount 2. The two segments cover points 0..1 and 2..2, so their
        // lengths 2 and 1 add up to DataDots 3.
        AnalogWaveRecord w;
        w.MaxDots = 8;
        w.DataDots = 3;
        w.Vpp = 2;
        w.Period = 0.00001;
        w.Quantization = 12;
        w.LastIndex = 2;
        w.SegmentCount = 2;
        w.Points.assign(9, WavePoint{});
        w.Points[0] = {0, 0.5};
        w.Points[1] = {1, -1};
        w.Points[2] = {2, 1.0 / 3};
        w.Segments.assign(3, SegmentRecord{});
        SegmentRecord& a = w.Segments[0];
        a.Kind = SegmentFree;
        a.StartIndex = a.FirstIndex = 0;
        a.EndIndex = 1;
        a.Length = 2;
        SegmentRecord& b = w.Segments[1];
        b.Kind = SegmentStandard;
        b.StartIndex = b.FirstIndex = b.EndIndex = 2;
        b.WaveType = WavePulse;
        b.Length = 1;
        // The segment's real parameters are single precision. 1.5, -0.25 and 90.5 are exact in
        // binary, but 0.1f is not, so its line shows that the seven-digit form is used.
        b.Amplitude = 1.5f;
        b.Offset = -0.25f;
        b.Cycles = 2;
        b.Phase = 90.5f;
        b.Duty = 50;
        b.PulseWidth = 10;
        b.PulseSlope = 1;
        b.Symmetry = 50;
        b.OverZero = -1;
        b.Damp = 0.1f;
        return w;
    }

    // A segment takes 16 lines: kind, three indices, wave type, length, amplitude, offset, cycles,
    // phase, duty, pulse width, pulse slope, symmetry, zero crossing and damping. A negative
    // number has its sign where the others have a leading blank.
    static std::vector<std::string> SegmentLines(char sep) {
        auto r = [sep](std::string s) {
            for (char& c : s)
                if (c == '.') c = sep;
            return s;
        };
        return {" 1 ", " 0 ", " 0 ", " 1 ", " 0 ", " 2 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
                " 0 ", " 0 ", " 0 ", " 0 ",
                " 0 ", " 2 ", " 2 ", " 2 ", " 3 ", " 1 ", r(" 1.5 "), r("-0.25 "), " 2 ",
                r(" 90.5 "), " 50 ", " 10 ", " 1 ", " 50 ", "-1 ", r(" 0.1 ")};
    }

    // Sets the separator before writing and leaves it set. A caller that writes again without this
    // helper gets the last one asked for.
    static std::string Text(char sep) {
        DecimalSeparator = sep;
        StringSink sink;
        EXPECT_TRUE(WriteAnalogTextFile(Document(), sink));
        return sink.bytes;
    }
    static std::string Csv(char sep) {
        DecimalSeparator = sep;
        StringSink sink;
        EXPECT_TRUE(WriteAnalogCsvFile(Document(), sink));
        return sink.bytes;
    }
};

TEST_F(GoldenFiles, TextFileUnderPointAndCommaLocales) {
    std::vector<std::string> point = {"Ostrand Technologies,Inc. Save analog waveform to text files.",
                                      " 8 ", " 3 ", " 2 ", " 1E-05 ", " 12 ", " 2 ", " 2 ",
                                      " 0 ", " 0.5 ", " 1 ", "-1 ", " 2 ", " 0.333333333333333 "};
    // The copy is made before the segment lines are added, as those differ by locale. Eight header
    // lines come first, then an X and a Y line for each point, so the levels with a fraction stand
    // at indices 9 and 13. "1E-05" has no separator and stays the same.
    std::vector<std::string> comma = point;
    comma[9] = " 0,5 ";
    comma[13] = " 0,333333333333333 ";
    for (auto& l : SegmentLines('.')) point.push_back(l);
    for (auto& l : SegmentLines(',')) comma.push_back(l);
    EXPECT_EQ(Text('.'), Lines(point));
    EXPECT_EQ(Text(','), Lines(comma));
}

// Points are numbered from 1 here but from 0 in the text file, and the value is in volts, which
// equals the level because Vpp is 2. Under a comma locale a real number on a line with several
// items is quoted. The segment lines hold one item each and are not quoted.
TEST_F(GoldenFiles, CsvFileQuotesFollowTheDecimalSeparator) {
    std::vector<std::string> point = {
        "Ostrand Technologies,Inc. Save analog waveform to excel files.",
        "Vpp[V]:2.00E00,Period[S]:1.00E-05,Quantify:12,Data Dots:3,Max Dots:8,End:2,Wave:2",
        "", "X,Y[V]", "1,5.00E-01", "2,-1.00E00", "3,3.33E-01"};
    std::vector<std::string> comma = {
        "Ostrand Technologies,Inc. Save analog waveform to excel files.",
        "\"Vpp[V]:2,00E00\",\"Period[S]:1,00E-05\",Quantify:12,Data Dots:3,Max Dots:8,End:2,Wave:2",
        "", "X,Y[V]", "1,\"5,00E-01\"", "2,\"-1,00E00\"", "3,\"3,33E-01\""};
    for (auto& l : SegmentLines('.')) point.push_back(l);
    for (auto& l : SegmentLines(',')) comma.push_back(l);
    EXPECT_EQ(Csv('.'), Lines(point));
    EXPECT_EQ(Csv(','), Lines(comma));
}

TEST_F(GoldenFiles, PeriodWithoutFractionStillQuotedUnderCommaLocale) {
    // The quote depends on the separator, not on the period's own digits.
    AnalogWaveRecord w = Document();
    w.Period = 1;
    DecimalSeparator = ',';
    StringSink sink;
    ASSERT_TRUE(WriteAnalogCsvFile(w, sink));
    // The leading line break ties the match to the start of the property line, and the closing
    // comma shows that the whole numbers after it have no quotes.
    EXPECT_NE(sink.bytes.find("\r\n\"Vpp[V]:2,00E00\",\"Period[S]:1,00E00\",Quantify:12,"),
              std::string::npos);
}

// The document holds 9 points and 3 segments. Both writers stop at what the vectors hold and still
// report success, so a count that is too high costs no read past the end.
TEST_F(GoldenFiles, CountsBeyondTheArraysAreNotReadPast) {
    AnalogWaveRecord w = Document();
    w.DataDots = 1000;   // more than the points held
    w.SegmentCount = 9;  // more than the segments held
    StringSink text, csv;
    EXPECT_TRUE(WriteAnalogTextFile(w, text));
    EXPECT_TRUE(WriteAnalogCsvFile(w, csv));
    // 8 header lines, 9 points of 2 lines, 3 segments of 16 lines.
    EXPECT_EQ(std::count(text.bytes.begin(), text.bytes.end(), '\n'), 1 + 7 + 18 + 48);
}

// ---- Binary arbitrary-waveform words ----

class ArbWords : public FileTest {};

// Levels -1..1 map in a straight line onto the 14-bit codes 0..16383. Levels outside the range go
// to the nearest end, and NaN gives code 0.
TEST_F(ArbWords, LevelCodesRoundHalvesToEvenAndClamp) {
    EXPECT_EQ(ArbLevelCode(-1.0), 0);
    EXPECT_EQ(ArbLevelCode(0.0), 8192);  // 8191.5 to even
    EXPECT_EQ(ArbLevelCode(1.0), 16383);
    EXPECT_EQ(ArbLevelCode(-3.0), 0);
    EXPECT_EQ(ArbLevelCode(7.0), 16383);
    EXPECT_EQ(ArbLevelCode(std::nan("")), 0);
}

// A file has one of three sizes, and the smallest that holds the points is taken: 4097 points no
// longer fit 4096 words, so they get 524288.
TEST_F(ArbWords, WordCountFollowsThePointCount) {
    UseInstrument(InstrumentNornC);
    EXPECT_EQ(ArbWordCount(1), 4096);
    EXPECT_EQ(ArbWordCount(4096), 4096);
    EXPECT_EQ(ArbWordCount(4097), 524288);
    EXPECT_EQ(ArbWordCount(524288), 524288);
    EXPECT_EQ(ArbWordCount(524289), 1048576);
    // A wave larger than the selected model still gets a size that holds it.
    UseInstrument(InstrumentNornB);
    EXPECT_EQ(ArbWordCount(600000), 1048576);
}

// A word is the level code plus marks in the top two bits: 32768 for a point, and 16384 more for
// the last one. A single point is first and last at once, so level 0 gives 8192 + 49152.
TEST_F(ArbWords, OnePointAndTheMarks) {
    AnalogWaveRecord w = MakeWave(8, 1);
    w.Points[0].Y = 0.0;
    auto words = BuildArbWords(w);
    ASSERT_EQ(words.size(), 4096u);
    // Words are signed 16-bit values, so one with its top bit set is negative until it is cast.
    EXPECT_EQ(static_cast<uint16_t>(words[0]), 8192 + 49152);
    EXPECT_TRUE(std::all_of(words.begin() + 1, words.end(), [](int16_t v) { return v == 0; }));

    w = MakeWave(8, 3);
    w.Points[0].Y = -1.0;
    w.Points[1].Y = 1.0;
    w.Points[2].Y = -1.0;
    words = BuildArbWords(w);
    EXPECT_EQ(static_cast<uint16_t>(words[0]), 32768);
    EXPECT_EQ(static_cast<uint16_t>(words[1]), 32768 + 16383);
    EXPECT_EQ(static_cast<uint16_t>(words[2]), 49152);
    EXPECT_EQ(words[3], 0);
}

TEST_F(ArbWords, FileIsLittleEndianAndSizedByPoints) {
    UseInstrument(InstrumentNornC);
    const size_t sizes[][2] = {{5, 4096}, {4096, 4096}, {4097, 524288}, {524289, 1048576}};
    for (const auto& s : sizes) {
        AnalogWaveRecord w = MakeWave(static_cast<int>(s[0]), static_cast<int>(s[0]));
        StringSink sink;
        ASSERT_TRUE(WriteArbWaveFile(w, sink));
        ASSERT_EQ(sink.bytes.size(), 2 * s[1]) << s[0];
        // Point 1 fills bytes 2 and 3, low byte first. It is never the last point in these sizes,
        // so it carries the top mark alone.
        const uint16_t code = ArbLevelCode(w.Points[1].Y);
        EXPECT_EQ(static_cast<unsigned char>(sink.bytes[2]), (code | 0x8000) & 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(sink.bytes[3]), (code | 0x8000) >> 8);
        // For 5 points the last word starts at byte 8, its marks are in byte 9 and the zero
        // padding starts at byte 10. With 4096 points the file is full and there is no padding to
        // look at.
        const size_t last = 2 * (s[0] - 1);
        EXPECT_EQ(static_cast<unsigned char>(sink.bytes[last + 1]) & 0xC0, 0xC0);
        if (s[0] < s[1]) {
            EXPECT_EQ(sink.bytes[last + 2], 0);
        }
    }
}

// Without a point there is no word to carry the end mark, so the writer reports failure and leaves
// the sink empty.
TEST_F(ArbWords, WaveWithoutPointsGivesNoWords) {
    AnalogWaveRecord w = MakeWave(8, 0);
    EXPECT_TRUE(BuildArbWords(w).empty());
    StringSink sink;
    EXPECT_FALSE(WriteArbWaveFile(w, sink));
    EXPECT_TRUE(sink.bytes.empty());
}

// ---- Round trips through the files ----

class RoundTrip : public FileTest {
protected:
    // Needs at least four dots, because points 1 to 3 are replaced by both full-scale levels and a
    // very small one. The wave is three points longer than its data, so a reader must keep the two
    // counts apart.
    AnalogWaveRecord RandomWave(int dots) {
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> level(-1.0, 1.0);
        AnalogWaveRecord w = MakeWave(dots + 3, dots, 3.7, 0.0012345);
        for (int i = 0; i < dots; ++i) w.Points[i].Y = level(gen);
        w.Points[1].Y = -1.0;
        w.Points[2].Y = 1.0;
        w.Points[3].Y = 1e-9;
        return w;
    }

    // Takes the writer as a function pointer, so the three formats share this step. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void Save(const AnalogWaveRecord& w, const std::string& path, bool (*writer)(const AnalogWaveRecord&, ByteSink&)) {
        StringSink sink;
        ASSERT_TRUE(writer(w, sink));
        WriteBytes(path, sink.bytes);
    }
};

TEST_F(RoundTrip, TextKeepsTheWrittenDigitsInBothLocales) {
    for (char sep : {'.', ','}) {
        DecimalSeparator = sep;
        AnalogWaveRecord w = RandomWave(500);
        Save(w, PathOf("rt.txt"), WriteAnalogTextFile);
        AnalogReadResult r = ReadAnalogTextFile(PathOf("rt.txt"));
        ASSERT_EQ(r.Status, ReadStatus::Ok) << sep;
        EXPECT_EQ(r.Data.MaxDots, w.MaxDots);
        EXPECT_EQ(r.Data.DataDots, w.DataDots);
        EXPECT_EQ(r.Data.Vpp, 3.7);
        EXPECT_EQ(r.Data.Period, 0.0012345);
        EXPECT_EQ(r.Data.Quantization, 12);
        EXPECT_EQ(r.Data.LastIndex, 499);
        EXPECT_FALSE(r.Data.SegmentsReset);
        ASSERT_EQ(r.Data.Points.size(), static_cast<size_t>(w.MaxDots) + 1);
        for (int i = 0; i < w.DataDots; ++i) {
            // Exactly the value of the 15 written digits.
            const double written = std::strtod(GeneralText(w.Points[i].Y).c_str(), nullptr);
            // strtod expects a decimal point here, so the exact comparison is made under the point
            // locale only. The tolerance below covers both.
            if (sep == '.') {
                EXPECT_EQ(r.Data.Points[i].Y, written) << i;
            }
            EXPECT_NEAR(r.Data.Points[i].Y, w.Points[i].Y, 1e-14) << i;
            EXPECT_EQ(r.Data.Points[i].X, i);
        }
        EXPECT_EQ(r.Data.Points[w.DataDots].Y, 0.0);
        ASSERT_EQ(r.Data.SegmentCount, 1);
        EXPECT_EQ(r.Data.Segments[0], w.Segments[0]);
    }
}

TEST_F(RoundTrip, CsvKeepsThreeSignificantDigitsInBothLocales) {
    for (char sep : {'.', ','}) {
        DecimalSeparator = sep;
        AnalogWaveRecord w = RandomWave(500);
        Save(w, PathOf("rt.csv"), WriteAnalogCsvFile);
        AnalogReadResult r = ReadAnalogCsvFile(PathOf("rt.csv"));
        ASSERT_EQ(r.Status, ReadStatus::Ok) << sep;
        EXPECT_EQ(r.Data.MaxDots, w.MaxDots);
        EXPECT_EQ(r.Data.DataDots, w.DataDots);
        EXPECT_NEAR(r.Data.Vpp, 3.7, 1e-12);
        // 0.0012345 is written as 1.23E-03, so the lost digits can't come back.
        EXPECT_NEAR(r.Data.Period, 0.00123, 1e-15);  // the property line keeps 3 digits too
        for (int i = 0; i < w.DataDots; ++i) {
            const double volts = w.Points[i].Y * 3.7 / 2;
            const double back = r.Data.Points[i].Y * r.Data.Vpp / 2;
            // Half a unit in the third digit is at worst 0.5 % of the value, at mantissas near
            // 1.00. The tiny addend keeps the tolerance above zero for a level of 0.
            EXPECT_NEAR(back, volts, std::fabs(volts) * 0.005 + 1e-300) << i;
            EXPECT_EQ(r.Data.Points[i].X, i);
        }
        EXPECT_EQ(r.Data.Segments[0], w.Segments[0]);
    }
}

TEST_F(RoundTrip, BinaryKeepsTheFourteenBitCode) {
    AnalogWaveRecord w = RandomWave(5000);
    Save(w, PathOf("rt.qwf"), WriteArbWaveFile);
    AnalogReadResult r = ReadArbWaveFile(PathOf("rt.qwf"));
    ASSERT_EQ(r.Status, ReadStatus::Ok);
    // NornA takes 4096 points: the rest of the file is not used.
    EXPECT_EQ(r.Data.DataDots, 4096);
    UseInstrument(InstrumentNornB);
    r = ReadArbWaveFile(PathOf("rt.qwf"));
    ASSERT_EQ(r.Status, ReadStatus::Ok);
    ASSERT_EQ(r.Data.DataDots, 5000);
    // The file stores no wave length, so the length becomes the number of points read, not the
    // 5003 of the saved wave.
    EXPECT_EQ(r.Data.MaxDots, 5000);
    EXPECT_EQ(r.Data.LastIndex, 4999);
    for (int i = 0; i < 5000; ++i) {
        // Codes are compared, not levels, because 14 bits can't bring back the exact double.
        EXPECT_EQ(ArbLevelCode(r.Data.Points[i].Y), ArbLevelCode(w.Points[i].Y)) << i;
        EXPECT_EQ(r.Data.Points[i].X, i);
    }
    ASSERT_EQ(r.Data.SegmentCount, 1);
    EXPECT_EQ(r.Data.Segments[0].Kind, SegmentFree);
    EXPECT_EQ(r.Data.Segments[0].EndIndex, 4999);
    EXPECT_EQ(r.Data.Segments[0].Length, 5000);
}

}  // namespace
