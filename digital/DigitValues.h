#pragma once
// Values of a digital document: the values at the time cursor and the value
// column of the channel list, the value operations over the data selection,
// and point edit and find by name.
#include <cstdint>
#include <optional>
#include <string>

namespace quillon::digital {

// ---- Values at the cursor ----
// Stores every row's MemberValues and ValueText at CursorDot (0 at or beyond
// the row's Length or outside Samples).
void ComputeValuesAtCursor(int slot);
// Writes the stored value texts into the shown lines' value column and
// redraws the list.
void RefreshValueColumn(int slot);

// ---- Value operations over the data selection ----
// Targets: every member of a data-selected row over SelStart..SelEnd, and
// each data-selected member of an expanded bus over its own range. One
// Corvex pass per member and range; the selection is cleared afterwards.
void SetSelectionLow(int slot);
void SetSelectionHigh(int slot);
void InvertSelection(int slot);
void ClockSelection(int slot);   // low on the first dot of each range
// A row shows `value` (member 0 its most significant bit; bits at or above
// the width dropped); a selected member takes bit 0 of the value.
void SetSelectionArbitrary(int slot, std::int32_t value);
// Counts over firstDot..lastDot in every selected row or member: the counter
// starts at `start`, wraps to 0 above `maximum`, holds each value `hold`
// dots and then grows by `increment`.
void CountSelection(int slot, std::int32_t start, std::int32_t maximum, std::int32_t increment,
                    std::int32_t firstDot, std::int32_t lastDot, std::int32_t hold);

// ---- Point edit and find ----
struct NamedTarget {
    int row = -1;          // -1: no row or member has the name
    bool isMember = false;
    int member = 0;
};
// The first row whose Name is `name`, else the first bus member whose name
// (bus name + StartNumber + j) is `name`, rows in order, a row's own name
// before its members.
NamedTarget FindRowByName(int slot, const std::string& name);
// The largest value a name may be given: 1 for a member, 2^Width - 1 for a
// row; nothing for an unknown name.
std::optional<std::int32_t> LargestValueFor(int slot, const std::string& name);
// Writes `value` (clamped to the target's width) at `dot` with an undo copy,
// scrolls the view to the dot and keeps the cursor's place on screen. False
// when the name matches nothing or the dot is negative (nothing changes).
bool EditPointValue(int slot, const std::string& name, std::int32_t dot, std::int32_t value);
// The value text of the named row or member at `dot` into `valueText`, and
// the view scrolled as for point edit; an unknown name changes nothing.
void FindDotValue(int slot, const std::string& name, std::int32_t dot, std::string& valueText);
// The Point Edit and Find modes of the active document (toolbar faces
// 124/125 and 160/162), each switched on with nothing typed.
void ToggleDigitPointEditMode();
void ToggleFindMode();
// Fills the main window's name list (cmbName): every row name, and after a
// bus its members led by two blanks; EditName selected when listed.
void FillChannelNameList();

}  // namespace quillon::digital
