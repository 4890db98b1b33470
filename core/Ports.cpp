/*
 * Connects the document code to the window side through one replaceable control port and one table
 * of callbacks. Ui hands out the port last given to SetUi, or one that does nothing, so callers
 * need no null check. The functions in hooks forward to the table's entries through CallHook,
 * which copes with an entry that is still empty. A macro list names the entries a second time, so
 * that WindowHookStates can tell which are filled.
 */
#include "core/Ports.h"

#include <cstdio>
#include <set>

namespace quillon::core {

namespace {
// Takes calls without effect until a real port is installed; what it does not override, such as
// Enabled, falls back to the defaults in ControlPort.
class NullControlPort final : public ControlPort {
public:
    void SetEnabled(const std::string&, bool) override {}
    void SetVisible(const std::string&, bool) override {}
    void SetCaption(const std::string&, const std::string&) override {}
    void SetFace(const std::string&, int) override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetToolTip(const std::string&, const std::string&) override {}
    void SetChecked(const std::string&, bool) override {}
    int ActiveChildTag() const override { return -1; }
};

NullControlPort nullPort;
ControlPort* installed = &nullPort;
}  // namespace

ControlPort& Ui() { return *installed; }
// The port is borrowed, not owned: it must outlive its installation. A reference that Ui gave out
// earlier still names the old port.
void SetUi(ControlPort* port) { installed = port ? port : &nullPort; }

std::string Indexed(const std::string& name, int index) {
    return name + "(" + std::to_string(index) + ")";
}

// Built on the first call, so code that runs during static initialisation already finds a
// constructed table.
WindowHooks& Hooks() {
    static WindowHooks hooks;
    return hooks;
}

// Every WindowHooks entry, one a line. The wiring check reads the entries
// through this list; the size check below fails the build when an entry is
// added to WindowHooks and not here.
#define QUILLON_WINDOW_HOOKS(X) \
    X(RedrawAnalogWave)         \
    X(RefreshAnalogToolbar)     \
    X(EnableInsertTools)        \
    X(SwitchEditorMode)         \
    X(CreatePrintEngine)        \
    X(CreateCursorClipper)      \
    X(UpdateViewButtons)        \
    X(LinkConnected)            \
    X(OpenDigitSlots)           \
    X(RefreshDigitStatusBar)    \
    X(SetDigitListHeaders)      \
    X(CreateAnalogWindow)       \
    X(LayoutAnalogWindow)       \
    X(CreateWaveBuffers)        \
    X(ShowAnalogWindow)         \
    X(SetLastActiveTag)         \
    X(SetAnalogWindowCaption)   \
    X(ReleaseWaveBuffers)       \
    X(AnalogPlotSize)           \
    X(ImportScopeWaveFile)      \
    X(UpdateDigitToolbar)       \
    X(ShowStandardWaveDialog)   \
    X(ShowResizeDialog)         \
    X(SetPlotPointer)           \
    X(UpdateZoomUndoButton)     \
    X(UpdateZoomNotButton)      \
    X(PopAnalogContextMenu)     \
    X(EndOpenPolyline)

namespace {
// Each entry expands to +1, so a list of three would give 0 +1 +1 +1 = 3 at compile time.
#define QUILLON_COUNT_ENTRY(name) +1
constexpr std::size_t WindowHookCount = 0 QUILLON_WINDOW_HOOKS(QUILLON_COUNT_ENTRY);
#undef QUILLON_COUNT_ENTRY
// Rests on std::function having one size for all signatures and on WindowHooks holding nothing but
// such members.
static_assert(sizeof(WindowHooks) == WindowHookCount * sizeof(std::function<void()>),
              "every WindowHooks entry is named in QUILLON_WINDOW_HOOKS");
}  // namespace

std::vector<HookState> WindowHookStates() {
    const WindowHooks& h = Hooks();
    std::vector<HookState> states;
// Records the bare member name, without the "Hooks." prefix that the wrappers below pass to
// CallHook.
#define QUILLON_HOOK_STATE(name) states.push_back({#name, static_cast<bool>(h.name)});
    QUILLON_WINDOW_HOOKS(QUILLON_HOOK_STATE)
#undef QUILLON_HOOK_STATE
    return states;
}

void ReportUnsetHook(const char* name) {
#ifndef NDEBUG
    static std::set<std::string> reported;
    // insert tells whether the name is new, so a hook called on each redraw prints one line.
    if (reported.insert(name).second) std::fprintf(stderr, "quillon: %s is not installed\n", name);
#else
    (void)name;
#endif
}

namespace hooks {
// The entry takes the flag by reference and gets this function's own copy; a change it makes does
// not reach the caller.
void RedrawAnalogWave(int slot, bool fullRedraw) {
    CallHook("Hooks.RedrawAnalogWave", Hooks().RedrawAnalogWave, slot, fullRedraw);
}
void RefreshAnalogToolbar() {
    CallHook("Hooks.RefreshAnalogToolbar", Hooks().RefreshAnalogToolbar);
}
void EnableInsertTools() {
    CallHook("Hooks.EnableInsertTools", Hooks().EnableInsertTools);
}
void SwitchEditorMode(int mode) {
    CallHook("Hooks.SwitchEditorMode", Hooks().SwitchEditorMode, mode);
}
void UpdateViewButtons() {
    CallHook("Hooks.UpdateViewButtons", Hooks().UpdateViewButtons);
}
bool LinkConnected() { return CallHook("Hooks.LinkConnected", Hooks().LinkConnected); }
std::vector<int> OpenDigitSlots() {
    return CallHook("Hooks.OpenDigitSlots", Hooks().OpenDigitSlots);
}
void RefreshDigitStatusBar(int digitSlot) {
    CallHook("Hooks.RefreshDigitStatusBar", Hooks().RefreshDigitStatusBar, digitSlot);
}
void SetDigitListHeaders(int digitSlot, const std::string& nameHeader,
                         const std::string& valueHeader) {
    CallHook("Hooks.SetDigitListHeaders", Hooks().SetDigitListHeaders, digitSlot, nameHeader, valueHeader);
}
void AnalogPlotSize(int slot, int& width, int& height) {
    // Zeroed first, because an empty hook writes nothing and the caller must still read 0 x 0.
    width = height = 0;
    CallHook("Hooks.AnalogPlotSize", Hooks().AnalogPlotSize, slot, width, height);
}
// The results travel by reference; while the hook is empty they keep the caller's values and the
// answer is false.
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp) {
    return CallHook("Hooks.ImportScopeWaveFile", Hooks().ImportScopeWaveFile, levels, period, vpp);
}
void UpdateDigitToolbar() {
    CallHook("Hooks.UpdateDigitToolbar", Hooks().UpdateDigitToolbar);
}
void ShowStandardWaveDialog() {
    CallHook("Hooks.ShowStandardWaveDialog", Hooks().ShowStandardWaveDialog);
}
void ShowResizeDialog() {
    CallHook("Hooks.ShowResizeDialog", Hooks().ShowResizeDialog);
}
void SetPlotPointer(int slot, int pointer) {
    CallHook("Hooks.SetPlotPointer", Hooks().SetPlotPointer, slot, pointer);
}
void UpdateZoomUndoButton() {
    CallHook("Hooks.UpdateZoomUndoButton", Hooks().UpdateZoomUndoButton);
}
void UpdateZoomNotButton() {
    CallHook("Hooks.UpdateZoomNotButton", Hooks().UpdateZoomNotButton);
}
void PopAnalogContextMenu(bool selectMenu, int screenX, int screenY) {
    CallHook("Hooks.PopAnalogContextMenu", Hooks().PopAnalogContextMenu, selectMenu, screenX, screenY);
}
void EndOpenPolyline(int slot) {
    CallHook("Hooks.EndOpenPolyline", Hooks().EndOpenPolyline, slot);
}
}  // namespace hooks

}  // namespace quillon::core
