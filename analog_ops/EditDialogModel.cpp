/*
 * Supplies the default key filter and number helpers for the dialog models, and makes the active
 * analog slot the current wave.
 */
#include "analog_ops/EditDialogModel.h"

#include "core/AnalogWave.h"
#include "core/NumberText.h"

namespace quillon::analog_ops {
using namespace core;

std::int32_t InsertDelta = 0;

// Lets through Backspace, Enter and digits, so a minus sign or decimal point is refused.
bool EditDialogModel::KeyAllowed(int, int keyAscii) const {
    return keyAscii == 8 || keyAscii == 13 || (keyAscii >= '0' && keyAscii <= '9');
}

std::optional<double> EditDialogModel::Number(int field) const { return TextToNumber(Text(field)); }

void EditDialogModel::Write(int field, double value, const char* pattern) {
    WriteField(field, FormatPattern(value, pattern));
}

int TakeActiveWave() {
    const int slot = ActiveAnalogSlot();
    // A negative slot leaves the current wave unchanged.
    if (slot >= 0) CurrentAnalogWave = slot;
    return slot;
}

}  // namespace quillon::analog_ops
