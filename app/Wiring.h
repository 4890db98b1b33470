#pragma once
// The program's start-up wiring: installs the application's style and the
// services, hooks and handlers of every subsystem into the main window, once,
// before the main window loads.

namespace quillon::shell {
class MainForm;
}

namespace quillon::app {

void Wire(shell::MainForm& form);

}  // namespace quillon::app
