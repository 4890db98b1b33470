// The digital editor's switch in the settings and the digital services the
// main window calls.
#include "tests/shell/MainWindowFixture.h"

#include "digital/DigitRecords.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/Settings.h"
#include "mdi/ChildWindowProc.h"
#include "shell/DigitalWiring.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

class DigitalWiringTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        digital::ResetDigitDocuments();
    }
    void TearDown() override {
        digital::ResetDigitDocuments();
        MainWindowTest::TearDown();
    }
};

TEST_F(DigitalWiringTest, OnlyTheStoredOneSwitchesTheDigitalEntryPointsOn) {
    struct Case { const char* stored; bool on; };
    for (Case c : {Case{nullptr, false}, {"0", false}, {"yes", false}, {"2", false}, {"1", true}}) {
        if (c.stored) platform::SaveSetting("Quillon", "Quillon_Feature", "DigitalEditor", c.stored);
        shell::MainForm& f = Load();
        const std::string what = c.stored ? c.stored : "(none)";
        EXPECT_EQ(DigitalFeatureEnabled, c.on) << what;
        EXPECT_EQ(f.Button("NewDigitWaveAresBtn")->isVisibleTo(&f), c.on) << what;
        EXPECT_EQ(f.Button("OpenDigitAresBtn")->isVisibleTo(&f), c.on) << what;
        EXPECT_EQ(f.MenuForm()->item("MnuFile_New_Digit")->isVisible(), c.on) << what;
        EXPECT_EQ(f.MenuForm()->item("MnuFile_Open_Digit")->isVisible(), c.on) << what;
        // The analog toolbar makes room for the two digital buttons.
        EXPECT_EQ(f.Button("SaveAresBtn")->x(), c.on ? 133 : 75) << what;
        // The digital tools still need a digital window.
        EXPECT_FALSE(f.Button("LoadDigitAresBtn")->isVisibleTo(&f)) << what;
        EXPECT_FALSE(f.Button("InsertNodeAresBtn")->isVisibleTo(&f)) << what;
        form.reset();
    }
}

TEST_F(DigitalWiringTest, StartUpRunsTheDigitalDefaultsAndHidesTheDigitalPanels) {
    shell::InstallDigitalServices();
    mdi::LastActiveTag = 14;
    shell::MainForm& f = Load();
    EXPECT_EQ(mdi::LastActiveTag, 0);
    EXPECT_EQ(digital::MaxDigitRate, 2000000);
    EXPECT_EQ(digital::DigitTraceColour, platform::MakeRgb(100, 100, 255));
    EXPECT_FALSE(f.Panel("picDigitDispTimeBar")->isVisibleTo(&f));
    EXPECT_FALSE(f.Panel("picDigitFind_Edit")->isVisibleTo(&f));
}

TEST_F(DigitalWiringTest, HooksReportOpenDigitDocumentsAndRefreshTheToolbar) {
    shell::InstallDigitalServices();
    shell::MainForm& f = Load();
    EXPECT_TRUE(hooks::OpenDigitSlots().empty());
    digital::DigitSlotUsed[2] = digital::DigitSlotUsed[7] = true;
    digital::DigitWaves[7].RowCount = 3;
    EXPECT_EQ(hooks::OpenDigitSlots(), (std::vector<int>{2, 7}));
    EXPECT_EQ(hooks::DigitRowCount(7), 3);
    // No digital window counted: the toolbar keeps only the document-free
    // buttons on.
    f.Button("SaveAresBtn")->setEnabled(true);
    hooks::UpdateDigitToolbar();
    EXPECT_FALSE(f.Button("SaveAresBtn")->isEnabled());
    EXPECT_TRUE(f.Button("NewAnaWaveAresBtn")->isEnabled());
    ASSERT_TRUE(shell::Services().UpdateDigitEditMenu);
    f.MenuForm()->item("MnuDigitEdit_Undo")->setEnabled(true);
    shell::Services().UpdateDigitEditMenu();
    EXPECT_FALSE(f.MenuForm()->item("MnuDigitEdit_Undo")->isEnabled());
}

}  // namespace
