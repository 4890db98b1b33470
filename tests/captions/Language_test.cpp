/*
 * Drives the main window's language switch against a fake window and reads back the texts that
 * window was given. A test sets the shared state first (tool set, active tag, link, open slots),
 * then applies a language, and compares what was recorded with the caption tables or with literal
 * texts. The state has to be in place before the call, because the rows and the status refresh are
 * chosen while the language is being applied. Start-up, switching and plain applying are told
 * apart by the saved setting: switching stores the choice, start-up does not. Help is followed
 * through the same switch, from the file name to the viewer or the message shown instead.
 */
#include "captions/CaptionTable.h"
#include "captions/HelpFile.h"
#include "platform/Paths.h"
#include "captions/Language.h"
#include "captions/MainWindowCaptions.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "platform/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::captions;

namespace {

// What the fake main window shows for a row's control and property.
std::string Shown(const FakeUi& ui, const CaptionRow& row) {
    const std::string control(row.control);
    // The fake window keeps tool tips and captions in separate maps, so one control can have both;
    // every property other than ToolTipText is looked up among the captions.
    const auto& texts = row.property == CaptionProperty::ToolTipText ? ui.toolTip : ui.caption;
    auto it = texts.find(control);
    // "<unset>" tells a control that was never written from one that was given an empty text.
    return it == texts.end() ? std::string("<unset>") : it->second;
}

// Replaces the help viewer and the window hooks with recorders. The hooks read the fixture's
// fields when they are called, so a test may change linkConnected or digitSlots at any point
// before it applies a language.
class LanguageTest : public QuillonTest {
protected:
    // The base set-up runs first and its tear-down last, so the program folder, viewer and hooks
    // are put in place inside a ready environment.
    void SetUp() override {
        QuillonTest::SetUp();
        platform::SetProgramFolder(TempFolder());
        // Notes the path before answering, so a viewer that fails still leaves a trace of having
        // been asked. Setting viewerWorks to false plays a viewer that cannot open the file.
        SetHelpViewer([this](const std::string& path) {
            opened.push_back(path);
            return viewerWorks;
        });
        Hooks().LinkConnected = [this] { return linkConnected; };
        Hooks().OpenDigitSlots = [this] { return digitSlots; };
        Hooks().RefreshDigitStatusBar = [this](int slot) { digitStatusSlots.push_back(slot); };
        Hooks().SetDigitListHeaders = [this](int slot, const std::string& n, const std::string& v) {
            headers[slot] = {n, v};
        };
    }
    void TearDown() override {
        // The viewer captures this fixture, so it has to be dropped before the fixture is
        // destroyed.
        SetHelpViewer(nullptr);
        platform::SetProgramFolder("");
        QuillonTest::TearDown();
    }

    // Every applicable row of the main-window tables shows its text in the
    // language; returns the rows that do not.
    std::vector<std::string> RowsNotShowing(int language) const {
        std::vector<std::string> wrong;
        // Rows can depend on the tool set and the link. Those that do not apply now are skipped,
        // because another row of the same control holds the text to be shown: PasteAresBtn has one
        // text for mode 0 and another for mode 1.
        const CaptionState state{EditorMode, linkConnected};
        for (const CaptionTable& table : MainWindowCaptionTables())
            for (const CaptionRow& row : table.rows)
                if (CaptionRowApplies(row, state) &&
                    Shown(*ui, row) != std::string(CaptionText(row, language)))
                    wrong.push_back(std::string(table.title) + ": " + std::string(row.control) +
                                    " shows \"" + Shown(*ui, row) + "\"");
        return wrong;
    }

    std::string SavedLanguage() const {
        return platform::GetSetting("Quillon", "Quillon_Language", "Language", "<none>");
    }

    // Puts the slot in use, counts the window and makes it the active one. An analog window's tag
    // is its slot number, while the digital tags in these tests are the slot plus 10, so tag 14 is
    // digital slot 4.
    void OpenAnalogWindow(int slot) {
        AnalogSlotUsed[slot] = true;
        ++AnalogWindowCount;
        ui->activeTag = slot;
    }

    bool viewerWorks = true;
    bool linkConnected = false;
    std::vector<std::string> opened;
    // digitStatusSlots gets one entry for each refresh and is not cleared between calls within a
    // test; digitSlots is the answer given when the open digital windows are asked for.
    std::vector<int> digitStatusSlots, digitSlots;
    std::map<int, std::pair<std::string, std::string>> headers;
};

TEST_F(LanguageTest, StartsInEnglishWhateverWasSaved) {
    platform::SaveSetting("Quillon", "Quillon_Language", "Language", "0");
    // Both the saved choice and the current index say Chinese beforehand, so English afterwards
    // can come from neither of them.
    LanguageIndex = LanguageChinese;

    StartInEnglish();

    EXPECT_EQ(LanguageIndex, LanguageEnglish);
    EXPECT_EQ(RowsNotShowing(LanguageEnglish), std::vector<std::string>{});
    EXPECT_EQ(ui->caption["ActiveBar21"], "Standard Waveform");
    EXPECT_EQ(ui->toolTip["ConnectAresBtn"], "Connect to instrument");
    EXPECT_EQ(ui->toolTip["PasteAresBtn"], "Paste");
    EXPECT_EQ(ui->caption["lblIdleMessage"], "Please create a new analog waveform file");
    EXPECT_EQ(CurrentHelpFile(), TempFolder() + "/Quillon_EN.chm");
    EXPECT_EQ(SavedLanguage(), "0") << "start-up does not write the choice";
}

TEST_F(LanguageTest, SwitchingChangesEveryCaptionAtOnceAndBack) {
    StartInEnglish();

    // Every applicable row is checked after each switch, in both directions, so a control that is
    // written in one language but forgotten in the other is caught.
    SwitchLanguage(LanguageChinese);
    EXPECT_EQ(LanguageIndex, LanguageChinese);
    EXPECT_EQ(RowsNotShowing(LanguageChinese), std::vector<std::string>{});
    EXPECT_EQ(ui->caption["ActiveBar21"], "标准波形");
    EXPECT_EQ(ui->caption["lblIdleMessage"], "请新建模拟波形文件");
    EXPECT_EQ(SavedLanguage(), "0");
    EXPECT_EQ(CurrentHelpFile(), TempFolder() + "/Quillon_CN.chm");

    SwitchLanguage(LanguageEnglish);
    EXPECT_EQ(RowsNotShowing(LanguageEnglish), std::vector<std::string>{});
    EXPECT_EQ(ui->caption["lblIdleMessage"], "Please create a new analog waveform file");
    EXPECT_EQ(SavedLanguage(), "1");
    EXPECT_EQ(CurrentHelpFile(), TempFolder() + "/Quillon_EN.chm");

    // Choosing the language already shown still rewrites the choice.
    platform::SaveSetting("Quillon", "Quillon_Language", "Language", "x");
    // The odd value "x" would survive if the switch returned early on finding the language
    // unchanged.
    SwitchLanguage(LanguageEnglish);
    EXPECT_EQ(SavedLanguage(), "1");
}

TEST_F(LanguageTest, LanguageOutsideTheTwoIsRefused) {
    StartInEnglish();
    ui->log.clear();
    SwitchLanguage(2);
    EXPECT_EQ(LanguageIndex, LanguageEnglish);
    EXPECT_TRUE(ui->log.empty());
    EXPECT_EQ(SavedLanguage(), "<none>");
}

TEST_F(LanguageTest, GroupsAreAppliedInOrder) {
    ApplyMainWindowLanguage(LanguageEnglish);
    // Position of an entry's first appearance in the log. A missing entry is reported by name
    // here, and its position is then the end of the log, so the comparisons can go on.
    auto at = [&](const std::string& entry) {
        auto it = std::find(ui->log.begin(), ui->log.end(), entry);
        EXPECT_NE(it, ui->log.end()) << entry;
        return it - ui->log.begin();
    };
    const std::vector<std::string> order = {
        "tooltip NewAnaWaveAresBtn",   "tooltip ZoomNotAresBtn",      "caption MnuBtnAresBtn(0)",
        "caption MnuBtnAresBtn(8)",    "caption MnuFile",             "caption MnuEdit",
        "caption mnuDraw",             "caption MnuView",             "caption MnuRework",
        "caption MnuMath",             "caption MnuTool",             "caption MnuHelp",
        "caption MnuIdle",             "caption MnuSelect",           "caption MnuMin_About",
        "caption Mnuwin_Arrayicons",   "caption mnuDigitView",        "caption mnuDigitDraw",
        "caption mnuDigitEdit",        "caption mnuDigitChange",      "caption mnuDigitListPopMenu",
        "caption mnuDigitWavePicPopMenu", "tooltip NewDigitWaveAresBtn", "tooltip ZoomOutAresBtn",
        "caption ActiveBar21",         "caption lblIdleMessage"};
    // Comparing neighbours is enough to fix the whole order. Other entries may lie between two of
    // them, so adding a row inside a group does not break the test.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
}

// The rows chosen by the tool set and the link state.
TEST_F(LanguageTest, StateDependentRows) {
    // One combination of tool set, link and language with the three texts that depend on them.
    struct Case {
        int editorMode;
        bool connected;
        int language;
        const char* paste;    // null: left unchanged
        const char* connect;
        const char* band;
    };
    // Mode 2 shows how the conditions differ: it matches neither paste row, so that tool tip is
    // not written at all, while the band takes the digital text, as it does in mode 1.
    const Case cases[] = {
        {0, false, 1, "Paste", "Connect to instrument", "Standard Waveform"},
        {0, true, 1, "Paste", "Disconnect", "Standard Waveform"},
        {1, false, 1, "Repaste Channel", "Connect to instrument", "Digital Waveform"},
        {1, true, 0, "重复粘贴通道", "断开连接", "数字波形"},
        {0, false, 0, "粘贴", "连接到仪器", "标准波形"},
        {2, false, 1, nullptr, "Connect to instrument", "Digital Waveform"},
    };
    for (const Case& c : cases) {
        // Texts left by the case before could satisfy a check by accident, and the case that
        // expects no paste tool tip would find the old one, so both maps start empty.
        ui->toolTip.clear();
        ui->caption.clear();
        EditorMode = c.editorMode;
        linkConnected = c.connected;
        ApplyMainWindowLanguage(c.language);
        SCOPED_TRACE("mode " + std::to_string(c.editorMode) + " connected " +
                     std::to_string(c.connected) + " language " + std::to_string(c.language));
        if (c.paste)
            EXPECT_EQ(ui->toolTip["PasteAresBtn"], c.paste);
        else
            EXPECT_EQ(ui->toolTip.count("PasteAresBtn"), 0u);
        EXPECT_EQ(ui->toolTip["ConnectAresBtn"], c.connect);
        EXPECT_EQ(ui->caption["ActiveBar21"], c.band);
    }
}

// The row checks elsewhere compare the window with the tables, so a text changed in a table would
// pass them. The literals here pin the texts themselves.
TEST_F(LanguageTest, ExactTextsOfTheTables) {
    ApplyMainWindowLanguage(LanguageChinese);
    // The comparison is exact: the blank at the end of this tool tip and the one inside 文 件 below
    // are part of the texts.
    EXPECT_EQ(ui->toolTip["ZoomOutCenterAresBtn"], "中心缩放 ");
    EXPECT_EQ(ui->caption["MnuBtnAresBtn(0)"], "文 件");
    // Two controls with similar names share one English text, "Resume", but differ in Chinese: 重复
    // here and 恢复 in the digital menu. Merging the rows would lose that difference.
    EXPECT_EQ(ui->caption["MnuEdit_Resume"], "重复");
    EXPECT_EQ(ui->caption["MnuDigitEdit_Resume"], "恢复");
    EXPECT_EQ(ui->caption["MnuFile_New_Analog"], "模拟波形");
    EXPECT_EQ(ui->caption["MnuFile_Open_Digit"], "数字波形");
    const std::vector<std::pair<std::string, std::string>> listMenu = {
        {"mnuDigitListPopMenu_Undo", "撤销"},          {"mnuDigitListPopMenu_Resume", "恢复"},
        {"mnuDigitListPopMenu_Cut", "剪切"},           {"mnuDigitListPopMenu_Copy", "拷贝"},
        {"mnuDigitListPopMenu_Repaste", "重复粘贴"},   {"mnuDigitListPopMenu_Delete", "删除"},
        {"mnuDigitListPopMenu_SelectEntire", "选择整个波形段"},
        {"mnuDigitListPopMenu_Insert", "插入总线或分支..."},
        {"mnuDigitListPopMenu_Value", "赋值"},         {"mnuDigitListPopMenu_Value_Invert", "取反"},
        {"mnuDigitListPopMenu_Value_Clock", "时钟"},
        {"mnuDigitListPopMenu_Value_Arbitrary", "任意值..."},
        {"mnuDigitListPopMenu_Value_Counting", "计数器..."},
        {"mnuDigitListPopMenu_AssembleBus", "合并总线"},
        {"mnuDigitListPopMenu_SplitBus", "拆分总线"},
        {"mnuDigitListPopMenu_Property", "通道属性..."}};
    for (const auto& [item, text] : listMenu) EXPECT_EQ(ui->caption[item], text) << item;
    for (const auto& [item, text] : std::vector<std::pair<std::string, std::string>>{
             {"Mnuwin_Cascade", "层叠"}, {"Mnuwin_Horizon", "水平"},
             {"Mnuwin_Vertical", "垂直"}, {"Mnuwin_Arrayicons", "排列图标"}})
        EXPECT_EQ(ui->caption[item], text) << item;

    ApplyMainWindowLanguage(LanguageEnglish);
    EXPECT_EQ(ui->toolTip["ZoomOutCenterAresBtn"], "Zoomin Center ");
    EXPECT_EQ(ui->toolTip["DeletAresBtn"], "delete");
    EXPECT_EQ(ui->caption["mnuDigitListPopMenu_Value"], "vlaue");
    EXPECT_EQ(ui->caption["mnuDigitWavePicPopMenu_Value"], "vlaue");
    EXPECT_EQ(ui->caption["mnuDigitListPopMenu_Insert"], "Insert Node or Bus...");
    EXPECT_EQ(ui->caption["mnuDigitListPopMenu_Property"], "Channel Property...");
    EXPECT_EQ(ui->caption["MnuEdit_Resume"], "Resume");
    EXPECT_EQ(ui->caption["MnuDigitEdit_Resume"], "Resume");
    EXPECT_EQ(ui->caption["MnuView_CurSorTrack"], "CurSor Track");
    EXPECT_EQ(ui->caption["MnuFile_Print"], "Print");
    EXPECT_EQ(ui->caption["Mnuwin_Cascade"], "Cascade");
}

// Walks the tables without a window, so rows whose condition is not met at the moment are covered
// too.
TEST(CaptionTables, EveryRowHasBothLanguagesAndNoRowRepeats) {
    std::set<std::string> keys;
    for (const CaptionTable& table : MainWindowCaptionTables()) {
        EXPECT_FALSE(table.rows.empty()) << table.title;
        EXPECT_TRUE(table.form == "Mainfrm" || table.form == "Mnufrm") << table.title;
        for (const CaptionRow& row : table.rows) {
            EXPECT_FALSE(row.control.empty()) << table.title;
            EXPECT_FALSE(row.english.empty()) << row.control;
            EXPECT_FALSE(row.chinese.empty()) << row.control;
            // A control may have several rows as long as they differ in property or condition. Two
            // rows equal in all three parts would both write the same text, and the later one
            // would win.
            const std::string key = std::string(row.control) + "|" +
                                    std::to_string(static_cast<int>(row.property)) + "|" +
                                    std::to_string(static_cast<int>(row.when));
            EXPECT_TRUE(keys.insert(key).second) << "repeated row " << key;
        }
    }
    for (const CaptionRow& row : DigitListHeaderTable().rows) {
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.chinese.empty());
    }
    // A control with several conditional rows must still be listed once, so the list is compared
    // in size with a set made from it.
    const std::vector<std::string> names = MainWindowCaptionControlNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), "NewAnaWaveAresBtn");
}

// Language 7 writes no tool tip and no band caption, but the refresh of the open digital windows
// still runs. Tag 14 leads to slot 4, whose status bar is refreshed and whose headers come out in
// Chinese.
TEST_F(LanguageTest, LanguageOutsideTheTwoOnlyRefreshesStatusAndHeaders) {
    digitSlots = {4};
    EditorMode = 1;
    ui->activeTag = 14;
    ApplyMainWindowLanguage(7);
    EXPECT_TRUE(ui->toolTip.empty());
    EXPECT_EQ(ui->caption.count("ActiveBar21"), 0u);
    EXPECT_EQ(digitStatusSlots, std::vector<int>{4});
    EXPECT_EQ(headers[4], std::make_pair(std::string("名称"), std::string("数值")));
}

// Goes through the three situations in turn: no window, an active analog window, and digital
// windows of which one is active. They build on each other, so the order matters for what has been
// recorded so far.
TEST_F(LanguageTest, StatusRefreshFollowsTheActiveWindow) {
    // No window, digital tool set: the digital idle message.
    EditorMode = 1;
    ApplyMainWindowLanguage(LanguageChinese);
    EXPECT_EQ(ui->caption["lblDigitIdleMessage"], "请新建数字波形文件");
    EXPECT_EQ(ui->caption["ActiveBar21"], "数字波形");
    EXPECT_TRUE(headers.empty());

    // An analog window active: its information panel is redrawn.
    EditorMode = 0;
    OpenAnalogWindow(3);
    // The fake counts panel redraws from the start of the test, so the difference across the call
    // is what matters.
    int panels = ui->InfoPanelShows();
    ApplyMainWindowLanguage(LanguageEnglish);
    EXPECT_EQ(ui->InfoPanelShows() - panels, 1);
    EXPECT_TRUE(digitStatusSlots.empty());
    // The idle panel's message is the window's, not the one for no window.
    EXPECT_EQ(ui->caption["lblIdleMessage"], MessageText(9));
    // Guards the check above: if the two messages were the same text, it could not tell which of
    // them was shown.
    EXPECT_NE(MessageText(9), MessageText(26));

    // Two digital windows open, one active: its status bar, both headers.
    digitSlots = {2, 5};
    EditorMode = 1;
    // Tag 15 is digital slot 5. Its status bar alone is refreshed, while the headers are set for
    // every open digital window, here slots 2 and 5.
    ui->activeTag = 15;
    ApplyMainWindowLanguage(LanguageEnglish);
    // This has to be checked before the next call, which would add a second 5 to the list.
    EXPECT_EQ(digitStatusSlots, std::vector<int>{5});
    EXPECT_EQ(headers[2], std::make_pair(std::string("Name"), std::string("Value")));
    EXPECT_EQ(headers[5], std::make_pair(std::string("Name"), std::string("Value")));
    ApplyMainWindowLanguage(LanguageChinese);
    EXPECT_EQ(headers[2], std::make_pair(std::string("名称"), std::string("数值")));
}

TEST_F(LanguageTest, StatusRefreshIgnoresATagThatNamesNoOpenWindow) {
    // Windows are counted open but the active tag names none of them: the
    // panels stay as they are and nothing reads outside the slots.
    OpenAnalogWindow(1);
    const int panels = ui->InfoPanelShows();
    // With slot 1 alone open, -1 lies below all slots, 7 is an analog slot not in use, and 20 and
    // 99 would be digital slots 10 and 89. The tool set is matched to the tag, so it is the tag
    // that stops the refresh.
    for (int tag : {-1, 7, 20, 99}) {
        ui->activeTag = tag;
        EditorMode = tag >= 10 ? 1 : 0;
        ApplyMainWindowLanguage(LanguageEnglish);
    }
    // A digital tag whose slot holds no open window.
    digitSlots = {2};
    // Tag 13 is digital slot 3, a slot in range, but only slot 2 is reported open.
    ui->activeTag = 13;
    EditorMode = 1;
    ApplyMainWindowLanguage(LanguageEnglish);
    EXPECT_EQ(ui->InfoPanelShows(), panels);
    EXPECT_TRUE(digitStatusSlots.empty());
    // The message for no window must not appear either, since a window is still counted open.
    EXPECT_EQ(ui->caption.count("lblIdleMessage"), 0u);
    digitSlots.clear();

    // The kind comes from the tag, not from the tool set.
    EditorMode = 1;
    // The digital tool set is on, yet tag 1 is the open analog window, so its panel is redrawn
    // once more.
    ui->activeTag = 1;
    ApplyMainWindowLanguage(LanguageEnglish);
    EXPECT_EQ(ui->InfoPanelShows(), panels + 1);
}

TEST_F(LanguageTest, HelpOpensTheFileOfTheLanguage) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before help is asked for.
    std::ofstream(TempFolder() + "/Quillon_EN.chm") << "en";
    std::ofstream(TempFolder() + "/Quillon_CN.chm") << "cn";
    StartInEnglish();
    ShowHelp();
    SwitchLanguage(LanguageChinese);
    ShowHelp();
    // Comparing the whole list shows that each call opens one file, and that the language is read
    // when help is asked for, not fixed at start-up.
    EXPECT_EQ(opened, (std::vector<std::string>{TempFolder() + "/Quillon_EN.chm",
                                                TempFolder() + "/Quillon_CN.chm"}));
}

TEST_F(LanguageTest, HelpReportsAMissingFileOrViewer) {
    StartInEnglish();
    // The answer is prepared before the call, because the message is shown while ShowHelp runs.
    messages->Expect(platform::MsgAnswer::Ok);
    ShowHelp();
    // A missing file is found before the viewer is involved, so the viewer records nothing.
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->LastText().find("Quillon_EN.chm"), std::string::npos);
    EXPECT_NE(messages->LastText().find("not found"), std::string::npos);

    SwitchLanguage(LanguageChinese);
    std::ofstream(TempFolder() + "/Quillon_CN.chm") << "cn";
    // Now the file exists and the viewer refuses. The second message names the file and contains
    // 查看器, the Chinese word for viewer, so it is told apart from the missing-file message and
    // follows the current language.
    viewerWorks = false;
    messages->Expect(platform::MsgAnswer::Ok);
    ShowHelp();
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_NE(messages->LastText().find("Quillon_CN.chm"), std::string::npos);
    EXPECT_NE(messages->LastText().find("查看器"), std::string::npos);
}

}  // namespace
