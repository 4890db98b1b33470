// The one rounding of reals to whole numbers: halves to even, pinned to the
// 32-bit range, NaN to 0.
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

using namespace quillon;
using namespace quillon::core;

namespace {

// 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting off would
// wrongly give 1. 2147483647.5 would round to 2147483648, which no longer fits, so it is pinned.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourAndTheRangeIsPinned) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        std::int32_t out;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.49999999999999994, 0},
        {7.2, 7}, {-7.7, -8}, {2147483646.5, 2147483646}, {2147483647.5, 2147483647},
        {-2147483648.5, -2147483648}, {1e300, 2147483647}, {-1e300, -2147483647 - 1},
        {inf, 2147483647}, {-inf, -2147483647 - 1}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(RoundHalfEven, DoesNotFollowTheFloatingPointRoundingMode) {
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    // Rounding by the current mode would give 3 and -3 here. The results are stored first, so the
    // saved mode is back before the checks run.
    const std::int32_t up = RoundHalfEven(2.5), down = RoundHalfEven(-3.7);
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -4);
}

}  // namespace
