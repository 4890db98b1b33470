#pragma once
// The main window's digital find and point-edit panel (`picDigitFind_Edit`):
// the name picker (`txtName` with the list `cmbName` over it), the dot box
// `txtDigitX`, the value box `txtDigitY` and the OK button. Each handler acts
// on the active digital document and keeps the typed values in its record
// (EditName, EditDot with -1 for an empty box, EditValue with nothing for an
// empty box), so every window keeps its own.
#include <string>

namespace quillon::digital {

// txtName_Click: the name list shown over the box and filled.
void FindEditNameClick();
// cmbName_Click: the picked entry becomes EditName, the box shows it without
// its leading blanks, and a typed value is held to the new target's width.
void FindEditNamePicked(const std::string& entry);
// cmbName_LostFocus: the list hidden again.
void FindEditNameListLeft();
// The key filter of both boxes: digits, Backspace (8) and Enter (13).
bool FindEditKeyAllowed(int keyAscii);
bool FindEditCharAllowed(char32_t c);
// txtDigitX_Change and txtDigitY_Change: the clamps, rewriting the box
// through the control port when a value is replaced.
void FindEditDotChanged(const std::string& text);
void FindEditValueChanged(const std::string& text);
// DigitFind_Edit_OkAresbtn_MouseClick (also Enter in the list and the boxes).
void FindEditOk();

}  // namespace quillon::digital
