/*
 * Loads the main window with chosen settings and hooks and checks the state that start-up leaves.
 * Hooks, settings and wrong starting values are put in place before Load(), because MDIForm_Load
 * calls the services while it runs. The hooks check the globals at their own moment, so the order
 * of the steps is tested and not just their result. Further tests look at the loaded window's
 * controls and at the port that reaches them by name.
 */
#include "tests/shell/MainWindowFixture.h"

#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/Locale.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/SideBar.h"

#include <QAction>
#include <QLabel>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

// Offers a single instrument; the opening and closing of the session are logged, the search is
// not.
class FakeVisa : public shell::VisaResourceFinder {
public:
    explicit FakeVisa(std::vector<std::string>* log) : log_(log) {}
    int OpenDefaultRM() override { log_->push_back("visa open"); return 0; }
    int FindRsrc(const std::string&, std::string& first, int& count) override {
        first = "USB0::0x1AB1::0x0588::DG1D1::INSTR";
        count = 1;
        return 0;
    }
    int FindNext(std::string&) override { return -1; }
    void CloseFindList() override {}
    void CloseResourceManager() override { log_->push_back("visa closed"); }

private:
    std::vector<std::string>* log_;
};

using StartupTest = MainWindowTest;

// The steps of other subsystems run in order, each seeing the state the
// steps before it left.
TEST_F(StartupTest, LoadRunsItsStepsInOrder) {
    std::vector<std::string> log;
    // The saved "2" has to be InstrumentType 2 by the time the link step runs.
    platform::SaveSetting("Quillon", "Quillon_Instrument", "Instrument", "2");
    platform::SetLocaleDecimalSeparator(',');
    // Language and mode start with values that Load() must replace, at different times: the link
    // step finds the mode already back at 0 but the language still Chinese, and the language hook
    // finds English.
    LanguageIndex = LanguageChinese;
    EditorMode = 1;
    Hooks().RefreshAnalogToolbar = [&] { log.push_back("toolbar state"); };
    shell::Services().InitInstrumentLink = [&] {
        log.push_back("link");
        // The layout, the instrument type and the defaults are in place.
        EXPECT_EQ(layout::MenuButtonLeft[8], 612);
        EXPECT_EQ(InstrumentType, 2);
        EXPECT_EQ(MaxPoints, 1048576);
        EXPECT_EQ(EditorMode, 0);
        EXPECT_EQ(LanguageIndex, LanguageChinese) << "the language comes later";
    };
    shell::Services().InitDigitDefaults = [&] { log.push_back("digital defaults"); };
    shell::Services().HideDigitPanels = [&] { log.push_back("digital panels"); };
    shell::Services().ApplyMainWindowLanguage = [&](int language) {
        log.push_back("language " + std::to_string(language));
        EXPECT_EQ(LanguageIndex, LanguageEnglish);
    };
    shell::Services().SetHelpFile = [&](int language) { log.push_back("help " + std::to_string(language)); };
    shell::Services().OpenVisa = [&]() -> std::unique_ptr<shell::VisaResourceFinder> {
        EXPECT_EQ(DecimalSeparator, ',');
        return std::make_unique<FakeVisa>(&log);
    };
    shell::Services().StoreUsbResource = [&](const std::string& name) { log.push_back("usb " + name); };

    Load();

    // The session is closed before the found name is stored, and the language is applied before
    // the help file is set.
    std::vector<std::string> expected = {"toolbar state", "link", "digital defaults", "digital panels",
                                         "language 1", "help 1", "visa open", "visa closed",
                                         "usb USB0::0x1AB1::0x0588::DG1D1::INSTR"};
    EXPECT_EQ(log, expected);
    EXPECT_NE(HelpFilePath.find("Quillon_EN.chm"), std::string::npos);
}

TEST_F(StartupTest, EveryStartIsEnglishWhateverLanguageWasSaved) {
    // Both sources speak against English: the saved setting is 0, where English is 1, and the
    // global in memory says Chinese. Load() must override the two.
    platform::SaveSetting("Quillon", "Quillon_Language", "Language", "0");
    LanguageIndex = LanguageChinese;
    // A value other than English, so the check below also fails if the hook is never called.
    int applied = -1;
    shell::Services().ApplyMainWindowLanguage = [&](int language) { applied = language; };
    Load();
    EXPECT_EQ(LanguageIndex, LanguageEnglish);
    EXPECT_EQ(applied, LanguageEnglish);
    EXPECT_NE(HelpFilePath.find("Quillon_EN.chm"), std::string::npos);
}

TEST_F(StartupTest, WindowShowsTheAnalogToolSetWithTheDigitalEntryPointsHidden) {
    shell::MainForm& f = Load();
    // The window is never shown in this test, so isVisible() would be false for each button;
    // isVisibleTo(&f) tells whether a control would appear once its form does.
    for (const char* name : {"NewDigitWaveAresBtn", "OpenDigitAresBtn", "InsertNodeAresBtn", "ZoomInAresBtn"})
        EXPECT_FALSE(f.Button(name)->isVisibleTo(&f)) << name;
    for (const char* name : {"NewAnaWaveAresBtn", "SelectAresBtn", "ZoomNotAresBtn", "MarkFixAresBtn"})
        EXPECT_TRUE(f.Button(name)->isVisibleTo(&f)) << name;
    EXPECT_FALSE(f.MenuForm()->item("MnuFile_New_Digit")->isVisible());
    EXPECT_FALSE(f.MenuForm()->item("MnuFile_Open_Digit")->isVisible());
    EXPECT_TRUE(f.MenuForm()->item("MnuFile_New_Analog")->isVisible());
    EXPECT_EQ(f.Button("SaveAresBtn")->x(), 75);
    EXPECT_EQ(f.Button("ZoomNotAresBtn")->pos(), QPoint(401, 67));
    // Nine buttons stand 52 apart from 196 on, so the last is at 196 + 52 * 8 = 612, the value of
    // MenuButtonLeft[8] that the order test expects.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(f.Button(Indexed("MnuBtnAresBtn", i))->pos(), QPoint(196 + 52 * i, 5));
    // The idle panel alone, the side bar with the standard-wave tools.
    for (const std::string& panel : layout::StatusPanels)
        EXPECT_EQ(f.Panel(panel)->isVisibleTo(&f), panel == "picIdle") << panel;
    EXPECT_TRUE(f.SideBar()->isVisibleTo(&f));
    // Of the fifteen tools, 0 to 8 belong to the analog set and show; 9 to 14 belong to the
    // digital set and stay hidden.
    for (int t = 0; t < 15; ++t) EXPECT_EQ(f.SideBar()->isToolVisible(t), t < 9) << t;
    EXPECT_EQ(layout::SideBarNotDockedLeft, 0);
    EXPECT_EQ(EditorMode, 0);
    // The start size, centred, the frame of the platform removed.
    EXPECT_EQ(f.WindowWidth(), 12075);
    EXPECT_EQ(f.WindowHeight(), 9000);
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(layout::MainMaximized);
    EXPECT_EQ(layout::MainRestoreWidth, 12075);
    // The defaults' idle message reached the idle panel through the port.
    EXPECT_FALSE(f.Label("lblIdleMessage")->text().isEmpty());
}

TEST_F(StartupTest, ControlPortReachesControlsAndMenuItemsByName) {
    shell::MainForm& f = Load();
    // The port finds its target by name alone: buttons, labels, menu items and the side bar share
    // one set of names. A number in parentheses picks an element of a control array, as in
    // WaveAresBtn(4).
    Ui().SetEnabled("CutAresBtn", false);
    EXPECT_FALSE(f.Button("CutAresBtn")->isEnabled());
    Ui().SetEnabled("MnuEdit_Paste", false);
    EXPECT_FALSE(f.MenuForm()->item("MnuEdit_Paste")->isEnabled());
    Ui().SetChecked("MnuView_Grid", true);
    EXPECT_TRUE(f.MenuForm()->item("MnuView_Grid")->isChecked());
    Ui().SetCaption("MnuBtnAresBtn(0)", "文 件");
    EXPECT_EQ(f.Button("MnuBtnAresBtn(0)")->caption(), QString("文 件"));
    // This item hangs on the form's own menus, not on the menu form, and the port must look there
    // as well.
    Ui().SetCaption("Mnuwin_Cascade", "层叠");
    EXPECT_EQ(f.OwnMenus()->item("Mnuwin_Cascade")->text(), QString("层叠"));
    Ui().SetCaption("ActiveBar21", "标准波形");
    EXPECT_EQ(f.SideBar()->bandCaption(), QString("标准波形"));
    Ui().SetToolTip("ZoomOutCenterAresBtn", "Zoomin Center ");
    EXPECT_EQ(f.Button("ZoomOutCenterAresBtn")->toolTip(), QString("Zoomin Center "));
    Ui().SetFace("PasteAresBtn", 108);
    EXPECT_EQ(f.Button("PasteAresBtn")->pictureNormal(), platform::LoadBitmapResource(108));
    Ui().SetEnabled("WaveAresBtn(4)", false);
    EXPECT_FALSE(f.Button("WaveAresBtn(4)")->isEnabled());
    Ui().SetCaption("lblX", "512");
    EXPECT_EQ(f.Label("lblX")->text(), QString("512"));
    EXPECT_EQ(Ui().ActiveChildTag(), -1);
    AddChild(4);
    EXPECT_EQ(Ui().ActiveChildTag(), 4);
}

// The real port names a control it does not know on the warning output,
// once per name whatever it is asked, and answers as for no control; known
// names, the side bar and its tools are not reported.
std::vector<std::string>* warnings = nullptr;
// Qt's message handler is a plain function and can capture nothing, so the target list is reached
// through the global pointer. While that is null the message is dropped, as is any type other than
// a warning.
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (warnings && type == QtWarningMsg) warnings->push_back(text.toStdString());
}

TEST_F(StartupTest, ControlPortReportsAnUnknownNameOnceAndDoesWhatItDidBefore) {
    shell::MainForm& f = Load();
    std::vector<std::string> seen;
    warnings = &seen;
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    // A snapshot, since the list may already hold names; the later checks compare against it and
    // not against an empty list.
    const std::vector<std::string> before = shell::UnknownControlNames();

    // Known names of every kind, through every routine: nothing reported.
    ControlPort& ui = Ui();
    ui.SetEnabled("CutAresBtn", true);
    ui.SetEnabled("MnuEdit_Paste", true);
    EXPECT_TRUE(ui.Enabled("Mnuwin_Cascade"));
    ui.SetVisible("ActiveBar21.Tool(14)", false);
    ui.SetCaption("ActiveBar21", "Standard");
    ui.SetCaption("ActiveBar21.Tool(0)", "Sine");
    ui.SetFace("PasteAresBtn", 108);
    ui.SetText("lblX", "1");
    ui.SetToolTip("WaveAresBtn(8)", "tip");
    ui.SetChecked("MnuView_Grid", true);
    ui.SetLocked("txtName", false);
    ui.SetListItems("cmbName", {"A"}, 0);
    EXPECT_EQ(seen, std::vector<std::string>{});
    EXPECT_EQ(shell::UnknownControlNames(), before);

    // Each routine with a name of its own that is none, asked twice.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> routines = {
        {"NoSuchControl.Enabled", [&](const std::string& c) { EXPECT_TRUE(ui.Enabled(c)); }},
        {"NoSuchControl.SetEnabled", [&](const std::string& c) { ui.SetEnabled(c, false); }},
        {"NoSuchControl.SetVisible", [&](const std::string& c) { ui.SetVisible(c, false); }},
        {"NoSuchControl.SetCaption", [&](const std::string& c) { ui.SetCaption(c, "x"); }},
        {"NoSuchControl.SetFace", [&](const std::string& c) { ui.SetFace(c, 108); }},
        {"NoSuchControl.SetText", [&](const std::string& c) { ui.SetText(c, "x"); }},
        {"NoSuchControl.SetToolTip", [&](const std::string& c) { ui.SetToolTip(c, "x"); }},
        {"NoSuchControl.SetChecked", [&](const std::string& c) { ui.SetChecked(c, true); }},
        {"NoSuchControl.SetLocked", [&](const std::string& c) { ui.SetLocked(c, true); }},
        {"NoSuchControl.SetListItems", [&](const std::string& c) { ui.SetListItems(c, {"A"}, 0); }},
        // Past the side bar's last tool, and an element past its array.
        {"ActiveBar21.Tool(15)", [&](const std::string& c) { ui.SetVisible(c, true); }},
        {"WaveAresBtn(9)", [&](const std::string& c) { ui.SetEnabled(c, false); }},
    };
    // One entry per name although each is called twice. The names are appended to the snapshot in
    // the order of first use, which fixes the order of the port's own list too.
    std::vector<std::string> expected, names = before;
    // Each routine gets a name of its own; with a shared one the first report would silence the
    // rest and hide a routine that does not report.
    for (const auto& [name, call] : routines) {
        call(name);
        call(name);
        expected.push_back("quillon: no control of the main window is named " + name);
        names.push_back(name);
    }
    // Put back before the checks: seen is a local, and a handler left in place would later write
    // through a dangling pointer.
    qInstallMessageHandler(previous);
    warnings = nullptr;
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(shell::UnknownControlNames(), names);
    // The window is as it was: the known controls kept their state.
    EXPECT_TRUE(f.Button("CutAresBtn")->isEnabled());
    // The element next to the unknown WaveAresBtn(9) must not have taken its SetEnabled(false).
    EXPECT_TRUE(f.Button("WaveAresBtn(8)")->isEnabled());
    EXPECT_EQ(f.Button("WaveAresBtn(8)")->toolTip(), QString("tip"));
}

}  // namespace
