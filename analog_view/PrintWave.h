#pragma once
// Print and print preview of an analog wave: the active analog window's view
// drawn anew in print colours (labels, grid, limit lines, segment marks and
// curve, black on white) and put on one letter page by the print service.

namespace quillon::analog_view {

// Both act on the active child window when it is an analog one (nothing
// happens otherwise) and leave CurrentAnalogWave alone. While the picture is
// drawn and on the page, the record's Printing is set; it is cleared again on
// every path. A page that fails shows " Print Error!". The window keeps its
// print colours until the caller's full redraw.
void PrintPreviewWave();  // the preview dialog; its own print button prints
void PrintWave();         // straight to the printer chosen in the set-up

}  // namespace quillon::analog_view
