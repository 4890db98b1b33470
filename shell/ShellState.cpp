#include "shell/ShellState.h"

#include "mdi/ChildWindowProc.h"

std::string HelpFilePath;
int PopupMenuPosition = -1;

namespace shell {

ShellServices& Services() {
    static ShellServices services;
    return services;
}

void ResetShellState() {
    mdi::LastActiveTag = 0;
    HelpFilePath.clear();
    PopupMenuPosition = -1;
    Services() = ShellServices{};
}

}  // namespace shell
