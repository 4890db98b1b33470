// Memory running out during a read-back over the simulator's USB socket:
// for the data the transfer fills, or for the points (the pattern) made of
// them once the whole wave has come. One "Not enough memory." is told, the
// dialog ends the read without a result and is no longer busy, no slot
// holds anything of it, and the same name read again at once opens whole.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "digital/DigitRecords.h"
#include "link/DigitReadBack.h"
#include "link/ReadBack.h"
#include "tests/link/ReadBackFixture.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::link;
using namespace quillon::digital;

namespace {

class ReadBackMemory : public ReadBackFixture {
protected:
    void TearDown() override {
        SetAllocationStepHandler({});
        ReadBackFixture::TearDown();
    }

    // Reads `name` through `dialog` with the allocation step `step` failing;
    // then again with nothing failing.
    void FailThenAgain(UploadWaveModel& dialog, const std::string& name, const std::string& step,
                       const std::function<void()>& nothingOpened) {
        dialog.Load();
        ASSERT_FALSE(dialog.CloseRequested);
        const auto at = std::find(dialog.Items.begin(), dialog.Items.end(), name) - dialog.Items.begin();
        ASSERT_LT(at, static_cast<std::ptrdiff_t>(dialog.Items.size()));
        dialog.cmbAllWave_Click(static_cast<int>(at));
        bool failed = false;
        SetAllocationStepHandler([&](const char* s) {
            if (s == step && !failed) {
                failed = true;
                throw std::bad_alloc();
            }
        });
        boxes.clear();
        dialog.LoadWave();
        SetAllocationStepHandler({});
        ASSERT_TRUE(failed) << "no step " << step;
        EXPECT_EQ(boxes, std::vector<std::string>{"Not enough memory."});
        EXPECT_FALSE(dialog.Done);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_FALSE(dialog.ProgressVisible);
        nothingOpened();

        boxes.clear();
        dialog.LoadWave();
        EXPECT_TRUE(dialog.Done);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
};

// The level of the simulator's analog code `code`, read back at its
// amplitude 2 V and offset 0.
double SimLevel(int code) { return (static_cast<double>(code) / 16383.0 * 2.0 - 1.0) / 10.0; }

TEST_F(ReadBackMemory, AnAnalogWaveOfAMillionPointsTellsItAndOpensNothing) {
    constexpr int kPoints = 1048576;
    ASSERT_GE(MaxPoints, kPoints);
    LanguageIndex = LanguageEnglish;
    for (const char* step : {"read-back data", "read-back points"}) {
        SCOPED_TRACE(step);
        Restart({"--wave", "W:" + std::to_string(kPoints)});
        AnalogWindowCount = 0;
        AnalogSlotUsed.fill(false);
        UploadAnalogModel dialog;
        FailThenAgain(dialog, "W", step, [] {
            for (const AnalogWaveRecord& w : AnalogWaves) {
                EXPECT_EQ(w.DataDots, 0);
                EXPECT_TRUE(w.Points.empty());
                EXPECT_TRUE(w.WaveName.empty());
            }
        });
        ASSERT_GE(LoadedWaveIndex, 0);
        const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)];
        ASSERT_EQ(w.DataDots, kPoints);
        int wrong = 0;
        for (int i = 0; i < kPoints; ++i)
            if (std::abs(w.Points[static_cast<std::size_t>(i)].Y - SimLevel((i * 37) % 16384)) > 1e-12) ++wrong;
        EXPECT_EQ(wrong, 0);
        AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)] = AnalogWaveRecord{};
    }
}

TEST_F(ReadBackMemory, ADigitalPatternTellsItAndOpensNothing) {
    constexpr int kDots = 100000;
    EditorMode = 1;
    LanguageIndex = LanguageEnglish;
    for (const char* step : {"read-back data", "read-back pattern"}) {
        SCOPED_TRACE(step);
        Restart({"--digit", "P1:" + std::to_string(kDots)});
        UploadDigitModel dialog;
        FailThenAgain(dialog, "P1", step, [] {
            for (const DigitWaveRecord& d : DigitWaves) {
                EXPECT_EQ(d.MaxDots, 0);
                EXPECT_TRUE(d.Samples.empty());
                EXPECT_TRUE(d.Rows.empty());
            }
        });
        const DigitWaveRecord& d = DigitWaves[0];
        ASSERT_EQ(d.MaxDots, kDots);
        int wrong = 0;
        for (int i = 0; i < kDots; ++i)
            if (d.Samples[static_cast<std::size_t>(i)] != static_cast<std::uint16_t>(i * 0x0101u + 1)) ++wrong;
        EXPECT_EQ(wrong, 0);
        ResetDigitDocuments();
    }
}

}  // namespace
