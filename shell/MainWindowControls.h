#pragma once
// The names of every control and menu item of the main window and its menu
// form, as the document code addresses them ("Name(i)" for array elements).
#include <string>
#include <vector>

namespace quillon::shell {

// Builds a main window (not shown) to read its controls; needs a running
// QApplication.
std::vector<std::string> MainWindowControlNames();

}  // namespace quillon::shell
