// New and Property of the analog commands, through the real property dialog
// (offscreen), answered by the dialog driver as a user would.
#include "analog_ops/PropertyFrm.h"
#include "analog_ops/PropertyModel.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "platform/AresButton.h"
#include "shell/AnalogCommands.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestEnvironment.h"

#include <QLineEdit>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

// Each test queues its dialog answers first and then runs a command. The dialog is answered while
// the command runs, so its results can be checked as soon as the command returns.
class AnalogCommandsTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        LanguageIndex = LanguageEnglish;
        InstrumentType = InstrumentNornC;  // the dialog's limits come from the instrument
        // Must follow the choice of InstrumentType, which it turns into the limits the dialog
        // uses.
        ApplyInstrumentLimits();
        driver.Start();
    }
    void TearDown() override {
        // Both checks run for every test: an answer left unused means an expected dialog never
        // came, and an unexpected count means one came that nobody queued.
        EXPECT_TRUE(driver.Done()) << "a property dialog the test answers was not shown";
        EXPECT_EQ(driver.Unexpected(), 0u) << "a dialog was shown that the test does not expect";
        QuillonTest::TearDown();
    }
    // Fills slots 0 to n - 1 by their flags and the count alone; the wave records are not set up.
    void OpenWindows(int n) {
        for (int s = 0; s < n; ++s) AnalogSlotUsed[s] = true;
        AnalogWindowCount = n;
    }
    // The next property dialog: its mode and the points it shows are noted,
    // then OK or Cancel is pressed.
    void AnswerPropertyDialog(bool ok) {
        driver.Then<QDialog>([this, ok](QDialog* dialog) {
            auto* form = dynamic_cast<analog_ops::PropertyFrm*>(dialog);
            // A wrong dialog is rejected after the failure is noted, so that it closes and the
            // command can go on.
            if (!form) {
                ADD_FAILURE() << "not the property dialog: " << dialog->objectName().toStdString();
                dialog->reject();
                return;
            }
            // The mode is a global flag, so it is noted while the dialog is open, together with
            // the text shown at that moment.
            dialogs.push_back(analog_ops::PropertyModifyMode);
            pointsShown.push_back(form->DotnumTxt()->text().toStdString());
            (ok ? form->OkAresBtn() : form->CancelAresBtn())->click();
        });
    }
    DialogDriver driver;
    std::vector<bool> dialogs;  // true: Modify mode
    std::vector<std::string> pointsShown;
};

TEST_F(AnalogCommandsTest, NewAndOpenRefuseAnEleventhWindow) {
    // Ten windows fill the limit, so both commands must answer with a message and leave the count
    // at 10.
    OpenWindows(10);
    messages->Expect(platform::MsgAnswer::Ok);
    NewAnalogWaveCommand();
    EXPECT_EQ(messages->LastText(), "Exceed maximum file numbers limit");
    messages->Expect(platform::MsgAnswer::Ok);
    OpenAnalogWaveCommand();
    EXPECT_EQ(driver.Unexpected(), 0u) << "no dialog opens at the limit";
    EXPECT_EQ(AnalogWindowCount, 10);

    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    NewAnalogWaveCommand();
    EXPECT_EQ(messages->LastText(), "波形文件数目达到上限");
}

TEST_F(AnalogCommandsTest, NewOpensTheDialogAndBuildsTheWaveOnOk) {
    // Slots 0 to 8 are taken, which leaves 9 as the free slot; the new wave's index and its name
    // both come out as 9.
    OpenWindows(9);
    AnswerPropertyDialog(true);
    NewAnalogWaveCommand();
    ASSERT_EQ(dialogs, std::vector<bool>{false}) << "new-wave mode";
    EXPECT_EQ(pointsShown, std::vector<std::string>{"4096"}) << "the new wave's default points";
    EXPECT_FALSE(analog_ops::PropertyModifyMode);
    EXPECT_EQ(AnalogWindowCount, 10);
    EXPECT_TRUE(AnalogSlotUsed[9]);
    EXPECT_EQ(CurrentAnalogWave, 9);
    EXPECT_EQ(AnalogWaves[9].WaveName, "Waveform 9");
    EXPECT_EQ(AnalogWaves[9].MaxDots, 4096);
}

TEST_F(AnalogCommandsTest, CancelledDialogChangesNothing) {
    AnswerPropertyDialog(false);
    PropertyDialogOk = true;  // a stale OK from an earlier use must not count
    NewAnalogWaveCommand();
    EXPECT_EQ(dialogs, std::vector<bool>{false});
    EXPECT_EQ(AnalogWindowCount, 0);
    EXPECT_FALSE(AnalogSlotUsed[0]);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(AnalogCommandsTest, PropertyActsOnTheActiveAnalogWaveOnly) {
    // With no window open the command must return without a dialog, so no answer is queued for it.
    PropertyCommand();
    EXPECT_EQ(driver.Unexpected(), 0u) << "no analog window is active";
    EXPECT_TRUE(dialogs.empty());
    // The window has 1000 points, unlike the 4096 of a new wave, so the text shown proves which
    // wave the dialog was filled from.
    AnalogWaveRecord& w = OpenWindow(0, 1000, 1000);
    w.Vpp = 2;
    w.Period = 0.001;
    w.Quantization = 12;
    AnswerPropertyDialog(false);
    PropertyCommand();
    EXPECT_EQ(dialogs, std::vector<bool>{true});
    EXPECT_EQ(pointsShown, std::vector<std::string>{"1000"}) << "the active wave's points";
    EXPECT_EQ(AnalogWaves[0].MaxDots, 1000);
}
