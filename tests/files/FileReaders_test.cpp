// Reading the three kinds through the Open command: what is accepted, what is
// refused with nothing in the program changed, and the segment-table repair.
#include "files/AnalogFileCommands.h"
#include "platform/Settings.h"
#include "tests/files/FileFixture.h"

#include <cstdio>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

// Runs files through the Open command and checks both what is accepted and that a refusal leaves
// the program as it was. Most tests start from a small valid file as a list of lines, damage one
// line with Replace or shorten it with Cut, write it to disk and open it through a scripted dialog
// answer. The outcome is read from AnalogWaves, the slot flags, the hook log and the recorded
// messages. Those are shared, so an expected message must be announced before the file is opened,
// and Forget must run before another file is opened into slot 0.
std::vector<std::string> ValidTextLines() {
    // Indices used by the tests: 0 identity, 1 length, 2 data points, 3 amplitude, 4 period, 5
    // quantisation, 6 last index, 7 segment count, 8 to 13 the X and Y lines of three points, 14
    // to 29 the segment.
    std::vector<std::string> l = {"Ostrand Technologies,Inc. Save analog waveform to text files.",
                                  " 8 ", " 3 ", " 2 ", " 1E-05 ", " 12 ", " 2 ", " 1 ",
                                  " 0 ", " 0.5 ", " 1 ", "-1 ", " 2 ", " 0.25 ",
                                  " 1 ", " 0 ", " 0 ", " 2 ", " 0 ", " 3 "};
    // A segment has 16 items. The six above are its kind, indices, wave type and length; these ten
    // are its parameters, with duty at index 24 and damping last at 29.
    for (int i = 0; i < 10; ++i) l.push_back(" 0 ");
    return l;
}

std::vector<std::string> ValidCsvLines() {
    // Indices used by the tests: 0 identity, 1 properties, 2 blank, 3 column names, 4 to 6 the
    // points, 7 to 22 the segment, with its length at 12. The volts equal the levels because Vpp
    // is 2.
    std::vector<std::string> l = {
        "Ostrand Technologies,Inc. Save analog waveform to excel files.",
        "Vpp[V]:2.00E00,Period[S]:1.00E-05,Quantify:12,Data Dots:3,Max Dots:8,End:2,Wave:1",
        "", "X,Y[V]", "1,5.00E-01", "2,-1.00E00", "3,2.50E-01",
        " 1 ", " 0 ", " 0 ", " 2 ", " 0 ", " 3 "};
    for (int i = 0; i < 10; ++i) l.push_back(" 0 ");
    return l;
}

// Works on its own copy, so one valid list can serve many cases. The index must lie within the
// list; it is not checked.
std::vector<std::string> Replace(std::vector<std::string> lines, size_t index, std::string text) {
    lines[index] = std::move(text);
    return lines;
}

// Ends the file early by keeping the first `keep` lines. A number above the list's size would add
// empty lines instead.
std::vector<std::string> Cut(std::vector<std::string> lines, size_t keep) {
    lines.resize(keep);
    return lines;
}

// Opens files as a user would, with the dialog and message answers scripted, and holds the two
// outcomes: refused with nothing changed, or opened in slot 0.
class OpenFiles : public FileTest {
protected:
    // The markers go in after the base set-up, so that it can't overwrite them.
    void SetUp() override {
        FileTest::SetUp();
        MarkUntouched();
    }

    // Markers that must survive a refused Open.
    static void MarkUntouched() {
        // Slot 0 gets recognisable contents but is not marked as used, so a successful Open takes
        // it and replaces them, while a refused one must leave them alone.
        AnalogWindowReady = true;
        AnalogWaves[0].WaveName = "untouched";
        AnalogWaves[0].FilePath = "untouched";
        AnalogWaves[0].MaxDots = 77;
    }

    // The path has to be queued before the command runs, because the command asks the dialog for
    // it.
    void Open(const std::string& path) {
        AnalogWindowReady = true;
        AnswerDialog(path);
        OpenAnalogWave();
    }

    // The file is refused with the format message (naming `line` when it is
    // above 0) and nothing in the program changed.
    void ExpectRefused(const std::string& path, int line, const std::string& what) {
        SCOPED_TRACE(what);
        // The message appears while Open runs, so its answer must be waiting beforehand.
        messages->Expect(platform::MsgAnswer::Ok);
        Open(path);
        // Stops here if no message came, since back() on an empty list is undefined.
        ASSERT_FALSE(messages->shown.empty());
        const std::string text = messages->shown.back().text;
        EXPECT_EQ(text.rfind("The file format is invalid！", 0), 0u) << text;
        // Binary files have no lines, and some tests check the line in their own text; both pass 0
        // to skip this.
        if (line > 0) {
            EXPECT_NE(text.find("Line " + std::to_string(line)), std::string::npos) << text;
        }
        EXPECT_EQ(messages->shown.back().buttons, platform::MsgButtons::Ok);
        ExpectNothingChanged();
    }

    // Covers the slots, the window count, the marked record, the interface state and the hook log.
    // The log must be empty on entry, so after a successful open a test has to call Forget first.
    void ExpectNothingChanged() {
        EXPECT_TRUE(hookLog.empty()) << hookLog.front();
        EXPECT_EQ(AnalogWindowCount, 0);
        for (bool used : AnalogSlotUsed) EXPECT_FALSE(used);
        EXPECT_TRUE(AnalogWindowReady);
        EXPECT_EQ(AnalogWaves[0].WaveName, "untouched");
        EXPECT_EQ(AnalogWaves[0].FilePath, "untouched");
        EXPECT_EQ(AnalogWaves[0].MaxDots, 77);
        EXPECT_TRUE(AnalogWaves[0].Points.empty());
        EXPECT_TRUE(ui->enabled.empty());
    }

    // Opens a file that must be accepted; returns its slot's record.
    const AnalogWaveRecord& ExpectOpened(const std::string& path) {
        // Returns a reference to the shared slot, not a copy. Its contents change with the next
        // Open or Forget, so a test that compares two opens must copy the record.
        Open(path);
        EXPECT_TRUE(AnalogSlotUsed[0]) << path;
        EXPECT_TRUE(AnalogWindowReady);
        return AnalogWaves[0];
    }

    // Empties the slots and both logs so the next file lands in slot 0 again. The recorded
    // messages stay; tests that need none clear them themselves.
    void Forget() {
        ResetAnalogDocuments();
        hookLog.clear();
        ui->enabled.clear();
    }
};

struct BadFile {
    const char* what;
    std::vector<std::string> lines;
    int line;  // the line named in the message
};

TEST_F(OpenFiles, MalformedTextFilesAreRefusedWholly) {
    const std::vector<std::string> v = ValidTextLines();
    const BadFile cases[] = {
        {"identity with a trailing blank", Replace(v, 0, v[0] + " "), 1},
        {"empty file", {}, 1},
        {"length below MinPoints", Replace(v, 1, " 7 "), 2},
        {"length above MaxPoints", Replace(v, 1, " 4097 "), 2},
        {"length not a number", Replace(v, 1, "abc"), 2},
        {"length empty", Replace(v, 1, ""), 2},
        {"length beyond 32 bits", Replace(v, 1, " 99999999999 "), 2},
        {"no data points", Replace(v, 2, " 0 "), 3},
        {"more data points than the length", Replace(v, 2, " 9 "), 3},
        {"amplitude too small", Replace(v, 3, " 0.001 "), 4},
        {"amplitude too large", Replace(v, 3, " 20.5 "), 4},
        {"amplitude with trailing text", Replace(v, 3, " 2.5x "), 4},
        {"period too short", Replace(v, 4, " 1E-07 "), 5},
        {"period too long", Replace(v, 4, " 1000001 "), 5},
        {"quantisation 1", Replace(v, 5, " 1 "), 6},
        {"quantisation 33", Replace(v, 5, " 33 "), 6},
        {"level not a number", Replace(v, 9, "nan"), 10},
        {"level overflows", Replace(v, 9, " 1E999 "), 10},
        {"level with a decimal comma under a point locale", Replace(v, 9, " 0,5 "), 10},
        {"file ends within the points", Cut(v, 11), 12},
        {"file ends after the header", Cut(v, 8), 9},
    };
    for (const auto& c : cases) {
        WriteBytes(PathOf("bad.txt"), Lines(c.lines));
        ExpectRefused(PathOf("bad.txt"), c.line, c.what);
    }
}

TEST_F(OpenFiles, MalformedCsvFilesAreRefusedWholly) {
    const std::vector<std::string> v = ValidCsvLines();
    const std::string props = v[1];
    // Changes one item within the property line. The text to replace must occur there, otherwise
    // find returns npos and replace throws.
    auto prop = [&](const std::string& from, const std::string& to) {
        std::string p = props;
        p.replace(p.find(from), from.size(), to);
        return Replace(v, 1, p);
    };
    const BadFile cases[] = {
        {"text identity", Replace(v, 0, ValidTextLines()[0]), 1},
        {"no property line", Cut(v, 1), 2},
        {"property item without a colon", prop("Vpp[V]:", "Vpp[V]"), 2},
        {"amplitude out of range", prop("2.00E00", "2.50E01"), 2},
        {"quantisation out of range", prop("Quantify:12", "Quantify:33"), 2},
        {"no data points", prop("Data Dots:3", "Data Dots:0"), 2},
        {"length 0", prop("Max Dots:8", "Max Dots:0"), 2},
        {"length above MaxPoints", prop("Max Dots:8", "Max Dots:5000"), 2},
        {"more data points than the length", prop("Data Dots:3", "Data Dots:9"), 2},
        {"decimal-comma items under a point locale",
         prop("Vpp[V]:2.00E00,Period[S]:1.00E-05", "\"Vpp[V]:2,00E00\",\"Period[S]:1,00E-05\""), 2},
        {"unquoted decimal commas", prop("2.00E00", "2,00E00"), 2},
        {"no column line", Cut(v, 3), 4},
        {"point line without a comma", Replace(v, 5, "2;-1.00E00"), 6},
        {"point value not a number", Replace(v, 5, "2,abc"), 6},
        {"point value missing", Replace(v, 5, "2,"), 6},
        {"file ends within the points", Cut(v, 6), 7},
    };
    for (const auto& c : cases) {
        WriteBytes(PathOf("bad.csv"), Lines(c.lines));
        ExpectRefused(PathOf("bad.csv"), c.line, c.what);
    }
}

TEST_F(OpenFiles, EmptyOrZeroLedBinaryFilesAreRefused) {
    // The lengths are given explicitly, because a string built from a plain literal would stop at
    // its first zero byte. A single zero byte is half a word and still counts as a zero word.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"first word zero", std::string("\0\0\x01\x80", 4)},
        {"one zero byte", std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        WriteBytes(PathOf("bad.qwf"), c.second);
        ExpectRefused(PathOf("bad.qwf"), 0, c.first);
    }
}

// A file that can't be read gets its own message with the path, not the format message, and leaves
// the program just as unchanged.
TEST_F(OpenFiles, MissingFileIsReportedAsUnreadable) {
    messages->Expect(platform::MsgAnswer::Ok);
    Open(PathOf("nowhere.txt"));
    EXPECT_EQ(messages->LastText().rfind("The file cannot be read: " + PathOf("nowhere.txt"), 0), 0u);
    ExpectNothingChanged();
}

// The parts come in the same order as in English: format message, line, then the limit with the
// value and the instrument's name.
TEST_F(OpenFiles, RefusalMessageInChinese) {
    LanguageIndex = LanguageChinese;
    WriteBytes(PathOf("bad.txt"), Lines(Replace(ValidTextLines(), 3, " 25 ")));
    messages->Expect(platform::MsgAnswer::Ok);
    Open(PathOf("bad.txt"));
    EXPECT_EQ(messages->LastText().rfind("文件格式不正确！\n第 4 行\n幅度 25 V 超出所选仪器 NornA 的范围", 0), 0u)
        << messages->LastText();
    ExpectNothingChanged();
}

// A file refused for a limit (not for a malformed line) says which limit,
// after the format message and its line.
TEST_F(OpenFiles, LimitRefusalsSayWhichLimitAndWhatSetsIt) {
    const std::vector<std::string> text = ValidTextLines();
    const std::vector<std::string> csv = ValidCsvLines();
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* reason;  // empty: a malformed line, no limit named
    };
    // An amplitude is shortened to six digits, as 31.4159 shows, unless that would make it look
    // acceptable. The length messages also name the menu entry that sets the maximum.
    const Case cases[] = {
        {"long.txt", Replace(text, 1, " 1048576 "),
         "Line 2\nThe wave has 1048576 points; the selected instrument, NornA, takes 8 to 4096. "
         "The instrument type (Tool > Instrument Selection...) sets this maximum."},
        {"short.txt", Replace(text, 1, " 7 "), "takes 8 to 4096"},
        {"loud.txt", Replace(text, 3, " 25 "), "Line 4\nThe amplitude of 25 V lies outside "},
        // Six digits would show 20, which lies within the range: in full.
        {"edge.txt", Replace(text, 3, " 20.0000001 "), "Line 4\nThe amplitude of 20.0000001 V lies outside "},
        {"noisy.txt", Replace(text, 3, " 31.4159265358979 "), "Line 4\nThe amplitude of 31.4159 V lies outside "},
        {"slow.txt", Replace(text, 4, " 2000000 "),
         "Line 5\nThe period of 2000000 s lies outside"},
        {"fine.txt", Replace(text, 5, " 40 "),
         "Line 6\nThe quantisation of 40 bits lies outside 2 to 32 bits."},
        {"long.csv",
         Replace(csv, 1, "Vpp[V]:2.00E00,Period[S]:1.00E-05,Quantify:12,Data Dots:3,Max Dots:5000,End:2,Wave:1"),
         "Line 2\nThe wave has 5000 points; the selected instrument, NornA, takes 8 to 4096."},
        {"loud.csv",
         Replace(csv, 1, "Vpp[V]:2.50E01,Period[S]:1.00E-05,Quantify:12,Data Dots:3,Max Dots:8,End:2,Wave:1"),
         "The amplitude of 25 V lies outside"},
        {"word.txt", Replace(text, 1, " many "), ""},
        {"word.csv",
         Replace(csv, 1, "Vpp[V]:2.00E00,Period[S]:1.00E-05,Quantify:12,Data Dots:x,Max Dots:8,End:2,Wave:1"),
         ""},
    };
    for (const Case& c : cases) {
        WriteBytes(PathOf(c.name), Lines(c.lines));
        ExpectRefused(PathOf(c.name), 0, c.name);
        const std::string shown = messages->LastText();
        // A word in place of a number breaks no limit, so the message must not speak of a range.
        if (*c.reason)
            EXPECT_NE(shown.find(c.reason), std::string::npos) << c.name << ": " << shown;
        else
            EXPECT_EQ(shown.find("lies outside"), std::string::npos) << c.name << ": " << shown;
    }

    LanguageIndex = LanguageChinese;
    WriteBytes(PathOf("long.txt"), Lines(Replace(text, 1, " 1048576 ")));
    messages->Expect(platform::MsgAnswer::Ok);
    Open(PathOf("long.txt"));
    // The whole message is compared here, which also shows that nothing follows the last sentence.
    EXPECT_EQ(messages->LastText(),
              "文件格式不正确！\n第 2 行\n波形有 1048576 个点；所选仪器 NornA 可用 8 到 4096 个点。"
              "此上限由仪器类型（工具 > 仪器选择...）决定。");
    ExpectNothingChanged();
}

// Texts too long for the usual digits are read by their true value: an
// amplitude of 1e390 written out in full is no amplitude of 0 V.
TEST_F(OpenFiles, LongNumberTextsAreReadByTheirTrueValue) {
    // The digits before the exponent stand for 1e400, more than a double holds, and the E-10
    // brings it to 1e390, still too large. A reader that gave up on the long digits and returned 0
    // would blame the wrong value.
    const std::string zeros(400, '0');
    WriteBytes(PathOf("huge.txt"), Lines(Replace(ValidTextLines(), 3, " 1" + zeros + "E-10 ")));
    ExpectRefused(PathOf("huge.txt"), 4, "1e390 amplitude");
    // 1e-396 is a level of 0.
    WriteBytes(PathOf("tiny.txt"), Lines(Replace(ValidTextLines(), 9, " 0." + zeros + "1E5 ")));
    const AnalogWaveRecord& w = ExpectOpened(PathOf("tiny.txt"));
    EXPECT_EQ(w.Points[0].Y, 0.0);
    // The next level is intact, so the long text was consumed as exactly one line.
    EXPECT_EQ(w.Points[1].Y, -1.0);
}

// A level too small for a double reads as the zero of its sign (the nearest
// double to it, as the number reader gives it). Saved, a zero of either sign
// is the general text "0", with the blank of a number that is not negative,
// or the CSV's "0.00E00"; the saved file opens as the same document.
TEST_F(OpenFiles, LevelsBelowTheSmallestDoubleAreZerosOfTheirSign) {
    struct Case {
        bool csv;
        std::string line;     // the first point's level line
        bool negative;        // the zero read is -0.0
        std::string written;  // that line as a save writes it
    };
    // The smallest double above zero is about 4.9e-324, and a value below half of it rounds to
    // zero. That is why 2e-324 is enough here and 1e-400 is not needed.
    const Case cases[] = {
        {false, " -1e-400 ", true, " 0 "},
        {false, "-2e-324", true, " 0 "},
        {false, " -0.0000001E-320 ", true, " 0 "},
        {false, " 2e-324 ", false, " 0 "},
        {false, " +1E-400 ", false, " 0 "},
        {true, "1,-1e-400", true, "1,0.00E00"},
        {true, "1,-2.00E-324", true, "1,0.00E00"},
        {true, "1,\"-1E-400\"", true, "1,0.00E00"},
        {true, "1,2E-324", false, "1,0.00E00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t at = c.csv ? 4 : 9;
        const std::string path = PathOf(c.csv ? "tiny.csv" : "tiny.txt");
        WriteBytes(path, Lines(Replace(c.csv ? ValidCsvLines() : ValidTextLines(), at, c.line)));
        // A copy, because the slot is emptied and filled again below while this record is still
        // compared.
        const AnalogWaveRecord first = ExpectOpened(path);
        ASSERT_EQ(first.DataDots, 3);
        EXPECT_EQ(first.Points[0].Y, 0.0);
        // -0.0 == 0.0 is true, so the sign has to be asked for separately.
        EXPECT_EQ(std::signbit(first.Points[0].Y), c.negative);
        EXPECT_EQ(first.Points[1].Y, -1.0);

        StringSink saved;
        ASSERT_TRUE((c.csv ? WriteAnalogCsvFile : WriteAnalogTextFile)(first, saved));
        std::vector<std::string> lines;
        // Splits the saved bytes at CR LF. Text after the last line end would be dropped, so a
        // saved line counts only if it is properly ended.
        for (std::size_t b = 0, e; (e = saved.bytes.find("\r\n", b)) != std::string::npos; b = e + 2)
            lines.push_back(saved.bytes.substr(b, e - b));
        ASSERT_GT(lines.size(), at);
        EXPECT_EQ(lines[at], c.written);

        Forget();
        WriteBytes(path, saved.bytes);
        const AnalogWaveRecord again = ExpectOpened(path);
        EXPECT_EQ(again.MaxDots, first.MaxDots);
        EXPECT_EQ(again.DataDots, first.DataDots);
        EXPECT_EQ(again.Vpp, first.Vpp);
        EXPECT_EQ(again.Period, first.Period);
        ASSERT_EQ(again.Points.size(), first.Points.size());
        for (std::size_t i = 0; i < first.Points.size(); ++i) {
            EXPECT_EQ(again.Points[i].X, first.Points[i].X) << i;
            // The save dropped the sign of a negative zero, yet the comparison holds because both
            // zeros are equal.
            EXPECT_EQ(again.Points[i].Y, first.Points[i].Y) << i;
        }
        EXPECT_EQ(again.Segments, first.Segments);
        Forget();
    }
}

TEST_F(OpenFiles, RangeLimitsAreInclusiveAndFollowTheInstrument) {
    const std::vector<std::string> v = ValidTextLines();
    // Pairs of line index and text, with the lowest and highest value of each property. MinVpp and
    // MinPeriod go through GeneralText, so the file holds them as the program would write them.
    const std::vector<std::pair<size_t, std::string>> accepted = {
        {1, " 8 "}, {1, " 4096 "}, {3, " " + GeneralText(MinVpp) + " "}, {3, " 20 "},
        {4, " " + GeneralText(MinPeriod) + " "}, {4, " 1000000 "}, {5, " 2 "}, {5, " 32 "}};
    for (const auto& [index, text] : accepted) {
        WriteBytes(PathOf("ok.txt"), Lines(Replace(v, index, text)));
        ExpectOpened(PathOf("ok.txt"));
        Forget();
    }
    // 4097 points: refused for NornA, opened once NornB is selected.
    WriteBytes(PathOf("long.txt"), Lines(Replace(v, 1, " 4097 ")));
    messages->Expect(platform::MsgAnswer::Ok);
    // Refusal depends on the instrument selected at that moment: the same file, not written again,
    // opens after the switch to NornB.
    Open(PathOf("long.txt"));
    EXPECT_FALSE(AnalogSlotUsed[0]);
    UseInstrument(InstrumentNornB);
    EXPECT_EQ(ExpectOpened(PathOf("long.txt")).MaxDots, 4097);

    EXPECT_TRUE(IsQuantifyInRange(2));
    EXPECT_FALSE(IsQuantifyInRange(1));
    // NaN compares false with everything, so a check written as "below the minimum or above the
    // maximum" would let it pass. It must count as out of range.
    EXPECT_FALSE(IsVppInRange(std::nan("")));
    EXPECT_FALSE(IsMaxDotsInRange(-8));
}

// A wave of `length` points with `dots` of them defined, level k / 8 at
// point i for k = i % 17 - 8, one free segment over the defined points.
std::vector<std::string> FullTextLines(int length, int dots) {
    std::vector<std::string> l = {ValidTextLines()[0], " " + std::to_string(length) + " ",
                                  " " + std::to_string(dots) + " ", " 2 ", " 1E-05 ", " 12 ",
                                  " " + std::to_string(dots - 1) + " ", " 1 "};
    char level[32];
    for (int i = 0; i < dots; ++i) {
        l.push_back(" " + std::to_string(i) + " ");
        // Levels are eighths from -1 to 1, exact in binary and printed in full by %g, so the tests
        // can compare them with ==.
        std::snprintf(level, sizeof level, " %g ", (i % 17 - 8) / 8.0);
        l.push_back(level);
    }
    for (const std::string& f : std::vector<std::string>{" 1 ", " 0 ", " 0 ", " " + std::to_string(dots - 1) + " ",
                                                         " 0 ", " " + std::to_string(dots) + " "})
        l.push_back(f);
    for (int i = 0; i < 10; ++i) l.push_back(" 0 ");
    return l;
}
std::vector<std::string> FullCsvLines(int length, int dots) {
    std::vector<std::string> l = {ValidCsvLines()[0],
                                  "Vpp[V]:2.00E00,Period[S]:1.00E-05,Quantify:12,Data Dots:" + std::to_string(dots) +
                                      ",Max Dots:" + std::to_string(length) + ",End:" + std::to_string(dots - 1) +
                                      ",Wave:1",
                                  "", "X,Y[V]"};
    char volts[48];
    for (int i = 0; i < dots; ++i) {
        // An eighth needs at most three significant digits, so "%.2E" loses nothing: 0.875 is
        // 8.75E-01. printf writes a plus sign in exponents such as E+00, which the program's own
        // files don't have, and the reader must take both.
        std::snprintf(volts, sizeof volts, "%d,%.2E", i + 1, (i % 17 - 8) / 8.0);
        l.push_back(volts);
    }
    for (const std::string& f : std::vector<std::string>{" 1 ", " 0 ", " 0 ", " " + std::to_string(dots - 1) + " ",
                                                         " 0 ", " " + std::to_string(dots) + " "})
        l.push_back(f);
    for (int i = 0; i < 10; ++i) l.push_back(" 0 ");
    return l;
}

// The selected instrument's longest wave (4096 points for NornA), every
// point defined, opens whole; one point more is refused, as is one defined
// point more than the length.
TEST_F(OpenFiles, FilesOfTheLongestLengthOpenWholeAndOneMoreIsRefused) {
    // The lengths below are built around this maximum, so another instrument would make the test
    // pointless.
    ASSERT_EQ(MaxPoints, 4096);
    WriteBytes(PathOf("long.txt"), Lines(FullTextLines(4097, 4097)));
    ExpectRefused(PathOf("long.txt"), 2, "4097 points in a text file");
    EXPECT_NE(messages->LastText().find("The wave has 4097 points"), std::string::npos) << messages->LastText();
    WriteBytes(PathOf("long.csv"), Lines(FullCsvLines(4097, 4097)));
    ExpectRefused(PathOf("long.csv"), 2, "4097 points in a CSV file");
    EXPECT_NE(messages->LastText().find("The wave has 4097 points"), std::string::npos) << messages->LastText();
    WriteBytes(PathOf("over.txt"), Lines(FullTextLines(4096, 4097)));
    ExpectRefused(PathOf("over.txt"), 3, "4097 points defined in a wave of 4096");
    std::vector<std::string> over = FullCsvLines(4097, 4097);
    // 13 is the length of "Max Dots:4097". The file keeps its 4097 point lines, and just the
    // stated length goes down.
    over[1].replace(over[1].find("Max Dots:4097"), 13, "Max Dots:4096");
    WriteBytes(PathOf("over.csv"), Lines(over));
    ExpectRefused(PathOf("over.csv"), 2, "4097 points defined in a CSV wave of 4096");
    Forget();
    // The refusals above left messages, and the loop below requires that a full-length file shows
    // none.
    messages->shown.clear();
    for (const char* name : {"full.txt", "full.csv"}) {
        SCOPED_TRACE(name);
        const bool text = std::string(name).find("txt") != std::string::npos;
        WriteBytes(PathOf(name), Lines(text ? FullTextLines(4096, 4096) : FullCsvLines(4096, 4096)));
        const AnalogWaveRecord& w = ExpectOpened(PathOf(name));
        EXPECT_EQ(w.MaxDots, 4096);
        EXPECT_EQ(w.DataDots, 4096);
        EXPECT_EQ(w.LastIndex, 4095);
        ASSERT_EQ(w.Points.size(), 4097u);
        // Checks both ends of the wave: point 4095 has remainder 15, so k is 7 and the level
        // 0.875. A shift by one point would show up here.
        for (int i : {0, 1, 4094, 4095}) EXPECT_EQ(w.Points[i].Y, (i % 17 - 8) / 8.0) << i;
        ASSERT_EQ(w.SegmentCount, 1);
        EXPECT_EQ(w.Segments[0].EndIndex, 4095);
        EXPECT_TRUE(messages->shown.empty()) << messages->LastText();
        Forget();
    }
}

// A length below the instrument's shortest is refused in a CSV file as in a
// text file: a CSV wave that opened could otherwise be saved as a text file
// that never opens.
TEST_F(OpenFiles, CsvAndTextTakeTheSameLengthsAndQuotedItemsReadTheSame) {
    std::vector<std::string> v = ValidCsvLines();
    std::string props = v[1];
    // Five is still more than the three defined points, so the shortest length is the one rule
    // that is broken.
    props.replace(props.find("Max Dots:8"), 10, "Max Dots:5");
    WriteBytes(PathOf("five.csv"), Lines(Replace(v, 1, props)));
    ExpectRefused(PathOf("five.csv"), 2, "five.csv");
    EXPECT_NE(messages->LastText().find("The wave has 5 points; the selected instrument, NornA, takes 8 to 4096."),
              std::string::npos)
        << messages->LastText();

    std::vector<std::string> t = ValidTextLines();
    WriteBytes(PathOf("five.txt"), Lines(Replace(t, 1, " 5 ")));
    ExpectRefused(PathOf("five.txt"), 2, "five.txt");

    // A point locale needs no quotes, but a file that has them must read the same as one without.
    std::string quoted = "\"Vpp[V]:2.00E00\",\"Period[S]:1.00E-05\",Quantify:12,Data Dots:3,"
                         "Max Dots:8,End:2,Wave:1";
    WriteBytes(PathOf("quoted.csv"), Lines(Replace(v, 1, quoted)));
    const AnalogWaveRecord& q = ExpectOpened(PathOf("quoted.csv"));
    EXPECT_EQ(q.Vpp, 2.0);
    EXPECT_EQ(q.Period, 0.00001);
    EXPECT_EQ(q.Quantization, 12);
    EXPECT_EQ(q.DataDots, 3);
    EXPECT_EQ(q.MaxDots, 8);
}

// Each quoted item holds its decimal comma together. The segment lines are whole numbers and stay
// as they are.
TEST_F(OpenFiles, CommaLocaleCsvWithQuotesOpens) {
    DecimalSeparator = ',';
    std::vector<std::string> v = ValidCsvLines();
    v[1] = "\"Vpp[V]:2,00E00\",\"Period[S]:1,00E-05\",Quantify:12,Data Dots:3,Max Dots:8,End:2,Wave:1";
    v[4] = "1,\"5,00E-01\"";
    v[5] = "2,\"-1,00E00\"";
    v[6] = "3,\"2,50E-01\"";
    WriteBytes(PathOf("comma.csv"), Lines(v));
    const AnalogWaveRecord& w = ExpectOpened(PathOf("comma.csv"));
    EXPECT_EQ(w.Vpp, 2.0);
    EXPECT_EQ(w.Points[0].Y, 0.5);
    EXPECT_EQ(w.Points[1].Y, -1.0);
}

TEST_F(OpenFiles, BrokenSegmentTablesAreResetOverValidPoints) {
    const std::vector<std::string> t = ValidTextLines();
    const std::vector<std::string> c = ValidCsvLines();
    // The points are intact in these cases, so the file still opens and its table is replaced.
    // Some tables are cut short or unreadable. Others are well formed but don't fit: an end index
    // of 1 leaves point 2 without a segment, and five segments can't share three points.
    const std::pair<const char*, std::vector<std::string>> textCases[] = {
        {"segment length 0", Replace(t, 19, " 0 ")},
        {"no segments", Replace(t, 7, " 0 ")},
        {"more segments than points", Replace(t, 7, " 5 ")},
        {"file ends within the segment", Cut(t, 20)},
        {"segments that do not tile the points", Replace(t, 17, " 1 ")},
        {"unknown wave type", Replace(t, 18, " 12 ")},
        {"duty beyond 16 bits", Replace(t, 24, " 70000 ")},
        {"parameter not a number", Replace(t, 21, "x")},
    };
    const std::pair<const char*, std::vector<std::string>> csvCases[] = {
        {"segment length 0", Replace(c, 12, " 0 ")},
        {"no segments", [&] {
             auto v = c;
             v[1].replace(v[1].find("Wave:1"), 6, "Wave:0");
             return v;
         }()},
        {"file ends within the segment", Cut(c, 10)},
    };
    auto check = [&](const char* what, const std::vector<std::string>& lines, const char* name) {
        SCOPED_TRACE(what);
        WriteBytes(PathOf(name), Lines(lines));
        // A reset table doesn't refuse the file but tells the user, so an answer must be queued
        // here as well.
        messages->Expect(platform::MsgAnswer::Ok);
        const AnalogWaveRecord& w = ExpectOpened(PathOf(name));
        EXPECT_NE(messages->LastText().find("segment"), std::string::npos);
        EXPECT_EQ(w.DataDots, 3);
        EXPECT_EQ(w.Points[1].Y, -1.0);
        ASSERT_EQ(w.SegmentCount, 1);
        // One free segment over points 0 to 2, plus the spare entry that the vector keeps after
        // the counted ones.
        ASSERT_EQ(w.Segments.size(), 2u);
        EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
        EXPECT_EQ(w.Segments[0].StartIndex, 0);
        EXPECT_EQ(w.Segments[0].EndIndex, 2);
        EXPECT_EQ(w.Segments[0].Length, 3);
        EXPECT_EQ(hookLog.back(), "last 0");  // the window was built before the message
        Forget();
    };
    for (const auto& [what, lines] : textCases) check(what, lines, "seg.txt");
    for (const auto& [what, lines] : csvCases) check(what, lines, "seg.csv");
}

TEST_F(OpenFiles, ValidSegmentTableIsKeptAndLastIndexFollowsThePoints) {
    std::vector<std::string> t = ValidTextLines();
    t[6] = " 40 ";  // a wrong last index
    // Two segments: free 0..1 and a sine over point 2.
    t[7] = " 2 ";
    // The first segment now ends at point 1 with a length of 2, so that the second, over point 2
    // alone, completes the cover. Without this change the two would overlap and the table would be
    // reset.
    t[17] = " 1 ";
    t[19] = " 2 ";
    std::vector<std::string> second = {" 0 ", " 2 ", " 2 ", " 2 ", " 0 ", " 1 ", " 1.5 ", "-0.25 ",
                                       " 3 ", " 45 ", " 50 ", " 1 ", " 1 ", " 50 ", " 0 ", " 0.5 "};
    t.insert(t.end(), second.begin(), second.end());
    t.push_back("anything after the segments is not read");
    WriteBytes(PathOf("two.txt"), Lines(t));
    const AnalogWaveRecord& w = ExpectOpened(PathOf("two.txt"));
    // The 40 in the file is ignored, and the last index is worked out from the three data points.
    EXPECT_EQ(w.LastIndex, 2);
    ASSERT_EQ(w.SegmentCount, 2);
    EXPECT_EQ(w.Segments[1].Kind, SegmentStandard);
    EXPECT_EQ(w.Segments[1].Amplitude, 1.5f);
    EXPECT_EQ(w.Segments[1].Offset, -0.25f);
    EXPECT_EQ(w.Segments[1].Cycles, 3);
    EXPECT_EQ(w.Segments[1].Phase, 45.0f);
    EXPECT_EQ(w.Segments[1].Damp, 0.5f);
}

// A last line ended by a carriage return alone (no line feed after it) reads
// as that line with its line end: its value is neither lost, nor misread, nor
// refused, whether the lines before end in CR LF or LF. A file of one such
// line is refused at its missing second line, as it is with the line end.
TEST_F(OpenFiles, LastLineEndedByACarriageReturnAloneReadsAsWithItsLineEnd) {
    std::vector<std::string> text = ValidTextLines();
    std::vector<std::string> csv = ValidCsvLines();
    // Both values are exact in binary and end in a digit that matters, so losing the last
    // character or reading the carriage return as part of the number would change the result.
    text.back() = " 0.125 ";  // the segment's damping, the file's last item
    csv.back() = "-0.375";
    struct Case {
        const char* what;
        bool csv;
        std::vector<std::string> lines;
        const char* lineEnd;  // of every line but the last
        bool segments;        // the table is there: kept with its last item
        int refusedAt;        // 0: opens
    };
    const Case cases[] = {
        {"text, CR LF lines", false, text, "\r\n", true, 0},
        {"text, LF lines", false, text, "\n", true, 0},
        {"text ending at its last level", false, Cut(text, 14), "\r\n", false, 0},
        {"text ending in an empty line", false, [&] { auto l = text; l.push_back(""); return l; }(), "\r\n", true, 0},
        {"text of one line", false, Cut(text, 1), "\r\n", false, 2},
        {"CSV, CR LF lines", true, csv, "\r\n", true, 0},
        {"CSV, LF lines", true, csv, "\n", true, 0},
        {"CSV ending at its last point", true, Cut(csv, 7), "\r\n", false, 0},
        {"CSV of one line", true, Cut(csv, 1), "\r\n", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        messages->shown.clear();
        // The markers are set again after Forget, because a case that is refused needs them and an
        // earlier case may have opened over them.
        MarkUntouched();
        std::string bytes;
        // Joins all lines but the last with the chosen line end; the last gets its lone carriage
        // return below.
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i) bytes += c.lines[i] + c.lineEnd;
        bytes += c.lines.back() + "\r";
        const std::string path = PathOf(c.csv ? "cr.csv" : "cr.txt");
        WriteBytes(path, bytes);
        if (c.refusedAt > 0) {
            ExpectRefused(path, c.refusedAt, c.what);
            continue;
        }
        if (!c.segments) messages->Expect(platform::MsgAnswer::Ok);  // the segment-table repair
        const AnalogWaveRecord& w = ExpectOpened(path);
        ASSERT_EQ(w.DataDots, 3);
        // The levels the point lines name: a text line holds the level, a
        // CSV line "X,volts" the volts, 2 V / Vpp of full scale (Vpp 2 V).
        for (int i = 0; i < 3; ++i) {
            const std::string& line = c.lines[c.csv ? 4 + i : 9 + 2 * i];
            // Takes the expected level from the line itself, after the comma in a CSV. strtod
            // skips the leading blank and stops at the trailing one.
            const double level = std::strtod(line.c_str() + (c.csv ? line.find(',') + 1 : 0), nullptr);
            EXPECT_EQ(w.Points[i].Y, level) << i;
        }
        ASSERT_EQ(w.SegmentCount, 1);
        EXPECT_EQ(w.Segments[0].Length, 3);
        if (c.segments) {
            EXPECT_TRUE(messages->shown.empty()) << messages->LastText();
            EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
            // strtof, because the damping is single precision and is compared for equality.
            EXPECT_EQ(w.Segments[0].Damp, std::strtof((c.csv ? csv : text).back().c_str(), nullptr));
        } else {
            EXPECT_NE(messages->LastText().find("segment"), std::string::npos);
        }
    }
}

// Builds file bytes with the low byte first, the order in which the binary writer stores its
// words.
std::string Words(std::initializer_list<uint16_t> words) {
    std::string s;
    for (uint16_t w : words) {
        s += static_cast<char>(w & 0xFF);
        s += static_cast<char>(w >> 8);
    }
    return s;
}

TEST_F(OpenFiles, BinaryFileEndsAtTheFirstZeroWordAndMarksAreNoEnd) {
    // The top two bits are marks and are stripped from the level: 0x4000 has code 0, so it reads
    // as -1, and 0x7FFF reads as 1. A word ends the wave only if all its bits are zero, and 0x1234
    // after it is not read.
    WriteBytes(PathOf("marks.qwf"), Words({0x8000, 0x4000, 0x3FFF, 0x7FFF, 0xFFFF, 0, 0x1234}));
    // Five points are fewer than the shortest wave (8): they open within
    // that length, and the user is told.
    messages->Expect(platform::MsgAnswer::Ok);
    const AnalogWaveRecord& w = ExpectOpened(PathOf("marks.qwf"));
    EXPECT_EQ(messages->LastText(),
              "This file holds 5 points; the selected instrument, NornA, takes waves of 8 to 4096 points, so "
              "the wave opened with a length of 8 and its 5 points defined.");
    ASSERT_EQ(w.DataDots, 5);
    EXPECT_EQ(w.MaxDots, 8);
    EXPECT_EQ(w.Points.size(), 9u);
    EXPECT_EQ(w.LastIndex, 4);
    const double expected[] = {-1, -1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.Points[i].Y, expected[i]) << i;
        EXPECT_EQ(w.Points[i].X, i);
    }
    // The stored property defaults were never written.
    EXPECT_EQ(w.Vpp, 2.0);
    EXPECT_EQ(w.Period, 0.00001);
    EXPECT_EQ(w.Quantization, 12);
    EXPECT_NE(std::find(hookLog.begin(), hookLog.end(), "inserttools"), hookLog.end());  // room to insert
}

TEST_F(OpenFiles, BinarySizesAndCaps) {
    // 4096 words whose last 96 are zero give 4000 points.
    std::string bytes = std::string(2 * 4096, '\0');
    // Setting the high byte alone gives 0x8000, a point of code 0 that is still not a zero word.
    for (int i = 0; i < 4000; ++i) bytes[2 * i + 1] = static_cast<char>(0x80);
    WriteBytes(PathOf("a.qwf"), bytes);
    EXPECT_EQ(ExpectOpened(PathOf("a.qwf")).DataDots, 4000);
    EXPECT_EQ(AnalogWaves[0].Segments[0].Length, 4000);
    EXPECT_EQ(AnalogWaves[0].ViewEnd, 3999);
    Forget();
    // No zero word: every word; more than MaxPoints: MaxPoints.
    WriteBytes(PathOf("b.qwf"), std::string(2 * 100, '\x11'));
    EXPECT_EQ(ExpectOpened(PathOf("b.qwf")).DataDots, 100);
    Forget();
    WriteBytes(PathOf("c.qwf"), std::string(2 * 5000, '\x11'));
    messages->Expect(platform::MsgAnswer::Ok);  // the points left out are told
    EXPECT_EQ(ExpectOpened(PathOf("c.qwf")).DataDots, 4096);
    Forget();
    // A last odd byte is the low byte of a word.
    WriteBytes(PathOf("d.qwf"), Words({0x8001, 0x8002}) + "\x05");
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_EQ(ExpectOpened(PathOf("d.qwf")).DataDots, 3);
}

// A binary file longer than the instrument takes opens capped, and the user
// learns how many points were left out and why before its window shows.
TEST_F(OpenFiles, CappedBinaryFileTellsThePointsLeftOutBeforeTheWindowShows) {
    std::vector<std::string> logAtMessage;
    // Replaces the fixture's responder to record what the hooks had done when the message
    // appeared. The lambda holds references to locals, so the old responder, kept here, must be
    // put back before the test ends.
    auto scripted = platform::SetMessageResponder([&](const platform::MessageRequest& r) {
        // Still adds to the fixture's list, so LastText and the count checks keep working.
        messages->shown.push_back(r);
        logAtMessage = hookLog;
        return platform::MsgAnswer::Ok;
    });
    struct Case {
        int instrument;
        std::size_t words;
        std::size_t zeroAt;  // a zero word ends the wave there (0: none)
        int language;
        const char* text;
    };
    // The number left out is the points found minus the instrument's maximum: 5000 - 4096 = 904,
    // and 4500 - 4096 = 404 where a zero word ends the wave before the file's 6000 words.
    const Case cases[] = {
        {InstrumentNornA, 5000, 0, LanguageEnglish,
         "This file holds 5000 points; the selected instrument, NornA, takes at most 4096, so only "
         "the first 4096 points were opened and the last 904 were left out. Saving the wave writes "
         "only the points that were opened. The instrument type (Tool > Instrument Selection...) "
         "sets the maximum."},
        {InstrumentNornC, 1500000, 0, LanguageEnglish,
         "This file holds 1500000 points; the selected instrument, NornC, takes at most 1048576, so "
         "only the first 1048576 points were opened and the last 451424 were left out."},
        // The count stops at the file's first zero word.
        {InstrumentNornA, 6000, 4500, LanguageChinese,
         "此文件有 4500 个点；所选仪器 NornA 最多可用 4096 个点，因此只打开了前 4096 个点，其余 404 "
         "个点被舍弃。保存此波形时只写入已打开的点。最大点数由仪器类型（工具 > 仪器选择...）决定。"},
    };
    for (const Case& c : cases) {
        UseInstrument(c.instrument);
        LanguageIndex = c.language;
        std::string bytes(2 * c.words, '\x11');
        // Both bytes of the word are cleared, since one nonzero byte would keep it a point.
        if (c.zeroAt) bytes[2 * c.zeroAt] = bytes[2 * c.zeroAt + 1] = '\0';
        WriteBytes(PathOf("long.qwf"), bytes);
        messages->shown.clear();
        const AnalogWaveRecord& w = ExpectOpened(PathOf("long.qwf"));
        EXPECT_EQ(w.DataDots, MaxPoints);
        ASSERT_EQ(messages->shown.size(), 1u) << c.words;
        // Compares the beginning only, as the NornC case gives just the first sentence.
        EXPECT_EQ(messages->LastText().rfind(c.text, 0), 0u) << messages->LastText();
        // The window hook must be absent when the message comes and present exactly once
        // afterwards.
        EXPECT_EQ(std::count(logAtMessage.begin(), logAtMessage.end(), "show 0"), 0)
            << "told only after the window showed";
        EXPECT_EQ(std::count(hookLog.begin(), hookLog.end(), "show 0"), 1);
        Forget();
    }
    // A file that fits says nothing.
    messages->shown.clear();
    WriteBytes(PathOf("fits.qwf"), std::string(2 * 4096, '\x11'));
    EXPECT_EQ(ExpectOpened(PathOf("fits.qwf")).DataDots, 4096);
    EXPECT_TRUE(messages->shown.empty());
    platform::SetMessageResponder(scripted);
}

TEST_F(OpenFiles, BinaryTakesTheStoredPropertyDefaults) {
    DecimalSeparator = ',';
    // A binary file stores levels alone, so amplitude, period and quantisation come from the
    // settings. The values are stored with the current decimal separator, and the key names must
    // be spelled exactly as they are here to be found.
    platform::SaveSetting("Quillon", "Quillon_Property", "Ampltude", "5,5");
    platform::SaveSetting("Quillon", "Quillon_Property", "Period", "0,001");
    platform::SaveSetting("Quillon", "Quillon_Property", "Quanit", "14");
    // Eight points, the shortest wave NornA takes, so no message about the length gets in the way.
    WriteBytes(PathOf("p.qwf"), Words({0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0xC008}));
    const AnalogWaveRecord& w = ExpectOpened(PathOf("p.qwf"));
    EXPECT_EQ(w.Vpp, 5.5);
    EXPECT_EQ(w.Period, 0.001);
    EXPECT_EQ(w.Quantization, 14);
    Forget();
    // A stored value that is no number, or out of range, gives the default.
    platform::SaveSetting("Quillon", "Quillon_Property", "Ampltude", "loud");
    platform::SaveSetting("Quillon", "Quillon_Property", "Quanit", "40");
    // The same file is read again with the new settings. This names the same slot as w, whose
    // values were therefore checked before. "loud" gives way to 2 V, and 40 bits, above the limit
    // of 32, to 12.
    const AnalogWaveRecord& d = ExpectOpened(PathOf("p.qwf"));
    EXPECT_EQ(d.Vpp, 2.0);
    EXPECT_EQ(d.Quantization, 12);
}

TEST_F(OpenFiles, RefusedFileIsNotHeldOpen) {
    WriteBytes(PathOf("again.txt"), Lines(Replace(ValidTextLines(), 1, " 7 ")));
    messages->Expect(platform::MsgAnswer::Ok);
    Open(PathOf("again.txt"));
    // The same file, rewritten at once, opens.
    WriteBytes(PathOf("again.txt"), Lines(ValidTextLines()));
    EXPECT_EQ(ExpectOpened(PathOf("again.txt")).MaxDots, 8);
}

}  // namespace
