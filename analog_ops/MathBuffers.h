#pragma once
// What the wave math dialog and the standard wave dialog share while wave
// math is open: the second operand (the source), the working result, the
// rule chosen in the wave math dialog, and whether a standard-wave source was
// made in this opening.
#include "core/AnalogWave.h"

#include <vector>

namespace quillon::analog_ops {

struct WaveMathBuffers {
    // The levels alone: point i of each is at X = i.
    std::vector<double> source;  // MathSourceWave: the selection's length
    std::vector<double> result;  // MathResultWave
    int rule = 0;                   // 0 none, 1 +, 2 -, 3 ×
    bool standardSourceMade = false;
};

WaveMathBuffers& MathBuffers();

}  // namespace quillon::analog_ops
