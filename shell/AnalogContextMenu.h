#pragma once
// The context menus of an analog wave's plot: the Idle menu, or the Select
// menu while the wave has a selection, popped from the menu form.
namespace quillon::platform {
class MenuForm;
}

namespace quillon::shell {

// Refreshes the chosen menu for the active wave, remembers its position on
// the menu form's bar in PopupMenuPosition and pops it with its top-left
// corner at the screen point. Nothing without a menu form.
void PopAnalogContextMenu(platform::MenuForm* menus, bool selectMenu, int screenX, int screenY);

// Installs the above, on `menus`, as the window hook the plot's right press
// calls.
void InstallAnalogContextMenu(platform::MenuForm* menus);

}  // namespace quillon::shell
