#pragma once
// One-level undo of a digital document. Every edit opens with
// BeginDigitEdit: Undo on, Resume off, the undo copy taken and the document
// marked modified, even when the edit is then refused or changes nothing.
// Undo exchanges the document with the copy and Resume exchanges them back:
// the rows' content fields, the sample words, the counts, the channel mask and
// the vertical window. Selections stay with the row positions.
namespace quillon::digital {

// Undo and Resume availability with the main window's buttons (faces 111
// and 113 when they become available).
void SetUndoEnabled(int slot, bool on);
void SetResumeEnabled(int slot, bool on);
// Takes the undo copy of the slot's document and marks it modified.
void SaveDigitUndo(int slot);
// Exchanges the document with its copy (sample arrays swapped whole).
void SwapDigitUndo(int slot);
// The three opening steps of every edit.
void BeginDigitEdit(int slot);

// The Undo and Resume commands of the active digital window. After the
// exchange the sample length follows the rows, the values at the cursor are
// computed again and the vertical bar follows the restored lines.
void UndoDigitEdit();
void ResumeDigitEdit();

}  // namespace quillon::digital
