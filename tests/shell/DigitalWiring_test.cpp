// The digital editor's switch in the settings and the digital services the
// main window calls.
#include "tests/shell/MainWindowFixture.h"

#include "digital/DigitClipboard.h"
#include "digital/DigitRecords.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "shell/MainWindowControls.h"
#include "tests/support/FakeUi.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/Settings.h"
#include "mdi/ChildWindowProc.h"
#include "shell/DigitalWiring.h"

#include <QAction>

#include <gtest/gtest.h>

#include <set>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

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

// On the real main window: both panels shown, then hidden by the digital
// routine through the window's controls.
TEST_F(DigitalWiringTest, HideDigitPanelsHidesTheRealPanels) {
    shell::InstallDigitalServices();
    shell::MainForm& f = Load();
    f.show();
    for (const char* panel : {"picDigitDispTimeBar", "picDigitFind_Edit", "picSelect"}) {
        ASSERT_NE(f.Panel(panel), nullptr) << panel;
        f.Panel(panel)->show();
        ASSERT_TRUE(f.Panel(panel)->isVisibleTo(&f)) << panel;
    }
    digital::HideDigitPanels();
    EXPECT_FALSE(f.Panel("picDigitDispTimeBar")->isVisibleTo(&f));
    EXPECT_FALSE(f.Panel("picDigitFind_Edit")->isVisibleTo(&f));
    EXPECT_TRUE(f.Panel("picSelect")->isVisibleTo(&f)) << "the selection panel is not one of them";
}

TEST_F(DigitalWiringTest, HooksReportOpenDigitDocumentsAndRefreshTheToolbar) {
    shell::InstallDigitalServices();
    shell::MainForm& f = Load();
    EXPECT_TRUE(hooks::OpenDigitSlots().empty());
    digital::DigitSlotUsed[2] = digital::DigitSlotUsed[7] = true;
    digital::DigitWaves[7].RowCount = 3;
    EXPECT_EQ(hooks::OpenDigitSlots(), (std::vector<int>{2, 7}));
    EXPECT_EQ(shell::DigitRowCount(7), 3);
    EXPECT_EQ(shell::OpenDigitSlots(), (std::vector<int>{2, 7}));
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

// Every control and menu item the digital routines address is one of the main
// window's, but for the read-outs of the digital status panels, which the
// digital window's side builds.
TEST_F(DigitalWiringTest, EveryNameTheDigitalRoutinesAddressIsAControlOfTheMainWindow) {
    using namespace digital;
    FakeUi fake;
    InitDigitDefaults();
    HideDigitPanels();
    DigitWaveRecord& d = DigitWaves[0];
    d.Rows.assign(3, DigitEntryRecord{});
    d.Rows[0].Name = "A";
    d.Rows[0].Width = 1;
    d.Rows[1].Name = "B";
    d.Rows[1].Width = 1;
    d.Rows[1].MemberBits[0] = 1;
    d.Rows[1].FirstLine = 1;
    d.RowCount = 2;
    d.ChannelCount = 2;
    d.ChannelMask = 3;
    d.MaxDots = 10;
    d.Samples.assign(1, 0);
    d.Rate = 10;
    DigitSlotUsed[0] = true;
    DigitWindowCount = 1;
    fake.activeTag = DigitTagBase;
    EditorMode = 1;
    for (int state = 0; state < 5; ++state) {
        d.PointEditMode = state == 1;
        d.FindMode = state == 2;
        d.HasSelection = state == 3;
        RefreshDigitStatusBar();
    }
    UpdateDigitToolbar();
    UpdateDigitEditMenu();
    UpdateDigitViewMenu();
    UpdateDigitDrawMenu();
    UpdateDigitChangeMenu();
    UpdateListPopupMenu();
    UpdateWavePopupMenu();
    ToggleDigitPointEditMode();
    ToggleFindMode();
    FillChannelNameList();
    BeginDigitEdit(0);
    UndoDigitEdit();
    SetDataSelected(0, true);
    SetBranchToBusEnabled(0, true);
    SetBusToBranchEnabled(0, true);
    SetChannelClipAvailable(0, true);
    ToggleShowTime();
    fake.activeTag = -1;
    RefreshDigitStatusBar();
    DigitWindowCount = 0;
    UpdateDigitToolbar();

    const std::vector<std::string> all = MainWindowControlNames();
    const std::set<std::string> existing(all.begin(), all.end());
    const std::set<std::string> builtLater = {"txtName",
                                              "txtDigitX", "txtDigitY", "cmbName"};
    std::set<std::string> addressed;
    for (const std::string& entry : fake.log) addressed.insert(entry.substr(entry.find(' ') + 1));
    EXPECT_GT(addressed.size(), 60u);
    for (const std::string& name : addressed)
        EXPECT_TRUE(existing.count(name) || builtLater.count(name)) << name;
}

}  // namespace
