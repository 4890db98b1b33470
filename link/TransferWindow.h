#pragma once
// The program's transfer window: a small application-modal window over the
// dialog that started a long exchange, showing what is being done and how
// far (a line for the step, one for the count, a bar). It has no Cancel: an
// exchange broken off halfway would leave the instrument out of step. While
// it is up, the exchange's pauses let the program's events through.
#include "link/TransferProgress.h"

class QWidget;

namespace quillon::link {

// The window side of TransferProgress, installed for the running program.
TransferWindow& QtTransferWindow();
void InstallTransferWindow();

// The window while an exchange runs (null otherwise); its labels are
// "lblTransferStep" and "lblTransferCount", its bar "TransferBar".
QWidget* OpenTransferWindow();

}  // namespace quillon::link
