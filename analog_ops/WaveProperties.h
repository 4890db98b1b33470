#pragma once
// What confirming the properties dialog does to an analog record: a new,
// empty wave of the given length in New mode, or the active wave changed in
// place in Modify mode (resized, cut to its new length, free points rescaled
// to keep their voltage, standard segments regenerated, view reset).
#include "core/AnalogWave.h"

#include <cstdint>

namespace quillon::analog_ops {

struct WaveProperties {
    std::int32_t MaxDots = 0;       // length in points
    double Vpp = 0.0;               // peak-to-peak amplitude, volts
    std::int16_t Quantization = 0;  // bits
    double Period = 0.0;            // seconds, the whole wave
};

// Writes the four properties into `w` and then:
// - New (modify false): no points defined, an empty segment table, every
//   point 0, the whole length in view, the zoom and expand modes off.
// - Modify: the point arrays take the new length (added points 0); when the
//   defined points no longer fit they are cut, the segment that reaches the
//   new end becomes free and ends there and later segments are dropped; free
//   segments are divided by the amplitude ratio (new / old) so their voltage
//   stays, clipped to -1..+1; standard segments are regenerated from their
//   parameters under the new amplitude and, when the amplitude shrank,
//   clipped and made free; the view shows the whole wave.
// The record's editing state, undo flags and redraw are the caller's. When
// memory runs out for the arrays of the new length, std::bad_alloc is thrown
// before anything of `w` has changed.
void ApplyWaveProperties(core::AnalogWaveRecord& w, const WaveProperties& p, bool modify);

}  // namespace quillon::analog_ops
