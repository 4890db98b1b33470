#pragma once
// Selections of a digital document and the mapping between list pixels,
// model lines and rows. Two selections live on the rows: the list selection
// (rows and member lines picked in the channel list; channel commands act on
// it) and the data selection (rows and members with a dot range each; value
// commands act on it). WaveSelectMode / ListSelectMode record where the last
// selection was made. Model line k (from 1) shows document line
// FirstVisibleLine + k - 1 and occupies the band 30(k-1)..30k px of both the
// list and the wave picture. Model line 0 (no line) selects and targets
// nothing.
#include <optional>

namespace quillon::digital {

// The first model line k (1..LineCount) with y <= 30k; 0 below the last line
// or with an empty model.
int ListLineFromY(int slot, float y);
// The row that owns the document line of model line `line` (its head line or
// a member line of an expanded bus), or nothing.
std::optional<int> RowAtListLine(int slot, int line);
// The model line of a row's first line (0 or less above the window).
int ListLineOfRow(int slot, int row);
// Sets EvaluateRow, EvaluateIsMember and EvaluateMember to the row or member
// on the line; they keep their values when no row owns it.
void LocateRowAtLine(int slot, int line);
// Adds the row or member on the line to the list and data selections (range
// 0 .. MaxDots-1), sets SelStartDot/SelEndDot, and enables Assemble Bus (two
// or more rows take part) and Split Bus (one of them is a bus).
void SelectRowAtLine(int slot, int line);
// Clears every list and data flag of every row and member; disables
// Assemble Bus and Split Bus. Ranges, HasSelection and the modes stay.
void ClearRowSelection(int slot);
// Clears everything and both modes, disables Cut, Copy and Delete, redraws
// list and traces.
void ClearDigitSelection(int slot);
// HasSelection := on with the Cut, Copy and Delete buttons; off also
// refreshes the status bar and clears both modes.
void SetDataSelected(int slot, bool on);
void SetWaveSelectMode(int slot, bool on);
void SetListSelectMode(int slot, bool on);
// The flags and the main window's Assemble Bus / Split Bus buttons.
void SetBranchToBusEnabled(int slot, bool on);
void SetBusToBranchEnabled(int slot, bool on);
// Select Entire Waveform of the list popup (line under PopupY, list and
// data) and of the wave popup or a double click (line under y, data only).
void SelectEntireFromList(int slot);
void SelectEntireFromWave(int slot, float y);
// Select All: every row and member in list and data over 0 .. MaxDots-1.
void SelectAllDigit(int slot);

}  // namespace quillon::digital
