// TextToNumber on fuzzed texts with either decimal separator: it never gives
// NaN (an overflow reads as infinity, which the readers refuse), and the
// general text of a finite number reads back to it within the 15 digits the
// text keeps.
#include "core/Globals.h"
#include "core/NumberText.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <cstdlib>

using namespace quillon;
using namespace quillon::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    DecimalSeparator = (in.Take<std::uint8_t>() & 1) ? ',' : '.';
    const std::string text = in.Rest();
    const std::optional<double> value = TextToNumber(text);
    if (!value) return 0;
    if (std::isnan(*value)) std::abort();
    if (std::isinf(*value)) return 0;
    const std::optional<double> back = TextToNumber(GeneralNumberText(*value));
    if (!back) std::abort();
    const double tolerance = std::fabs(*value) * 1e-14 + 1e-300;
    if (std::fabs(*back - *value) > tolerance) std::abort();
    return 0;
}
