#pragma once
// What changes the view of a digital window: the refit after a resize, the
// page steps and their auto-repeat schedule, the two scroll-thumb drags and
// the three zoom commands. Plain code over the document and the window port.
#include <cstdint>

namespace quillon::digital_view {

// The view fitted to a resized wave picture: horizontal paging, the visible
// lines with the vertical bar switched as the list needs, the list refreshed,
// the trace surface rebuilt and everything redrawn.
void RefitDigitView(int slot);

// One page forward or back; the cursor keeps its pixel column.
void NextDigitPage(int slot);
void PrevDigitPage(int slot);
// The auto-repeat interval after `ticks` repeats (200, then 100, then 50 ms).
int PageRepeatInterval(int ticks);

// The horizontal thumb dragged to x (pressX where the drag started) over a
// panel `panelWidth` px wide; the vertical thumb dragged to y over a panel
// `panelHeight` px high. Both redraw what changed.
void HorizontalThumbStep(int slot, float x, float pressX, int panelWidth);
void VerticalThumbStep(int slot, float y, int panelHeight);

// The dot under the cursor's pixel column after a change of scale.
std::int32_t CursorDotAfterZoom(double cursorX, double zoom, std::int32_t firstDot);
// The digital zoom commands on a document; they set the Zoom In and Zoom Out
// buttons of the main window.
void DigitZoomIn(int slot);
void DigitZoomOut(int slot);
void DigitZoomDisable(int slot);

}  // namespace quillon::digital_view
