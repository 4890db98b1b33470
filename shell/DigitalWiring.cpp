/*
 * Fills the digital entries of the shell's services and of the window hooks with small adapters to
 * the digital code, and answers two questions about open documents. It must run before those
 * entries are called, start-up included, since the digital defaults are set through one of them.
 */
#include "shell/DigitalWiring.h"

#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "mdi/ChildWindowProc.h"
#include "shell/ShellState.h"

#include <vector>

namespace quillon::shell {
using namespace core;

void InstallDigitalServices() {
    ShellServices& s = Services();
    s.InitDigitDefaults = [] {
        // The tool-set switch compares activations with the last tag, which
        // the digital defaults start at 0.
        mdi::LastActiveTag = 0;
        digital::InitDigitDefaults();
    };
    s.HideDigitPanels = [] { digital::HideDigitPanels(); };
    s.UpdateDigitEditMenu = [] { digital::UpdateDigitEditMenu(); };
    s.UpdateDigitViewMenu = [] { digital::UpdateDigitViewMenu(); };
    s.UpdateDigitDrawMenu = [] { digital::UpdateDigitDrawMenu(); };
    s.UpdateDigitChangeMenu = [] { digital::UpdateDigitChangeMenu(); };
    s.UpdateDigitToolbar = [] { digital::UpdateDigitToolbar(); };
    // The argument is ignored; the adapter only fits a routine without parameters to the service's
    // signature.
    s.RefreshDigitStatusBar = [](int) { digital::RefreshDigitStatusBar(); };

    WindowHooks& h = Hooks();
    h.UpdateDigitToolbar = [] { digital::UpdateDigitToolbar(); };
    h.RefreshDigitStatusBar = [](int) { digital::RefreshDigitStatusBar(); };
    // Inside the lambda this is the free function below, not the hook being assigned.
    h.OpenDigitSlots = [] { return OpenDigitSlots(); };
}

// Slots come in ascending order and may have gaps: with 0 and 3 in use the result is {0, 3}.
std::vector<int> OpenDigitSlots() {
    std::vector<int> open;
    for (int slot = 0; slot < digital::MaxDigitWindows; ++slot)
        if (digital::DigitSlotUsed[slot]) open.push_back(slot);
    return open;
}

int DigitRowCount(int digitSlot) {
    // The slot is checked before the array is indexed, so a caller may pass -1 for no document.
    return digital::ValidDigitSlot(digitSlot) ? digital::DigitWaves[digitSlot].RowCount : 0;
}

}  // namespace quillon::shell
