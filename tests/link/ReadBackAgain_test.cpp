// Reading the same wave again at once after a read-back over the simulator's
// USB socket broke off partway. The instrument is then still inside that
// read-back, its next piece due; without a device clear before the new
// request that piece would answer it in place of the length. Each case
// fails its first read on purpose, has the simulator's faults cleared and
// asks for the same wave again in the same dialog: the read must open the
// wave whole, and the wire must carry the clear and then exactly the
// requests of one clean read.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/DigitReadBack.h"
#include "link/ReadBack.h"
#include "platform/MessageBox.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/ReadBackFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::link;
using namespace digital;
using platform::MsgAnswer;

namespace {

// The simulator's data pieces with its faults cleared (the read again).
constexpr std::size_t kPiece = 65536;

struct AgainCase {
    std::string what;
    int points;
    std::vector<std::string> flags;  // the simulator's faults for the first read
};

const std::vector<AgainCase>& Cases() {
    static const std::vector<AgainCase> cases = {
        // Four pieces; the second two bytes short, the rest of the wave
        // still to come after it.
        {"a piece two bytes short", 100000, {"--short-piece=2,2"}},
        {"a piece broken off halfway by a time-out", 100000, {"--piece-timeout"}},
        {"a piece broken off halfway by a garbled frame", 100000, {"--garbled-pieces"}},
        // Three odd pieces of 32767 bytes; the second never comes.
        {"a piece whose read times out", 32777, {"--odd-chunks", "--short-piece=2,32767"}},
        {"a piece whose read brings no bytes and no end", 32777,
         {"--odd-chunks", "--short-piece=2,32767", "--empty-reads=3"}},
    };
    return cases;
}

// The level of the simulator's analog code `code`, read back at its
// amplitude 2 V and offset 0.
double SimLevel(int code) { return (static_cast<double>(code) / 16383.0 * 2.0 - 1.0) / 10.0; }

// The transcript lines that are commands received ("> ...") or device
// clears, in their order.
std::vector<std::string> WireLines(const std::string& transcript) {
    std::vector<std::string> out;
    std::stringstream ss(transcript);
    for (std::string line; std::getline(ss, line);)
        if (line.rfind("> ", 0) == 0 || line == "! device clear") out.push_back(line);
    return out;
}

// What a clean read of `bytes` after a broken one puts on the wire: the
// clear, the request for the length and one for each piece, then `tail`.
std::vector<std::string> CleanRead(const std::string& loadCommand, std::size_t bytes,
                                   const std::vector<std::string>& tail) {
    std::vector<std::string> lines = {"! device clear"};
    const std::size_t requests = 1 + (bytes + kPiece - 1) / kPiece;
    for (std::size_t i = 0; i < requests; ++i) lines.push_back("> " + loadCommand);
    for (const std::string& t : tail) lines.push_back("> " + t);
    return lines;
}

}  // namespace

class ReadBackAgain : public ReadBackFixture {
protected:
    void SetUp() override {
        ReadBackFixture::SetUp();
        ASSERT_GE(MaxPoints, 100000);
    }

    // `name` read through `dialog`, which fails; the faults cleared and the
    // same name read again at once, which must succeed and put `expected`
    // on the wire.
    void FailThenAgain(UploadWaveModel& dialog, const std::string& name, const std::vector<std::string>& expected) {
        dialog.Load();
        ASSERT_FALSE(dialog.CloseRequested);
        const auto at = std::find(dialog.Items.begin(), dialog.Items.end(), name) - dialog.Items.begin();
        ASSERT_LT(at, static_cast<std::ptrdiff_t>(dialog.Items.size()));
        dialog.cmbAllWave_Click(static_cast<int>(at));
        boxes.clear();
        dialog.LoadWave();
        ASSERT_FALSE(dialog.Done);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("othing was opened"), std::string::npos) << boxes[0];

        ASSERT_TRUE(sim.Send("clear"));
        const std::string before = sim.Transcript();
        boxes.clear();
        dialog.LoadWave();
        EXPECT_TRUE(dialog.Done);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(WireLines(sim.Transcript().substr(before.size())), expected);
    }
};

TEST_F(ReadBackAgain, TheSameAnalogWaveReadAgainAtOnceOpensWhole) {
    for (const AgainCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--wave", "W:" + std::to_string(c.points)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        Restart(args);
        AnalogWindowCount = 0;
        UploadAnalogModel dialog;
        FailThenAgain(dialog, "W",
                      CleanRead("DATA:LOAD W", 2 * static_cast<std::size_t>(c.points),
                                {"FREQuency?", "VOLTage:OFFSet?", "VOLTage?"}));
        const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)];
        EXPECT_EQ(w.DataDots, c.points);
        int wrong = 0;
        for (int i = 0; i < c.points && w.DataDots == c.points; ++i)
            if (std::abs(w.Points[static_cast<std::size_t>(i)].Y - SimLevel((i * 37) % 16384)) > 1e-12) ++wrong;
        EXPECT_EQ(wrong, 0);
        AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)] = AnalogWaveRecord{};
        AnalogSlotUsed.fill(false);
    }
}

TEST_F(ReadBackAgain, TheSameDigitalPatternReadAgainAtOnceOpensWhole) {
    EditorMode = 1;
    for (const AgainCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--digit", "P1:" + std::to_string(c.points)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        Restart(args);
        UploadDigitModel dialog;
        FailThenAgain(dialog, "P1",
                      CleanRead("DATA:DIGIT:LOAD P1", 2 * static_cast<std::size_t>(c.points),
                                {"DIGIT:RATE?"}));
        const DigitWaveRecord& d = DigitWaves[0];
        EXPECT_EQ(d.MaxDots, c.points);
        int wrong = 0;
        for (int i = 0; i < c.points && d.MaxDots == c.points; ++i)
            if (d.Samples[static_cast<std::size_t>(i)] != static_cast<std::uint16_t>(i * 0x0101u + 1)) ++wrong;
        EXPECT_EQ(wrong, 0);
        ResetDigitDocuments();
    }
}

// The leftover of a broken read that would pass for a length: a wave of
// 65543 points all at code 56 ('8' and a NUL byte) whose second piece comes
// two bytes short leaves a last piece of sixteen bytes, "8" eight times,
// which reads as a length of 8 points (as few as the instrument takes); the
// length reply that follows it, "LEFTOVER",65543, is sixteen bytes too, just
// what 8 points take. Read again without a clear, that would open a wave of
// 8 points made of the reply's text without a word. It must open the wave
// the instrument holds.
TEST_F(ReadBackAgain, ALeftoverThatPassesForALengthOpensNoGarbage) {
    constexpr int kPoints = 65543;
    constexpr int kCode = 56;
    static_assert(2 * kPoints - (2 * kPiece - 2) == 16);
    static_assert(sizeof("\"LEFTOVER\",65543") - 1 == 16);
    ASSERT_EQ(MinPoints, 8);
    Restart({"--wave", "LEFTOVER:" + std::to_string(kPoints) + ":" + std::to_string(kCode), "--short-piece=2,2"});
    AnalogWindowCount = 0;
    UploadAnalogModel dialog;
    FailThenAgain(dialog, "LEFTOVER",
                  CleanRead("DATA:LOAD LEFTOVER", 2 * kPoints, {"FREQuency?", "VOLTage:OFFSet?", "VOLTage?"}));
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)];
    ASSERT_EQ(w.DataDots, kPoints);
    int wrong = 0;
    for (int i = 0; i < kPoints; ++i)
        if (std::abs(w.Points[static_cast<std::size_t>(i)].Y - SimLevel(kCode)) > 1e-12) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// A read-back broken off halfway, and then the program ends (or is killed)
// without a word to the instrument, which is left inside that read-back.
// The next session knows nothing of it: its link state starts afresh. Its
// connect clears the device first, so that the same wave asked for again
// is answered by its length and opens whole; the wire carries the clear,
// the identity query and exactly the requests of one clean read.
TEST_F(ReadBackAgain, ANewSessionAfterOneThatLeftAReadBackBrokenGetsItsOwnAnswers) {
    constexpr int kPoints = 100000;  // four pieces
    Restart({"--wave", "W:" + std::to_string(kPoints), "--piece-timeout"});
    AnalogWindowCount = 0;
    {
        UploadAnalogModel dialog;
        dialog.Load();
        dialog.cmbAllWave_Click(static_cast<int>(std::find(dialog.Items.begin(), dialog.Items.end(), "W") - dialog.Items.begin()));
        dialog.LoadWave();
        ASSERT_FALSE(dialog.Done);
        ASSERT_EQ(boxes.size(), 1u);
    }
    ASSERT_TRUE(sim.Send("clear"));

    // The next session: the program started again, the simulator as it was.
    NewUsbSession();
    const std::string before = sim.Transcript();
    boxes.clear();
    ConnectOk();
    UploadAnalogModel dialog;
    dialog.Load();
    const std::string listed = sim.Transcript();
    dialog.cmbAllWave_Click(static_cast<int>(std::find(dialog.Items.begin(), dialog.Items.end(), "W") - dialog.Items.begin()));
    dialog.LoadWave();
    ASSERT_TRUE(dialog.Done) << (boxes.empty() ? "" : boxes.front());
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> connect = WireLines(listed.substr(before.size()));
    ASSERT_FALSE(connect.empty());
    EXPECT_EQ(std::vector<std::string>(connect.begin(), connect.begin() + std::min<std::size_t>(2, connect.size())),
              (std::vector<std::string>{"! device clear", "> *IDN?"}));
    std::vector<std::string> read = CleanRead("DATA:LOAD W", 2 * kPoints, {"FREQuency?", "VOLTage:OFFSet?", "VOLTage?"});
    read.erase(read.begin());  // nothing broke off in this session: no clear before the read
    EXPECT_EQ(WireLines(sim.Transcript().substr(listed.size())), read);
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)];
    ASSERT_EQ(w.DataDots, kPoints);
    int wrong = 0;
    for (int i = 0; i < kPoints; ++i)
        if (std::abs(w.Points[static_cast<std::size_t>(i)].Y - SimLevel((i * 37) % 16384)) > 1e-12) ++wrong;
    EXPECT_EQ(wrong, 0);
}
