#pragma once
// State of the main window and command layer shared across the program, and
// the services of other subsystems that the main window calls. A service
// that is not installed is skipped (a debug build names it once): its
// subsystem installs it when it lands.
#include "core/Ports.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon::shell {

// The help file set at start-up (the English one beside the program).
extern std::string HelpFilePath;
// The position on the menu form's bar of the menu popped last (-1 none).
extern int PopupMenuPosition;

// Finding VISA resources, as the start-up search uses it. Status values
// follow VISA: negative is an error.
class VisaResourceFinder {
public:
    virtual ~VisaResourceFinder() = default;
    virtual int OpenDefaultRM() = 0;
    // Finds resources matching `expression`: the first name and the count of
    // all matches; opens a find list when it succeeds.
    virtual int FindRsrc(const std::string& expression, std::string& firstName, int& count) = 0;
    virtual int FindNext(std::string& name) = 0;
    virtual void CloseFindList() = 0;
    virtual void CloseResourceManager() = 0;
};

struct ShellServices {
    // Start-up steps of other subsystems.
    std::function<void()> InitInstrumentLink;
    std::function<void()> InitDigitDefaults;
    std::function<void()> HideDigitPanels;
    std::function<void(int language)> ApplyMainWindowLanguage;
    // Makes the help file of a language current.
    std::function<void(int language)> SetHelpFile;
    // The VISA library, when the program has one (null: no search).
    std::function<std::unique_ptr<VisaResourceFinder>()> OpenVisa;
    // Keeps the USB resource found at start-up for the link.
    std::function<void(const std::string& resource)> StoreUsbResource;

    // Refreshes run before a drawn menu drops down.
    std::function<void()> RefreshFileMenu, RefreshEditMenu, RefreshViewMenu, RefreshDrawMenu,
        RefreshReworkMenu, RefreshMathMenu;
    std::function<void()> UpdateDigitEditMenu, UpdateDigitViewMenu, UpdateDigitDrawMenu,
        UpdateDigitChangeMenu;

    // Parts of the tool-set switch that belong to the documents.
    std::function<void()> UpdateDigitToolbar;
    std::function<void(int digitalSlot)> RefreshDigitStatusBar;
    std::function<void(int analogSlot)> UpdateInfoPanel;

    // Side-bar tool click and docking; the command layer installs them.
    std::function<void(int tool)> SideBarToolClick;

    // The digital side of the shared toolbar buttons and side-bar tools: a
    // digital routine by name ("UndoDigitEdit", "ResumeDigitEdit",
    // "CutDigit", "CopyDigit", "RepasteChannels", "DeleteDigit",
    // "ToggleDigitPointEditMode", "DigitZoomDisable"), the count of digital
    // windows, the selection of a digital document, and a side-bar value
    // tool (9..14) on a document.
    std::function<void(const std::string& routine)> DigitCommand;
    std::function<int()> DigitWindowCount;
    std::function<bool(int doc)> DigitHasSelection;
    std::function<void(int tool, int doc)> DigitSideBarTool;
};

ShellServices& Services();
// The name of every ShellServices entry and whether it is installed now.
std::vector<core::HookState> ServiceStates();

// Puts the state of this header back to its start (services removed).
void ResetShellState();

}  // namespace quillon::shell
