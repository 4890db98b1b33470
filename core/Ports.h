#pragma once
// The ports through which the document code reaches the windows: the named
// controls of the main window (enabled state, visibility, captions, faces,
// texts) and the few services of the window side it calls back. The program
// installs its Qt implementation; tests install fakes.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillon::core {

// The main window's controls, addressed by their names; elements of control
// arrays are named "Name(i)".
class ControlPort {
public:
    virtual ~ControlPort() = default;
    virtual void SetEnabled(const std::string& control, bool enabled) = 0;
    // The enabled state of a control (true for a name that is none).
    virtual bool Enabled(const std::string& /*control*/) const { return true; }
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    virtual void SetCaption(const std::string& control, const std::string& caption) = 0;
    // The normal face of a picture button, as a bitmap resource number.
    virtual void SetFace(const std::string& control, int bitmapId) = 0;
    // The text of an entry box.
    virtual void SetText(const std::string& control, const std::string& text) = 0;
    virtual void SetToolTip(const std::string& control, const std::string& tip) = 0;
    // The check mark of a menu item.
    virtual void SetChecked(const std::string& control, bool checked) = 0;
    // An entry box that can be read but not typed into.
    virtual void SetLocked(const std::string& control, bool locked) { (void)control; (void)locked; }
    // The entries of a drop-down list and its selected entry (-1 none).
    virtual void SetListItems(const std::string& control, const std::vector<std::string>& items,
                              int selected) {
        (void)control; (void)items; (void)selected;
    }
    // The tag of the active child window, or -1 when no child window is open.
    virtual int ActiveChildTag() const = 0;
};

ControlPort& Ui();
// Installs a port (null restores the one that does nothing).
void SetUi(ControlPort* port);

std::string Indexed(const std::string& name, int index);  // "Name(i)"

// Routines of a higher folder that a lower one calls up to: the higher folder
// installs each entry at start-up (the folder, file and function are named at
// the entry); until then the entry does nothing. A folder calls the routines
// of its own folder and of the folders below it directly, not through here.
struct WindowHooks {
    // analog_view/DrawAnalogWave.cpp, analog_view::InstallAnalogViewHooks.
    std::function<void(int slot, bool& fullRedraw)> RedrawAnalogWave;
    // shell/AnalogToolbarState.cpp, shell::InstallAnalogToolbarHooks.
    std::function<void()> RefreshAnalogToolbar;
    std::function<void()> EnableInsertTools;
    // shell/MainForm.cpp, shell::MainForm::MDIForm_Load.
    std::function<void(int mode)> SwitchEditorMode;
    // The print component and the cursor-clip object made by the start-up
    // (InitGlobals). Both live in platform's widget library (q_platform),
    // which the model code here does not link, so they come through here.
    // app/Wiring.cpp, app::Wire.
    std::function<void()> CreatePrintEngine;
    // analog_view/WaveFrm.cpp, analog_view::InstallAnalogWindowHooks.
    std::function<void()> CreateCursorClipper;
    // The view buttons of the main window follow the active wave's points.
    // shell/AnalogToolbarState.cpp, shell::InstallAnalogToolbarHooks.
    std::function<void()> UpdateViewButtons;
    // What the language switch reads and refreshes outside the main window:
    // the link state (app/LinkWiring.cpp, app::InstallInstrumentLink), the
    // open digital windows by digital slot 0..9 and the digital status bar
    // (shell/DigitalWiring.cpp, shell::InstallDigitalServices), and the
    // headers of a digital window's list (digital_view/DigitWindows.cpp,
    // digital_view::InstallDigitalWindowHooks).
    std::function<bool()> LinkConnected;
    std::function<std::vector<int>()> OpenDigitSlots;
    std::function<void(int digitSlot)> RefreshDigitStatusBar;
    std::function<void(int digitSlot, const std::string& nameHeader,
                       const std::string& valueHeader)>
        SetDigitListHeaders;
    // The analog window of a slot, built by the analog Open in this order:
    // CreateAnalogWindow makes the slot's window on first use and gives it
    // its tag (the slot) and the caption (also on its caption strip's
    // label); then LayoutAnalogWindow (previous slot -1 when none), the
    // drawing buffers, ShowAnalogWindow (modeless), the tool-set switch or
    // toolbar refresh, the full redraw and SetLastActiveTag. The window
    // entries: analog_view/WaveFrm.cpp, analog_view::InstallAnalogWindowHooks;
    // the buffers: analog_view/DrawAnalogWave.cpp, analog_view::InstallAnalogViewHooks.
    std::function<void(int slot, const std::string& caption)> CreateAnalogWindow;
    std::function<void(int slot, int previousSlot, bool maximized)> LayoutAnalogWindow;
    std::function<void(int slot)> CreateWaveBuffers;
    std::function<void(int slot)> ShowAnalogWindow;
    std::function<void(int tag)> SetLastActiveTag;
    // A saved wave's window shows its new path: caption, caption strip and
    // caption buttons repainted. analog_view/WaveFrm.cpp,
    // analog_view::InstallAnalogWindowHooks.
    std::function<void(int slot, const std::string& caption)> SetAnalogWindowCaption;
    // The other side of the window creators: the buffers' release and the
    // plot picture of the slot's window in pixels, 0 x 0 without one
    // (analog_view/DrawAnalogWave.cpp, analog_view::InstallAnalogViewHooks); the
    // oscilloscope import, which asks for a file and gives the levels (index
    // i being point i), the period and the amplitude, false when cancelled
    // or unusable, the reader reporting its own errors
    // (files/AnalogFileCommands.cpp, files::InstallAnalogFileHooks); and the digital
    // toolbar (shell/DigitalWiring.cpp, shell::InstallDigitalServices).
    std::function<void(int slot)> ReleaseWaveBuffers;
    std::function<void(int slot, int& width, int& height)> AnalogPlotSize;
    std::function<bool(std::vector<double>& levels, double& period, double& vpp)>
        ImportScopeWaveFile;
    std::function<void()> UpdateDigitToolbar;
    // The standard-wave dialog (it preselects StandardWaveType and inserts
    // into CurrentAnalogWave) and the resize dialog of the selection, both
    // shown modally. analog_ops/DialogCommands.cpp,
    // analog_ops::InstallAnalogDialogHooks.
    std::function<void()> ShowStandardWaveDialog;
    std::function<void()> ShowResizeDialog;
    // The mouse pointer of the slot's plot picture: an icon resource number,
    // or 0 for the default pointer. analog_view/WaveFrm.cpp,
    // analog_view::InstallAnalogWindowHooks.
    std::function<void(int slot, int pointer)> SetPlotPointer;
    // The Zoom Undo and Zoom Disable buttons follow the active wave.
    // shell/AnalogToolbarState.cpp, shell::InstallAnalogToolbarHooks.
    std::function<void()> UpdateZoomUndoButton;
    std::function<void()> UpdateZoomNotButton;
    // The context menu of an analog plot: the Select menu when the wave has
    // a selection, else the Idle menu, refreshed for the active wave and
    // popped with its top-left corner at a screen point.
    // shell/AnalogContextMenu.cpp, shell::InstallAnalogContextMenu.
    std::function<void(bool selectMenu, int screenX, int screenY)> PopAnalogContextMenu;
    // Ends the slot's open polyline (and an open freehand stroke) as their
    // releases would, so that the table holds the drawn points; run before
    // line drawing goes off by any path and before a window closes.
    // analog_view/WaveFrm.cpp, analog_view::InstallAnalogWindowHooks.
    std::function<void(int slot)> EndOpenPolyline;
};

WindowHooks& Hooks();

// The name of every WindowHooks entry and whether it is installed now.
struct HookState {
    std::string name;
    bool installed = false;
};
std::vector<HookState> WindowHookStates();

// A hook or service that is called while nothing installs it: a debug build
// names it on the error output, once per name; a release build stays silent.
void ReportUnsetHook(const char* name);

// Calls an installed hook or service. One that is not installed does
// nothing, is reported by name (ReportUnsetHook) and gives the empty answer
// of its type (false, 0, an empty list).
template <class Signature, class... Args>
typename std::function<Signature>::result_type CallHook(const char* name,
                                                         const std::function<Signature>& hook,
                                                         Args&&... args) {
    using Result = typename std::function<Signature>::result_type;
    if (hook) return hook(std::forward<Args>(args)...);
    ReportUnsetHook(name);
    if constexpr (!std::is_void_v<Result>) return Result{};
}

namespace hooks {
void RedrawAnalogWave(int slot, bool fullRedraw);
void RefreshAnalogToolbar();
void EnableInsertTools();
void SwitchEditorMode(int mode);
void UpdateViewButtons();
bool LinkConnected();                   // false until the link side installs it
std::vector<int> OpenDigitSlots();      // none until the digital side installs it
void RefreshDigitStatusBar(int digitSlot);
void SetDigitListHeaders(int digitSlot, const std::string& nameHeader,
                         const std::string& valueHeader);
void AnalogPlotSize(int slot, int& width, int& height);  // 0 x 0 until installed
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp);
void UpdateDigitToolbar();
void ShowStandardWaveDialog();          // nothing until installed
void ShowResizeDialog();                // nothing until installed
void SetPlotPointer(int slot, int pointer);
void UpdateZoomUndoButton();
void UpdateZoomNotButton();
void PopAnalogContextMenu(bool selectMenu, int screenX, int screenY);
void EndOpenPolyline(int slot);
}  // namespace hooks

}  // namespace quillon::core
