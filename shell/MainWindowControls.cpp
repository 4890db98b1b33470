#include "shell/MainWindowControls.h"

#include "shell/MainForm.h"

std::vector<std::string> MainWindowControlNames() {
    shell::MainForm form;
    return form.ControlNames();
}
