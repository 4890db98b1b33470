#pragma once
// Moving-average smoothing of a run of points, and the view of a zoom about
// a centre point.
#include "core/AnalogWave.h"

#include <cstdint>
#include <vector>

namespace quillon::core {

// Replaces the levels of points start..start + count - 1 by their moving
// average over a window of w points (odd; h = (w - 1) / 2 on each side). The
// window is cut at the ends of the run and the sum is still divided by w, as
// if the points outside the run were 0. Each average is taken over the levels
// before the call, added in index order. Nothing for count <= 0, w <= 0 or a
// run outside the array.
void MovingAverageSmooth(std::vector<WavePoint>& points, std::int32_t start, std::int32_t count,
                         std::int32_t w);

// The view of a zoom by `factor` about point c: the current width divided by
// the factor, made even (at least 2), centred on c and narrowed symmetrically
// at the ends of the wave. Writes ViewStart and ViewEnd of slot's record;
// MaxDots is read from `record`. Nothing for factor <= 0, a slot outside the
// slots or a centre outside the wave.
void ComputeCenterZoomRange(int slot, std::int32_t c, std::int32_t viewStart, std::int32_t viewEnd,
                            std::int32_t factor, const AnalogWaveRecord& record);

}  // namespace quillon::core
