#pragma once
// The one rounding of reals to whole numbers: the nearest integer, halves to
// the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), as the instrument and
// the file formats expect. Values beyond the 32-bit range are pinned to it and
// NaN gives 0, so no caller meets an undefined conversion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quillon::core {

inline std::int32_t RoundHalfEven(double value) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return static_cast<std::int32_t>(value > 0 ? hi : lo);
    // Halves to even whatever the floating-point rounding mode is.
    const double r = value - std::remainder(value, 1.0);
    return static_cast<std::int32_t>(std::clamp(r, lo, hi));
}

}  // namespace quillon::core
