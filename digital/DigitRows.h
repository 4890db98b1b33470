#pragma once
// Row structure of a digital document: row and waveform lengths, expanding
// and collapsing buses (view only, no undo), sorting, assembling and
// splitting buses and moving dragged rows (edits with undo). These edits
// rebuild Rows only: samples, channel mask and channel count stay as they
// were, since a row reaches its data through its members' channel bits.
#include <cstdint>
#include <string>

namespace quillon::digital {

// ---- Lengths ----
// Lengthens every data-selected row (and expanded bus with data-selected
// members) to the end of its selection + 1; SampleLength := the longest row;
// Samples resized to 0..SampleLength (new words 0; may shorten).
void UpdateWaveLength(int slot);
// Makes a row, SampleLength and Samples hold dot `lastDot`; never shortens.
void EnsureRowLength(int slot, int row, std::int32_t lastDot);
// SampleLength := the longest row (Samples is not resized).
void RecomputeWaveLength(int slot);

// ---- Expanding and collapsing (no undo copy, Modified untouched) ----
void ExpandBusRow(int slot, int row);
void CollapseBusRow(int slot, int row);
void ExpandAllBuses(int slot);
void CloseAllBuses(int slot);

// ---- Sorting, assembling, splitting ----
// 1 when a sorts after b by character code, a missing character sorting
// first; else 0 (also when equal).
int CompareNames(const std::string& a, const std::string& b);
// Exchange sort of the rows by name: direction 1 ascending, else descending.
void SortChannels(int slot, int direction);
// Replaces the picked rows (list-selected rows, expanded buses with a
// selected member line) by one collapsed bus of their members in list order,
// at the place of the first; fewer than two picked rows change nothing.
void AssembleBus(int slot, const std::string& name, int radix, int startNumber);
// Replaces every picked row by single-channel rows of its members.
void SplitBus(int slot);

// ---- Dragging ----
// Moves the list-selected rows as one block before (DragMovingDown off) or
// after (on) the row on model line DropLine. A drop on no row or on a
// dragged row keeps the order. The undo copy is taken in every case; the
// caller redraws.
void MoveDraggedRows(int slot);

}  // namespace quillon::digital
