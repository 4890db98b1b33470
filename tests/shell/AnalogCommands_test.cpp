#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "shell/AnalogCommands.h"
#include "tests/support/TestEnvironment.h"

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

class AnalogCommandsTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        LanguageIndex = LanguageEnglish;
        Hooks().ShowPropertyDialog = [this](bool modify) {
            dialogs.push_back(modify);
            if (answerOk) {
                // What the dialog's OK leaves for a new wave.
                AnalogWaveRecord& w = AnalogWaves[FindFreeAnalogSlot().value_or(0)];
                w.MaxDots = 4096;
                w.Points.assign(4096, WavePoint{});
                PropertyDialogOk = true;
            }
        };
    }
    void OpenWindows(int n) {
        for (int s = 0; s < n; ++s) AnalogSlotUsed[s] = true;
        AnalogWindowCount = n;
    }
    std::vector<bool> dialogs;
    bool answerOk = true;
};

TEST_F(AnalogCommandsTest, NewAndOpenRefuseAnEleventhWindow) {
    OpenWindows(10);
    messages->Expect(platform::MsgAnswer::Ok);
    NewAnalogWaveCommand();
    EXPECT_EQ(messages->LastText(), "Exceed maximum file numbers limit");
    messages->Expect(platform::MsgAnswer::Ok);
    OpenAnalogWaveCommand();
    EXPECT_TRUE(dialogs.empty()) << "no dialog opens at the limit";
    EXPECT_EQ(AnalogWindowCount, 10);

    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    NewAnalogWaveCommand();
    EXPECT_EQ(messages->LastText(), "波形文件数目达到上限");
}

TEST_F(AnalogCommandsTest, NewOpensTheDialogAndBuildsTheWaveOnOk) {
    OpenWindows(9);
    NewAnalogWaveCommand();
    ASSERT_EQ(dialogs, std::vector<bool>{false}) << "new-wave mode";
    EXPECT_EQ(AnalogWindowCount, 10);
    EXPECT_TRUE(AnalogSlotUsed[9]);
    EXPECT_EQ(CurrentAnalogWave, 9);
    EXPECT_EQ(AnalogWaves[9].WaveName, "Waveform 9");
}

TEST_F(AnalogCommandsTest, CancelledDialogChangesNothing) {
    answerOk = false;
    PropertyDialogOk = true;  // a stale OK from an earlier use must not count
    NewAnalogWaveCommand();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(AnalogWindowCount, 0);
    EXPECT_FALSE(AnalogSlotUsed[0]);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(AnalogCommandsTest, PropertyActsOnTheActiveAnalogWaveOnly) {
    PropertyCommand();
    EXPECT_TRUE(dialogs.empty()) << "no analog window is active";
    OpenWindows(1);
    ui->activeTag = 0;
    PropertyCommand();
    EXPECT_EQ(dialogs, std::vector<bool>{true});
}
