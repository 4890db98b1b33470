#pragma once
// The small plots of the wave math dialog (the result and the second
// operand): n points with X = 0 .. n - 1 over the full level range, drawn
// with the wave window's grid and curve code in the analog plot colours.
#include "analog_view/CurvePlot.h"
#include "core/AnalogWave.h"
#include "platform/Surface.h"

#include <cstdint>

namespace quillon::analog_view {

// Draws n levels (point i at X = i) into `picture`: background and, with showGrid, the grid of
// the span 0 .. n (so the points do not sit on the grid lines), then the
// curve over 0 .. n - 1 (at least a span of 1), +1 on the top row and -1 on
// the bottom row, joined or as dots by dotLink. Nothing for n < 1.
void DrawMathPreview(platform::Surface& picture, const double* levels, std::int32_t n,
                     bool showGrid, bool dotLink, CurveScratch& scratch);

// The same for the active analog wave's grid and dot-link switches; nothing
// while no analog window is open. Used for both previews of the dialog.
void DrawMathPreviewForActiveWave(platform::Surface& picture, const double* levels,
                                  std::int32_t n);

}  // namespace quillon::analog_view
