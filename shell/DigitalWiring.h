#pragma once
// Connects the digital document code to the main window: the start-up steps,
// the digital toolbar and menu refreshes and the status bar in Services(),
// and the digital members of Hooks() that other subsystems call.
namespace quillon::shell {

void InstallDigitalServices();

}  // namespace quillon::shell
