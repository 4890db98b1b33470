#pragma once
// The line model of a digital window's channel list (DigitWaveRecord's
// ListLines): the lines of the visible window only, numbered from 1, each
// with its kind (tree connector) and the full and shown texts of its name
// (column 1) and value (column 2). The window draws it (DrawDigitList).
#include <string>

namespace quillon::digital {

// ---- Editing the model ----
// Appends an empty line (kind 0, not selected, empty texts).
void AddDigitListLine(int slot);
// The kind of the last line.
void SetLastListLineKind(int slot, int kind);
// Stores `text` as the full text of a cell and, as its shown text, the text
// fitted to the column: the room is ListColumnWidths(1) - 20 px for the name
// and ListColumnWidths(2) - 17 px for the value, measured by the window port;
// candidates in turn: the text, its first n-1 characters and "...", ... down
// to "..." alone, then "..", "." and finally the empty text.
void SetDigitListText(int slot, int line, int column, const std::string& text);
// Removes a line (1..LineCount); the later lines move up. The arrays keep
// their size.
void DeleteDigitListLine(int slot, int line);
// The first line k with 30(k-1) <= y <= 30k, or 0; x is not looked at.
int ListLineAtY(int slot, float x, float y);

// ---- Rebuilding from the rows ----
enum ListRefreshMode : int {
    RefreshWhole = 0,       // rebuild for the window
    RefreshAppendRow = 1,   // append the lines of `row` (just appended last)
    RefreshFromRowExpanded = 4,   // rebuild from `row` down (after expanding it)
    RefreshFromRowCollapsed = 5,  // the same (after collapsing it)
    RefreshFitWindow = 6    // fit the model to a resized window
};
// Rebuilds the model as `mode` says, sizes the list picture to it
// ((LineCount + 0.02) * 30 px) and has the list drawn; other modes only
// redraw. Sets CurrentDigitWave to the slot. Modes 4 and 5 for a row whose
// head line lies above the window rebuild the whole list.
void RefreshChannelList(int slot, int mode, int row);

}  // namespace quillon::digital
