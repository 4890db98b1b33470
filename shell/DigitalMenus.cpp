/*
 * Ties the digital editor's commands to the buttons, menu items and shared services that start
 * them. A static table pairs each command with its button and its menu items, and the wiring walks
 * that table once for the main window. The commands are wrapped so that the active document is
 * looked up when they run, not when they are wired. Dialogs are reached through a shared set of
 * runners, also read at the time of the call, so they may be installed after the wiring. Insert
 * Node, Assemble Bus and the row properties open the same dialog and differ only in two global
 * mode flags set beforehand.
 */
#include "shell/DigitalMenus.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitClipboard.h"
#include "digital/DigitRecords.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "digital_view/DigitViewOps.h"
#include "digital_view/DigitWaveFrm.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"

#include <cstring>

namespace quillon::shell {
using namespace core;

using namespace digital;

// Returns the one shared set by reference, so whoever installs the dialogs assigns straight into
// it.
DigitDialogRunners& DigitDialogs() {
    static DigitDialogRunners runners;
    return runners;
}

int ActiveDigitDocument() {
    const int slot = ActiveDigitSlot();
    // The range is tested before the array is read, because the active slot may be negative or may
    // name a slot whose document is gone.
    if (slot < 0 || slot >= MaxDigitWindows || !DigitSlotUsed[slot]) return -1;
    return slot;
}

namespace {
// A command on the active digital document; none in use: nothing.
std::function<void()> OnDoc(void (*routine)(int slot)) {
    // Only the routine's pointer is captured; the slot is fetched at each run, so one table entry
    // serves whichever window is active then.
    return [routine] {
        const int doc = ActiveDigitDocument();
        if (doc >= 0) routine(doc);
    };
}
// For routines that take no slot. The active document is only checked here, not handed on.
std::function<void()> Run(void (*routine)()) {
    return [routine] {
        if (ActiveDigitDocument() >= 0) routine();
    };
}
void Open(const std::function<void()>& dialog) {
    // Calling an empty std::function throws, so a dialog that is not installed is skipped here.
    if (ActiveDigitDocument() >= 0 && dialog) dialog();
}

void InsertNode() {
    // Clears both flags because Assemble Bus or the row properties may have set one earlier; the
    // dialog takes its mode from them, so they must be set before it opens.
    InsertNodeBusMode = false;
    InsertNodePropertyMode = false;
    Open(DigitDialogs().insertNode);
}
void AssembleBus() {
    if (ActiveDigitDocument() < 0) return;
    InsertNodeBusMode = true;
    Open(DigitDialogs().insertNode);
}
void RowProperties() {
    if (ActiveDigitDocument() < 0) return;
    InsertNodePropertyMode = true;
    Open(DigitDialogs().insertNode);
}
void DocumentProperties() {
    // Open cannot be used here because this runner takes an argument, so both of its tests are
    // repeated. True asks for the active document's properties, not a new one's.
    if (ActiveDigitDocument() < 0 || !DigitDialogs().properties) return;
    DigitDialogs().properties(true);
}

void SelectEntireList(int doc) {
    SelectEntireFromList(doc);
    RefreshDigitStatusBar();
}
void SelectEntireWave(int doc) {
    // A menu handler is given no mouse position, so the place comes from the PopupY kept with the
    // document.
    SelectEntireFromWave(doc, DigitWaves[doc].PopupY);
    RefreshDigitStatusBar();
}
// These two fix the direction argument, 1 for ascending and 0 for descending, to give OnDoc a
// routine that takes only a slot.
void SortUp(int doc) { SortChannels(doc, 1); }
void SortDown(int doc) { SortChannels(doc, 0); }

// The order is tied to the tool numbers: entry k runs tool 9 + k, so Value_Clock at index 3 runs
// tool 12.
const char* const kValueItems[] = {"Value_0", "Value_1", "Value_Invert", "Value_Clock", "Value_Arbitrary",
                                   "Value_Counting"};

// Tools 9 to 12 change the selection directly, while 13 and 14 open a dialog. Other numbers fall
// through to nothing, so a waveform tool passed in by mistake is harmless.
std::function<void()> ValueTool(int tool) {
    return [tool] {
        const int doc = ActiveDigitDocument();
        if (doc < 0) return;
        switch (tool) {
        case 9: SetSelectionLow(doc); break;
        case 10: SetSelectionHigh(doc); break;
        case 11: InvertSelection(doc); break;
        case 12: ClockSelection(doc); break;
        case 13: Open(DigitDialogs().arbitraryValue); break;
        case 14: Open(DigitDialogs().counting); break;
        default: break;
        }
    };
}

std::vector<const char*> Twins(std::initializer_list<const char*> items) { return items; }
}  // namespace

// The entries are built on the first call and kept. Names must match exactly, case included; an
// unknown name runs nothing.
void RunDigitRoutine(const char* routine) {
    struct Entry {
        const char* name;
        std::function<void()> run;
    };
    static const Entry table[] = {
        {"UndoDigitEdit", Run(UndoDigitEdit)},
        {"ResumeDigitEdit", Run(ResumeDigitEdit)},
        {"CutDigit", Run(CutDigit)},
        {"CopyDigit", Run(CopyDigit)},
        {"RepasteChannels", Run(RepasteChannels)},
        {"DeleteDigit", Run(DeleteDigit)},
        {"ToggleDigitPointEditMode", Run(ToggleDigitPointEditMode)},
        {"DigitZoomDisable", OnDoc(digital_view::DigitZoomDisable)},
    };
    for (const Entry& e : table)
        if (std::strcmp(e.name, routine) == 0) return e.run();
}

const std::vector<CommandWire>& DigitalCommandTable() {
    // Built once, on first use. An entry with a null button has menu items only, and one with an
    // empty list has a button only.
    static const std::vector<CommandWire> table = [] {
        std::vector<CommandWire> t = {
            {nullptr, Twins({"MnuDigitEdit_Undo", "mnuDigitListPopMenu_Undo", "mnuDigitWavePicPopMenu_Undo"}),
             Run(UndoDigitEdit)},
            {nullptr,
             Twins({"MnuDigitEdit_Resume", "mnuDigitListPopMenu_Resume", "mnuDigitWavePicPopMenu_Resume"}),
             Run(ResumeDigitEdit)},
            {nullptr, Twins({"MnuDigitEdit_Cut", "mnuDigitListPopMenu_Cut", "mnuDigitWavePicPopMenu_Cut"}),
             Run(CutDigit)},
            {nullptr, Twins({"MnuDigitEdit_Copy", "mnuDigitListPopMenu_Copy", "mnuDigitWavePicPopMenu_Copy"}),
             Run(CopyDigit)},
            {nullptr, Twins({"mnuDigitWavePicPopMenu_Paste"}), Run(PasteDigitData)},
            {nullptr,
             Twins({"MnuDigitEdit_Repaste", "mnuDigitListPopMenu_Repaste", "mnuDigitWavePicPopMenu_Repaste"}),
             Run(RepasteChannels)},
            {nullptr,
             Twins({"MnuDigitEdit_Delete", "mnuDigitListPopMenu_Delete", "mnuDigitWavePicPopMenu_Delete"}),
             Run(DeleteDigit)},
            {nullptr, Twins({"mnuDigitEdit_SelectAll"}), OnDoc(SelectAllDigit)},
            {nullptr, Twins({"mnuDigitListPopMenu_SelectEntire"}), OnDoc(SelectEntireList)},
            {nullptr, Twins({"mnuDigitWavePicPopMenu_SelectEntire"}), OnDoc(SelectEntireWave)},
            {"InsertNodeAresBtn",
             Twins({"mnuDigitDrawInsertNode", "mnuDigitListPopMenu_Insert", "mnuDigitWavePicPopMenu_Insert"}),
             InsertNode},
            {"BranchToBusAresBtn", Twins({"mnuDigitListPopMenu_AssembleBus"}), AssembleBus},
            {"BusToBranchAresBtn", Twins({"mnuDigitListPopMenu_SplitBus"}), OnDoc(SplitBus)},
            {nullptr, Twins({"mnuDigitListPopMenu_Property"}), RowProperties},
            {nullptr, Twins({"mnuDigitChange_Property"}), DocumentProperties},
            {"ExpandAllAresBtn", {}, OnDoc(ExpandAllBuses)},
            {"CloseAllAresBtn", {}, OnDoc(CloseAllBuses)},
            {"SortAresBtn", {}, OnDoc(SortUp)},
            {"SortDescendAresBtn", {}, OnDoc(SortDown)},
            {"FindAresBtn", Twins({"mnuDigitDrawFind"}), Run(ToggleFindMode)},
            {nullptr, Twins({"mnuDigitDrawPointEdit"}), Run(ToggleDigitPointEditMode)},
            {"ZoomInAresBtn", Twins({"mnuDigitViewZoomIn"}), OnDoc(digital_view::DigitZoomIn)},
            {"ZoomOutAresBtn", Twins({"mnuDigitViewZoomOut"}), OnDoc(digital_view::DigitZoomOut)},
            {nullptr, Twins({"mnuDigitViewZoomDisable"}), OnDoc(digital_view::DigitZoomDisable)},
            {nullptr, Twins({"mnuDigitView_ShowTime"}), Run(ToggleShowTime)},
        };
        // The value items of both context menus: side-bar tools 9..14.
        static std::vector<std::string> names;
        // The table stores bare character pointers into these strings, so the vector is static and
        // is filled to its end before the first pointer is taken: six values in two menus make 12.
        // Adding a name later could move the strings and leave the pointers dangling.
        names.reserve(12);
        for (int k = 0; k < 6; ++k) {
            names.push_back(std::string("mnuDigitListPopMenu_") + kValueItems[k]);
            names.push_back(std::string("mnuDigitWavePicPopMenu_") + kValueItems[k]);
        }
        // Names lie in pairs, list menu first: k = 3 takes names[6] and names[7], both
        // Value_Clock, and gives them tool 12.
        for (int k = 0; k < 6; ++k)
            t.push_back({nullptr, {names[2 * k].c_str(), names[2 * k + 1].c_str()}, ValueTool(9 + k)});
        return t;
    }();
    return table;
}

void WireDigitalMenus(MainForm& form) {
    platform::MenuForm* menus = form.MenuForm();
    for (const CommandWire& c : DigitalCommandTable()) {
        if (c.button)
            if (platform::AresButton* b = form.Button(c.button)) {
                // The connection keeps its own copy of the command; the index that MouseClick
                // sends is dropped.
                auto run = c.run;
                QObject::connect(b, &platform::AresButton::MouseClick, b, [run](int) { run(); });
            }
        if (menus)
            for (const char* item : c.items) menus->setHandler(item, c.run);
    }
    ShellServices& s = Services();
    s.DigitCommand = [](const std::string& routine) { RunDigitRoutine(routine.c_str()); };
    s.DigitWindowCount = [] { return digital::DigitWindowCount; };
    s.DigitHasSelection = [](int doc) {
        // The range test must stay first, as it guards both array reads.
        return doc >= 0 && doc < MaxDigitWindows && DigitSlotUsed[doc] && DigitWaves[doc].HasSelection;
    };
    s.DigitSideBarTool = [](int tool, int doc) {
        // A click meant for a document that is no longer the active one is ignored. With no
        // document, -1 equals -1 and passes, but the tool then stops on its own check.
        if (doc != ActiveDigitDocument()) return;
        ValueTool(tool)();
    };
    digital_view::WindowServices().showEvaluateDialog = [] {
        if (DigitDialogs().evaluate) DigitDialogs().evaluate();
    };
    // The callback holds a plain pointer to the menu form, so it is installed only when there is
    // one and can be used only while that form exists.
    if (menus)
        digital_view::WindowServices().popupMenu = [menus](int position, int x, int y) {
            menus->popup(position, QPoint(x, y));
        };
}

}  // namespace quillon::shell
