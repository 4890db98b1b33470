/*
 * Drives the loaded main window through its drawn menu buttons and its switch between the analog
 * and the digital tool set. A switch needs an active child window of the wanted kind, so the tests
 * add one first: tags 10 and 12 count as digital, 2 and 3 as analog. SetUp puts recorders on both
 * menu sets and on the menu refresh services; they fill three lists, which Click() empties before
 * it runs the button's handler. The lists thus describe the last click alone.
 */
#include "tests/shell/MainWindowFixture.h"

#include "core/AnalogWave.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/SideBar.h"
#include "mdi/ChildWindowProc.h"
#include "shell/Chrome.h"
#include "shell/MenuTable.h"
#include "shell/ToolSetSwitch.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

class ToolSetTest : public MainWindowTest {
protected:
    // The window comes first, because the recorders are set on its menus. The services are
    // installed after the load, so nothing that start-up does is noted here.
    void SetUp() override {
        MainWindowTest::SetUp();
        Load();
        auto record = [this](QMenu* menu, const QPoint& at) {
            popped.push_back(menu);
            points.push_back(at);
        };
        form->MenuForm()->setPopupRecorder(record);
        form->OwnMenus()->setPopupRecorder(record);
        shell::ShellServices& s = shell::Services();
        // Makes one service per name: the inner function copies the pointer, which stays valid
        // because the names are string literals.
        auto note = [this](const char* name) { return [this, name] { refreshed.push_back(name); }; };
        s.RefreshFileMenu = note("File");
        s.RefreshEditMenu = note("Edit");
        s.RefreshViewMenu = note("View");
        s.RefreshDrawMenu = note("Draw");
        s.RefreshReworkMenu = note("Rework");
        s.RefreshMathMenu = note("Math");
        s.UpdateDigitEditMenu = note("DigitEdit");
        s.UpdateDigitViewMenu = note("DigitView");
        s.UpdateDigitDrawMenu = note("DigitDraw");
        s.UpdateDigitChangeMenu = note("DigitChange");
    }
    void Click(int button) {
        popped.clear();
        points.clear();
        refreshed.clear();
        form->MnuBtnAresBtn_MouseClick(button);
    }
    int MenuButtonLeft(int i) { return form->Button(Indexed("MnuBtnAresBtn", i))->x(); }
    // Two buttons in the states a refresh of the analog toolbar without an
    // analog document changes (New on, Cut off), and whether one ran.
    void SetToolbarSentinels() {
        form->Button("NewAnaWaveAresBtn")->setEnabled(false);
        form->Button("CutAresBtn")->setEnabled(true);
    }
    bool ToolbarRefreshed() const {
        return form->Button("NewAnaWaveAresBtn")->isEnabled() && !form->Button("CutAresBtn")->isEnabled();
    }

    std::vector<QMenu*> popped;
    std::vector<QPoint> points;
    std::vector<std::string> refreshed;
};

TEST_F(ToolSetTest, DrawnMenuButtonsPopTheirMenuAfterItsRefreshInBothToolSets) {
    struct Row {
        int button;
        const char* analogMenu;
        const char* analogRefresh;
        const char* digitalMenu;  // nullptr: nothing happens
        const char* digitalRefresh;
    } rows[] = {
        {0, "MnuFile", "File", "MnuFile", "File"},
        {1, "MnuEdit", "Edit", "mnuDigitEdit", "DigitEdit"},
        {2, "MnuView", "View", "mnuDigitView", "DigitView"},
        {3, "mnuDraw", "Draw", "mnuDigitDraw", "DigitDraw"},
        {4, "MnuRework", "Rework", "mnuDigitChange", "DigitChange"},
        {5, "MnuMath", "Math", nullptr, ""},
        {6, "MnuTool", "", "MnuTool", ""},
        {7, "MnuWin", "", "MnuWin", ""},
        {8, "MnuHelp", "", "MnuHelp", ""},
    };
    auto check = [&](bool digital) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << (digital ? "digital " : "analog ") << r.button);
            Click(r.button);
            const char* menu = digital ? r.digitalMenu : r.analogMenu;
            const char* refresh = digital ? r.digitalRefresh : r.analogRefresh;
            // Button 5 has no digital menu, so a click must neither refresh nor pop anything.
            if (!menu) {
                EXPECT_TRUE(popped.empty());
                EXPECT_TRUE(refreshed.empty());
                continue;
            }
            ASSERT_EQ(popped.size(), 1u);
            EXPECT_EQ(popped[0]->objectName().toStdString(), menu);
            // An empty name in the table means that the menu opens without a refresh.
            EXPECT_EQ(refreshed, std::string(refresh).empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{refresh});
            // The menu's top-left corner at the button's bottom-left corner.
            auto* b = form->Button(Indexed("MnuBtnAresBtn", r.button));
            EXPECT_EQ(points[0], b->mapToGlobal(QPoint(0, b->height())));
        }
    };
    check(false);
    // The bar positions the analog buttons pop are the buttons' own.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8}) {
        // Button 7 is missing from the list; the rest find their menu in the menu form at the
        // index of their button.
        Click(i);
        EXPECT_EQ(popped[0], form->MenuForm()->subMenu(i));
    }
    AddChild(10);
    shell::SwitchEditorMode(1);
    // Checked by ASSERT, since the digital rows would be compared with analog menus if the switch
    // had not happened.
    ASSERT_EQ(EditorMode, 1);
    check(true);
    EXPECT_EQ(form->MenuForm()->subMenu(shell::PosDigitChange)->objectName(), QString("mnuDigitChange"));
}

TEST_F(ToolSetTest, SwitchToDigitalAndBackSwapsTheToolSet) {
    // Set after the load, which makes the language English. The switch must caption the bar and
    // the tips in the language of that moment: Chinese here, English on the way back.
    LanguageIndex = LanguageChinese;
    QMdiSubWindow* digital = AddChild(12);
    shell::SwitchEditorMode(1);
    platform::SideBar* bar = form->SideBar();
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(bar->bandCaption(), QString("数字波形"));
    EXPECT_EQ(form->Button("PasteAresBtn")->toolTip(), QString("重复粘贴通道"));
    for (int t = 0; t < 15; ++t) EXPECT_EQ(bar->isToolVisible(t), t >= 9) << t;
    EXPECT_FALSE(form->Button("MnuBtnAresBtn(5)")->isVisibleTo(form.get()));
    // With button 5 hidden the three after it close the gap by one step of 52: button 6 goes from
    // 508 to 456, which is 196 + 52 * 5.
    EXPECT_EQ(MenuButtonLeft(6), 456);
    EXPECT_EQ(MenuButtonLeft(7), 508);
    EXPECT_EQ(MenuButtonLeft(8), 560);
    for (const char* panel : {"picEditDot", "picIdle", "picLineDraw", "PicZoom", "picZoomCenter", "picZoomH", "picZoomV"})
        EXPECT_FALSE(form->Panel(panel)->isVisibleTo(form.get())) << panel;
    EXPECT_TRUE(form->Panel("picDigitDispTimeBar")->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Button("InsertNodeAresBtn")->isVisibleTo(form.get()));
    EXPECT_EQ(form->Button("InsertNodeAresBtn")->pos(), QPoint(401, 39));
    EXPECT_FALSE(form->Button("SelectAresBtn")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Button("NewDigitWaveAresBtn")->isVisibleTo(form.get())) << "the feature stays off";

    // The analog toolbar's refresh sets the buttons as the active record
    // calls for (slot 3 holds no document: New on, Cut off).
    SetToolbarSentinels();
    // Stays -1 until the service is called; the switch must pass it the tag of the analog child,
    // 3.
    int infoPanelSlot = -1;
    shell::Services().UpdateInfoPanel = [&](int slot) { infoPanelSlot = slot; };
    LanguageIndex = LanguageEnglish;
    // removeSubWindow() takes the window out of the area without deleting it, so the test does
    // that itself. The analog child added next is then the active one that the switch back asks
    // for.
    form->MdiArea()->removeSubWindow(digital);
    delete digital;
    AddChild(3);
    shell::SwitchEditorMode(0);
    EXPECT_EQ(EditorMode, 0);
    EXPECT_EQ(CurrentAnalogWave, 3);
    EXPECT_EQ(infoPanelSlot, 3);
    EXPECT_TRUE(ToolbarRefreshed());
    EXPECT_EQ(bar->bandCaption(), QString("Analog Waveform"));
    EXPECT_EQ(form->Button("PasteAresBtn")->toolTip(), QString("Paste"));
    for (int t = 0; t < 15; ++t) EXPECT_EQ(bar->isToolVisible(t), t < 9) << t;
    // Buttons 6 to 8 must move right again, button 6 from 456 back to 508.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(MenuButtonLeft(i), 196 + 52 * i);
    EXPECT_TRUE(form->Button("MnuBtnAresBtn(5)")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Panel("picDigitDispTimeBar")->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Button("SelectAresBtn")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Button("InsertNodeAresBtn")->isVisibleTo(form.get()));
    // The groove the digital arrangement drew stays.
    EXPECT_EQ(form->LeftMenuPicture()->persistentPixel(100, 64), 0xFF6E6E6Eu);
}

TEST_F(ToolSetTest, SwitchDoesNothingWithoutAnActiveChildOfThatKindOrInTheSameMode) {
    // A toolbar refresh would reverse both buttons, so their unchanged states at the end show that
    // none of the three calls ran one.
    SetToolbarSentinels();
    shell::SwitchEditorMode(1);  // no window at all
    EXPECT_EQ(EditorMode, 0);
    AddChild(2);
    shell::SwitchEditorMode(1);  // an analog child is active
    EXPECT_EQ(EditorMode, 0);
    EXPECT_TRUE(form->SideBar()->isToolVisible(0));
    shell::SwitchEditorMode(0);  // already analog
    EXPECT_TRUE(form->Button("CutAresBtn")->isEnabled()) << "no toolbar refresh";
    EXPECT_FALSE(form->Button("NewAnaWaveAresBtn")->isEnabled()) << "no toolbar refresh";
    // This is the caption from start-up; a completed switch to analog in English would have
    // written "Analog Waveform".
    EXPECT_EQ(form->SideBar()->bandCaption(), QString("Standard Waveform")) << "nothing re-captioned";
}

TEST_F(ToolSetTest, MenuItemsRunTheirHandlerOnceThePopupHasClosedAndUnwiredOnesAreDisabled) {
    platform::MenuForm* menus = form->MenuForm();
    Click(8);  // Help: About is wired, Help is not (until its subsystem installs it)
    EXPECT_TRUE(menus->item("MnuHelp_About")->isEnabled());
    EXPECT_FALSE(menus->item("MnuHelp_Help")->isEnabled());
    Click(1);
    for (const char* name : {"MnuEdit_Undo", "MnuEdit_Cut", "MnuEdit_SelAll"})
        EXPECT_FALSE(menus->item(name)->isEnabled()) << name;

    int runs = 0;
    menus->setHandler("MnuTool_Send", [&] { ++runs; });
    Click(6);
    QAction* send = menus->item("MnuTool_Send");
    ASSERT_TRUE(send->isEnabled());
    // trigger() merely queues the handler, so the count stays 0 until the events are processed; a
    // handler run at once would work while the menu is still open.
    send->trigger();
    EXPECT_EQ(runs, 0) << "the pick arrives after the pop-up has closed";
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolSetTest, WindowMenuListsTheOpenChildrenAsEnabledEntriesThatActivateTheirWindow) {
    form->show();
    // Unlike the fixture's AddChild(), this makes a real mdi::ChildWindow with a caption, by which
    // the menu entry is found below.
    auto addChild = [this](int tag, const char* caption) {
        auto* w = new mdi::ChildWindow;
        w->SetTag(tag);
        w->SetCaption(caption);
        form->MdiArea()->addSubWindow(w);
        w->show();
        return w;
    };
    mdi::ChildWindow* first = addChild(0, "Waveform 0");
    mdi::ChildWindow* second = addChild(1, "Waveform 1");
    // The second window is made active, so that picking the first has an effect to check.
    form->MdiArea()->setActiveSubWindow(second);
    Click(7);
    ASSERT_EQ(popped.size(), 1u);
    QAction* entry = nullptr;
    int entries = 0;
    for (QAction* a : popped[0]->actions()) {
        // The menu may hold other items too; window entries carry the windowEntry property, and a
        // separator is passed over even if it has it.
        if (!a->property("windowEntry").toBool() || a->isSeparator()) continue;
        ++entries;
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        // Compared by its end, so a prefix before the caption does no harm.
        if (a->text().endsWith("Waveform 0")) entry = a;
    }
    EXPECT_EQ(entries, 2);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), first);
}

}  // namespace
