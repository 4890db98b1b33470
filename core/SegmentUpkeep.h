#pragma once
// Upkeep of an analog wave's segment table after the edits that change its
// points: removal of a range, standard-wave insert, rewrite of a range or of
// the whole wave. Each leaves the table tiling the points; a table or an index
// it is handed that does not fit the points (stale indices, a picked entry
// outside the table, an empty table under defined points) is rebuilt as one
// free entry over the points instead. The straight-line tool keeps its table
// in LineTool.h, the paste in Clipboard.h.
#include "core/AnalogWave.h"

#include <cstdint>

namespace quillon::core {

// After Cut or Delete removed SelStart..SelEnd from the active wave (DataDots
// already lowered): entries wholly inside the range are dropped, what is left
// of partly removed entries becomes one free entry, touching free entries
// merge, and later entries move down. Works from SelFirstSegment,
// SelLastSegment and the two boundary flags of the selection resolution;
// when the range was whole entries both flags are cleared.
void RemoveRangeFromSegments();
void RemoveRangeFromSegments(AnalogWaveRecord& w);

// Before the standard-wave dialog replaces selStart..selEnd of wave idx by
// `count` generated points: a picked entry whose span is the selection
// becomes that standard wave; any other selection dissolves every entry it
// touches into one free entry, merged with free neighbours. Nothing without
// a selection, or for an empty selection.
void UpdateSegmentsAfterStandardInsert(int idx, std::int32_t selStart, std::int32_t selEnd,
                                       std::int32_t count, std::int16_t waveType, float amplitude,
                                       float offset, std::int32_t cycles, float phase,
                                       std::int16_t duty, std::int32_t pulseWidth,
                                       std::int32_t pulseSlope, std::int16_t symmetry,
                                       std::int16_t overZero, float damp);

// After points start..end of wave idx were replaced by newCount points
// (DataDots already set): every entry the range touches becomes one free
// entry, merged with free neighbours; later entries move by the change in
// length. Nothing without a selection.
void MarkRangeEdited(int idx, std::int32_t start, std::int32_t end, std::int32_t newCount);
// The selection of wave idx rewritten in place (start and end are not used:
// the selection is).
void UpdateSegmentsForSelection(int idx, std::int32_t start, std::int32_t end);
// As UpdateSegmentsForSelection; without a selection the whole table becomes
// one free entry.
void UpdateSegmentsAfterSmooth(int idx, std::int32_t start, std::int32_t end);
// The table of wave CurrentAnalogWave becomes one free entry over all its
// points (none when it has no points).
void ResetToSingleSegment();

// ---- The table after a drawing gesture ----
// A stroke or a polyline writes points but leaves the table as it was when
// the gesture began; at its end these bring the table up to date: points
// written after the table join a free entry, and standard entries turn free
// and join their free neighbours where the gesture ended over them. The
// points, DataDots and LastIndex stay. plotWidth is the plot's width in
// pixels, x the column of the release (any real, also outside the plot). A
// table that does not tile 0..q for some q <= DataDots - 1 is first rebuilt
// as one free entry; storage that cannot grow leaves the table unchanged.
//
// After a freehand stroke: DrawLeft..DrawRight is the pixel range in which it
// last wrote; may set them anew when a standard entry turned free.
void CommitHandDrawSegment(AnalogWaveRecord& w, int plotWidth, float x);
// After a polyline ended by the right button at x: LastDrawX and PrevVertexX
// are its last two vertices; may set DrawLeft anew.
void CommitLineDrawSegment(AnalogWaveRecord& w, int plotWidth, float x);

}  // namespace quillon::core
