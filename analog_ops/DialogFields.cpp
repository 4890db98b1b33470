/*
 * Keeps a dialog's entry texts and runs the change rule of a field whenever its text really
 * changes; two free helpers pick a spin step and round a value to 32 bits.
 */
#include "analog_ops/DialogFields.h"

#include <cmath>
#include <limits>

namespace quillon::analog_ops {

namespace {
// Written texts that run a change rule which writes again nest at most this deep.
constexpr int kMaxWriteDepth = 4;
}  // namespace

const std::string& FieldTexts::FieldText(int field) const {
    static const std::string none;
    if (field < 0 || field >= kFields) return none;
    return texts_[static_cast<std::size_t>(field)];
}

void FieldTexts::WriteField(int field, const std::string& text) {
    if (field < 0 || field >= kFields) return;
    std::string& held = texts_[static_cast<std::size_t>(field)];
    // Ends the chain when a rule writes back the text already held.
    if (held == text) return;
    held = text;
    // Writes at depths 0 to 3 run the rule; a fifth nested write is still stored but runs none,
    // which bounds the recursion.
    if (depth_ >= kMaxWriteDepth) return;
    ++depth_;
    FieldChanged(field);
    --depth_;
}

void FieldTexts::ClearFieldTexts() {
    for (std::string& t : texts_) t.clear();
}

std::int32_t SpinBandStep(std::int32_t ticks, const SpinBands& steps) {
    if (ticks <= 10) return steps[0];
    if (ticks <= 20) return steps[1];
    if (ticks <= 30) return steps[2];
    if (ticks <= 40) return steps[3];
    if (ticks <= 50) return steps[4];
    return steps[5];
}

std::int32_t WholeNumber(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined.
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::nearbyint(v));
}

}  // namespace quillon::analog_ops
