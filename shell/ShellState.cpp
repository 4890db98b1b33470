/*
 * Keeps the shell's process-wide state: one table of callbacks that other subsystems fill in and
 * the main window fetches through Services(), and two globals beside it. One macro list names the
 * callbacks and feeds both the compile-time size check and the run-time report of what is
 * installed, so the two cannot drift apart.
 */
#include "shell/ShellState.h"

#include "mdi/ChildWindowProc.h"

namespace quillon::shell {
using namespace core;

std::string HelpFilePath;
int PopupMenuPosition = -1;

// The table is built on the first call, so another translation unit can install a service even
// during static initialisation.
ShellServices& Services() {
    static ShellServices services;
    return services;
}

// Every ShellServices entry, one a line; the size check below fails the build
// when an entry is added to ShellServices and not here.
#define QUILLON_SHELL_SERVICES(X) \
    X(InitInstrumentLink)      \
    X(InitDigitDefaults)       \
    X(HideDigitPanels)         \
    X(ApplyMainWindowLanguage) \
    X(SetHelpFile)             \
    X(OpenVisa)                \
    X(StoreUsbResource)        \
    X(RefreshFileMenu)         \
    X(RefreshEditMenu)         \
    X(RefreshViewMenu)         \
    X(RefreshDrawMenu)         \
    X(RefreshReworkMenu)       \
    X(RefreshMathMenu)         \
    X(UpdateDigitEditMenu)     \
    X(UpdateDigitViewMenu)     \
    X(UpdateDigitDrawMenu)     \
    X(UpdateDigitChangeMenu)   \
    X(UpdateDigitToolbar)      \
    X(RefreshDigitStatusBar)   \
    X(UpdateInfoPanel)         \
    X(SideBarToolClick)        \
    X(DigitCommand)            \
    X(DigitWindowCount)        \
    X(DigitHasSelection)       \
    X(DigitSideBarTool)

namespace {
#define QUILLON_COUNT_ENTRY(name) +1
constexpr std::size_t ServiceCount = 0 QUILLON_SHELL_SERVICES(QUILLON_COUNT_ENTRY);
#undef QUILLON_COUNT_ENTRY
// Relies on std::function having the same size for each signature, and on the struct holding
// nothing but such members.
static_assert(sizeof(ShellServices) == ServiceCount * sizeof(std::function<void()>),
              "every ShellServices entry is named in QUILLON_SHELL_SERVICES");
}  // namespace

std::vector<HookState> ServiceStates() {
    const ShellServices& s = Services();
    std::vector<HookState> states;
#define QUILLON_SERVICE_STATE(name) states.push_back({#name, static_cast<bool>(s.name)});
    QUILLON_SHELL_SERVICES(QUILLON_SERVICE_STATE)
#undef QUILLON_SERVICE_STATE
    return states;
}

// The table is overwritten in place, so references obtained earlier from Services() stay valid but
// see empty entries.
void ResetShellState() {
    mdi::LastActiveTag = 0;
    HelpFilePath.clear();
    PopupMenuPosition = -1;
    Services() = ShellServices{};
}

}  // namespace quillon::shell
