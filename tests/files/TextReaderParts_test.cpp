// The text and CSV readers read a file whole and parse its point lines in
// parts on threads: the levels are those of the file's number texts, whatever
// the parts, and a refusal names the line a reading from the top finds first.
#include "files/LineReader.h"
#include "tests/files/FileFixture.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

// The number reader as it was, copying the number for std::from_chars: the
// reference for the one-scan reader.
bool CopyingReference(std::string_view text, double& out) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    const std::string_view t = text.substr(b, e - b);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    char c[72];
    std::size_t n = 0, i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') c[n++] = '-';
        ++i;
    }
    int digits = 0;
    while (i < t.size() && digit(t[i])) c[n++] = t[i++], ++digits;
    if (i < t.size() && t[i] == '.') {
        c[n++] = '.';
        ++i;
        while (i < t.size() && digit(t[i])) c[n++] = t[i++], ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        c[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c[n++] = t[i++];
        int expDigits = 0;
        while (i < t.size() && digit(t[i])) c[n++] = t[i++], ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    auto r = std::from_chars(c, c + n, out);
    if (r.ec == std::errc::result_out_of_range) {
        const char* x = std::find(c, c + n, 'e');
        if (x + 1 < c + n && x[1] == '-') {
            out = c[0] == '-' ? -0.0 : 0.0;
            return true;
        }
        return false;
    }
    return r.ec == std::errc() && r.ptr == c + n && std::isfinite(out);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A random double written in one of the forms files hold: the writer's 15
// digits, all 17, the CSV's "0.00E-00", plain digits, with a plus sign or
// blanks around it.
std::string NumberText(std::mt19937_64& rng, double& value) {
    std::uniform_real_distribution<double> level(-1.0, 1.0);
    char text[64];
    switch (rng() % 6) {
        case 0: value = level(rng); std::snprintf(text, sizeof text, " %.15g ", value); break;
        case 1: value = level(rng); std::snprintf(text, sizeof text, "%.17g", value); break;
        case 2: value = level(rng) * 5; std::snprintf(text, sizeof text, "%.2E", value); break;
        case 3: value = std::ldexp(level(rng), static_cast<int>(rng() % 200) - 100);
                std::snprintf(text, sizeof text, "\t%.17e", value); break;
        case 4: value = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1000;
                std::snprintf(text, sizeof text, "%+.3f ", value); break;
        default: value = level(rng); std::snprintf(text, sizeof text, "%.20f", value); break;
    }
    value = std::strtod(text, nullptr);  // the value the text names, rounded to nearest
    return text;
}

class TextReaderParts : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        own_ = TextReadSplitInUse();
    }
    void TearDown() override {
        SetTextReadSplit(own_);
        FileTest::TearDown();
    }

    // A text (or CSV) file of `points` random levels, its lines ended by
    // CR LF or LF at random; `levels` gets the values of the level texts.
    std::vector<std::string> TextLines(int points, bool csv, std::vector<double>& levels) {
        std::mt19937_64 rng(points);
        std::vector<std::string> lines;
        if (csv) {
            lines = {AnalogCsvIdentity,
                     "Vpp[V]:2.00E00,Period[S]:1.00E-05,Quantify:12,Data Dots:" + std::to_string(points) +
                         ",Max Dots:" + std::to_string(points) + ",End:0,Wave:1",
                     "", "X,Y[V]"};
        } else {
            lines = {AnalogTextIdentity, std::to_string(points), std::to_string(points), "2", "1E-05",
                     "12", "0", "1"};
        }
        levels.clear();
        for (int i = 0; i < points; ++i) {
            double value = 0.0;
            const std::string text = NumberText(rng, value);
            if (csv) {
                lines.push_back(std::to_string(i + 1) + "," + text);
            } else {
                lines.push_back(" " + std::to_string(i) + " ");
                lines.push_back(text);
            }
            levels.push_back(csv ? 2 * value / 2.0 : value);
        }
        // One free segment over the points.
        for (const std::string& s : {std::string("1"), std::string("0"), std::string("0"),
                                     std::to_string(points - 1), std::string("0"), std::to_string(points)})
            lines.push_back(s);
        for (int i = 0; i < 10; ++i) lines.push_back(" 0 ");
        return lines;
    }

    std::string Join(const std::vector<std::string>& lines) {
        std::mt19937 rng(static_cast<unsigned>(lines.size()));
        std::string s;
        for (const std::string& l : lines) s += l + (rng() % 2 ? "\r\n" : "\n");
        return s;
    }

    AnalogReadResult ReadIn(const std::string& path, int threads, std::size_t minimumBytes) {
        SetTextReadSplit({threads, minimumBytes});
        return ReadAnalogFile(path, AnalogFileKindOf(path));
    }

    // The splits tried: one part, and parts small enough for every file here.
    static constexpr std::pair<int, std::size_t> Splits[] = {{1, 0}, {2, 1}, {3, 700}, {7, 1}, {8, 4096}};

private:
    TextReadSplit own_;
};

// The one-scan number reader gives what copying the number for
// std::from_chars gave, value for value, on texts of every shape.
TEST_F(TextReaderParts, NumberTextsReadAsTheCopyingReaderReadThem) {
    std::mt19937_64 rng(1);
    std::vector<std::string> texts = {"", " ", "+", "-", ".", "-.", "+.", "+-1", "-+1", "--1", "1e",
                                      "1e+", "1E-", ".e1", "5.", "-5.", ".5", "+.5", "5.e3", "1.2.3",
                                      "1e5e5", "1 2", "inf", "-inf", "nan", "infinity", "0x1p3",
                                      "1,5", "1e400", "-1e400", "1e-400", "-1e-400", "4.9e-324",
                                      "2.2250738585072011e-308", "9007199254740993", "-0", "-0.0e-5",
                                      "00000000000000000000000012.5", "1234567890123456789",
                                      "12345678901234567890", "0.0000000000000000000000001",
                                      "1e-22", "1e22", "1e23", "9007199254740992e22", "123456789e-22",
                                      "  7.25\t", "\t-3E+02 ", "1e99999999999", "-2e-324", "2e-324",
                                      "-2.5e-324", "-0.00001e-320", "-1e-99999999999"};
    const char alphabet[] = "0123456789012345678.+-eE \t";
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        const int length = static_cast<int>(rng() % 24);
        for (int k = 0; k < length; ++k) t += alphabet[rng() % (sizeof alphabet - 1)];
        texts.push_back(t);
        double value = 0.0;
        texts.push_back(NumberText(rng, value));
    }
    for (const std::string& t : texts) {
        double expected = -7.0, got = -7.0;
        const bool ok = CopyingReference(t, expected);
        ASSERT_EQ(ReadLocaleNumber(t, got), ok) << "\"" << t << "\"";
        if (ok) {
            ASSERT_TRUE(SameBits(got, expected)) << "\"" << t << "\" " << got << " " << expected;
        }
    }
}

// A number too small for a double is the zero of its sign, the nearest
// double to it, whichever way the reader takes it: the one scan, the copy
// for another separator, the general reader of unusually long texts.
TEST_F(TextReaderParts, NumbersBelowTheSmallestDoubleAreZerosOfTheirSign) {
    const std::string zeros(80, '0');
    const struct {
        char separator;
        std::string text;
        double value;
    } cases[] = {
        {'.', "-1e-400", -0.0},
        {'.', "-2e-324", -0.0},
        {'.', " -2E-324\t", -0.0},
        {'.', "1e-400", 0.0},
        {'.', "+2e-324", 0.0},
        {'.', "-0." + zeros + "1e-300", -0.0},
        {'.', "0." + zeros + "1e-300", 0.0},
        {'.', "-2.5e-324", -std::numeric_limits<double>::denorm_min()},
        {',', "-1e-400", -0.0},
        {',', "-2,5e-400", -0.0},
        {',', "2,5e-400", 0.0},
        {',', "-2,5e-324", -std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " \"" + c.text + "\"");
        DecimalSeparator = c.separator;
        double got = 7.0;
        ASSERT_TRUE(ReadLocaleNumber(c.text, got));
        EXPECT_TRUE(SameBits(got, c.value)) << got;
    }
    DecimalSeparator = '.';
}

// Every split gives each level exactly as the file's text names it.
TEST_F(TextReaderParts, EverySplitGivesTheLevelsOfTheTexts) {
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "txt");
        const int points = 4000;
        std::vector<double> levels;
        const std::string path = PathOf(csv ? "many.csv" : "many.txt");
        WriteBytes(path, Join(TextLines(points, csv, levels)));
        for (const auto& [threads, bytes] : Splits) {
            SCOPED_TRACE(threads);
            const AnalogReadResult r = ReadIn(path, threads, bytes);
            ASSERT_EQ(r.Status, ReadStatus::Ok) << r.Line;
            ASSERT_EQ(r.Data.DataDots, points);
            ASSERT_EQ(r.Data.Points.size(), static_cast<size_t>(points) + 1);
            for (int i = 0; i < points; ++i) {
                ASSERT_EQ(r.Data.Points[i].X, i);
                ASSERT_TRUE(SameBits(r.Data.Points[i].Y, levels[i])) << i << " " << r.Data.Points[i].Y;
            }
            EXPECT_EQ(r.Data.Points[points].Y, 0.0);
            EXPECT_FALSE(r.Data.SegmentsReset);
            EXPECT_EQ(r.Data.Segments[0].Length, points);
        }
    }
}

// Faults placed over the whole file: the refusal names the first of them
// in every split, also when a later part holds another one, and a file
// that ends early is refused at its first missing line.
TEST_F(TextReaderParts, EverySplitNamesTheFirstBadLine) {
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "txt");
        std::vector<double> levels;
        const std::vector<std::string> good = TextLines(600, csv, levels);
        const int header = csv ? 4 : 8;
        const int lastPoint = static_cast<int>(good.size()) - 16;  // 1-based number of the last point line
        const std::string path = PathOf(csv ? "bad.csv" : "bad.txt");
        std::vector<std::vector<int>> faults;
        for (int line = header + 1; line <= lastPoint; line += 37) faults.push_back({line});
        faults.push_back({header + 1});
        faults.push_back({lastPoint});
        faults.push_back({lastPoint - 3, header + 2});
        faults.push_back({lastPoint, (header + lastPoint) / 2, header + 5});
        const std::string badTexts[] = {"x", "1e", "1.5.", "--1", "nan", "1e999", " 2 3", "1,5\r"};
        int round = 0;
        for (const std::vector<int>& at : faults) {
            std::vector<std::string> lines = good;
            for (int line : at) {
                const std::string bad = badTexts[round++ % std::size(badTexts)];
                lines[static_cast<size_t>(line) - 1] = csv ? "7," + bad : bad;
            }
            WriteBytes(path, Join(lines));
            const int first = *std::min_element(at.begin(), at.end());
            for (const auto& [threads, bytes] : Splits) {
                const AnalogReadResult r = ReadIn(path, threads, bytes);
                ASSERT_EQ(r.Status, ReadStatus::Invalid) << threads << " parts, fault at " << first;
                ASSERT_EQ(r.Line, first) << threads << " parts";
            }
        }
        // Cut within the points, with and without the last line end.
        for (int keep : {header, header + 1, lastPoint / 2, lastPoint - 1}) {
            std::vector<std::string> lines(good.begin(), good.begin() + keep);
            for (const bool lastEnd : {true, false}) {
                std::string bytes = Join(lines);
                if (!lastEnd) bytes.erase(bytes.find_last_not_of("\r\n") + 1);
                WriteBytes(path, bytes);
                for (const auto& [threads, parts] : Splits) {
                    const AnalogReadResult r = ReadIn(path, threads, parts);
                    ASSERT_EQ(r.Status, ReadStatus::Invalid);
                    ASSERT_EQ(r.Line, keep + 1) << threads << " parts, " << keep << " lines kept";
                }
            }
        }
    }
}

// A last line ended by a carriage return alone reads in every split as it
// does with its line end: the segment table's last item, or the last level
// when the file ends with the points (the table then is reset), with blanks
// before it that move it across the parts' edges.
TEST_F(TextReaderParts, LastLineEndedByACarriageReturnAloneReadsInEverySplit) {
    const int points = 600;
    for (const bool csv : {false, true}) {
        std::vector<double> levels;
        const std::vector<std::string> full = TextLines(points, csv, levels);
        const int header = csv ? 4 : 8;
        const std::vector<std::string> pointsOnly(full.begin(), full.begin() + header + points * (csv ? 1 : 2));
        const std::string path = PathOf(csv ? "cr.csv" : "cr.txt");
        for (const bool table : {true, false}) {
            for (int blanks = 0; blanks < 8; ++blanks) {
                SCOPED_TRACE(std::string(csv ? "csv" : "txt") + (table ? ", segment table" : ", points only") +
                             ", " + std::to_string(blanks) + " blanks");
                std::vector<std::string> lines = table ? full : pointsOnly;
                const std::string lastText = table ? "0.625" : (csv ? "-0.8125" : "0.4375");
                lines.back() = std::string(static_cast<std::size_t>(blanks), ' ') +
                               (table || !csv ? lastText : std::to_string(points) + "," + lastText);
                std::string bytes = Join(lines);
                bytes.erase(bytes.find_last_not_of("\r\n") + 1);
                WriteBytes(path, bytes + "\r");
                for (const auto& [threads, least] : Splits) {
                    SCOPED_TRACE(threads);
                    const AnalogReadResult r = ReadIn(path, threads, least);
                    ASSERT_EQ(r.Status, ReadStatus::Ok) << r.Line;
                    ASSERT_EQ(r.Data.DataDots, points);
                    for (int i = 0; i + 1 < points; ++i)
                        ASSERT_TRUE(SameBits(r.Data.Points[i].Y, levels[i])) << i;
                    // Vpp is 2 V: a CSV's volts are the level.
                    const double last = table ? levels[points - 1] : std::strtod(lastText.c_str(), nullptr);
                    EXPECT_EQ(r.Data.Points[points - 1].Y, last);
                    EXPECT_EQ(r.Data.SegmentsReset, !table);
                    ASSERT_EQ(r.Data.SegmentCount, 1);
                    EXPECT_EQ(r.Data.Segments[0].Length, points);
                    EXPECT_EQ(r.Data.Segments[0].Damp, table ? std::strtof(lastText.c_str(), nullptr) : 0.0f);
                }
            }
        }
    }
}

// A point line as long as the line reader's buffer is refused at that line,
// in every split; one a byte shorter still holds a number.
TEST_F(TextReaderParts, OverlongPointLineIsRefusedWhereItIs) {
    std::vector<double> levels;
    const std::vector<std::string> good = TextLines(300, false, levels);
    const std::string path = PathOf("long.txt");
    for (const std::size_t length : {LineReader::BufferSize - 1, LineReader::BufferSize}) {
        std::vector<std::string> lines = good;
        lines[201] = std::string(length - 4, ' ') + "0.25";  // line 202: the level of point 96
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\n";
        WriteBytes(path, bytes);
        for (const auto& [threads, parts] : Splits) {
            const AnalogReadResult r = ReadIn(path, threads, parts);
            if (length < LineReader::BufferSize) {
                ASSERT_EQ(r.Status, ReadStatus::Ok) << threads;
                EXPECT_EQ(r.Data.Points[96].Y, 0.25);
            } else {
                ASSERT_EQ(r.Status, ReadStatus::Invalid) << threads;
                EXPECT_EQ(r.Line, 202) << threads;
            }
        }
    }
}

// Damaged files (bytes changed, dropped or doubled, lines cut short, line
// ends lost) read the same held whole, in one part or in many, as read line
// by line: the same refusal and line, or the same points and segments, bit
// for bit.
TEST_F(TextReaderParts, DamagedFilesReadTheSameInPartsAsInOne) {
    std::mt19937_64 rng(29);
    const char noise[] = "0123456789.+-eE ,\t\r\n\"x";
    for (const bool csv : {false, true}) {
        std::vector<double> levels;
        const std::string good = Join(TextLines(200, csv, levels));
        const std::string path = PathOf(csv ? "damaged.csv" : "damaged.txt");
        for (int round = 0; round < 150; ++round) {
            std::string bytes = good;
            const int changes = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                const std::size_t at = rng() % bytes.size();
                switch (rng() % 4) {
                    case 0: bytes[at] = noise[rng() % (sizeof noise - 1)]; break;
                    case 1: bytes.erase(at, 1 + rng() % 3); break;
                    case 2: bytes.insert(at, 1, noise[rng() % (sizeof noise - 1)]); break;
                    default: bytes.resize(at); break;
                }
            }
            WriteBytes(path, bytes);
            const AnalogReadResult one = ReadIn(path, 0, 0);  // line by line
            for (const auto& [threads, least] : Splits) {
                const AnalogReadResult parts = ReadIn(path, threads, least);
                ASSERT_EQ(parts.Status, one.Status) << round << " " << threads;
                ASSERT_EQ(parts.Line, one.Line) << round << " " << threads;
                ASSERT_EQ(parts.Data.Points.size(), one.Data.Points.size()) << round;
                if (!one.Data.Points.empty()) {  // no pointer to compare through otherwise
                    ASSERT_EQ(std::memcmp(parts.Data.Points.data(), one.Data.Points.data(),
                                          one.Data.Points.size() * sizeof(WavePoint)),
                              0)
                        << round << " " << threads;
                }
                ASSERT_EQ(parts.Data.Segments, one.Data.Segments) << round;
                ASSERT_EQ(parts.Data.SegmentsReset, one.Data.SegmentsReset) << round;
            }
        }
    }
}

// Files of several of the line reader's buffers: the levels, and a fault's
// line wherever it lies, are the same read as they come or in parts.
TEST_F(TextReaderParts, FilesLargerThanTheLineBufferReadTheSame) {
    UseInstrument(InstrumentNornC);
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "txt");
        const int points = 120000;
        std::vector<double> levels;
        const std::vector<std::string> good = TextLines(points, csv, levels);
        const std::string path = PathOf(csv ? "large.csv" : "large.txt");
        WriteBytes(path, Join(good));
        ASSERT_GT(std::filesystem::file_size(path), 2 * LineReader::BufferSize);
        const std::pair<int, std::size_t> splits[] = {{0, 0}, {1, 0}, {3, 1}, {8, 4096}};
        for (const auto& [threads, least] : splits) {
            const AnalogReadResult r = ReadIn(path, threads, least);
            ASSERT_EQ(r.Status, ReadStatus::Ok) << threads << " " << r.Line;
            for (int i = 0; i < points; ++i)
                ASSERT_TRUE(SameBits(r.Data.Points[i].Y, levels[i])) << threads << " " << i;
        }
        const int header = csv ? 4 : 8;
        const int lastPoint = static_cast<int>(good.size()) - 16;
        for (int line = header + 1; line <= lastPoint; line += 9973) {
            std::vector<std::string> lines = good;
            lines[static_cast<size_t>(line) - 1] = csv ? "1;2" : "2..5";
            WriteBytes(path, Join(lines));
            for (const auto& [threads, least] : splits) {
                const AnalogReadResult r = ReadIn(path, threads, least);
                ASSERT_EQ(r.Status, ReadStatus::Invalid) << threads;
                ASSERT_EQ(r.Line, line) << threads;
            }
        }
    }
}

}  // namespace
