/*
 * Backs the entry of one value for the selection in a digit slot. Load picks the slot and derives
 * the limits from its selected rows, SetText keeps text and number in step under the current
 * radix, and Ok stores the radix and writes the number to the slot kept by the last successful
 * Load.
 */
#include "digital/ArbitraryValueDialog.h"

#include "digital/DigitRecords.h"
#include "digital/DigitValues.h"
#include "platform/Settings.h"

#include <algorithm>

namespace quillon::digital {

namespace {
constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_ArbitraryValue";
}  // namespace

// The widest selected bus decides, capped at 16: widths 4 and 20 give 16. A selected member of an
// expanded bus forces 1, as does having no selected bus.
int ArbitraryValueWidth(int slot) {
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    int width = 1;
    bool member = false;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (r.DataSelected && r.IsBus)
            width = std::max(width, r.Width);
        else if (r.IsExpandedBus() && r.AnyMemberDataSelected())
            member = true;
    }
    return member ? 1 : std::clamp(width, 1, 16);
}

void ArbitraryValueModel::LoadArbitraryValueSettings() {
    const std::string radix = platform::GetSetting(kApp, kSection, "DataType", "");
    radix_ = radix.empty() ? 0 : StoredRadix(radix, radix_);
}

void ArbitraryValueModel::SaveArbitraryValueSettings() const {
    platform::SaveSetting(kApp, kSection, "DataType", WholeText(radix_));
}

// The radix is reloaded even when no slot is active and false is returned. Limits must be set
// before SetText, which checks against them.
bool ArbitraryValueModel::Load() {
    applied_ = false;
    LoadArbitraryValueSettings();
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return false;
    slot_ = slot;
    Limits = LimitsForWidth(ArbitraryValueWidth(slot));
    SetText("");
    return true;
}

void ArbitraryValueModel::SetText(const std::string& text) {
    text_ = text;
    const RadixCheck c = CheckRadixText(radix_, Limits, text_);
    EnteredValue = c.value;
    if (c.replacement) text_ = *c.replacement;
}

bool ArbitraryValueModel::KeyAllowed(int keyAscii, int length, bool hasSelection) const {
    return RadixKeyAllowed(radix_, Limits, keyAscii, length, hasSelection);
}

bool ArbitraryValueModel::CharAllowed(char32_t c) const { return RadixCharAllowed(radix_, c); }

DialogOutcome ArbitraryValueModel::EnterInField() {
    SetText(text_);
    return Ok();
}

// The number survives the switch; only its text is rewritten. A radix outside 0 to 3 changes
// nothing.
void ArbitraryValueModel::SelectRadix(int radix) {
    if (radix < 0 || radix > 3) return;
    radix_ = radix;
    SetText(ValueInRadix(radix_, Limits.width, EnteredValue));
}

// Empty text is refused before anything is saved or written.
DialogOutcome ArbitraryValueModel::Ok() {
    if (text_.empty()) return RefuseEmptyValue();
    SaveArbitraryValueSettings();
    SetSelectionArbitrary(slot_, static_cast<std::int32_t>(EnteredValue));
    applied_ = true;
    return DialogOutcome::Close;
}

ArbitraryValueModel& SharedArbitraryValueModel() {
    static ArbitraryValueModel model;
    return model;
}

}  // namespace quillon::digital
