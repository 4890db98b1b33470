/*
 * Refreshes the Idle or Select items and then pops that menu, on a call from the plot through a
 * window hook.
 */
#include "shell/AnalogContextMenu.h"

#include "core/Ports.h"
#include "platform/DrawnMenu.h"
#include "shell/AnalogMenuState.h"
#include "shell/MenuTable.h"
#include "shell/ShellState.h"

#include <QPointer>

namespace quillon::shell {
using namespace core;

void PopAnalogContextMenu(platform::MenuForm* menus, bool selectMenu, int screenX, int screenY) {
    if (selectMenu)
        RefreshSelectPopupMenu();
    else
        RefreshIdlePopupMenu();
    // Set after the refresh, so the menu opens with current states.
    PopupMenuPosition = selectMenu ? PosSelect : PosIdle;
    if (menus) menus->popup(PopupMenuPosition, QPoint(screenX, screenY));
}

void InstallAnalogContextMenu(platform::MenuForm* menus) {
    // The hook may outlive the menu form; the QPointer then gives null and no popup happens.
    QPointer<platform::MenuForm> form(menus);
    Hooks().PopAnalogContextMenu = [form](bool selectMenu, int x, int y) {
        PopAnalogContextMenu(form.data(), selectMenu, x, y);
    };
}

}  // namespace quillon::shell
