#pragma once
// View geometry of a digital window (dots across, list lines down, the drawn
// vertical scroll bar, the trace surface) and the set-up of a document's
// start state. Every routine takes the document's slot; picture sizes come
// from the window port (DigitWindow()).
#include <cstdint>

namespace quillon::digital {

// Horizontal paging of `dots` at `zoom` over the slot's wave picture: writes
// ScrollStep (dots per page step, at least 1, enlarged until the page count
// fits 32767), VisibleDots (width / 60 * zoom made whole) and LastVisibleDot;
// returns the page count.
std::int32_t ComputeHorizontalPaging(int slot, std::int32_t dots, double zoom);
// VisibleLines := picture height / 30 made whole; LastVisibleLine follows.
// No line fits a picture under 15 px (LastVisibleLine is then
// FirstVisibleLine - 1).
void ComputeVisibleLines(int slot);
// The dots that fit the slot's wave picture at `zoom`, not made whole.
double VisibleDotCount(int slot, double zoom);
// The whole layout of a view in its calling order: PageCount, the visible
// lines, VisibleDots and LastVisibleDot.
void LayOutDigitView(int slot);

// Shows or hides the drawn vertical scroll bar: the wave picture is the
// panel's width less 3 + 25 px with it, less 3 + 3 px without; hiding returns
// the view to line 0. Asking for the present state changes nothing.
void SetVerticalScrollVisible(int slot, bool on);
// Moves the vertical window up by n lines, not above line 0; nothing at line 0.
void ScrollLinesUp(int slot, int n);
// Applies the bar rule for the document's present lines: the bar is shown
// exactly while the list has more lines than VisibleLines; with the bar the
// first visible line is kept within 0 .. lines - VisibleLines.
void ApplyVerticalBarRule(int slot);

// Creates the trace surface in the size of the wave picture (absent when
// the picture has no pixels) and releases it.
void CreateDigitBuffers(int slot);
void ReleaseDigitBuffers(int slot);

// ---- Set-up of a document (MaxDots, Rate and Position already set) ----
// Clears selection, print mode, undo availability, modes, bus-button flags
// and the list model.
void ResetDigitWaveView(int slot);
// Zoom 1, the view laid out with the cursor at Position (the view starts at
// the cursor when it lies beyond the first screenful), no rows, no channels,
// no samples defined, vertical bar hidden at line 0.
void InitDigitWaveRecord(int slot);
void ResetDigitWave(int slot);             // both of the above
void ResetDigitWaveAndToolbar(int slot);   // and the digital toolbar

}  // namespace quillon::digital
