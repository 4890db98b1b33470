#pragma once
// Turns what the user selected in the active analog window (a band between
// two pixel columns, Select All, or a picked segment) into point and segment
// indices of its record.
#include "core/AnalogWave.h"

#include <cstdint>

// Resolves the selection of the active analog window: writes SelStart and
// SelEnd, SelFirstSegment and SelLastSegment and the two boundary flags, and
// clears the one-shot SelectAll or SegmentPicked it used. pixel1 and pixel2
// are the band's columns in the plot, the smaller first; they are used only
// when neither one-shot is set, and then need a plot wider than 0 pixels.
// Returns false, having changed nothing, when there is no analog window, the
// plot has no width, or the picked segment is not an entry of the table
// (SegmentPicked is then cleared).
bool ResolveSelection(std::int32_t pixel1, std::int32_t pixel2);

// True when SelStart..SelEnd is a non-empty range of defined points.
bool SelectionUsable(const AnalogWaveRecord& w);
