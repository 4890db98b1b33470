#pragma once
// Puts the instrument link into the program: the main window's connection
// indicator and buttons, the Tool menu, the start-up services, the link
// hook of the language switch and the dialogs.
namespace quillon::shell {
class MainForm;
}

namespace quillon::app {

void InstallInstrumentLink(shell::MainForm& form);

}  // namespace quillon::app
