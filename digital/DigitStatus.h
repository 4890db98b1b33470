#pragma once
// The main window's digital status bar and the enabled state of the digital
// toolbar buttons and menus, all from the active digital document (the
// active child window's tag less 10) and the clipboard flags.
namespace quillon::digital {

// Chooses and fills one status panel, in this priority: no digital document
// (while the digital tool set is shown), point edit, find, a selection, the
// time bar; while the cursor is dragged the time bar always shows. Times are
// dot / Rate through FormatTimeFine; a Rate of 0 or less shows dot numbers.
void RefreshDigitStatusBar();
// The View menu's "Time coordinate": dots or times in the status bar.
void ToggleShowTime();

// The whole digital toolbar for the active document (Insert and Sort from
// its rows and channels as UpdateDigitDocButtons sets them).
void UpdateDigitToolbar();
// The buttons that follow a document's rows and channels: Save, Print, Find,
// Point Edit, Sort, Insert, Expand All, Collapse All.
void UpdateDigitDocButtons(int slot);
void UpdateDigitZoomUndoButton();
void EnableZoomNotButton();

// The digital drawn menus, refreshed before they drop down, and the two
// popups of a digital window, refreshed before they open.
void UpdateDigitEditMenu();
void UpdateDigitViewMenu();
void UpdateDigitDrawMenu();
void UpdateDigitChangeMenu();
void UpdateListPopupMenu();
void UpdateWavePopupMenu();

}  // namespace quillon::digital
