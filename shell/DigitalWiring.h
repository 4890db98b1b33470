#pragma once
// Connects the digital document code to the main window: the start-up steps,
// the digital toolbar and menu refreshes and the status bar in Services(),
// and the digital members of Hooks() that other subsystems call.
#include <vector>

namespace quillon::shell {

void InstallDigitalServices();

// The digital slots (0..9) whose documents are open, and the row count of a
// slot's document (0 for a slot outside 0..9).
std::vector<int> OpenDigitSlots();
int DigitRowCount(int digitSlot);

}  // namespace quillon::shell
