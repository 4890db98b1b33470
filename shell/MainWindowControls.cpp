/*
 * Reads the names off a temporary form, never loaded and destroyed on return.
 */
#include "shell/MainWindowControls.h"

#include "shell/MainForm.h"

namespace quillon::shell {

std::vector<std::string> MainWindowControlNames() {
    shell::MainForm form;
    return form.ControlNames();
}

}  // namespace quillon::shell
