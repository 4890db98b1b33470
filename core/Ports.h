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

// Services of the window side that the document code calls; each does
// nothing until the window side installs it.
struct WindowHooks {
    std::function<void(int slot, bool& fullRedraw)> RedrawAnalogWave;
    std::function<void()> RefreshAnalogToolbar;
    std::function<void()> EnableInsertTools;
    std::function<void(int mode)> SwitchEditorMode;
    std::function<void()> CreatePrintEngine;
    std::function<void()> CreateCursorClipper;
    // The view buttons of the main window follow the active wave's points.
    std::function<void()> UpdateViewButtons;
    // What the language switch reads and refreshes outside the main window:
    // the link state, the status panel of the active analog window (its
    // slot), and the open digital windows (by digital slot 0..9).
    std::function<bool()> LinkConnected;
    std::function<void(int slot)> UpdateInfoPanel;
    std::function<std::vector<int>()> OpenDigitSlots;
    std::function<int(int digitSlot)> DigitRowCount;
    std::function<void(int digitSlot)> RefreshDigitStatusBar;
    std::function<void(int digitSlot, const std::string& nameHeader,
                       const std::string& valueHeader)>
        SetDigitListHeaders;
    // The analog window of a slot, built by the analog Open in this order:
    // CreateAnalogWindow makes the slot's window on first use and gives it
    // its tag (the slot) and the caption (also on its caption strip's
    // label); then LayoutAnalogWindow (previous slot -1 when none), the
    // drawing buffers, ShowAnalogWindow (modeless), the tool-set switch or
    // toolbar refresh, the full redraw and SetLastActiveTag.
    std::function<void(int slot, const std::string& caption)> CreateAnalogWindow;
    std::function<void(int slot, int previousSlot, bool maximized)> LayoutAnalogWindow;
    std::function<void(int slot)> CreateWaveBuffers;
    std::function<void(int slot)> ShowAnalogWindow;
    std::function<void(int tag)> SetLastActiveTag;
    // A saved wave's window shows its new path: caption, caption strip and
    // caption buttons repainted.
    std::function<void(int slot, const std::string& caption)> SetAnalogWindowCaption;
    // The other side of the window creators and of the close question: the
    // buffers' release, the plot picture of the slot's window in pixels
    // (0 x 0 without one), the save of a wave (true only when the file was
    // written), the oscilloscope import (asks for a file; the levels, index i
    // being point i, the period and the amplitude; false when cancelled or
    // unusable, the reader reporting its own errors) and the digital toolbar.
    std::function<void(int slot)> ReleaseWaveBuffers;
    std::function<void(int slot, int& width, int& height)> AnalogPlotSize;
    std::function<bool(int slot)> SaveAnalogWave;
    std::function<bool(std::vector<double>& levels, double& period, double& vpp)>
        ImportScopeWaveFile;
    std::function<void()> UpdateDigitToolbar;
    // The waveform property dialog, shown modally: for a new wave (false) or
    // on the active wave (true); its OK leaves PropertyDialogOk true.
    std::function<void(bool modify)> ShowPropertyDialog;
    // The digital property dialog, shown modally for a new document (false;
    // its OK leaves PropertyDialogOk true and the new slot's record holding
    // the length, rate and cursor position) or on the active one (true), and
    // the creation of the new digital document's window from that record.
    std::function<void(bool modify)> ShowDigitPropertyDialog;
    std::function<void()> NewDigitWave;
    // The standard-wave dialog (it preselects StandardWaveType and inserts
    // into CurrentAnalogWave) and the resize dialog of the selection, both
    // shown modally.
    std::function<void()> ShowStandardWaveDialog;
    std::function<void()> ShowResizeDialog;
    // The mouse pointer of the slot's plot picture: an icon resource number,
    // or 0 for the default pointer.
    std::function<void(int slot, int pointer)> SetPlotPointer;
    // Print (false) or print preview (true) of the active window's wave: the
    // analog view side, and the digital side, which also redraws its window
    // in screen colours afterwards.
    std::function<void(bool preview)> PrintAnalogWave;
    std::function<void(bool preview)> PrintDigitWave;
    // The Zoom Undo and Zoom Disable buttons follow the active wave.
    std::function<void()> UpdateZoomUndoButton;
    std::function<void()> UpdateZoomNotButton;
    // The context menu of an analog plot: the Select menu when the wave has
    // a selection, else the Idle menu, refreshed for the active wave and
    // popped with its top-left corner at a screen point.
    std::function<void(bool selectMenu, int screenX, int screenY)> PopAnalogContextMenu;
    // The save of a digital document (asking for a file when it has none);
    // true only when the file was written.
    std::function<bool(int digitSlot)> SaveDigitWave;
    // Ends the slot's open polyline (and an open freehand stroke) as their
    // releases would, so that the table holds the drawn points; run before
    // line drawing goes off by any path and before a window closes.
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
void UpdateInfoPanel(int slot);
std::vector<int> OpenDigitSlots();      // none until the digital side installs it
int DigitRowCount(int digitSlot);       // 0 until the digital side installs it
void RefreshDigitStatusBar(int digitSlot);
void SetDigitListHeaders(int digitSlot, const std::string& nameHeader,
                         const std::string& valueHeader);
void AnalogPlotSize(int slot, int& width, int& height);  // 0 x 0 until installed
bool SaveAnalogWave(int slot);                           // false until installed
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp);
void UpdateDigitToolbar();
void ShowPropertyDialog(bool modify);  // nothing until installed
void ShowDigitPropertyDialog(bool modify);  // nothing until installed
void NewDigitWave();                        // nothing until installed
void ShowStandardWaveDialog();          // nothing until installed
void ShowResizeDialog();                // nothing until installed
void SetPlotPointer(int slot, int pointer);
void PrintAnalogWave(bool preview);    // nothing until installed
void PrintDigitWave(bool preview);     // nothing until installed
void UpdateZoomUndoButton();
void UpdateZoomNotButton();
void PopAnalogContextMenu(bool selectMenu, int screenX, int screenY);
bool SaveDigitWave(int digitSlot);     // false until installed
void EndOpenPolyline(int slot);
}  // namespace hooks

}  // namespace quillon::core
