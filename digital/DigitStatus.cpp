/*
 * Turns the active document's record and a few global flags into what the main window shows,
 * addressing each control by name. The status bar routine tests the document's modes in a fixed
 * order and returns after the first panel it fills, while the toolbar and menu routines each set
 * their own group of controls. They work from the flags as they stand at the call, so code that
 * changes rows, selection, modes or clipboard flags must refresh afterwards. A slot below 0 means
 * no active document and must be ruled out before DigitWaves is indexed; UpdateDigitDocButtons
 * leaves that test to its caller.
 */
#include "digital/DigitStatus.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital/DigitSelection.h"
#include "digital/DigitWindowPort.h"

#include <initializer_list>
#include <string>

namespace quillon::digital {
using namespace core;
namespace {

// Numbers given to ShowDigitalStatusMessage, one for each state that RefreshDigitStatusBar can
// choose.
constexpr int MsgEditValue = 4, MsgSelectData = 8, MsgIdle = 9, MsgCreateFile = 50,
              MsgFindValue = 51;
// The two mode buttons change face with their mode. DigitValues.cpp defines the same four numbers
// for its toggles, so a change here must be made there too.
constexpr int PointEditOffFace = 124, PointEditOnFace = 125;
constexpr int FindOffFace = 160, FindOnFace = 162;
constexpr int ExpandSuitFace = 201;

void Enable(std::initializer_list<const char*> controls, bool on) {
    for (const char* c : controls) Ui().SetEnabled(c, on);
}

// A dot as the status bar shows it: its number, or its time when ShowTime is
// on and the rate allows a time.
std::string DotText(const DigitWaveRecord& d, std::int32_t dot) {
    // The Rate test also guards the division below, and written this way it catches a NaN as well.
    // Dot 50 at a Rate of 1000 hands 0.05 to FormatTimeFine; at a Rate of 0 the text is simply
    // "50".
    if (!d.ShowTime || !(d.Rate > 0.0)) return std::to_string(dot);
    return FormatTimeFine(static_cast<double>(dot) * (1.0 / d.Rate));
}

// With no digital document active the status bar shows the "Create a new
// file" panel, but only while the digital tool set is on screen.
void ShowNoDocumentPanel() {
    Ui().SetVisible("picDigitFind_Edit", false);
    Ui().SetVisible("picSelect", true);
    Ui().SetVisible("picDigitDispTimeBar", true);
    ShowDigitalStatusMessage(MsgCreateFile);
    // Blanked so that the readings of the last document do not stay in the panel.
    for (const char* l : {"lblTimeBar", "lblPointers", "lblInterval"}) Ui().SetCaption(l, "");
}

}  // namespace

void RefreshDigitStatusBar() {
    const int slot = ActiveDigitSlot();
    if (slot < 0) {
        // In any other EditorMode the bar is left exactly as it stands.
        if (EditorMode == 1) ShowNoDocumentPanel();
        return;
    }
    // A slot of 0 or more is not enough on its own: with no digital window counted, the record is
    // not read.
    if (DigitWindowCount == 0) {
        ShowNoDocumentPanel();
        return;
    }
    const DigitWaveRecord& d = DigitWaves[slot];
    // Each of the three mode branches requires DraggingCursor to be false, so a drag falls through
    // them all to the live readings at the end. With point edit and find both on, this branch wins
    // because it comes first.
    if (d.PointEditMode && !d.DraggingCursor) {
        Ui().SetVisible("picSelect", false);
        Ui().SetVisible("picDigitDispTimeBar", false);
        Ui().SetVisible("picDigitFind_Edit", true);
        // Point edit and find share this panel, so each branch must set the lock itself: open here
        // for typing, locked in find, where the field shows a result.
        Ui().SetLocked("txtDigitY", false);
        Ui().SetText("txtName", d.EditName);
        ShowDigitalStatusMessage(MsgEditValue);
        // An EditDot of -1 means that no dot has been entered. The fields are emptied only while
        // their value is unset, so a refresh in the middle of an entry keeps what is already
        // there.
        if (d.EditDot == -1) Ui().SetText("txtDigitX", "");
        if (!d.EditValue) Ui().SetText("txtDigitY", "");
        return;
    }
    if (d.FindMode && !d.DraggingCursor) {
        Ui().SetVisible("picSelect", false);
        Ui().SetVisible("picDigitDispTimeBar", false);
        Ui().SetVisible("picDigitFind_Edit", true);
        Ui().SetLocked("txtDigitY", true);
        ShowDigitalStatusMessage(MsgFindValue);
        if (d.EditDot == -1) Ui().SetText("txtDigitX", "");
        Ui().SetText("txtDigitY", d.FoundValueText);
        return;
    }
    if (d.HasSelection && !d.DraggingCursor) {
        Ui().SetVisible("picDigitFind_Edit", false);
        Ui().SetVisible("picDigitDispTimeBar", false);
        Ui().SetVisible("picSelect", true);
        ShowDigitalStatusMessage(MsgSelectData);
        Ui().SetCaption("lblStart", DotText(d, d.SelStartDot));
        Ui().SetCaption("lblEnd", DotText(d, d.SelEndDot));
        // Both ends belong to the selection, so dots 10 to 14 give 5. Widening before the
        // subtraction keeps it clear of 32-bit overflow.
        Ui().SetCaption("lblSelectDot", std::to_string(static_cast<std::int64_t>(d.SelEndDot) -
                                                       d.SelStartDot + 1));
        return;
    }
    Ui().SetVisible("picSelect", false);
    Ui().SetVisible("picDigitFind_Edit", false);
    Ui().SetVisible("picDigitDispTimeBar", true);
    ShowDigitalStatusMessage(MsgIdle);
    Ui().SetCaption("lblTimeBar", DotText(d, d.CursorDot));
    Ui().SetCaption("lblPointers", DotText(d, d.PointerDot));
    // The difference is formatted like a dot and keeps its sign: pointer 30 with cursor 50 shows
    // -20 when dots are displayed.
    Ui().SetCaption("lblInterval", DotText(d, d.PointerDot - d.CursorDot));
}

void ToggleShowTime() {
    const int slot = ActiveDigitSlot();
    if (slot < 0) return;
    DigitWaveRecord& d = DigitWaves[slot];
    // The flag must flip before the refresh at the end, because DotText reads it to choose between
    // dots and times.
    d.ShowTime = !d.ShowTime;
    Ui().SetChecked("mnuDigitView_ShowTime", d.ShowTime);
    DigitWindow().RedrawDigitWave(slot, true, true);
    RefreshDigitStatusBar();
}

// Works on the slot it is given rather than the active one, so SwapDigitUndo can call it for the
// document it has just exchanged. The slot must be valid.
void UpdateDigitDocButtons(int slot) {
    const DigitWaveRecord& d = DigitWaves[slot];
    const bool rows = d.RowCount > 0;
    Enable({"SaveAresBtn", "PrintAresBtn", "FindAresBtn", "EditPointAresBtn", "ExpandAllAresBtn",
            "CloseAllAresBtn"},
           rows);
    // A single row has no order to change.
    Enable({"SortAresBtn", "SortDescendAresBtn"}, d.RowCount > 1);
    // A document without rows can take an insert whatever its channel count; otherwise a full set
    // of MaxChannels turns the button off.
    Ui().SetEnabled("InsertNodeAresBtn", !rows || d.ChannelCount != MaxChannels);
}

void UpdateDigitZoomUndoButton() {
    if (DigitWindowCount == 0 || TakeActiveDigitSlot() < 0) return;
    Ui().SetEnabled("ZoomUndoAresBtn", false);
}

void EnableZoomNotButton() {
    if (DigitWindowCount == 0 || TakeActiveDigitSlot() < 0) return;
    Ui().SetEnabled("ZoomNotAresBtn", true);
}

void UpdateDigitToolbar() {
    Enable({"NewAnaWaveAresBtn", "OpenAresBtn", "NewDigitWaveAresBtn", "OpenDigitAresBtn",
            "HelpAresBtn"},
           true);
    // These buttons need a document and go off together when no window is left. A new one has to
    // be added here as well as to the per-document settings below, or it would stay enabled after
    // the last window closes.
    static const std::initializer_list<const char*> documentButtons = {
        "UndoAresBtn", "ResumeAresBtn", "PasteAresBtn", "SaveAresBtn", "PrintAresBtn",
        "CutAresBtn", "CopyAresBtn", "DeletAresBtn", "EditPointAresBtn", "FindAresBtn",
        "InsertNodeAresBtn", "SortAresBtn", "SortDescendAresBtn", "BranchToBusAresBtn",
        "BusToBranchAresBtn", "ExpandAllAresBtn", "CloseAllAresBtn", "ZoomInAresBtn",
        "ZoomOutAresBtn", "ZoomNotAresBtn", "ExpandsuitAresBtn", "ZoomUndoAresBtn"};
    if (DigitWindowCount < 1) {
        Enable(documentButtons, false);
        Ui().SetFace("EditPointAresBtn", PointEditOffFace);
        return;
    }
    const int slot = TakeActiveDigitSlot();
    // With windows open but no active slot, the document buttons keep the state they had.
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    const bool rows = d.RowCount > 0;
    Ui().SetEnabled("UndoAresBtn", rows && d.CanUndo);
    Ui().SetEnabled("ResumeAresBtn", rows && d.CanResume);
    Ui().SetEnabled("PasteAresBtn", ChannelClipAvailable);
    Ui().SetEnabled("ExpandsuitAresBtn", true);
    Ui().SetFace("ExpandsuitAresBtn", ExpandSuitFace);
    Ui().SetEnabled("ZoomInAresBtn", d.Zoom != SmallestZoom);
    // The last dot is MaxDots - 1, so with MaxDots at 1000 zooming out stops once dot 999 is in
    // view.
    Ui().SetEnabled("ZoomOutAresBtn", d.LastVisibleDot < d.MaxDots - 1);
    Ui().SetEnabled("ZoomNotAresBtn", true);
    Ui().SetEnabled("ZoomUndoAresBtn", false);
    UpdateDigitDocButtons(slot);
    // The point-edit face is the active document's mode, with rows or
    // without (a new window after one in point edit).
    Ui().SetFace("EditPointAresBtn", d.PointEditMode ? PointEditOnFace : PointEditOffFace);
    // The buttons set here act on existing rows. Without rows they go off whatever the record's
    // flags say, and Find, already disabled by UpdateDigitDocButtons, keeps its face.
    if (rows) {
        Enable({"CutAresBtn", "CopyAresBtn", "DeletAresBtn"}, d.HasSelection);
        Ui().SetFace("FindAresBtn", d.FindMode ? FindOnFace : FindOffFace);
        Ui().SetEnabled("BranchToBusAresBtn", d.BranchToBusEnabled);
        Ui().SetEnabled("BusToBranchAresBtn", d.BusToBranchEnabled);
        UpdateDigitZoomUndoButton();
        EnableZoomNotButton();
    } else {
        Enable({"CutAresBtn", "CopyAresBtn", "DeletAresBtn", "BranchToBusAresBtn",
                "BusToBranchAresBtn"},
               false);
    }
}

// Works in two stages, as the View and Draw menus do: without a digital window the whole list goes
// off, otherwise each item follows its own flag. When no slot is active the items stay as they
// were.
void UpdateDigitEditMenu() {
    static const std::initializer_list<const char*> items = {
        "MnuDigitEdit_Undo", "MnuDigitEdit_Resume", "MnuDigitEdit_Cut", "MnuDigitEdit_Copy",
        "MnuDigitEdit_Repaste", "MnuDigitEdit_Delete", "mnuDigitEdit_SelectAll"};
    if (DigitWindowCount == 0) {
        Enable(items, false);
        return;
    }
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    Ui().SetEnabled("MnuDigitEdit_Undo", d.CanUndo);
    Ui().SetEnabled("MnuDigitEdit_Resume", d.CanResume);
    Enable({"MnuDigitEdit_Cut", "MnuDigitEdit_Copy", "MnuDigitEdit_Delete"}, d.HasSelection);
    Ui().SetEnabled("MnuDigitEdit_Repaste", ChannelClipAvailable);
    Ui().SetEnabled("mnuDigitEdit_SelectAll", d.RowCount > 0);
}

void UpdateDigitViewMenu() {
    static const std::initializer_list<const char*> items = {
        "mnuDigitViewZoomIn", "mnuDigitViewZoomOut", "mnuDigitViewZoomDisable",
        "mnuDigitView_ShowTime"};
    if (DigitWindowCount == 0) {
        Enable(items, false);
        return;
    }
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    Ui().SetEnabled("mnuDigitViewZoomIn", d.Zoom != SmallestZoom);
    Ui().SetEnabled("mnuDigitViewZoomOut", d.LastVisibleDot < d.MaxDots - 1);
    Ui().SetEnabled("mnuDigitViewZoomDisable", true);
    Ui().SetEnabled("mnuDigitView_ShowTime", true);
    // ShowTime belongs to the document, so the check mark has to be set again here after a switch
    // to another document.
    Ui().SetChecked("mnuDigitView_ShowTime", d.ShowTime);
}

void UpdateDigitDrawMenu() {
    static const std::initializer_list<const char*> items = {
        "mnuDigitDrawFind", "mnuDigitDrawPointEdit", "mnuDigitDrawInsertNode"};
    if (DigitWindowCount == 0) {
        Enable(items, false);
        return;
    }
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    // Find and point edit need a row to refer to, while an insert needs only a free channel and so
    // works in an empty document.
    Enable({"mnuDigitDrawFind", "mnuDigitDrawPointEdit"}, d.RowCount > 0);
    Ui().SetEnabled("mnuDigitDrawInsertNode", d.ChannelCount < MaxChannels);
}

void UpdateDigitChangeMenu() {
    Ui().SetEnabled("mnuDigitChange_Property", DigitWindowCount > 0);
}

void UpdateListPopupMenu() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    Ui().SetEnabled("mnuDigitListPopMenu_Undo", d.CanUndo);
    Ui().SetEnabled("mnuDigitListPopMenu_Resume", d.CanResume);
    // These items follow ListSelectMode, not the HasSelection flag that the Edit menu and the wave
    // popup use.
    Enable({"mnuDigitListPopMenu_Cut", "mnuDigitListPopMenu_Copy", "mnuDigitListPopMenu_Delete",
            "mnuDigitListPopMenu_Value", "mnuDigitListPopMenu_Property"},
           d.ListSelectMode);
    Ui().SetEnabled("mnuDigitListPopMenu_Repaste", ChannelClipAvailable);
    Ui().SetEnabled("mnuDigitListPopMenu_SelectEntire", d.RowCount > 0);
    Ui().SetEnabled("mnuDigitListPopMenu_Insert", d.ChannelCount < MaxChannels);
    Ui().SetEnabled("mnuDigitListPopMenu_AssembleBus", d.BranchToBusEnabled);
    Ui().SetEnabled("mnuDigitListPopMenu_SplitBus", d.BusToBranchEnabled);
}

void UpdateWavePopupMenu() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    Ui().SetEnabled("mnuDigitWavePicPopMenu_Undo", d.CanUndo);
    Ui().SetEnabled("mnuDigitWavePicPopMenu_Resume", d.CanResume);
    Enable({"mnuDigitWavePicPopMenu_Cut", "mnuDigitWavePicPopMenu_Copy",
            "mnuDigitWavePicPopMenu_Delete", "mnuDigitWavePicPopMenu_Value"},
           d.HasSelection);
    // Two clipboard flags are in play. Paste follows DataClipAvailable and needs a row to receive
    // the data; Repaste follows ChannelClipAvailable and needs no row.
    Ui().SetEnabled("mnuDigitWavePicPopMenu_Paste", d.RowCount > 0 && DataClipAvailable);
    Ui().SetEnabled("mnuDigitWavePicPopMenu_Repaste", ChannelClipAvailable);
    Ui().SetEnabled("mnuDigitWavePicPopMenu_Insert", d.ChannelCount < MaxChannels);
    // The answer depends on where the popup was opened: PopupY must map to a list line above 0, so
    // PopupY has to be set before this call.
    Ui().SetEnabled("mnuDigitWavePicPopMenu_SelectEntire",
                    ListLineFromY(slot, d.PopupY) > 0 && d.RowCount > 0);
}

}  // namespace quillon::digital
