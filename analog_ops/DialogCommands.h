#pragma once
// The menu items of the Math and Rework menus and of the selection's context
// menu that run the analog editing commands and dialogs, and the dialog
// hooks the command layer calls (standard wave, resize).
#include <functional>
#include <vector>

namespace quillon::analog_ops {

struct MenuCommand {
    std::vector<const char*> items;
    std::function<void()> run;
};
const std::vector<MenuCommand>& AnalogDialogMenuCommands();

// Installs Hooks().ShowStandardWaveDialog and Hooks().ShowResizeDialog.
void InstallAnalogDialogHooks();

}  // namespace quillon::analog_ops
