#pragma once
// What every analog editing dialog shares beneath its form: entry texts whose
// change rules run nested when a text is written (typed or from a rule), and
// the spin buttons' auto-repeat whose step grows in bands of ten timer ticks.
#include <array>
#include <cstdint>
#include <string>

namespace quillon::analog_ops {

// Entry texts addressed by a small field number. Writing a text that differs
// from the held one stores it and runs FieldChanged for that field at once,
// nested inside the writer, as a text box's change handler would; a rule that
// writes its own field runs again. Writing the same text is no change.
class FieldTexts {
public:
    virtual ~FieldTexts() = default;
    const std::string& FieldText(int field) const;

protected:
    void WriteField(int field, const std::string& text);
    // Forgets every text without running a rule (a freshly loaded form).
    void ClearFieldTexts();
    virtual void FieldChanged(int field) = 0;

private:
    static constexpr int kFields = 8;
    std::array<std::string, kFields> texts_;
    int depth_ = 0;
};

// The step of an auto-repeat tick: steps[0] for ticks 1..10, steps[1] for
// 11..20, .. steps[5] from 51 on.
using SpinBands = std::array<std::int32_t, 6>;
std::int32_t SpinBandStep(std::int32_t ticks, const SpinBands& steps);

constexpr SpinBands PointSpinBands = {100, 500, 1000, 2000, 5000, 10000};

// A value as a whole number, halves to the even neighbour, held within the
// range of a 32-bit integer (0 for a value that is no number).
std::int32_t WholeNumber(double v);

}  // namespace quillon::analog_ops
