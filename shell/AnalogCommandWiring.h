#pragma once
// Binds the analog mode, view, zoom, typed-panel and side-bar commands to
// the main window's buttons and the menu form's items, and the typed-value
// boxes to their rules.
#include <functional>
#include <string>
#include <vector>

namespace quillon::shell {

class MainForm;

// One command and every entry point that runs it: a toolbar or panel
// button (null when none) and menu items.
struct CommandWire {
    const char* button;
    std::vector<const char*> items;
    std::function<void()> run;
};
// The lone buttons and menu items of these commands.
const std::vector<CommandWire>& AnalogModeCommandTable();
// Buttons of control arrays, as "Name(i)", with the handler of each index.
struct ArrayWire {
    const char* button;
    int count;
    std::function<void(int index)> run;
};
const std::vector<ArrayWire>& AnalogModeArrayTable();

// Connects the tables, the side bar's tool click and the typed-value boxes
// of `form`.
void WireAnalogModeCommands(MainForm& form);

}  // namespace quillon::shell
