#pragma once
// The commands of the digital editor: the toolbar buttons only the digital
// tool set shows, every item of the digital View, Draw, Edit and Property
// menus and of the two context menus a digital window pops (the twins run
// one routine each), Select All, the digital zoom, and the digital side of
// the shared edit buttons, Point Edit, Zoom Disable and the side bar's value
// tools. Every command acts on the active digital window and does nothing
// while no digital window in use is active.
#include <functional>

namespace quillon::shell {

class MainForm;

// The digital dialogs the commands open (installed by the dialogs' side;
// none installed opens nothing): Insert Node or Bus in the mode its flags
// say, the arbitrary value, counting and value dialogs, and the document
// properties (`modify` true: of the active document).
struct DigitDialogRunners {
    std::function<void()> insertNode;
    std::function<void()> arbitraryValue;
    std::function<void()> counting;
    std::function<void()> evaluate;
    std::function<void(bool modify)> properties;
};
DigitDialogRunners& DigitDialogs();

// The slot of the active digital window when that slot is in use, else -1.
int ActiveDigitDocument();

// Runs one digital routine by name as the shared buttons name them.
void RunDigitRoutine(const char* routine);

// Connects the buttons and menu items to their commands and installs the
// digital services of the shared buttons and the side bar.
void WireDigitalMenus(MainForm& form);

}  // namespace quillon::shell

#include "shell/AnalogCommandWiring.h"
#include <vector>

namespace quillon::shell {
// The digital commands: each button and the menu items that run it.
const std::vector<CommandWire>& DigitalCommandTable();
}  // namespace quillon::shell
