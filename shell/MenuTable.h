#pragma once
// The menus of the hidden menu form `Mnufrm` and the main window's own
// Windows and tray menus, as data, and which menu each drawn menu button
// pops in each tool set.
#include "platform/DrawnMenu.h"

#include <vector>

namespace quillon::shell {

// Positions of the menu form's bar.
enum MenuPosition {
    PosFile = 0, PosEdit, PosView, PosDraw, PosRework, PosMath, PosTool, PosWindows, PosHelp,
    PosIdle, PosSelect, PosDigitView, PosDigitDraw, PosDigitEdit, PosDigitListPop,
    PosDigitWavePop, PosDigitChange, PosFileAnalog
};

const std::vector<platform::MenuSpec>& MenuFormTable();
// The main window's own menus: the Windows menu `MnuWin` and the tray menu
// `MnuMin` (never shown).
const std::vector<platform::MenuSpec>& MainWindowMenuTable();

enum class MenuRefresh {
    None, File, Edit, View, Draw, Rework, Math,
    DigitEdit, DigitView, DigitDraw, DigitChange
};

struct MenuButtonTarget {
    bool acts = true;          // false: the click does nothing
    bool windowMenu = false;   // the main window's own Windows menu
    int position = -1;         // position on the menu form's bar
    MenuRefresh refresh = MenuRefresh::None;
};

// What a click on drawn menu button `index` (0..8) pops in a tool set.
MenuButtonTarget MenuForButton(int index, int editorMode);

}  // namespace quillon::shell
