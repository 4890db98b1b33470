// The digital pattern file: its bytes, round trips, the refused files, and
// the Save, Save As and Open commands with their dialogs, questions and slots.
#include "digital/DigitRecords.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/SaveMessages.h"
#include "tests/files/FileFixture.h"
#include "tests/support/OrdinaryUser.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

namespace fs = std::filesystem;
using namespace digital;
using platform::MsgAnswer;

// A row on the given channel bits; a bus when it has more than one.
DigitEntryRecord Row(const std::string& name, std::vector<int> bits, int firstLine, int length,
                     bool expanded = false, int radix = RadixBinary, int start = 0) {
    DigitEntryRecord r;
    r.Name = name;
    r.Radix = radix;
    r.IsBus = bits.size() > 1;
    r.Expanded = expanded;
    r.Width = static_cast<int>(bits.size());
    r.StartNumber = start;
    r.FirstLine = firstLine;
    r.Length = length;
    for (std::size_t j = 0; j < bits.size(); ++j) r.MemberBits[j] = static_cast<std::uint8_t>(bits[j]);
    return r;
}

// The example document: 8 dots at 100000 dots per second, cursor at dot 1,
// channel CLK on bit 0 with the samples 1, 0, 1, 0.
DigitWaveRecord ClockDocument() {
    DigitWaveRecord d;
    d.MaxDots = 8;
    d.Rate = 100000;
    d.Position = 1;
    d.RowCount = 1;
    d.ChannelCount = 1;
    d.SampleLength = 4;
    d.ChannelMask = 1;
    d.Samples = {1, 0, 1, 0, 0};
    d.Rows = {Row("CLK", {0}, 0, 4), DigitEntryRecord{}};
    return d;
}

// A richer document: an expanded 16-member bus is impossible beside other
// rows, so a collapsed bus of 3, an expanded bus of 2, a channel.
DigitWaveRecord BusDocument() {
    DigitWaveRecord d;
    d.MaxDots = 64;
    d.Rate = 12345.678;
    d.Position = 7;
    d.Rows = {Row("DATA", {5, 6, 7}, 0, 40, false, RadixHex, 3),
              Row("A_B", {2, 1}, 1, 64, true, RadixDecimal, 100),
              Row("CS", {15}, 4, 10, false, RadixOctal), DigitEntryRecord{}};
    d.RowCount = 3;
    d.ChannelCount = 6;
    d.ChannelMask = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 2) | (1u << 1) | (1u << 15);
    d.SampleLength = 64;
    d.Samples.assign(65, 0);
    for (int i = 0; i < 64; ++i) d.Samples[i] = static_cast<std::int32_t>((i * 2654435761u) & 0x80E6u);
    d.Samples[3] = -2147483647 - 1;  // the whole word is kept, bits beyond the channels too
    return d;
}

std::string Bytes(const DigitWaveRecord& d) {
    StringSink sink;
    EXPECT_TRUE(WriteDigitalPatternFile(d, sink));
    return sink.bytes;
}

void ExpectSameDocument(const DigitWaveRecord& a, const DigitWaveRecord& b) {
    EXPECT_EQ(a.MaxDots, b.MaxDots);
    EXPECT_EQ(a.Rate, b.Rate);
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.RowCount, b.RowCount);
    EXPECT_EQ(a.ChannelCount, b.ChannelCount);
    EXPECT_EQ(a.ChannelMask, b.ChannelMask);
    ASSERT_EQ(a.SampleLength, b.SampleLength);
    for (int i = 0; i < a.SampleLength; ++i) ASSERT_EQ(a.Samples[i], b.Samples[i]) << "sample " << i;
    ASSERT_GT(b.Samples.size(), static_cast<std::size_t>(b.SampleLength));
    EXPECT_EQ(b.Samples[b.SampleLength], 0);
    for (int r = 0; r < a.RowCount; ++r) {
        const DigitEntryRecord &x = a.Rows[r], &y = b.Rows[r];
        EXPECT_EQ(x.Name, y.Name) << r;
        EXPECT_EQ(x.Radix, y.Radix) << r;
        EXPECT_EQ(x.IsBus, y.IsBus) << r;
        EXPECT_EQ(x.Expanded, y.Expanded) << r;
        EXPECT_EQ(x.Width, y.Width) << r;
        EXPECT_EQ(x.StartNumber, y.StartNumber) << r;
        EXPECT_EQ(x.FirstLine, y.FirstLine) << r;
        EXPECT_EQ(x.Length, y.Length) << r;
        for (int j = 0; j < x.Width; ++j) EXPECT_EQ(x.MemberBits[j], y.MemberBits[j]) << r << "/" << j;
    }
}

class PatternFiles : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        ResetDigitDocuments();
        DigitFileWindows() = DigitFileWindowHooks{};
        DigitFileWindows().ShowOpenedDigitWave = [this](int slot, int previous, const std::string& path) {
            hookLog.push_back("window " + std::to_string(slot) + " " + std::to_string(previous) + " " + path);
        };
        DigitFileWindows().SetDigitWindowCaption = [this](int slot, const std::string& path) {
            hookLog.push_back("caption " + std::to_string(slot) + " " + path);
        };
    }
    void TearDown() override {
        DigitFileWindows() = DigitFileWindowHooks{};
        ResetDigitDocuments();
        FileTest::TearDown();
    }

    // A document in `slot` with its window open, modified, without a file.
    DigitWaveRecord& Put(int slot, DigitWaveRecord doc) {
        DigitWaves[slot] = std::move(doc);
        DigitWaves[slot].Modified = true;
        DigitWaves[slot].Title = "Digital Waveform " + std::to_string(slot);
        DigitSlotUsed[slot] = true;
        ++DigitWindowCount;
        return DigitWaves[slot];
    }
};

// ---- The bytes ----

TEST_F(PatternFiles, ExampleDocumentIsItsTwentyLinesInEitherLocale) {
    const std::string expected = Lines({" 8 ", " 100000 ", " 1 ", " 1 ", " 1 ", " 4 ", " 1 ",
                                        " 1 ", " 0 ", " 1 ", " 0 ",
                                        " 0 ", " 0 ", " 1 ", " 0 ", "CLK", " 0 ", " 0 ", " 4 ", " 0 "});
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        EXPECT_EQ(Bytes(ClockDocument()), expected) << separator;
    }
    // A fractional rate takes the locale's separator and reads back in it.
    DigitWaveRecord d = ClockDocument();
    d.Rate = 2.5;
    for (auto [separator, line] : {std::pair{'.', " 2.5 "}, std::pair{',', " 2,5 "}}) {
        DecimalSeparator = separator;
        const std::string bytes = Bytes(d);
        EXPECT_EQ(bytes.substr(5, 7), std::string(line) + "\r\n") << separator;
        WriteBytes(PathOf("r.DPAT"), bytes);
        DigitalReadResult r = ReadDigitalPatternFile(PathOf("r.DPAT"));
        ASSERT_EQ(r.Status, ReadStatus::Ok) << separator;
        EXPECT_EQ(r.Doc.Rate, 2.5);
    }
}

TEST_F(PatternFiles, RowsWriteTheirMembersAndFlagsAsOneOrZero) {
    DigitWaveRecord d;
    d.MaxDots = 8;
    d.Rate = 1;
    d.Rows = {Row("BUS", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0, 0, false)};
    d.RowCount = 1;
    d.ChannelCount = 16;
    d.ChannelMask = 0xFFFF;
    d.SampleLength = 0;
    d.Samples = {0};
    const std::string bytes = Bytes(d);
    std::vector<std::string> lines = {" 8 ", " 1 ", " 0 ", " 1 ", " 16 ", " 0 ", " 65535 ",
                                      " 0 ", " 1 ", " 16 ", " 0 ", "BUS", " 0 ", " 0 ", " 0 "};
    for (int b = 15; b >= 0; --b) lines.push_back(" " + std::to_string(b) + " ");
    EXPECT_EQ(bytes, Lines(lines));

    // No rows, no samples: the seven header lines alone.
    DigitWaveRecord empty;
    empty.MaxDots = 100;
    empty.Rate = 2000000;
    empty.Samples = {0};
    EXPECT_EQ(Bytes(empty), Lines({" 100 ", " 2000000 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}));
}

TEST_F(PatternFiles, ReadingGivesBackWhatWasWritten) {
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (const DigitWaveRecord& d : {ClockDocument(), BusDocument()}) {
            WriteBytes(PathOf("rt.DPAT"), Bytes(d));
            DigitalReadResult r = ReadDigitalPatternFile(PathOf("rt.DPAT"));
            ASSERT_EQ(r.Status, ReadStatus::Ok) << r.Line << " " << r.Error;
            ExpectSameDocument(d, r.Doc);
            EXPECT_EQ(r.Doc.Rows.size(), static_cast<std::size_t>(d.RowCount) + 1);
        }
    }
    // Blanks around numbers and LF line ends are taken; flags other than 0 are set.
    WriteBytes(PathOf("loose.DPAT"),
               "8\n\t100000\n1  \n1\n1\n4\n1\n1\n0\n1\n0\n 0\n0\n1\n-7 \nCLK\n0\n0\n4\n0\n");
    DigitalReadResult r = ReadDigitalPatternFile(PathOf("loose.DPAT"));
    ASSERT_EQ(r.Status, ReadStatus::Ok) << r.Line;
    EXPECT_FALSE(r.Doc.Rows[0].IsBus);
    EXPECT_TRUE(r.Doc.Rows[0].Expanded);
}

// A last line ended by a carriage return alone opens through the Open command
// as that line with its line end: the last member bit is read, not lost or
// refused, whether the lines before end in CR LF or LF. A file of one such
// line is refused at its missing second line, as it is with the line end.
TEST_F(PatternFiles, LastLineEndedByACarriageReturnAloneOpensAsWithItsLineEnd) {
    // 8 dots at 100000 dots per second, cursor at 1; channel CLK on bit 11
    // (the mask 2^11) with the samples 2048, 0, 2048, 0.
    const std::vector<std::string> items = {" 8 ", " 100000 ", " 1 ", " 1 ", " 1 ", " 4 ", " 2048 ",
                                            " 2048 ", " 0 ", " 2048 ", " 0 ",
                                            " 0 ", " 0 ", " 1 ", " 0 ", "CLK", " 0 ", " 0 ", " 4 ", " 11 "};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* lineEnd;  // of every line but the last
    };
    std::vector<std::string> emptyLast = items;
    emptyLast.push_back("");
    const Case cases[] = {
        {"CR LF lines", items, "\r\n"},
        {"LF lines", items, "\n"},
        {"an empty last line", emptyLast, "\r\n"},
        {"one line", {items[0]}, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDigitDocuments();
        hookLog.clear();
        std::string bytes;
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i) bytes += c.lines[i] + c.lineEnd;
        WriteBytes(PathOf("cr.DPAT"), bytes + c.lines.back() + "\r");
        AnswerDialog(PathOf("cr.DPAT"));
        if (c.lines.size() == 1) {
            messages->Expect(MsgAnswer::Ok);
            OpenDigitWave();
            EXPECT_EQ(messages->LastText(), "The file format is invalid！\nLine 2");
            EXPECT_FALSE(DigitSlotUsed[0]);
            EXPECT_TRUE(hookLog.empty());
            continue;
        }
        OpenDigitWave();
        ASSERT_TRUE(DigitSlotUsed[0]);
        EXPECT_EQ(hookLog.size(), 1u);
        const DigitWaveRecord& d = DigitWaves[0];
        EXPECT_EQ(d.MaxDots, 8);
        EXPECT_EQ(d.Rate, 100000.0);
        EXPECT_EQ(d.Position, 1);
        EXPECT_EQ(d.ChannelMask, 1u << 11);
        ASSERT_EQ(d.SampleLength, 4);
        EXPECT_EQ(d.Samples, (DigitWords{2048, 0, 2048, 0, 0}));
        ASSERT_EQ(d.RowCount, 1);
        EXPECT_EQ(d.Rows[0].Name, "CLK");
        EXPECT_EQ(d.Rows[0].Width, 1);
        EXPECT_EQ(d.Rows[0].Length, 4);
        EXPECT_EQ(d.Rows[0].MemberBits[0], 11);
    }
}

TEST_F(PatternFiles, LongDocumentsFromAPasteOpenAgain) {
    // Samples and row lengths beyond the length in dots, and a read-back of
    // fewer than 8 dots, are documents the program makes itself.
    DigitWaveRecord d = ClockDocument();
    d.MaxDots = 3;
    d.Position = 3;
    d.SampleLength = 20;
    d.Samples.assign(21, 1);
    d.Rows[0].Length = 20;
    WriteBytes(PathOf("long.DPAT"), Bytes(d));
    DigitalReadResult r = ReadDigitalPatternFile(PathOf("long.DPAT"));
    ASSERT_EQ(r.Status, ReadStatus::Ok) << r.Line << r.Error;
    ExpectSameDocument(d, r.Doc);
}

// Each refused file, by the line at fault (0: the document as a whole).
TEST_F(PatternFiles, RefusedFilesNameTheirLine) {
    auto example = [](int line, std::string replacement) {
        std::vector<std::string> l = {" 8 ", " 100000 ", " 1 ", " 1 ", " 1 ", " 4 ", " 1 ",
                                      " 1 ", " 0 ", " 1 ", " 0 ",
                                      " 0 ", " 0 ", " 1 ", " 0 ", "CLK", " 0 ", " 0 ", " 4 ", " 0 "};
        l[static_cast<std::size_t>(line - 1)] = std::move(replacement);
        std::string s;
        for (const auto& x : l) s += x + "\r\n";
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int line;
    };
    const std::string full = example(1, " 8 ");
    auto firstLines = [&full](int count) {
        std::size_t at = 0;
        for (int i = 0; i < count; ++i) at = full.find("\r\n", at) + 2;
        return full.substr(0, at);
    };
    const Case cases[] = {
        {"empty file", "", 1},
        {"ends in the header", firstLines(5), 6},
        {"ends in the samples", firstLines(10), 11},
        {"ends in the row", firstLines(15), 16},
        {"ends before the member", firstLines(19), 20},
        {"length not a number", example(1, "eight"), 1},
        {"length 0", example(1, " 0 "), 1},
        {"length above 1048576", example(1, " 1048577 "), 1},
        {"length with a fraction", example(1, " 8.5 "), 1},
        {"rate 0", example(2, " 0 "), 2},
        {"rate above 2000000", example(2, " 2000001 "), 2},
        {"rate not finite", example(2, " 1E999 "), 2},
        {"rate written with a comma", example(2, " 2,5 "), 2},
        {"position negative", example(3, "-1 "), 3},
        {"position past the length", example(3, " 9 "), 3},
        {"row count beyond its byte", example(4, " 256 "), 4},
        {"row count beyond 16", example(4, " 17 "), 4},
        {"channel count disagrees", example(5, " 2 "), 0},
        {"sample count negative", example(6, "-4 "), 6},
        {"sample count above 4194304", example(6, " 4194305 "), 6},
        {"mask beyond 32 bits", example(7, " 4294967296 "), 7},
        {"mask disagrees", example(7, " 3 "), 0},
        {"sample not a number", example(9, " x "), 9},
        {"radix 4", example(12, " 4 "), 12},
        {"radix negative", example(12, "-1 "), 12},
        {"bus flag beyond 16 bits", example(13, " 40000 "), 13},
        {"width 0", example(14, " 0 "), 14},
        {"width 17", example(14, " 17 "), 14},
        {"start number 101", example(17, " 101 "), 17},
        {"first line off the chain", example(18, " 1 "), 0},
        {"row longer than the samples", example(19, " 5 "), 0},
        {"row length negative", example(19, "-1 "), 19},
        {"member bit 16", example(20, " 16 "), 0},
        {"member bit beyond its byte", example(20, " 256 "), 20},
    };
    for (const Case& c : cases) {
        WriteBytes(PathOf("bad.DPAT"), c.bytes);
        DigitalReadResult r = ReadDigitalPatternFile(PathOf("bad.DPAT"));
        EXPECT_EQ(r.Status, ReadStatus::Invalid) << c.what;
        EXPECT_EQ(r.Line, c.line) << c.what;
        if (c.line == 0) {
            EXPECT_FALSE(r.Error.empty()) << c.what;
        }
    }
    EXPECT_EQ(ReadDigitalPatternFile(PathOf("missing.DPAT")).Status, ReadStatus::Unreadable);
}

// Rows the program could not work with or save again: a bus flag that
// contradicts the width, and names that hold anything but letters, digits
// and "_", or are empty or longer than the limit. Each is refused at its line
// with a reason; the longest allowed name opens.
TEST_F(PatternFiles, RowsAndNamesTheProgramCannotHoldAreRefusedAtTheirLine) {
    // The example document with line `line` (1-based) replaced.
    auto example = [](int line, std::string replacement) {
        std::vector<std::string> l = {" 8 ", " 100000 ", " 1 ", " 1 ", " 1 ", " 4 ", " 1 ",
                                      " 1 ", " 0 ", " 1 ", " 0 ",
                                      " 0 ", " 0 ", " 1 ", " 0 ", "CLK", " 0 ", " 0 ", " 4 ", " 0 "};
        l[static_cast<std::size_t>(line - 1)] = std::move(replacement);
        return l;
    };
    // A row of two members (bits 0 and 1) with the bus flag given.
    auto twoWide = [](const char* busFlag) {
        return std::vector<std::string>{" 8 ", " 100000 ", " 1 ", " 1 ", " 2 ", " 4 ", " 3 ",
                                        " 1 ", " 0 ", " 3 ", " 0 ",
                                        " 0 ", busFlag, " 2 ", " 0 ", "AB", " 0 ", " 0 ", " 4 ", " 0 ", " 1 "};
    };
    const std::string longest(MaxPatternNameLength, 'n');
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int line;  // 0: the file opens
        std::string reason;
    };
    const Case cases[] = {
        {"a bus of one channel", example(13, " 1 "), 14, "bus flag"},
        {"two channels that are no bus", twoWide(" 0 "), 14, "bus flag"},
        {"two channels as a bus", twoWide(" 1 "), 0, ""},
        {"carriage return inside the name", example(16, "CL\rK"), 16, "letters, digits"},
        {"carriage return ending the name", example(16, "CLK\r"), 16, "letters, digits"},
        {"tab in the name", example(16, "CL\tK"), 16, "letters, digits"},
        {"escape in the name", example(16, "CL\x1bK"), 16, "letters, digits"},
        {"blank in the name", example(16, "CL K"), 16, "letters, digits"},
        {"blank after the name", example(16, "CLK "), 16, "letters, digits"},
        {"letter of another alphabet", example(16, "CLK\xc3\xa9"), 16, "letters, digits"},
        {"empty name", example(16, ""), 16, "letters, digits"},
        {"name of digits and _", example(16, "_0_9az_AZ"), 0, ""},
        {"the longest name", example(16, longest), 0, ""},
        {"one character longer", example(16, longest + "n"), 16, std::to_string(MaxPatternNameLength)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(PathOf("row.DPAT"), Lines(c.lines));
        const DigitalReadResult r = ReadDigitalPatternFile(PathOf("row.DPAT"));
        if (c.line == 0) {
            EXPECT_EQ(r.Status, ReadStatus::Ok) << r.Line << " " << r.Error;
            continue;
        }
        EXPECT_EQ(r.Status, ReadStatus::Invalid);
        EXPECT_EQ(r.Line, c.line);
        EXPECT_NE(r.Error.find(c.reason), std::string::npos) << r.Error;
    }

    // The longest name survives a save and an open.
    DigitWaveRecord d = ClockDocument();
    d.Rows[0].Name = longest;
    WriteBytes(PathOf("longest.DPAT"), Bytes(d));
    const DigitalReadResult again = ReadDigitalPatternFile(PathOf("longest.DPAT"));
    ASSERT_EQ(again.Status, ReadStatus::Ok) << again.Line << " " << again.Error;
    EXPECT_EQ(again.Doc.Rows[0].Name, longest);

    // Through Open, in both languages: the line, then why.
    WriteBytes(PathOf("cr.DPAT"), Lines(example(16, "CL\rK")));
    AnswerDialog(PathOf("cr.DPAT"));
    messages->Expect(MsgAnswer::Ok);
    OpenDigitWave();
    EXPECT_EQ(messages->LastText().rfind("The file format is invalid！\nLine 16\nA row name must be", 0), 0u)
        << messages->LastText();
    WriteBytes(PathOf("flag.DPAT"), Lines(example(13, " 1 ")));
    AnswerDialog(PathOf("flag.DPAT"));
    messages->Expect(MsgAnswer::Ok);
    LanguageIndex = LanguageChinese;
    OpenDigitWave();
    EXPECT_EQ(messages->LastText().rfind("文件格式不正确！\n第 14 行\n总线", 0), 0u) << messages->LastText();
    EXPECT_EQ(DigitWindowCount, 0);
    EXPECT_TRUE(hookLog.empty());
}

// ---- Open ----

TEST_F(PatternFiles, OpenTakesTheLowestFreeSlotAndBuildsItsWindow) {
    Put(0, ClockDocument());
    Put(2, ClockDocument());
    EditorMode = 1;
    ui->activeTag = 12;
    DigitWindowReady = false;
    const DigitWaveRecord saved = BusDocument();
    WriteBytes(PathOf("bus"), Bytes(saved));  // no extension: read whatever the name
    AnswerDialog(PathOf("bus"));
    OpenDigitWave();

    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "打开波形文件");
    EXPECT_EQ(dialogs[0].filter, "数字波形文件(.DPAT)|*.DPAT");
    EXPECT_EQ(dialogs[0].fileName, "");
    EXPECT_EQ(dialogs[0].initialFolder, TempFolder() + "/program/temp");
    ASSERT_TRUE(DigitSlotUsed[1]);
    EXPECT_EQ(DigitWindowCount, 3);
    EXPECT_TRUE(DigitWindowReady);
    const DigitWaveRecord& d = DigitWaves[1];
    ExpectSameDocument(saved, d);
    EXPECT_EQ(d.FilePath, PathOf("bus"));
    EXPECT_EQ(d.OpenPath, PathOf("bus"));
    EXPECT_EQ(d.Title, "bus");
    EXPECT_FALSE(d.Modified);
    EXPECT_EQ(hookLog, std::vector<std::string>{"window 1 2 " + PathOf("bus")});
    EXPECT_EQ(FindFreeDigitWindow(), 3);

    // From the analog tool set the previous window is the analog tag itself.
    hookLog.clear();
    EditorMode = 0;
    ui->activeTag = 4;
    AnalogWindowCount = 1;
    AnswerDialog(PathOf("bus"));
    OpenDigitWave();
    EXPECT_EQ(hookLog, std::vector<std::string>{"window 3 4 " + PathOf("bus")});
}

TEST_F(PatternFiles, RefusedCancelledOrSlotlessOpenChangesNothing) {
    Put(0, ClockDocument());
    DigitWaveRecord& first = DigitWaves[0];
    for (bool ready : {true, false}) {
        DigitWindowReady = ready;
        // Cancel.
        AnswerDialog(std::nullopt);
        OpenDigitWave();
        // A refused file, told with its line.
        WriteBytes(PathOf("bad.DPAT"), Lines({" 8 ", " 0 "}));
        AnswerDialog(PathOf("bad.DPAT"));
        messages->Expect(MsgAnswer::Ok);
        OpenDigitWave();
        EXPECT_EQ(messages->LastText(), "The file format is invalid！\nLine 2");
        // A document-level fault names it.
        DigitWaveRecord wrong = ClockDocument();
        wrong.ChannelMask = 3;
        WriteBytes(PathOf("mask.DPAT"), Bytes(wrong));
        AnswerDialog(PathOf("mask.DPAT"));
        messages->Expect(MsgAnswer::Ok);
        LanguageIndex = LanguageChinese;
        OpenDigitWave();
        LanguageIndex = LanguageEnglish;
        EXPECT_EQ(messages->LastText().rfind("文件格式不正确！\nchannel mask", 0), 0u) << messages->LastText();
        // A file that cannot be read.
        AnswerDialog(PathOf("missing.DPAT"));
        messages->Expect(MsgAnswer::Ok);
        OpenDigitWave();
        EXPECT_NE(messages->LastText().find("cannot be read"), std::string::npos);

        EXPECT_EQ(DigitWindowReady, ready);
        EXPECT_EQ(DigitWindowCount, 1);
        for (int s = 1; s < MaxDigitWindows; ++s) EXPECT_FALSE(DigitSlotUsed[s]) << s;
        EXPECT_EQ(DigitWaves[1].MaxDots, 0);
        EXPECT_TRUE(hookLog.empty());
    }
    EXPECT_EQ(first.Title, "Digital Waveform 0");

    // All ten slots taken: told, no dialog.
    for (int s = 1; s < MaxDigitWindows; ++s) Put(s, ClockDocument());
    messages->Expect(MsgAnswer::Ok);
    OpenDigitWave();
    EXPECT_EQ(messages->LastText(), "Exceed maximum digit file numbers limit");
    EXPECT_EQ(FindFreeDigitWindow(), std::nullopt);
    EXPECT_EQ(DigitWindowCount, 10);
}

// ---- Save and Save As ----

TEST_F(PatternFiles, FirstSaveAsksThenLaterSavesWriteStraightAway) {
    DigitWaveRecord& d = Put(3, ClockDocument());
    AnswerDialog(PathOf("clock"));
    EXPECT_TRUE(SaveDigitWave(3));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "保存为DPAT文件");
    EXPECT_EQ(dialogs[0].filter, "数字波形文件(.DPAT)|*.DPAT");
    EXPECT_EQ(dialogs[0].initialFolder, TempFolder() + "/program/temp");
    // No extension is appended.
    EXPECT_EQ(ReadBytes(PathOf("clock")), Bytes(ClockDocument()));
    EXPECT_EQ(d.FilePath, PathOf("clock"));
    EXPECT_EQ(d.Title, "clock");
    EXPECT_FALSE(d.Modified);
    EXPECT_EQ(hookLog, std::vector<std::string>{"caption 3 " + PathOf("clock")});

    // The file exists now, yet the next Save asks nothing.
    d.Samples[1] = 1;
    d.Modified = true;
    EXPECT_TRUE(SaveDigitWave(3));
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(ReadBytes(PathOf("clock")), Bytes(d));
    EXPECT_FALSE(d.Modified);
}

TEST_F(PatternFiles, OverwriteQuestionAndTheNameOfferedAgain) {
    DigitWaveRecord& d = Put(0, ClockDocument());
    WriteBytes(PathOf("old.DPAT"), "old");
    // Cancel: nothing written, the document keeps no path, the name is forgotten.
    AnswerDialog(PathOf("old.DPAT"));
    messages->Expect(MsgAnswer::Cancel);
    EXPECT_FALSE(SaveDigitWave(0));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "该文件已存在要覆盖吗");
    EXPECT_EQ(messages->shown[0].title, "将文件另存为！");
    EXPECT_EQ(messages->shown[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(ReadBytes(PathOf("old.DPAT")), "old");
    EXPECT_TRUE(d.FilePath.empty());
    EXPECT_TRUE(d.Modified);
    // The next Save asks again, offering nothing; OK replaces the file.
    AnswerDialog(PathOf("old.DPAT"));
    messages->Expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveDigitWave(0));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].fileName, "");
    EXPECT_EQ(ReadBytes(PathOf("old.DPAT")), Bytes(d));

    // Save As offers the name chosen last and leaves the document alone.
    d.Modified = true;
    AnswerDialog(PathOf("copy.DPAT"));
    EXPECT_TRUE(SaveDigitWaveAs(0));
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[2].title, "另存为DPAT文件");
    EXPECT_EQ(dialogs[2].fileName, PathOf("old.DPAT"));
    EXPECT_EQ(ReadBytes(PathOf("copy.DPAT")), Bytes(d));
    EXPECT_EQ(d.FilePath, PathOf("old.DPAT"));
    EXPECT_EQ(d.Title, "old.DPAT");
    EXPECT_TRUE(d.Modified);
    // Save As onto an existing file, Cancel: nothing written.
    AnswerDialog(PathOf("old.DPAT"));
    messages->Expect(MsgAnswer::Cancel);
    d.Samples[0] = 0;
    EXPECT_FALSE(SaveDigitWaveAs(0));
    EXPECT_NE(ReadBytes(PathOf("old.DPAT")), Bytes(d));
    // Cancelled dialog.
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(SaveDigitWaveAs(0));
    EXPECT_EQ(hookLog, std::vector<std::string>{"caption 0 " + PathOf("old.DPAT")});
    // A slot without a document is no save.
    EXPECT_FALSE(SaveDigitWave(5));
    EXPECT_FALSE(SaveDigitWaveAs(5));
}

TEST_F(PatternFiles, AFullDiskKeepsTheFileAndTheDocument) {
    DigitWaveRecord& d = Put(1, BusDocument());
    WriteBytes(PathOf("kept.DPAT"), "kept");
    d.FilePath = PathOf("kept.DPAT");
    d.Title = "kept.DPAT";
    // The file may not grow past 200 bytes: the write fails half way.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 200;
    ::setrlimit(RLIMIT_FSIZE, &small);
    messages->Expect(MsgAnswer::Ok);
    const bool written = SaveDigitWave(1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(messages->LastText().rfind("The file could not be saved: " + PathOf("kept.DPAT"), 0), 0u);
    EXPECT_EQ(ReadBytes(PathOf("kept.DPAT")), "kept");
    EXPECT_TRUE(d.Modified);
    EXPECT_EQ(d.Title, "kept.DPAT");
    EXPECT_TRUE(hookLog.empty());
}

TEST_F(PatternFiles, FailedSavesKeepTheFileAndTheDocument) {
    DigitWaveRecord& d = Put(1, ClockDocument());
    // A row name with a line break would break the file: nothing is written.
    WriteBytes(PathOf("named.DPAT"), "kept");
    d.FilePath = PathOf("named.DPAT");
    d.Rows[0].Name = "CL\nK";
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(SaveDigitWave(1));
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(SaveDigitWaveAs(1));
    EXPECT_EQ(ReadBytes(PathOf("named.DPAT")), "kept");
    EXPECT_TRUE(d.Modified);
    d.Rows[0].Name = "CLK";

    // A folder the ordinary user may not write takes no new file: the first
    // Save writes nothing and says why; no file was there to keep.
    HandToOrdinaryUser(TempFolder());
    const std::string folder = PathOf("locked");
    fs::create_directories(folder);
    HandToOrdinaryUser(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    d.FilePath.clear();
    d.Title = "Digital Waveform 1";
    const auto got = RunAsOrdinaryUser([&] {
        AnswerDialog(folder + "/new.DPAT");
        messages->Expect(MsgAnswer::Ok);
        const bool saved = SaveDigitWave(1);
        return std::string(saved ? "saved" : "failed") + (d.Modified ? " modified" : "") + " [" +
               d.FilePath + "] " + d.Title + " " + std::to_string(hookLog.size()) + "\n" +
               messages->LastText();
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(got.value_or(""), "failed modified [] Digital Waveform 1 0\nThe file could not be saved: " +
                                    folder + "/new.DPAT\nPermission denied");
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
