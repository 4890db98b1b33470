#pragma once
// Turns what the user selected in the active analog window (a band between
// two pixel columns, Select All, or a picked segment) into point and segment
// indices of its record.
#include "core/AnalogWave.h"

#include <cstdint>

namespace quillon::core {

// The points a selection band covers: first and last index, inclusive.
struct BandIndices {
    std::int32_t start = 0;
    std::int32_t end = -1;
};

// The one mapping of a selection band to point indices, used while the band
// is dragged (and shown in the status panel) and when a command resolves it.
// `left` and `right` are the band's columns (left <= right) on a plot `width`
// pixels wide that shows viewStart..viewEnd. Each column takes the index
// nearest to viewStart + column / width * (viewEnd - viewStart), halves to
// the even neighbour, so column 0 gives viewStart and column `width` gives
// viewEnd; a band scrolled partly out of the view keeps the points it had
// there. The start is kept at 0 or above, the end at lastIndex or below, and
// a band whose right column reaches the column of the last defined point
// ends on that point (a zoomed-out plot has fewer columns than points, and
// that column can map to a point before it).
BandIndices SelectionBandIndices(std::int32_t viewStart, std::int32_t viewEnd, int width,
                                 std::int32_t lastIndex, std::int32_t left, std::int32_t right);

// The column where the window draws a band end on point `index`: the nearest
// to (index - viewStart) / (viewEnd - viewStart) * width.
std::int32_t SelectionBandColumn(std::int32_t viewStart, std::int32_t viewEnd, int width,
                                 std::int32_t index);

// Resolves the selection of the active analog window: writes SelStart and
// SelEnd, SelFirstSegment and SelLastSegment and the two boundary flags, and
// clears the one-shot SelectAll or SegmentPicked it used. pixel1 and pixel2
// are the band's columns in the plot, the smaller first; they are used only
// when neither one-shot is set, and then need a plot wider than 0 pixels.
// They go through SelectionBandIndices, except for the band the window draws
// for the selection it holds (each end within a column of where the window
// puts it): that band keeps the points it was dragged over, SelStart..SelEnd
// as the status panel shows them, also after the view changed under it and
// its columns no longer tell every point apart.
// Returns false, having changed nothing, when there is no analog window, the
// plot has no width, or the picked segment is not an entry of the table
// (SegmentPicked is then cleared).
bool ResolveSelection(std::int32_t pixel1, std::int32_t pixel2);

// True when SelStart..SelEnd is a non-empty range of defined points.
bool SelectionUsable(const AnalogWaveRecord& w);

}  // namespace quillon::core
