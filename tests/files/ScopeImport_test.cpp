/*
 * Checks the import of an oscilloscope capture at two levels. The parse tests build a capture in
 * memory with ScopeFile, alter a few fields and check either the levels, Vpp and period that
 * ParseScopeWave derives or the reason it refuses. The command tests write such bytes to disk,
 * answer the file dialog with that path and call ImportWaveFile, which fills the active slot of
 * AnalogWaves or shows a message. They work on global state, so slots, active tag, instrument and
 * hooks are set up before the import. At both levels a refusal must leave the earlier data as it
 * was.
 */
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/ScopeImport.h"
#include "platform/FileDialog.h"
#include "tests/files/FileFixture.h"
#include "tests/support/TestEnvironment.h"

#include <cstring>
#include <fstream>
#include <functional>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {
// A header with the fields the import reads, then the sample codes.
struct ScopeFile {
    std::int32_t count = 3;
    // Scales are in millionths of a volt per 25 codes: 1000000 makes 25 codes worth 1 V.
    std::int32_t ch1Scale = 1000000, ch2Scale = 2000000;
    std::int16_t ch1Pos = 0, ch2Pos = 0;
    std::uint8_t ch1Shown = 1, ch2Shown = 0, mode = 0;
    float rate = 1000000.0f;
    std::vector<std::uint8_t> samples;

    // With the default scale and position these codes are 1 V, 0 V and -1 V, since a higher code
    // means a lower voltage.
    ScopeFile() {
        for (int code : {100, 125, 150}) samples.push_back(static_cast<std::uint8_t>(code));
    }

    // The header takes 272 bytes and the samples follow directly. Fields that are not set stay
    // zero, and numbers are copied in the byte order of the machine running the test.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> b(272 + samples.size(), 0);
        auto put = [&b](std::size_t at, const void* v, std::size_t n) { std::memcpy(&b[at], v, n); };
        put(28, &count, 4);
        put(36, &ch1Scale, 4);
        put(40, &ch1Pos, 2);
        b[49] = ch1Shown;
        put(60, &ch2Scale, 4);
        put(64, &ch2Pos, 2);
        b[73] = ch2Shown;
        put(100, &rate, 4);
        b[142] = mode;
        // Goes by the samples held, not by count, so a test can declare more samples than the file
        // contains.
        for (std::size_t i = 0; i < samples.size(); ++i) b[272 + i] = samples[i];
        return b;
    }
};
}  // namespace

TEST(ScopeParse, WorkedExample) {
    ScopeTrace t;
    // (125 - 100) x 1 V / 25 is 1 V, and code 150 gives -1 V. The peak of 1 V scales the levels to
    // 1, 0 and -1 and makes Vpp twice that, 2 V. Three samples at 1 MHz last 3 microseconds.
    ASSERT_EQ(ParseScopeWave(ScopeFile{}.Bytes(), 4096, t), ScopeParse::Ok);
    EXPECT_EQ(t.levels, (std::vector<double>{1.0, 0.0, -1.0}));
    EXPECT_DOUBLE_EQ(t.vpp, 2.0);
    EXPECT_DOUBLE_EQ(t.period, 0.000003);
}

TEST(ScopeParse, ChannelChoice) {
    struct Case { std::uint8_t ch1, ch2, mode; double vpp; };
    // Channel 2 has twice the scale: its peak is twice as large.
    const Case cases[] = {
        {1, 0, 0, 2.0}, {1, 1, 0, 2.0}, {0, 1, 0, 4.0},
        {0, 1, 4, 2.0},  // mode 4 takes channel 1 whatever the flags say
        {2, 0, 0, 4.0},  // a flag of 2 passes the check but selects channel 2
    };
    // The sample bytes are the same in every case, so Vpp alone tells which channel's scale was
    // used: 2 V for channel 1, 4 V for channel 2.
    for (const Case& c : cases) {
        ScopeFile f;
        f.ch1Shown = c.ch1;
        f.ch2Shown = c.ch2;
        f.mode = c.mode;
        ScopeTrace t;
        ASSERT_EQ(ParseScopeWave(f.Bytes(), 4096, t), ScopeParse::Ok);
        EXPECT_DOUBLE_EQ(t.vpp, c.vpp) << int(c.ch1) << int(c.ch2) << int(c.mode);
    }
}

TEST(ScopeParse, RefusalsLeaveTheTraceAlone) {
    ScopeTrace t;
    // A marker value: one trace goes through all the refusals, and the checks at the end would
    // show a write by any of them.
    t.vpp = 7;
    ScopeFile none;
    none.ch1Shown = 0;
    EXPECT_EQ(ParseScopeWave(none.Bytes(), 4096, t), ScopeParse::NoChannel);
    // 49 bytes end just before the channel 1 flag at offset 49, so neither flag can be read,
    // although all the bytes present are 1.
    EXPECT_EQ(ParseScopeWave(std::vector<std::uint8_t>(49, 1), 4096, t), ScopeParse::NoChannel);
    ScopeFile flat;
    flat.samples = {125, 125, 125};  // 125 - position is 0 V
    EXPECT_EQ(ParseScopeWave(flat.Bytes(), 4096, t), ScopeParse::NoSignal);
    ScopeFile noRate;
    // The period is the sample count divided by the rate, so a rate of zero has no usable result.
    noRate.rate = 0;
    EXPECT_EQ(ParseScopeWave(noRate.Bytes(), 4096, t), ScopeParse::BadRate);
    ScopeFile empty;
    empty.count = 0;
    EXPECT_EQ(ParseScopeWave(empty.Bytes(), 4096, t), ScopeParse::NoSamples);
    EXPECT_EQ(t.vpp, 7);
    EXPECT_TRUE(t.levels.empty());
}

TEST(ScopeParse, EmptyAndShortBuffersAreRefusedWithoutReadingOutsideThem) {
    ScopeTrace t;
    t.levels = {0.5};
    // An empty file (found by fuzzing: the bytes were copied from a null
    // pointer).
    EXPECT_EQ(ParseScopeWave(std::vector<std::uint8_t>{}, 4096, t), ScopeParse::NoChannel);
    // A header read short of its declared size: the samples that are there
    // decide, not the size given with them.
    ScopeFile f;
    // The 200 bytes still hold the flags, scale, count and rate, but no sample. Only the size
    // argument, 275, claims that the three samples are there.
    std::vector<std::uint8_t> head = f.Bytes();
    head.resize(200);
    EXPECT_NE(ParseScopeWave(head, 272 + 3, 4096, t), ScopeParse::Ok);
    EXPECT_EQ(t.levels, std::vector<double>{0.5});
}

TEST(ScopeParse, CountIsCappedButMissingSamplesAreNotInvented) {
    ScopeFile f;
    f.count = 5;
    f.samples = {100, 125, 150, 0, 150};
    ScopeTrace t;
    ASSERT_EQ(ParseScopeWave(f.Bytes(), 4, t), ScopeParse::Ok);
    ASSERT_EQ(t.levels.size(), 4u);
    // Code 0 is (125 - 0) x 1 V / 25 = 5 V, the peak.
    EXPECT_DOUBLE_EQ(t.levels[3], 1.0);
    // Code 100 is 1 V, and 1 V over the 5 V peak is 0.2. The peak comes from the fourth sample,
    // the last one within the cap.
    EXPECT_DOUBLE_EQ(t.levels[0], 0.2);
    EXPECT_DOUBLE_EQ(t.vpp, 10.0);
    // The period covers the four samples kept, not the five declared.
    EXPECT_DOUBLE_EQ(t.period, 4 / 1000000.0);

    // The same header with two samples fewer than it declares is refused,
    // even though the first four would be enough for the cap.
    f.samples.resize(3);
    // A fresh trace is needed here, because t already holds four levels and could not show that
    // the refusal wrote none.
    ScopeTrace refused;
    EXPECT_EQ(ParseScopeWave(f.Bytes(), 4, refused), ScopeParse::Truncated);
    EXPECT_TRUE(refused.levels.empty());
}

TEST(ScopeParse, LongTracesImportUpToTheInstrumentMaximum) {
    ScopeFile f;
    f.count = 600000;
    f.samples.assign(600000, 100);
    // A single different sample far from the end shows that levels keep their place in the file:
    // code 150 is -1 V against a peak of 1 V.
    f.samples[7] = 150;
    ScopeTrace t;
    ASSERT_EQ(ParseScopeWave(f.Bytes(), 1048576, t), ScopeParse::Ok);
    EXPECT_EQ(t.levels.size(), 600000u);
    EXPECT_DOUBLE_EQ(t.levels[7], -1.0);
}

class ScopeImportCommand : public QuillonTest {};

// The worked example's three samples, then five at 0 V: eight points, the
// shortest wave the instrument takes.
static ScopeFile EightSamples() {
    ScopeFile f;
    // The count has to grow with the samples, as the parser takes the number of levels from the
    // header.
    f.count = 8;
    f.samples.resize(8, 125);
    return f;
}

TEST_F(ScopeImportCommand, ImportReplacesTheActiveWaveAndMarksItModified) {
    const std::string path = TempFolder() + "/trace.wfm";
    {
        auto bytes = EightSamples().Bytes();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the import opens it. Binary mode keeps bytes that look like line ends
        // unchanged.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    InstrumentType = InstrumentNornA;
    ApplyInstrumentLimits();
    InstallAnalogFileHooks();
    // Stays installed for all three imports below and holds path by reference, so it must be
    // removed before path goes out of scope.
    auto previous = platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.title, "Open Waveform file");
        EXPECT_EQ(r.filter, "波形文件 (*.wfm)|*.wfm");
        return std::optional<platform::FileDialogResult>(platform::FileDialogResult{path, 1});
    });
    AnalogSlotUsed[2] = true;
    AnalogWindowCount = 1;
    ui->activeTag = 2;
    AnalogWaves[2].WaveName = "kept";
    ImportWaveFile();
    const AnalogWaveRecord& w = AnalogWaves[2];
    EXPECT_EQ(w.DataDots, 8);
    EXPECT_EQ(w.MaxDots, 8);
    EXPECT_DOUBLE_EQ(w.Vpp, 2.0);
    EXPECT_DOUBLE_EQ(w.Points[2].Y, -1.0);
    EXPECT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.WaveName, "kept");
    EXPECT_TRUE(w.Modified);

    // A file without a shown channel says so and changes nothing.
    ScopeFile none;
    none.ch1Shown = 0;
    auto bytes = none.Bytes();
    // The responder keeps answering with the same path, so replacing the content is enough to
    // change what the next import reads.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    LanguageIndex = LanguageEnglish;
    messages->Expect(platform::MsgAnswer::Ok);
    ImportWaveFile();
    // Compares the whole text: a missing channel gives the bare sentence, whereas other refusals
    // add a reason after it.
    EXPECT_EQ(messages->LastText(), "No usable waveform data");
    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    ImportWaveFile();
    EXPECT_EQ(messages->LastText(), "没有可用的波形数据");
    // The refused file declares 3 samples, so a count of 8 shows that the first import is still in
    // place.
    EXPECT_EQ(AnalogWaves[2].DataDots, 8);
    // This test uses EXPECT only, so a failed check still reaches this line. An ASSERT could
    // return early and leave the responder pointing at a dead path.
    platform::SetFileDialogResponder(previous);
}

namespace {

class ScopeImportRefusal : public FileTest {
protected:
    // Copies by range, which keeps the many zero bytes of the header. Building from a C string
    // would stop at the first one.
    static std::string AsText(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

    // What an import may change: every slot's record and the window side.
    std::string Snapshot() const {
        std::string s;
        for (int slot = 0; slot < MaxAnalogWindows; ++slot) {
            const AnalogWaveRecord& w = AnalogWaves[slot];
            // The record's text form is reduced to a hash to keep a failure message short.
            // std::hash gives equal results for equal strings within one run, which is all the
            // comparison needs.
            StringSink sink;
            WriteAnalogTextFile(w, sink);
            s += std::to_string(slot) + (AnalogSlotUsed[slot] ? " used " : " free ") + w.WaveName +
                 (w.Modified ? " modified " : " saved ") + std::to_string(w.BackupPoints.size()) +
                 " " + std::to_string(w.ViewStart) + ".." + std::to_string(w.ViewEnd) + " file " +
                 std::to_string(std::hash<std::string>{}(sink.bytes)) + "\n";
        }
        return s + std::to_string(AnalogWindowCount);
    }
};

// Files that are no usable capture: each is refused with a reason in the
// current language, and no slot, record or window changes.
TEST_F(ScopeImportRefusal, JunkAndTruncatedFilesChangeNothing) {
    InstallAnalogFileHooks();
    // Slot 0 is a bystander and slot 3 the import's target. Distinct names, a filled backup and an
    // unusual view range make a change to either slot visible in Snapshot.
    AnalogWaves[0] = MakeWave(100, 100);
    AnalogWaves[0].WaveName = "first";
    AnalogSlotUsed[0] = true;
    AnalogWaves[3] = MakeWave(4096, 4000, 3.0, 0.002);
    AnalogWaves[3].WaveName = "active";
    AnalogWaves[3].BackupPoints.assign(4097, WavePoint{});
    AnalogWaves[3].ViewStart = 10;
    AnalogWaves[3].ViewEnd = 900;
    AnalogSlotUsed[3] = true;
    AnalogWindowCount = 2;
    ui->activeTag = 3;
    UseInstrument(InstrumentNornA);

    // Longer than the header, so the text is read as a capture. On a little-endian machine the
    // count at offset 28 is the characters "ved ", or 543450486, far more than the 345 bytes after
    // the header.
    std::string text;
    for (int i = 0; text.size() < 600; ++i)
        text += "Line " + std::to_string(i) + " of a note that was saved with the wrong ending.\r\n";

    ScopeFile declaresMore;
    declaresMore.count = 1000;  // three samples present
    ScopeFile headerOnly;
    headerOnly.samples.clear();
    auto cut = ScopeFile{}.Bytes();
    // Keeps the count and the rate, which ends at offset 104, so the message can still say 3
    // declared. The mode byte at 142 and the samples are gone.
    cut.resize(120);  // the header itself cut short
    ScopeFile noCount;
    noCount.count = 0;
    ScopeFile negativeCount;
    negativeCount.count = -5;
    ScopeFile nanRate;
    // Comparisons with NaN are false, so a test for a rate of zero or less would not catch it.
    nanRate.rate = std::nanf("");
    ScopeFile infiniteRate;
    // Greater than zero, yet dividing the count by it would give a period of 0.
    infiniteRate.rate = INFINITY;
    ScopeFile negativeRate;
    negativeRate.rate = -1000.0f;
    ScopeFile zeroScale;
    // Every code then gives 0 V, which leaves no peak to scale the levels by.
    zeroScale.ch1Scale = 0;

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a text file", text, "fewer samples than its header declares"},
        {"more samples declared than held", AsText(declaresMore.Bytes()), "(1000 declared, 3 present)"},
        {"header without samples", AsText(headerOnly.Bytes()), "(3 declared, 0 present)"},
        {"header cut short", AsText(cut), "(3 declared, 0 present)"},
        {"empty file", "", "No usable waveform data"},
        {"no samples declared", AsText(noCount.Bytes()), "declares no samples"},
        {"negative sample count", AsText(negativeCount.Bytes()), "declares no samples"},
        {"sample rate not a number", AsText(nanRate.Bytes()), "sample rate is not usable"},
        {"infinite sample rate", AsText(infiniteRate.Bytes()), "sample rate is not usable"},
        {"negative sample rate", AsText(negativeRate.Bytes()), "sample rate is not usable"},
        {"vertical scale of zero", AsText(zeroScale.Bytes()), "every sample is at 0 V"},
    };
    // Taken once for all cases: as no case may change anything, a change made by one would also
    // show in those after it.
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        WriteBytes(PathOf("capture.wfm"), c.bytes);
        AnswerDialog(PathOf("capture.wfm"));
        messages->Expect(platform::MsgAnswer::Ok);
        ImportWaveFile();
        ASSERT_FALSE(messages->shown.empty()) << c.name;
        EXPECT_NE(messages->LastText().find(c.reason), std::string::npos)
            << c.name << ": " << messages->LastText();
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the general sentence.
        EXPECT_EQ(messages->LastText().rfind("No usable waveform data", 0), 0u) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        EXPECT_TRUE(hookLog.empty()) << c.name;
    }

    // In Chinese the reason is Chinese too.
    LanguageIndex = LanguageChinese;
    WriteBytes(PathOf("capture.wfm"), text);
    AnswerDialog(PathOf("capture.wfm"));
    messages->Expect(platform::MsgAnswer::Ok);
    ImportWaveFile();
    EXPECT_EQ(messages->LastText().rfind("没有可用的波形数据：文件中的采样点少于文件头声明的数目", 0), 0u)
        << messages->LastText();
    EXPECT_EQ(Snapshot(), before);

    // A sound capture still replaces the active wave.
    WriteBytes(PathOf("capture.wfm"), AsText(EightSamples().Bytes()));
    // No message is expected this time. The import reaching slot 3 shows that the setup allowed a
    // change all along, so the equal snapshots above come from the refusals.
    AnswerDialog(PathOf("capture.wfm"));
    ImportWaveFile();
    EXPECT_EQ(AnalogWaves[3].DataDots, 8);
    EXPECT_EQ(AnalogWaves[0].DataDots, 100);
}

}  // namespace
