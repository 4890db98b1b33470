#pragma once
// The caption tables of the main window, its hidden menu form and the list
// headers of the digital windows, in English and Chinese.
#include "captions/CaptionTable.h"

#include <string>
#include <vector>

namespace quillon::captions {

// Every table that switching the language applies to the main window and
// the menus, in the order of application: toolbar tooltips, menu-bar
// buttons, the analog menus (File, Edit, Draw, View, Rework, Math, Tool,
// Help, Idle, Select), the tray and Windows menus of the main window, the
// digital menus (View, Draw, Edit, Change, channel-list and wave-picture
// context menus), the digital toolbar tooltips and the side-bar band.
const std::vector<CaptionTable>& MainWindowCaptionTables();

// The list headers of a digital waveform window ("NameLbl", "ValueLbl").
const CaptionTable& DigitListHeaderTable();

// Every control and menu-item name the main-window tables address through
// the control port, each once, in order of first use. The window side
// resolves each of them to a control of the main window or a menu item.
std::vector<std::string> MainWindowCaptionControlNames();

}  // namespace quillon::captions
