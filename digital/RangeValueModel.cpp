/*
 * Holds the fields of a range-value dialog: a start value, an increment, a start and end position,
 * and a third field whose meaning Third() decides. Settings are loaded from and saved to a named
 * section. SetText is the central path: it stores the text, has it checked for its kind of field
 * and puts any replacement in its place. Radix values are stored as numbers at once, while
 * positions stay text until TakeFieldValues reads them.
 */
#include "digital/RangeValueModel.h"

#include "digital/DigitRecords.h"
#include "platform/Settings.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace quillon::digital {

namespace {

constexpr const char* kApp = "Quillon";

template <typename T>
void ReadStoredWholeSetting(const char* section, const char* key, std::int64_t fallback, T& value) {
    const std::string text = platform::GetSetting(kApp, section, key, "");
    // A missing setting takes the fallback, but one that cannot be read leaves value as it was.
    std::optional<std::int64_t> v = text.empty() ? std::optional<std::int64_t>(fallback) : ReadStoredWhole(text);
    if (!v) return;
    // The upper limit is that of a signed 32-bit number, so the cast fits both the signed and the
    // unsigned fields.
    value = static_cast<T>(std::clamp<std::int64_t>(*v, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- Settings ----

void RangeValueModel::ReadStored(const char* section, const char* key, std::int64_t fallback,
                                 std::uint32_t& value) {
    ReadStoredWholeSetting(section, key, fallback, value);
}

void RangeValueModel::ReadStored(const char* section, const char* key, std::int64_t fallback,
                                 std::int32_t& value) {
    ReadStoredWholeSetting(section, key, fallback, value);
}

void RangeValueModel::SaveStored(const char* section, const char* key, std::int64_t value) {
    platform::SaveSetting(kApp, section, key, WholeText(value));
}

void RangeValueModel::LoadRangeSettings(const char* section, std::int64_t endFallback) {
    const std::string radix = platform::GetSetting(kApp, section, "DataType", "");
    // Without a stored radix the first one, 0, is used; otherwise the current DataType is passed
    // along to StoredRadix.
    DataType = radix.empty() ? 0 : StoredRadix(radix, DataType);
    ReadStored(section, "StartValue", 0, StartValue);
    ReadStored(section, "IncrementValue", 1, IncrementValue);
    ReadStored(section, "StartPos", 0, StartPos);
    ReadStored(section, "EndPos", endFallback, EndPos);
    ReadStored(section, "CountPos", 1, CountPos);
}

void RangeValueModel::SaveRangeSettings(const char* section) const {
    SaveStored(section, "DataType", DataType);
    SaveStored(section, "StartValue", StartValue);
    SaveStored(section, "IncrementValue", IncrementValue);
    SaveStored(section, "StartPos", StartPos);
    SaveStored(section, "EndPos", EndPos);
    SaveStored(section, "CountPos", CountPos);
}

// ---- Fields ----

std::int32_t RangeValueModel::MaxDots() const { return DigitWaves[static_cast<std::size_t>(slot_)].MaxDots; }

// The third field is a radix value in some dialogs and an interval in others, so its checks and
// key filter follow Third().
bool RangeValueModel::RadixValueField(int field) const {
    return field == RangeStartValue || field == RangeIncrement ||
           (field == RangeThird && Third() == ThirdField::RadixValue);
}

void RangeValueModel::SetText(int field, const std::string& text) {
    if (field < 0 || field >= RangeFieldCount) return;
    std::string& t = texts_[static_cast<std::size_t>(field)];
    t = text;
    if (RadixValueField(field)) {
        // The check uses the current radix and Limits. The number is stored along with the text,
        // so RefillValues can later write it in another radix.
        const RadixCheck c = CheckRadixText(radix_, Limits, t);
        if (c.replacement) t = *c.replacement;
        if (field == RangeStartValue) StartValue = c.value;
        else if (field == RangeIncrement) IncrementValue = c.value;
        else if (std::uint32_t* third = ThirdValue()) *third = c.value;
        return;
    }
    std::optional<std::string> r;
    // Each position is checked against the ones before it: the start against the length, the end
    // also against the start, the interval against both. Changing the start does not check the end
    // again.
    if (field == RangeStartPos) r = CheckStartPosition(t, MaxDots());
    else if (field == RangeEndPos) r = CheckEndPosition(t, texts_[RangeStartPos], MaxDots(), false);
    else if (field == RangeThird && Third() == ThirdField::Interval)
        r = CheckCountInterval(t, texts_[RangeStartPos], texts_[RangeEndPos]);
    if (r) t = *r;
}

void RangeValueModel::LeaveEndPosition() {
    std::string& t = texts_[RangeEndPos];
    // The last argument is true here and false in SetText, which separates the check on leaving
    // the field from the one made while typing.
    if (auto r = CheckEndPosition(t, texts_[RangeStartPos], MaxDots(), true)) t = *r;
}

bool RangeValueModel::CharAllowed(int field, char32_t c) const {
    return RadixValueField(field) ? RadixCharAllowed(radix_, c) : PositionCharAllowed(c);
}

bool RangeValueModel::KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const {
    if (RadixValueField(field)) return RadixKeyAllowed(radix_, Limits, keyAscii, length, hasSelection);
    return PositionKeyAllowed(keyAscii);
}

DialogOutcome RangeValueModel::EnterInField(int field) {
    // Enter can come before the field loses focus, so the end position gets its leaving check
    // here. Other fields pass through SetText again, so Ok works on checked text.
    if (field == RangeEndPos)
        LeaveEndPosition();
    else
        SetText(field, Text(field));
    return Ok();
}

void RangeValueModel::RefillValues() {
    // The texts are rebuilt from the stored numbers, not from the old digits, which would mean
    // something else in the new radix: 10 is "A" in hexadecimal and "1010" in binary.
    SetText(RangeStartValue, ValueInRadix(radix_, Limits.width, StartValue));
    SetText(RangeIncrement, ValueInRadix(radix_, Limits.width, IncrementValue));
    // Relies on ThirdValue() being non-null whenever Third() is RadixValue.
    if (Third() == ThirdField::RadixValue) SetText(RangeThird, ValueInRadix(radix_, Limits.width, *ThirdValue()));
}

void RangeValueModel::SelectRadix(int radix) {
    if (radix < 0 || radix > 3) return;
    // Must be set before the refill, since both the conversion and the check in SetText use
    // radix_.
    radix_ = radix;
    RefillValues();
}

// ---- OK ----

bool RangeValueModel::AnyFieldEmpty() const {
    for (int f : {RangeStartValue, RangeIncrement, RangeStartPos, RangeEndPos, RangeThird})
        if (Text(f).empty()) return true;
    return false;
}

void RangeValueModel::TakeFieldValues() {
    // The start value and increment are not read here because SetText has already stored them.
    DataType = radix_;
    StartPos = PositionValue(Text(RangeStartPos));
    EndPos = PositionValue(Text(RangeEndPos));
    // A third field holding a radix value was likewise stored by SetText, so CountPos is left
    // alone then.
    if (Third() == ThirdField::Interval) CountPos = PositionValue(Text(RangeThird));
}

}  // namespace quillon::digital
