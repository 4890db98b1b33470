#pragma once
// The straight-line tool: a straight run of levels between two typed points
// of the active analog wave, growing the wave when the run reaches past its
// last point, with the upkeep of the segment table.
#include "core/AnalogWave.h"

#include <cstdint>

namespace quillon::core {

// Writes the run x1..x2 (either order; levels normalised) into the active
// wave as one undoable edit. Points between the old end and the run's start
// are created at level 0. Indices outside 0..MaxDots - 1 are refused: nothing
// changes. The selection is kept.
void DrawLineBetweenPoints(std::int32_t x1, std::int32_t x2, double y1, double y2);

// Replaces entries SelFirstSegment..SelLastSegment of the active wave by one
// free entry merged with free neighbours (a run inside the table).
void MergeLineIntoSegments();
void MergeLineIntoSegments(AnalogWaveRecord& w);

}  // namespace quillon::core
