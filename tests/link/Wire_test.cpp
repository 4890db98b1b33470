// What reaches the instrument, end to end against the simulated generator:
// the codes it stores from the send dialogs (USB blocks and serial lines,
// analog and digital, volatile memory and named slots) compared with the
// quantisation worked out here from the rule, the framing of the blocks
// at their size boundaries, the length of the serial lines at several
// baud rates, and the identity replies the connection takes or refuses.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/Connection.h"
#include "link/DigitTransfer.h"
#include "link/LinkState.h"
#include "link/SendAnalogModel.h"
#include "link/TransferProgress.h"
#include "link/TransferWindow.h"
#include "tests/link/LinkFixture.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
using namespace digital;
using platform::MsgAnswer;

namespace {

// A level whose scaled value ((y + 1) / 2) * 16383 is exactly k + 0.5 in
// double precision, if one lies within a few steps of the ideal one.
std::optional<double> ExactHalf(int k) {
    const double ideal = (2.0 * k + 1.0) / 16383.0 - 1.0;
    double down = ideal, up = ideal;
    for (int step = 0; step < 64; ++step) {
        for (double y : {down, up})
            if ((y + 1.0) / 2.0 * 16383.0 == k + 0.5) return y;
        down = std::nextafter(down, -2.0);
        up = std::nextafter(up, 2.0);
    }
    return std::nullopt;
}

// The levels of the quantisation table with the code each must give,
// written out: the ends, the middle, beyond the ends, non-numbers, exact
// halves of both parities (an even k stays, an odd k goes up), and codes
// whose low byte is above 0x7F.
struct Level {
    double y;
    int code;
};

std::vector<Level> QuantisationTable() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Level> t = {
        {-1.0, 0},      {0.0, 8192},   {1.0, 16383},        {-1.5, 0},     {1.5, 16383},
        {-inf, 0},      {inf, 16383},  {std::nan(""), 0},   {0.5, 12287},  {-0.5, 4096},
        {-0.0, 8192},   {1e-300, 8192}, {-1e-300, 8192},    {std::nextafter(1.0, 2.0), 16383},
        {std::nextafter(-1.0, -2.0), 0}, {std::nextafter(-1.0, 0.0), 0},
    };
    // Exact halves: k + 0.5 goes to k when k is even, to k + 1 when odd.
    // 127.5 -> 128 (0x80) and 255.5 -> 256, 8191.5 -> 8192, 16381.5 ->
    // 16382 (0x3FFE), 0.5 -> 0 and 1.5 -> 2, 0x3F7F + 0.5 -> 0x3F80.
    for (int k : {0, 1, 2, 3, 126, 127, 128, 254, 255, 4095, 4096, 8190, 8191, 8192, 8193, 12287, 12288,
                  0x3F7F, 0x3F80, 16380, 16381, 16382}) {
        if (const std::optional<double> y = ExactHalf(k)) t.push_back({*y, k % 2 == 0 ? k : k + 1});
    }
    // Codes with a low byte above 0x7F, from levels that need rounding.
    for (int c : {0x80, 0xFF, 0x180, 0x1FF, 0x20FE, 0x3F80, 0x3FFE}) t.push_back({-1.0 + 2.0 * c / 16383.0, c});
    return t;
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

// The analog data blocks the simulator received after transcript offset
// `from`: tag ("CON"/"END"), count and payload bytes, read from its
// "> DATA:DAC16 Volatile,TAG,N,   [B bytes]" lines.
struct BlockSeen {
    std::string tag;
    std::size_t count = 0;
    std::size_t payload = 0;
};

std::vector<BlockSeen> AnalogBlocks(const std::string& transcript) {
    std::vector<BlockSeen> out;
    for (const std::string& l : Lines(transcript, "> DATA:DAC16 Volatile,")) {
        BlockSeen b;
        b.tag = l.substr(0, 3);
        b.count = std::stoul(l.substr(4));
        b.payload = std::stoul(l.substr(l.find('[') + 1));
        out.push_back(b);
    }
    return out;
}

// A wave in window slot 0 of `n` points.
AnalogWaveRecord& AnalogWindow(int n) {
    AnalogWaveRecord& w = AnalogWaves[0];
    AnalogSlotUsed[0] = true;
    AnalogWindowCount = 1;
    w.DataDots = n;
    w.MaxDots = n;
    w.Points.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
    for (int i = 0; i < n; ++i) w.Points[static_cast<std::size_t>(i)].X = i;
    w.Vpp = 2.0;
    w.Period = 0.001;
    return w;
}

}  // namespace

class Wire : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetDigitDocuments();
        MaxPoints = 1048576;
    }
    void TearDown() override {
        ResetDigitDocuments();
        LinkTest::TearDown();
    }

    // Saves the active analog window through the send dialog: to volatile
    // memory, or under `name` into the next free slot.
    void SaveAnalog(const std::string& name = "") {
        ui->activeTag = 0;
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        ASSERT_FALSE(dialog.CloseRequested);
        dialog.OptionSave_Click(!name.empty());
        if (!name.empty()) dialog.SetUserWaveName(name);
        dialog.Save();
        ASSERT_FALSE(CommError) << (messages->shown.empty() ? "" : messages->shown.back().text);
        EXPECT_EQ(dialog.SaveProgress, 100);
    }

    void SaveDigital(const std::string& name = "") {
        EditorMode = 1;
        DigitStoreNonVolatile = name.empty() ? 0 : 1;
        SendDigitModel dialog;
        ASSERT_TRUE(dialog.Load());
        ASSERT_FALSE(dialog.CloseRequested);
        if (!name.empty()) dialog.SetUserWaveName(name);
        dialog.Save();
        ASSERT_FALSE(CommError) << (messages->shown.empty() ? "" : messages->shown.back().text);
        EXPECT_EQ(dialog.SaveProgress, 100);
    }
};

// ---- Analog codes: every level of the table, over both links, into
// volatile memory and into a named slot ----

class WireAnalogCodes : public Wire, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Link, WireAnalogCodes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Serial" : "Usb"; });

TEST_P(WireAnalogCodes, TheInstrumentStoresTheRoundedCodeOfEveryLevel) {
    const std::vector<Level> table = QuantisationTable();
    int evenHalves = 0, oddHalves = 0;
    for (const Level& l : table) {
        const double x = (l.y + 1.0) / 2.0 * 16383.0;
        if (std::isfinite(x) && x == std::floor(x) + 0.5) ++(static_cast<int>(std::floor(x)) % 2 == 0 ? evenHalves : oddHalves);
        // The table and the rule agree (the table is the rule's own check).
        EXPECT_EQ(RuleLevelCode(l.y), l.code) << l.y;
    }
    ASSERT_GE(evenHalves, 4);
    ASSERT_GE(oddHalves, 4);

    // The table, then a sweep over the whole range, in one wave.
    std::vector<double> levels;
    std::vector<std::uint16_t> want;
    for (const Level& l : table) {
        levels.push_back(l.y);
        want.push_back(static_cast<std::uint16_t>(l.code));
    }
    for (int i = 0; i < 700; ++i) {
        const double y = -1.1 + 2.2 * i / 699.0;
        levels.push_back(y);
        want.push_back(static_cast<std::uint16_t>(RuleLevelCode(y)));
    }
    const int n = static_cast<int>(levels.size());

    StartSim(GetParam());
    if (GetParam()) BaudRate = 1200;  // several lines
    ConnectOk();
    AnalogWaveRecord& w = AnalogWindow(n);
    for (int i = 0; i < n; ++i) w.Points[static_cast<std::size_t>(i)].Y = levels[static_cast<std::size_t>(i)];

    SaveAnalog();
    EXPECT_EQ(sim.Stored("VOLATILE"), want);
    SaveAnalog("KEEP_1");
    EXPECT_EQ(sim.Stored("KEEP_1"), want);
    // A second named wave of other levels leaves the first as it was.
    for (int i = 0; i < n; ++i) w.Points[static_cast<std::size_t>(i)].Y = -levels[static_cast<std::size_t>(i)];
    SaveAnalog("KEEP_2");
    std::vector<std::uint16_t> mirrored;
    for (double y : levels) mirrored.push_back(static_cast<std::uint16_t>(RuleLevelCode(-y)));
    EXPECT_EQ(sim.Stored("KEEP_2"), mirrored);
    EXPECT_EQ(sim.Stored("KEEP_1"), want);
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

// ---- Analog block framing at the block size ----

TEST_F(Wire, AnalogBlocksAtTheirSizeEachEndWithOneEndBlockAndLoseNoCode) {
    StartSim(false);
    ConnectOk();
    const std::size_t full = 32747;
    for (const std::size_t n : {full - 1, full, full + 1, 2 * full - 1, 2 * full, 2 * full + 1, std::size_t{1}}) {
        SCOPED_TRACE(n);
        AnalogWaveRecord& w = AnalogWindow(static_cast<int>(n));
        std::vector<std::uint16_t> want(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Every code differs from its neighbours; the ends of the range too.
            const double y = i % 101 == 0 ? (i % 2 ? 1.0 : -1.0) : -1.0 + 2.0 * static_cast<double>((i * 7919) % 16384) / 16383.0;
            w.Points[i].Y = y;
            want[i] = static_cast<std::uint16_t>(RuleLevelCode(y));
        }
        const std::size_t before = sim.Transcript().size();
        SaveAnalog();
        const std::vector<BlockSeen> blocks = AnalogBlocks(sim.Transcript().substr(before));
        const std::size_t count = (n + full - 1) / full;
        ASSERT_EQ(blocks.size(), count);
        for (std::size_t b = 0; b < count; ++b) {
            const bool last = b + 1 == count;
            EXPECT_EQ(blocks[b].tag, last ? "END" : "CON") << "block " << b;
            EXPECT_EQ(blocks[b].count, last ? n - full * (count - 1) : full) << "block " << b;
            EXPECT_EQ(blocks[b].payload, 2 * blocks[b].count) << "block " << b;
        }
        EXPECT_EQ(sim.Stored("VOLATILE"), want);
    }
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

// ---- The block count shown while an analog wave goes out over USB ----

namespace {
// The program's transfer window, watched: every status it is given, with
// the number of data blocks written to the instrument by then and what its
// count line and bar then show.
class CountingWindow : public TransferWindow {
public:
    explicit CountingWindow(const std::vector<std::string>& written) : written_(written) {}
    struct Seen {
        TransferStatus status;
        std::size_t blocksWritten = 0;
        std::string countLine;
        int barValue = -1, barMaximum = -1;
    };
    std::vector<Seen> seen;
    std::size_t BlocksWritten() const {
        return static_cast<std::size_t>(std::count_if(written_.begin(), written_.end(), [](const std::string& m) {
            return m.rfind("DATA:DAC16", 0) == 0;
        }));
    }
    void Open() override { QtTransferWindow().Open(); }
    void Show(const TransferStatus& status) override {
        QtTransferWindow().Show(status);
        Seen s{status, BlocksWritten(), {}, -1, -1};
        if (QWidget* w = OpenTransferWindow()) {
            if (auto* count = w->findChild<QLabel*>("lblTransferCount")) s.countLine = count->text().toStdString();
            if (auto* bar = w->findChild<QProgressBar*>("TransferBar")) {
                s.barValue = bar->value();
                s.barMaximum = bar->maximum();
            }
        }
        seen.push_back(s);
    }
    void Close() override { QtTransferWindow().Close(); }

private:
    const std::vector<std::string>& written_;
};

// Round to the nearest integer, an exact half to the even neighbour.
long HalfToEven(double x) {
    const double f = std::floor(x);
    if (x - f > 0.5 || (x - f == 0.5 && std::fmod(f, 2.0) != 0.0)) return static_cast<long>(f) + 1;
    return static_cast<long>(f);
}
}  // namespace

// Waves of k full blocks and one point either side, sent to volatile memory
// over USB with the program's transfer window up: B being the blocks the
// wave takes (32747 codes each, the rest in the last), the window shows
// "Block i of B" and its bar at i of B while i - 1 blocks have gone out, so
// that count and bar reach their end exactly with the block tagged "END";
// as many blocks reach the instrument as the window counted, every code
// stored; the dialog's progress after each block is 90 times the share of
// the points sent, at most 90 (halves to even), and 100 once the save ended.
TEST_F(Wire, TheBlockTotalShownIsTheBlocksSentAndEndsWithTheLastBlock) {
    const std::size_t full = 32747;
    UsbTap tap;
    StartSim(false);
    tap.Install();
    ConnectOk();
    CountingWindow window(tap.written);
    SetTransferWindow(&window);
    for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{32}}) {
        for (const long d : {-1L, 0L, 1L}) {
            const std::size_t n = static_cast<std::size_t>(static_cast<long>(k * full) + d);
            SCOPED_TRACE(std::to_string(n) + " points");
            ASSERT_LE(n, 1048576u);
            // The blocks by the rule: full blocks while points remain, the rest in one more.
            std::vector<std::size_t> sizes;
            for (std::size_t left = n; left > 0; left -= std::min(left, full)) sizes.push_back(std::min(left, full));
            const std::size_t B = sizes.size();
            ASSERT_EQ(B, d > 0 ? k + 1 : k);

            AnalogWaveRecord& w = AnalogWindow(static_cast<int>(n));
            std::vector<std::uint16_t> want(n);
            for (std::size_t i = 0; i < n; ++i) {
                w.Points[i].Y = -1.0 + 2.0 * static_cast<double>((i * 7919 + 13) % 16384) / 16383.0;
                want[i] = static_cast<std::uint16_t>(RuleLevelCode(w.Points[i].Y));
            }
            window.seen.clear();
            tap.written.clear();
            const std::size_t before = sim.Transcript().size();
            std::vector<std::pair<std::size_t, int>> progress;  // (blocks written, progress) at each change
            ui->activeTag = 0;
            SendAnalogModel dialog;
            ASSERT_TRUE(dialog.Load());
            dialog.OptionSave_Click(false);
            dialog.Changed = [&] { progress.emplace_back(window.BlocksWritten(), dialog.SaveProgress); };
            dialog.Save();
            ASSERT_FALSE(CommError) << (messages->shown.empty() ? "" : messages->shown.back().text);

            // What the window counted.
            std::vector<CountingWindow::Seen> counts;
            for (const CountingWindow::Seen& s : window.seen)
                if (s.status.unit == TransferUnit::Blocks) counts.push_back(s);
            ASSERT_EQ(counts.size(), B);
            for (std::size_t i = 0; i < B; ++i) {
                EXPECT_EQ(counts[i].status.step, TransferStep::SendingWave) << "block " << i + 1;
                EXPECT_EQ(counts[i].status.done, static_cast<int>(i + 1));
                EXPECT_EQ(counts[i].status.total, static_cast<int>(B)) << "block " << i + 1;
                EXPECT_EQ(counts[i].blocksWritten, i) << "block " << i + 1 << " shown after " << counts[i].blocksWritten;
                // The window's count line and bar: full only on the last block.
                EXPECT_EQ(counts[i].countLine, "Block " + std::to_string(i + 1) + " of " + std::to_string(B));
                EXPECT_EQ(counts[i].barMaximum, static_cast<int>(B)) << "block " << i + 1;
                EXPECT_EQ(counts[i].barValue, static_cast<int>(i + 1)) << "block " << i + 1;
            }
            // What went on the wire: the same number of blocks, the last one
            // (and only it) tagged "END", every code stored.
            const std::vector<BlockSeen> blocks = AnalogBlocks(sim.Transcript().substr(before));
            ASSERT_EQ(blocks.size(), B);
            for (std::size_t b = 0; b < B; ++b) {
                EXPECT_EQ(blocks[b].tag, b + 1 == B ? "END" : "CON") << "block " << b + 1;
                EXPECT_EQ(blocks[b].count, sizes[b]) << "block " << b + 1;
            }
            EXPECT_EQ(window.BlocksWritten(), B);
            EXPECT_EQ(sim.Stored("VOLATILE"), want);

            // The dialog's progress: after block i, its rule; 100 at the end.
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back().second, 100);
            std::size_t sent = 0;
            for (std::size_t i = 1; i <= B; ++i) {
                sent += sizes[i - 1];
                const long rule = std::min(90L, HalfToEven(90.0 * static_cast<double>(sent) / static_cast<double>(n)));
                std::optional<int> last;  // the last value shown while i blocks were out, before the end
                for (const auto& [written, value] : progress)
                    if (written == i && value != 100) last = value;
                ASSERT_TRUE(last.has_value()) << "no progress after block " << i;
                EXPECT_EQ(*last, rule) << "after block " << i;
            }
            for (const auto& [written, value] : progress) {
                if (written < B) {
                    EXPECT_LT(value, 100) << "100 shown after " << written << " blocks";
                }
            }
        }
    }
    SetTransferWindow(nullptr);
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

// ---- Serial lines: as many codes as the baud rate allows ----

// The code counts of the lines for `codes` at `baud` by the rule: a line
// takes codes while they, with a comma after each, stay within a quarter of
// the baud rate (halves to even) less 21.
std::vector<std::size_t> RuleLineCounts(const std::vector<std::uint16_t>& codes, int baud) {
    const double quarter = baud / 4.0;
    double l = std::floor(quarter);
    if (quarter - l > 0.5 || (quarter - l == 0.5 && std::fmod(l, 2.0) != 0.0)) l += 1.0;
    const std::size_t budget = static_cast<std::size_t>(l) - 21;
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t used = 0, k = 0;
        while (i + k < codes.size()) {
            const std::size_t len = std::to_string(codes[i + k]).size() + 1;
            if (used + len > budget) break;
            used += len;
            ++k;
        }
        counts.push_back(k);
        i += k;
    }
    return counts;
}

TEST_F(Wire, SerialLinesHoldAsManyCodesAsTheBaudRateAllows) {
    struct Case {
        int baud;
        const char* wave;
        int points;
        const char* firmware = "08.06.073";
    };
    // All five-digit codes fill a 300-baud line (75 characters, 54 for the
    // codes) exactly with nine; mixed lengths end lines on every boundary.
    // Old firmware has its own head of the same length.
    const Case cases[] = {{300, "five digits", 60},  {300, "mixed", 400},   {600, "mixed", 400},
                          {1200, "five digits", 300}, {9600, "mixed", 3000}, {1200, "mixed", 500, "08.06.072"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + " baud, " + c.wave + ", firmware " + c.firmware);
        StartSim(true, {"--firmware", c.firmware});
        BaudRate = c.baud;
        ConnectOk();
        AnalogWaveRecord& w = AnalogWindow(c.points);
        std::vector<std::uint16_t> codes;
        for (int i = 0; i < c.points; ++i) {
            double y = 1.0;
            if (std::string(c.wave) == "mixed") {
                // Codes of one to five digits in an irregular order.
                static const int kCodes[] = {7, 16383, 42, 1000, 5, 999, 12345, 100, 9, 10000, 31, 8191, 256, 3};
                const int code = kCodes[(i * 5 + i / 7) % 14];
                y = -1.0 + 2.0 * code / 16383.0;
            }
            w.Points[static_cast<std::size_t>(i)].Y = y;
            codes.push_back(static_cast<std::uint16_t>(RuleLevelCode(y)));
        }
        ASSERT_EQ(codes[0], std::string(c.wave) == "mixed" ? 7 : 16383);
        SaveAnalog();
        const std::vector<std::size_t> want = RuleLineCounts(codes, c.baud);
        std::vector<std::size_t> got;
        for (const std::string& l : Lines(sim.Transcript(), "= code line of ")) got.push_back(std::stoul(l));
        EXPECT_EQ(got, want);
        if (std::string(c.wave) == "five digits" && c.baud == 300) {
            EXPECT_EQ(want.front(), 9u);
        }
        EXPECT_EQ(sim.Stored("VOLATILE"), codes);
        EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        ResetLinkState();
    }
}

// ---- Digital patterns: words and block framing ----

namespace {
// A pattern of `dots` dots on all sixteen channels (a bus of channels 15..8
// and single channels 7..0); `samples` defined words, each with bits above
// 15 set that the instrument never sees.
DigitWaveRecord Pattern16(std::int32_t dots, std::int32_t samples) {
    DigitWaveRecord d;
    d.MaxDots = dots;
    d.Rate = 100000;
    DigitEntryRecord bus;
    bus.Name = "HI";
    bus.IsBus = true;
    bus.Width = 8;
    for (int j = 0; j < 8; ++j) bus.MemberBits[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(15 - j);
    bus.Length = samples;
    d.Rows.push_back(bus);
    for (int c = 7; c >= 0; --c) {
        DigitEntryRecord r;
        r.Name = "L" + std::to_string(c);
        r.Width = 1;
        r.MemberBits[0] = static_cast<std::uint8_t>(c);
        r.FirstLine = 8 - c;
        r.Length = samples;
        d.Rows.push_back(r);
    }
    d.Rows.emplace_back();
    d.RowCount = 9;
    d.ChannelCount = 16;
    d.ChannelMask = 0xFFFF;
    d.SampleLength = samples;
    // The word past the sample length is not zero here: it must not be sent.
    d.Samples.assign(static_cast<std::size_t>(samples) + 1, 0xBEEFu);
    for (std::int32_t i = 0; i < samples; ++i)
        d.Samples[static_cast<std::size_t>(i)] = 0x30000u | ((static_cast<std::uint32_t>(i) * 40503u + 0x8081u) & 0xFFFFu);
    return d;
}

// The words a pattern gives by the rule: the low 16 bits of each defined
// sample, 0 past the sample length.
std::vector<std::uint16_t> RuleWords(const DigitWaveRecord& d) {
    std::vector<std::uint16_t> out(static_cast<std::size_t>(d.MaxDots), 0);
    for (std::int32_t i = 0; i < d.SampleLength && i < d.MaxDots; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((static_cast<std::uint32_t>(i) * 40503u + 0x8081u) & 0xFFFFu);
    return out;
}
}  // namespace

TEST_F(Wire, DigitalBlocksAtTheirSizeEachEndWithOneEndBlockAndLoseNoWord) {
    StartSim(false);
    ConnectOk();
    DigitSlotUsed[0] = true;
    DigitWindowCount = 1;
    ui->activeTag = DigitTagBase;
    const std::int32_t full = 32746;
    struct Case {
        std::int32_t dots, samples;
    };
    const Case cases[] = {{full - 1, full - 1}, {full, full},         {full + 1, full + 1}, {2 * full - 1, 2 * full - 1},
                          {2 * full, 2 * full}, {2 * full + 1, 2 * full + 1}, {2 * full + 1, 40000}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dots) + " dots, " + std::to_string(c.samples) + " samples");
        DigitWaves[0] = Pattern16(c.dots, c.samples);
        ASSERT_FALSE(ValidateDigitDocument(DigitWaves[0])) << *ValidateDigitDocument(DigitWaves[0]);
        const std::size_t before = sim.Transcript().size();
        SaveDigital();
        const std::vector<std::string> blocks = Lines(sim.Transcript().substr(before), "= digital block ");
        const std::size_t count = static_cast<std::size_t>((c.dots + full - 1) / full);
        ASSERT_EQ(blocks.size(), count);
        for (std::size_t b = 0; b < count; ++b) {
            const bool last = b + 1 == count;
            const std::size_t n = last ? static_cast<std::size_t>(c.dots) - static_cast<std::size_t>(full) * (count - 1)
                                       : static_cast<std::size_t>(full);
            // Head "DATA:DIGITAL16,TAG,n," then the channel count, 16 map
            // bytes and the words.
            const std::size_t bytes = 20 + std::to_string(n).size() + 17 + 2 * n;
            EXPECT_EQ(blocks[b], std::string(last ? "END " : "CON ") + std::to_string(n) + " words, " +
                                     std::to_string(bytes) + " bytes, channels 16, map 15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0")
                << "block " << b;
        }
        EXPECT_EQ(sim.Stored("VOLATILE", true), RuleWords(DigitWaves[0]));
    }
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

TEST_F(Wire, ANamedPatternHoldsTheWordsSentWithEveryByteAbove0x7F) {
    StartSim(false);
    ConnectOk();
    DigitSlotUsed[0] = true;
    DigitWindowCount = 1;
    ui->activeTag = DigitTagBase;
    DigitWaveRecord d = Pattern16(300, 256);
    const std::uint16_t words[] = {0xFFFF, 0x8080, 0x7F80, 0x807F, 0x00FF, 0xFF00, 0x0000, 0x0001, 0x8000};
    for (std::size_t i = 0; i < std::size(words); ++i) d.Samples[i] = 0xFFFF0000u | words[i];
    DigitWaves[0] = std::move(d);
    SaveDigital("BYTES");
    std::vector<std::uint16_t> want = RuleWords(DigitWaves[0]);
    std::copy(std::begin(words), std::end(words), want.begin());
    EXPECT_EQ(sim.Stored("BYTES", true), want);
    EXPECT_EQ(sim.Stored("VOLATILE", true), want);
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

// ---- The identity reply ----

// Each reply against the connection's identity check over the links it can
// come by, with the outcome written out: connected or not, the family, the
// ten-slot variant and the old-firmware flag of the family. Before each
// attempt the state is that of an earlier connection to a ten-slot family 1
// instrument with every flag set, so what is not set again shows.
TEST_F(Wire, IdentityReplies) {
    const std::string m = "Norn Waveform Inc.";
    enum Over { Both, SerialOnly, UsbOnly };
    struct Case {
        std::string reply;
        Over over;
        bool connects;
        int family;  // after the attempt (1 kept when refused)
        bool tenSlot;
        bool old;  // the family's old-firmware flag
    };
    const Case cases[] = {
        // The model characters at positions 20, 22 and 25 only.
        {m + ",N11020,SN,02.20.043.00.07SP2", Both, true, 0, false, true},
        {m + ",V11000,SN,08.06.072", Both, true, 2, false, true},
        {m + ",V12000,SN,03.14.070", Both, true, 1, false, true},
        {m + ",X2100,SN,02.20.043.00.07SP2", Both, true, 0, false, true},
        // Fields missing.
        {m, Both, true, 2, false, false},
        {m + ",N11000", Both, true, 0, false, false},
        {m + ",N11000,SN", Both, true, 0, false, false},
        {m + ",N11000,02.20.043.00.07SP2", Both, true, 0, false, true},
        {m + ",N12000,03.14.070", Both, true, 1, false, true},
        {m + ",N11002", Both, true, 0, true, false},
        {m + ",N1", Both, true, 2, false, false},   // no third model character
        {m + ",N11", Both, true, 0, false, false},  // no sixth
        {m + ",N1100", Both, true, 0, false, false},
        // Extra fields: the version is after the last comma.
        {m + ",N13000,SN,EXTRA,08.06.072", Both, true, 2, false, true},
        {m + ",N12000,SN,03.14.070,EXTRA", Both, true, 1, false, false},
        {m + ",N11000,SN,02.20.043.00.07SP2,", Both, true, 0, false, false},
        // Blank fields.
        {m + ",,,", Both, true, 2, false, false},
        {m + ", , ,08.06.072", Both, true, 2, false, true},
        {m + ",N12000,,03.14.070", Both, true, 1, false, true},
        {m + ",      ,SN,08.06.072", Both, true, 2, false, true},
        // The maker wrong by one character: refused.
        {"Norn Waveform Inc,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"Norn Waveform Inc:,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"Norm Waveform Inc.,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"norn Waveform Inc.,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"Norn waveform Inc.,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"Norn  Waveform Inc.,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"Norn Waveform Inc\x01,N13000,SN,08.06.073", Both, false, 1, false, false},
        {"nNorn Waveform Inc.,N12000,SN,03.14.071", Both, false, 1, false, false},
        {std::string("Norn Waveform Inc") + '\0' + ",N13000,SN,08.06.073", UsbOnly, false, 1, false, false},
        // One character before the maker: the serial link realigns to the
        // first maker letter, USB does not.
        {"XNorn Waveform Inc.,N12000,SN,03.14.071", UsbOnly, false, 1, false, false},
        {"XNorn Waveform Inc.,N12000,SN,03.14.071", SerialOnly, true, 1, false, false},
        // One character after the maker moves the model field on by one.
        {m + ".,N13000,SN,08.06.073", Both, true, 0, false, false},
    };
    int tried = 0;
    for (const Case& c : cases) {
        for (const bool serial : {true, false}) {
            if ((serial && c.over == UsbOnly) || (!serial && c.over == SerialOnly)) continue;
            std::string shown;
            for (char ch : c.reply) shown += ch == '\0' ? std::string("\\0") : std::string(1, ch);
            SCOPED_TRACE(shown + (serial ? " over serial" : " over USB"));
            std::string escaped;
            for (char ch : c.reply) {
                if (ch == '\0') escaped += "\\0";
                else if (ch == '\x01') escaped += "\\x01";
                else if (ch == '\\') escaped += "\\\\";
                else escaped += ch;
            }
            StartSim(serial, {"--identity", escaped});
            ModelFamily = 1;
            TenSlotModel = true;
            UserSlotCount = 10;
            Family0OldFirmware = Family1OldFirmware = Family2OldFirmware = true;
            if (!c.connects) messages->Expect(MsgAnswer::Ok);
            ConnectInstrument();
            EXPECT_EQ(LinkConnected, c.connects);
            if (!c.connects) {
                EXPECT_EQ(messages->LastText(), "Device not found");
            }
            EXPECT_EQ(ModelFamily, c.family);
            EXPECT_EQ(TenSlotModel, c.tenSlot);
            EXPECT_EQ(UserSlotCount, c.tenSlot ? 10 : 4);
            EXPECT_EQ(Family0OldFirmware, c.connects && c.family == 0 && c.old);
            EXPECT_EQ(Family1OldFirmware, c.connects && c.family == 1 && c.old);
            EXPECT_EQ(Family2OldFirmware, c.connects && c.family == 2 && c.old);
            ++tried;
            sim.Stop();
            std::filesystem::remove_all(TempFolder() + "/sim");
            ResetLinkState();
            messages->shown.clear();
        }
    }
    EXPECT_EQ(tried, 61);
}
