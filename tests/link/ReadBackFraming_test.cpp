// Reading a wave back over the simulator's USB socket when its data pieces
// do not frame the length the instrument reported: a piece cut short, one
// with bytes too many, one broken off by a time-out or by a garbled frame.
// Each ends the read with a message, and no document, slot or window comes
// of it; pieces that do frame the length (in many reads each) still load.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/AnalogTransfer.h"
#include "link/DigitReadBack.h"
#include "link/ReadBack.h"
#include "platform/MessageBox.h"
#include "tests/link/LinkFixture.h"

#include <algorithm>
#include <filesystem>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
using namespace digital;
using platform::MsgAnswer;

namespace {

constexpr int kPoints = 200000;  // seven pieces of the simulator's 65536 bytes

struct PieceCase {
    const char* flag;  // the simulator's fault
    bool loads;
};

const PieceCase kCases[] = {
    {"--short-pieces", false},      // every piece half its length
    {"--long-pieces=2", false},     // every piece two bytes too long
    {"--extra-bytes=3", false},     // the last piece three bytes too long
    {"--piece-timeout", false},     // every piece stops halfway: time-out
    {"--garbled-pieces", false},    // every piece stops halfway: a garbled frame
    {"--chunked=5000", true},       // whole pieces, each in many reads
    {"--odd-chunks", true},         // pieces of an odd length: words split across them
};

std::string Name(const PieceCase& c) { return std::string(c.flag).substr(2); }

}  // namespace

class ReadBackPieces : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetDigitDocuments();
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        ASSERT_GE(MaxPoints, kPoints);
    }
    void TearDown() override {
        if (collecting_) platform::SetMessageResponder(previous_);
        ResetDigitDocuments();
        LinkTest::TearDown();
    }

    // The simulator restarted with `args` and connected over USB; the
    // message boxes from here on are collected.
    void Restart(const std::vector<std::string>& args) {
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        ResetLinkState();
        StartSim(false, args);
        ConnectOk();
        boxes.clear();
        if (collecting_) return;
        collecting_ = true;
        previous_ = platform::SetMessageResponder([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return MsgAnswer::Ok;
        });
    }

    std::vector<std::string> boxes;

private:
    platform::MessageResponder previous_;
    bool collecting_ = false;
};

TEST_F(ReadBackPieces, AnalogWaveOpensOnlyFromPiecesThatFrameItsLength) {
    for (const PieceCase& c : kCases) {
        SCOPED_TRACE(Name(c));
        Restart({"--wave", "W:" + std::to_string(kPoints), c.flag});
        AnalogWindowCount = 0;
        OpenWindow(0, 10, 10);  // one window open: the wave would take slot 1
        UploadAnalogModel dialog;
        dialog.Load();
        ASSERT_FALSE(dialog.CloseRequested);
        ASSERT_EQ(dialog.Items.back(), "W");
        dialog.cmbAllWave_Click(static_cast<int>(dialog.Items.size()) - 1);
        LoadCancelled = true;
        LoadedWaveIndex = 7;
        boxes.clear();
        dialog.LoadWave();
        EXPECT_EQ(dialog.Done, c.loads);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_FALSE(dialog.ProgressVisible);
        EXPECT_EQ(AnalogWindowCount, 1);
        for (int s = 1; s < MaxAnalogWindows; ++s) EXPECT_FALSE(AnalogSlotUsed[static_cast<std::size_t>(s)]) << s;
        if (!c.loads) {
            EXPECT_EQ(boxes.size(), 1u);
            for (const std::string& b : boxes) EXPECT_NE(b.find("Nothing was opened"), std::string::npos) << b;
            EXPECT_TRUE(LoadCancelled);
            EXPECT_EQ(LoadedWaveIndex, 7);
            EXPECT_EQ(AnalogWaves[1].DataDots, 0);
            EXPECT_TRUE(AnalogWaves[1].Points.empty());
            EXPECT_TRUE(dialog.QueryUnload());
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            ASSERT_EQ(LoadedWaveIndex, 1);
            const AnalogWaveRecord& w = AnalogWaves[1];
            ASSERT_EQ(w.DataDots, kPoints);
            // Amplitude 2 V, offset 0 at the simulator: code c reads back as
            // (c / 16383 * 2 - 1) / 10.
            int wrong = 0;
            for (int i = 0; i < kPoints; ++i) {
                const double code = static_cast<double>((i * 37) % 16384);
                if (std::abs(w.Points[static_cast<std::size_t>(i)].Y - (code / 16383.0 * 2.0 - 1.0) / 10.0) > 1e-12)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0);
        }
        AnalogWaves[1] = AnalogWaveRecord{};
    }
}

TEST_F(ReadBackPieces, DigitalPatternOpensOnlyFromPiecesThatFrameItsLength) {
    EditorMode = 1;
    for (const PieceCase& c : kCases) {
        SCOPED_TRACE(Name(c));
        Restart({"--digit", "P1:" + std::to_string(kPoints), c.flag});
        UploadDigitModel dialog;
        dialog.Load();
        ASSERT_FALSE(dialog.CloseRequested);
        auto it = std::find(dialog.Items.begin(), dialog.Items.end(), "P1");
        ASSERT_NE(it, dialog.Items.end());
        dialog.cmbAllWave_Click(static_cast<int>(it - dialog.Items.begin()));
        LoadCancelled = true;
        LoadedWaveIndex = 7;
        boxes.clear();
        dialog.LoadWave();
        EXPECT_EQ(dialog.Done, c.loads);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_FALSE(dialog.ProgressVisible);
        EXPECT_EQ(DigitWindowCount, 0);
        if (!c.loads) {
            EXPECT_EQ(boxes.size(), 1u);
            for (const std::string& b : boxes) EXPECT_NE(b.find("Nothing was opened"), std::string::npos) << b;
            EXPECT_TRUE(LoadCancelled);
            EXPECT_EQ(LoadedWaveIndex, 7);
            for (int s = 0; s < MaxDigitWindows; ++s) EXPECT_EQ(DigitWaves[s].MaxDots, 0) << s;
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            ASSERT_EQ(LoadedWaveIndex, 0);
            const DigitWaveRecord& d = DigitWaves[0];
            ASSERT_EQ(d.MaxDots, kPoints);
            // The simulator's words: i * 0x0101 + 1, all sixteen bits.
            int wrong = 0;
            for (int i = 0; i < kPoints; ++i)
                if (d.Samples[static_cast<std::size_t>(i)] != static_cast<std::uint16_t>(i * 0x0101u + 1)) ++wrong;
            EXPECT_EQ(wrong, 0);
        }
        ResetDigitDocuments();
    }
}
