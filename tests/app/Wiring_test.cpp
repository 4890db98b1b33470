// The start-up wiring (the function the program's main runs) installs every
// hook, service and handler, except the ones named in not_built_yet.txt. An
// entry that is neither installed nor listed fails; so does a listed entry
// that is installed, or that names nothing. It also gives the application
// the style that shares its pictures.
#include "app/Wiring.h"

#include "core/Ports.h"
#include "layout/MainLayout.h"
#include "link/TransferProgress.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/MenuTable.h"
#include "shell/ShellState.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

// The names of the list file, one a line; '#' begins a comment.
std::set<std::string> NotBuiltYet() {
    std::ifstream in(NOT_BUILT_YET_FILE);
    EXPECT_TRUE(in.good()) << "cannot read " << NOT_BUILT_YET_FILE;
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        const std::string name = line.substr(first, last - first + 1);
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
    }
    return names;
}

// Menus that are never popped and whose items have no handler: the menu
// form's copy of the Windows menu, its unused File menu and the hidden tray
// menus (no tray icon is ever added).
const std::set<std::string> NeverPoppedMenus = {"Mnuwin", "MnuFileAnalog", "MnuMin"};

// Controls the program gives no action of their own.
const std::set<std::string> NoActionOfTheirOwn = {
    "Button.SelectAresBtn",  // only shows that select mode is on
};

// The picked items of a menu table: visible leaf items, outside the menus
// that are never popped. Hidden items cannot be picked.
void PickableItems(const std::vector<platform::MenuItemSpec>& items, std::vector<std::string>& out) {
    for (const platform::MenuItemSpec& item : items) {
        if (item.IsSeparator() || !item.visible || item.name.empty()) continue;
        if (item.items.empty())
            out.push_back(item.name);
        else
            PickableItems(item.items, out);
    }
}
std::vector<std::string> PickableItems(const std::vector<platform::MenuSpec>& table) {
    std::vector<std::string> out;
    for (const platform::MenuSpec& menu : table)
        if (menu.visible && !NeverPoppedMenus.count(menu.name)) PickableItems(menu.items, out);
    return out;
}

class WiringTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        StartProgram();
    }
    void TearDown() override {
        StopProgram();
        WiredProgramTest::TearDown();
    }

    // Every entry the wiring answers for, by its listed name, and whether it
    // is installed.
    std::map<std::string, bool> Entries() const {
        std::map<std::string, bool> entries;
        for (const HookState& h : WindowHookStates()) entries["Hooks." + h.name] = h.installed;
        for (const HookState& s : shell::ServiceStates()) entries["Services." + s.name] = s.installed;
        for (const std::string& item : PickableItems(shell::MenuFormTable()))
            entries["Menu." + item] = form->MenuForm()->hasHandler(item);
        for (const std::string& item : PickableItems(shell::MainWindowMenuTable()))
            entries["Menu." + item] = form->OwnMenus()->hasHandler(item);
        for (const std::string& name : form->ControlNames())
            if (platform::AresButton* b = form->Button(name)) entries["Button." + name] = b->hasClickHandler();
        // The window the instrument exchanges run behind.
        entries["Link.TransferWindow"] = link::CurrentTransferWindow() != nullptr;
        for (const std::string& name : NoActionOfTheirOwn) entries.erase(name);
        return entries;
    }
};

TEST_F(WiringTest, EveryEntryIsInstalledOrListedAsNotBuiltYet) {
    const std::set<std::string> listed = NotBuiltYet();
    const std::map<std::string, bool> entries = Entries();
    // The inventory itself: the kinds of entries are all there.
    EXPECT_TRUE(entries.count("Hooks.RedrawAnalogWave"));
    EXPECT_TRUE(entries.count("Services.SideBarToolClick"));
    EXPECT_TRUE(entries.count("Menu.MnuFile_Save"));
    EXPECT_TRUE(entries.count("Menu.Mnuwin_Cascade"));
    EXPECT_TRUE(entries.count("Button.SaveAresBtn"));
    EXPECT_TRUE(entries.count("Link.TransferWindow"));
    std::string missing;
    for (const auto& [name, installed] : entries)
        if (!installed && !listed.count(name)) missing += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << "neither installed by the start-up wiring nor listed in "
                                 << NOT_BUILT_YET_FILE << ":" << missing;
}

TEST_F(WiringTest, TheNotBuiltYetListOnlyNamesEntriesThatAreStillMissing) {
    const std::map<std::string, bool> entries = Entries();
    std::string installed, unknown;
    for (const std::string& name : NotBuiltYet()) {
        auto it = entries.find(name);
        if (it == entries.end())
            unknown += "\n  " + name;
        else if (it->second)
            installed += "\n  " + name;
    }
    EXPECT_TRUE(installed.empty()) << "installed now; remove from " << NOT_BUILT_YET_FILE << ":"
                                   << installed;
    EXPECT_TRUE(unknown.empty()) << "listed in " << NOT_BUILT_YET_FILE
                                 << " but no hook, service, menu item or button has the name:" << unknown;
}

TEST_F(WiringTest, TheApplicationsStyleSharesItsPictures) {
    // A style of Qt's own makes a new icon each time one is asked for; the
    // one the start-up gives the application hands out the same icon again.
    QStyle* style = QApplication::style();
    for (QStyle::StandardPixmap icon : {QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowBack, QStyle::SP_DirIcon})
        EXPECT_EQ(style->standardIcon(icon).cacheKey(), style->standardIcon(icon).cacheKey()) << icon;
}

}  // namespace
