// Whatever the editor takes in (a file of any kind, an oscilloscope capture,
// pasted points) can be saved as each kind and opened again, under the same
// instrument, to the document that kind describes. What the instrument does
// not take is refused on the way in, naming the value and the limit, and
// changes nothing.
#include "core/AnalogWindows.h"
#include "core/Clipboard.h"
#include "files/AnalogFileCommands.h"
#include "tests/files/FileFixture.h"
#include "tests/files/RoundTrip.h"

#include <cstring>
#include <random>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

using roundtrip::ExpectEachKindReopens;

struct Instrument {
    int type;
    bool tenSlot;
    const char* name;
};
const Instrument kInstruments[] = {{InstrumentNornA, false, "NornA"},
                                   {InstrumentNornA, true, "NornA ten-slot"},
                                   {InstrumentNornB, false, "NornB"},
                                   {InstrumentNornC, false, "NornC"}};

class Reopen : public FileTest {
protected:
    void Use(const Instrument& i) {
        InstrumentType = i.type;
        TenSlotModel = i.tenSlot;
        ApplyInstrumentLimits();
    }

    template <class T>
    T Pick(std::initializer_list<T> values) {
        std::uniform_int_distribution<std::size_t> at(0, values.size() - 1);
        return *(values.begin() + at(rng));
    }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    double LogUniform(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }

    // A value of a range: at, just inside or near either end, or anywhere.
    double InRange(double lo, double hi) {
        switch (Between(0, 6)) {
            case 0: return lo;
            case 1: return hi;
            case 2: return std::nextafter(lo, hi);
            case 3: return std::nextafter(hi, lo);
            case 4: return lo * Uniform(1.0, 1.01);
            case 5: return hi / Uniform(1.0, 1.01);
            default: return LogUniform(lo, hi);
        }
    }

    double Level() {
        switch (Between(0, 9)) {
            case 0: return Pick({-1.0, 0.0, 1.0});
            case 1: return Uniform(-1.01, 1.01);  // a CSV file's levels may pass the full swing
            default: return Uniform(-1.0, 1.0);
        }
    }

    // A document that keeps to the selected instrument's limits: its length,
    // defined points, amplitude, period, quantisation, levels and segments.
    AnalogWaveRecord RandomDocument() {
        AnalogWaveRecord w;
        const std::int32_t shortLimit = std::min(MaxPoints, 5000);
        w.MaxDots = Pick({MinPoints, MinPoints + 1, MaxPoints, Between(MinPoints, shortLimit)});
        const std::int32_t most = std::min(w.MaxDots, 2000);
        w.DataDots = Pick({1, std::min(w.MaxDots, MinPoints - 1), most, Between(1, most)});
        if (w.MaxDots == 4096 && Between(0, 3) == 0) w.DataDots = 4096;  // a full wave of NornA
        w.Vpp = InRange(MinVpp, MaxVpp);
        w.Period = InRange(MinPeriod, MaxPeriod);
        w.Quantization = static_cast<std::int16_t>(Between(MinQuantBits, MaxQuantBits));
        w.LastIndex = w.DataDots - 1;
        w.Points.assign(static_cast<std::size_t>(w.MaxDots) + 1, WavePoint{});
        for (std::int32_t i = 0; i < w.DataDots; ++i) w.Points[i] = WavePoint{static_cast<double>(i), Level()};

        // Segments tiling the defined points.
        const int count = Between(1, std::min(w.DataDots, 6));
        std::vector<std::int32_t> cuts = {0, w.DataDots};
        while (static_cast<int>(cuts.size()) < count + 1) {
            const std::int32_t c = Between(1, w.DataDots - 1);
            if (std::find(cuts.begin(), cuts.end(), c) == cuts.end()) cuts.push_back(c);
        }
        std::sort(cuts.begin(), cuts.end());
        for (int j = 0; j < count; ++j) {
            SegmentRecord s{};
            s.Kind = static_cast<std::int16_t>(Between(0, 1) ? SegmentFree : SegmentStandard);
            s.StartIndex = s.FirstIndex = cuts[j];
            s.EndIndex = cuts[j + 1] - 1;
            s.Length = cuts[j + 1] - cuts[j];
            if (s.Kind == SegmentStandard) {
                s.WaveType = static_cast<std::int16_t>(Between(WaveSine, WaveDC));
                s.Amplitude = static_cast<float>(Uniform(0.0, w.Vpp / 2));
                s.Offset = static_cast<float>(Uniform(-w.Vpp / 2, w.Vpp / 2));
                s.Cycles = Between(1, 1000);
                s.Phase = static_cast<float>(Uniform(0, 360));
                s.Duty = static_cast<std::int16_t>(Between(1, 99));
                s.PulseWidth = Between(1, s.Length);
                s.PulseSlope = Between(0, s.Length);
                s.Symmetry = static_cast<std::int16_t>(Between(0, 100));
                s.OverZero = static_cast<std::int16_t>(Between(1, 100));
                s.Damp = static_cast<float>(Uniform(-15, 15));
            }
            w.Segments.push_back(s);
        }
        w.SegmentCount = count;
        w.Segments.push_back(SegmentRecord{});
        return w;
    }

    // Opens `path` with the Open command; the slot's document, or nothing
    // when the file was refused.
    const AnalogWaveRecord* Open(const std::string& path) {
        AnswerDialog(path);
        OpenAnalogWave();
        return AnalogSlotUsed[0] ? &AnalogWaves[0] : nullptr;
    }
    void Close() {
        AnalogSlotUsed.fill(false);
        AnalogWindowCount = 0;
        hookLog.clear();
    }

    // Messages are recorded, not scripted: the test says which it expects.
    void RecordMessages() {
        messages.reset();
        previousMessages_ = platform::SetMessageResponder([this](const platform::MessageRequest& r) {
            shown.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        if (previousMessages_) platform::SetMessageResponder(previousMessages_);
        FileTest::TearDown();
    }

    std::mt19937 rng{20261217};
    std::vector<std::string> shown;

private:
    platform::MessageResponder previousMessages_;
};

// ---- Open of each kind ----

TEST_F(Reopen, EveryOpenedDocumentReopensFromEachKind) {
    RecordMessages();
    for (const Instrument& instrument : kInstruments) {
        Use(instrument);
        for (char separator : {'.', ','}) {
            DecimalSeparator = separator;
            for (int n = 0; n < 8; ++n) {
                const AnalogWaveRecord source = RandomDocument();
                for (const char* kind : {"txt", "csv", "qwf"}) {
                    const std::string what = std::string(instrument.name) + " '" + separator + "' document " +
                                             std::to_string(n) + " opened from ." + kind;
                    std::string reason;
                    const std::string path = PathOf(std::string("source.") + kind);
                    ASSERT_TRUE(WriteAnalogWaveFile(source, path, reason)) << reason;
                    shown.clear();
                    const AnalogWaveRecord* opened = Open(path);
                    ASSERT_NE(opened, nullptr) << what << ": refused\n" << (shown.empty() ? "" : shown.back());
                    ExpectEachKindReopens(*opened, TempFolder(), what);
                    Close();
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// A binary file holds no length: fewer points than the shortest wave open
// within the shortest length, and the user is told; the wave then saves as
// a text file that opens again.
TEST_F(Reopen, ShortBinaryFileOpensWithinTheShortestLength) {
    RecordMessages();
    AnalogWaveRecord partial = MakeWave(4096, 3);
    std::string reason;
    ASSERT_TRUE(WriteAnalogWaveFile(partial, PathOf("three.qwf"), reason));
    const AnalogWaveRecord* opened = Open(PathOf("three.qwf"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->DataDots, 3);
    EXPECT_EQ(opened->MaxDots, 8);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("This file holds 3 points"), std::string::npos) << shown[0];
    ExpectEachKindReopens(*opened, TempFolder(), "three points from .qwf");

    Close();
    LanguageIndex = LanguageChinese;
    shown.clear();
    ASSERT_NE(Open(PathOf("three.qwf")), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "此文件有 3 个点；所选仪器 NornA 可用 8 到 4096 个点的波形，因此波形以 8 点的长度打开，其中 3 个点已定义。");
}

// The CSV kind keeps three digits of the amplitude and period. A period just
// above the shortest of NornB (8.33333333333333e-8 s) is written as the
// nearest three digits that still lie within the range, never as 8.33E-08.
TEST_F(Reopen, CsvPeriodNearTheShortestIsWrittenWithinTheRange) {
    Use(kInstruments[2]);
    AnalogWaveRecord w = MakeWave(64, 20, 2.0, MinPeriod);
    for (double period : {MinPeriod, 8.334e-8, 8.3349e-8}) {
        w.Period = period;
        StringSink sink;
        WriteAnalogCsvFile(w, sink);
        EXPECT_NE(sink.bytes.find("Period[S]:8.34E-08,"), std::string::npos) << period;
    }
    // Values that need no help keep their nearest rounding.
    w.Period = 8.336e-8;
    StringSink sink;
    WriteAnalogCsvFile(w, sink);
    EXPECT_NE(sink.bytes.find("Period[S]:8.34E-08,"), std::string::npos);
    w.Period = 1e-5;
    w.Vpp = 19.99;
    StringSink other;
    WriteAnalogCsvFile(w, other);
    EXPECT_NE(other.bytes.find("Vpp[V]:2.00E01,Period[S]:1.00E-05,"), std::string::npos) << other.bytes;
}

// The reported case: a three-point CSV file opened, and its text file was
// refused. Now the CSV file is refused as the text file is, with the length
// and the limit named.
TEST_F(Reopen, ThreePointCsvIsRefusedLikeItsTextFile) {
    RecordMessages();
    AnalogWaveRecord three = MakeWave(3, 3);
    for (const char* name : {"three.csv", "three.txt"}) {
        std::string reason;
        ASSERT_TRUE(WriteAnalogWaveFile(three, PathOf(name), reason));
        shown.clear();
        EXPECT_EQ(Open(PathOf(name)), nullptr) << name;
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_NE(shown[0].find("The wave has 3 points; the selected instrument, NornA, takes 8 to 4096."),
                  std::string::npos)
            << shown[0];
        EXPECT_TRUE(hookLog.empty()) << name;
    }
}

// A text file whose X lines are not the points' indices: the points stay at
// their indices, as the other kinds (which hold no X) give them.
TEST_F(Reopen, TextFileXLinesDoNotMoveThePoints) {
    RecordMessages();
    AnalogWaveRecord w = MakeWave(8, 3);
    StringSink sink;
    WriteAnalogTextFile(w, sink);
    std::string text = sink.bytes;
    const std::string points = " 0 \r\n 0 \r\n 1 \r\n";  // X of point 0, its level 0, X of point 1
    const std::size_t at = text.find(points);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, points.size(), " 5.5 \r\n 0 \r\n-3 \r\n");
    WriteBytes(PathOf("moved.txt"), text);
    const AnalogWaveRecord* opened = Open(PathOf("moved.txt"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Points[0].X, 0.0);
    EXPECT_EQ(opened->Points[1].X, 1.0);
    ExpectEachKindReopens(*opened, TempFolder(), "moved X");
}

// ---- Import of an oscilloscope capture ----

struct Capture {
    std::int32_t count = 8;
    std::int32_t scale = 1000000;  // µV per division of channel 1
    float rate = 1e6f;
    std::vector<std::uint8_t> samples;

    std::string Bytes() const {
        std::string b(272 + samples.size(), '\0');
        std::memcpy(&b[28], &count, 4);
        std::memcpy(&b[36], &scale, 4);
        b[49] = 1;  // channel 1 shown, position 0
        std::memcpy(&b[100], &rate, 4);
        for (std::size_t i = 0; i < samples.size(); ++i) b[272 + i] = static_cast<char>(samples[i]);
        return b;
    }
};

class ImportReopen : public Reopen {
protected:
    void SetUp() override {
        Reopen::SetUp();
        InstallAnalogFileHooks();
        RecordMessages();
    }
    // An open, active window in slot 0 holding a small document.
    void OpenTarget() {
        Close();
        AnalogWaves[0] = MakeWave(64, 20);
        AnalogWaves[0].WaveName = "target";
        AnalogSlotUsed[0] = true;
        AnalogWindowCount = 1;
        ui->activeTag = 0;
    }
    void Import(const Capture& c) {
        WriteBytes(PathOf("capture.wfm"), c.Bytes());
        AnswerDialog(PathOf("capture.wfm"));
        shown.clear();
        ImportWaveFile();
    }
    // Code 0 at position 0 is 125 codes above 0 V, five divisions: the peak.
    static double PeakOf(const Capture& c) {
        const float voltsPerDiv = static_cast<float>(c.scale / 1000000.0);
        return std::fabs(static_cast<double>(static_cast<float>(125.0 * voltsPerDiv / 25.0)));
    }
};

// The reported cases: a capture of 30 Vpp and one of 4.3 µV were taken and
// saved as text files that never opened. Both are refused now, naming the
// amplitude and the instrument's range; the open wave stays as it was.
TEST_F(ImportReopen, CapturesOutsideTheAmplitudeRangeAreRefused) {
    struct Case {
        std::int32_t scale;
        std::vector<std::uint8_t> samples;
        std::vector<std::string> english, chinese;
    };
    // 3 V per division and code 0 (five divisions above 0 V): 15 V peak.
    // 27 µV per division and codes two above and below 0 V: 4.32 µV.
    const Case cases[] = {
        {3000000,
         {0, 125, 250, 125, 125, 125, 125, 125},
         {"The capture cannot be imported: The amplitude of 30 V lies outside 0.004 to 20 V, the range of the "
          "selected instrument, NornA.\nThe open wave was not changed."},
         {"无法载入此波形：幅度 30 V 超出所选仪器 NornA 的范围 0.004 到 20 V。\n当前波形未被改动。"}},
        {27,
         {123, 125, 127, 125, 125, 125, 125, 125},
         {"The capture cannot be imported: The amplitude of 4.32E-06 V lies outside 0.004 to 20 V, the range "
          "of the selected instrument, NornA."},
         {"无法载入此波形：幅度 4.32E-06 V 超出所选仪器 NornA 的范围 0.004 到 20 V。"}},
    };
    for (const Case& c : cases) {
        Capture capture;
        capture.scale = c.scale;
        capture.samples = c.samples;
        for (int language : {LanguageEnglish, LanguageChinese}) {
            LanguageIndex = language;
            OpenTarget();
            StringSink before;
            WriteAnalogTextFile(AnalogWaves[0], before);
            Import(capture);
            ASSERT_EQ(shown.size(), 1u);
            for (const std::string& part : language == LanguageEnglish ? c.english : c.chinese)
                EXPECT_NE(shown[0].find(part), std::string::npos) << shown[0];
            StringSink after;
            WriteAnalogTextFile(AnalogWaves[0], after);
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(AnalogWaves[0].WaveName, "target");
            EXPECT_TRUE(hookLog.empty());
        }
    }
}

// Random captures for each instrument: those within its limits import and
// reopen from each kind; the others are refused naming the first value out.
TEST_F(ImportReopen, RandomCapturesImportWithinTheLimitsOrAreRefused) {
    int imported = 0, refused = 0, cut = 0;
    for (const Instrument& instrument : kInstruments) {
        Use(instrument);
        for (int n = 0; n < 24; ++n) {
            Capture c;
            c.count = Pick({MinPoints - 1, MinPoints, Between(1, 3000), MaxPoints == 4096 ? 4100 : 2000});
            // Amplitudes from well below the smallest to well above 20 V,
            // periods likewise around the instrument's range.
            c.scale = static_cast<std::int32_t>(LogUniform(100, 5e6));
            const double period = Pick({LogUniform(MinPeriod / 3, MinPeriod * 3), LogUniform(1e-6, 10.0),
                                        LogUniform(MaxPeriod / 3, MaxPeriod * 3)});
            c.rate = static_cast<float>(std::min(c.count, MaxPoints) / period);
            c.samples.resize(static_cast<std::size_t>(c.count));
            for (auto& s : c.samples) s = static_cast<std::uint8_t>(Between(0, 250));
            c.samples[0] = static_cast<std::uint8_t>(Pick({0, 250}));

            const std::int32_t points = std::min(c.count, MaxPoints);
            const double vpp = 2 * PeakOf(c);
            const double seconds = points * (1.0 / static_cast<double>(c.rate));
            std::string limit;
            if (points < MinPoints) limit = "The wave has " + std::to_string(points) + " points";
            else if (vpp < MinVpp || vpp > MaxVpp) limit = "The amplitude of ";
            else if (seconds < MinPeriod || seconds > MaxPeriod) limit = "The period of ";

            OpenTarget();
            Import(c);
            const std::string what = std::string(instrument.name) + " capture " + std::to_string(n);
            if (!limit.empty()) {
                ++refused;
                ASSERT_EQ(shown.size(), 1u) << what;
                EXPECT_NE(shown[0].find(limit), std::string::npos) << what << ": " << shown[0];
                EXPECT_EQ(AnalogWaves[0].DataDots, 20) << what;
                continue;
            }
            ++imported;
            const AnalogWaveRecord& w = AnalogWaves[0];
            ASSERT_EQ(w.DataDots, points) << what << (shown.empty() ? "" : ": " + shown.back());
            EXPECT_EQ(w.Vpp, vpp) << what;
            EXPECT_EQ(w.Period, seconds) << what;
            // A capture longer than the instrument takes is cut, and says so.
            EXPECT_EQ(shown.size(), c.count > MaxPoints ? 1u : 0u) << what;
            if (c.count > MaxPoints) {
                ++cut;
                EXPECT_NE(shown[0].find("only the first " + std::to_string(points) + " samples were imported"),
                          std::string::npos)
                    << shown[0];
            }
            ExpectEachKindReopens(w, TempFolder(), what);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(imported, 10);
    EXPECT_GT(refused, 10);
    EXPECT_GT(cut, 0);
}

// ---- Paste ----

// Points pasted into a document (levels from any wave, past the full swing
// included) leave a document that reopens from each kind.
TEST_F(Reopen, PastedDocumentsReopenFromEachKind) {
    RecordMessages();
    for (const Instrument& instrument : kInstruments) {
        Use(instrument);
        for (int n = 0; n < 10; ++n) {
            Close();
            AnalogWaves[0] = RandomDocument();
            AnalogWaveRecord& w = AnalogWaves[0];
            if (w.DataDots >= w.MaxDots - 1) w.MaxDots = std::min(w.DataDots + 50, MaxPoints);
            w.Points.resize(static_cast<std::size_t>(w.MaxDots) + 1);
            AnalogSlotUsed[0] = true;
            AnalogWindowCount = 1;
            ui->activeTag = 0;
            ClipPointCount = Between(1, 300);
            ClipPoints.resize(static_cast<std::size_t>(ClipPointCount));
            for (double& y : ClipPoints) y = Level();
            const std::int32_t before = w.DataDots;
            shown.clear();
            PasteClipboardPoints();
            const std::string what = std::string(instrument.name) + " paste " + std::to_string(n);
            if (before >= w.MaxDots - 1) {
                EXPECT_EQ(shown.size(), 1u) << what;
                continue;
            }
            ASSERT_GT(w.DataDots, before) << what;
            ExpectEachKindReopens(w, TempFolder(), what);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
