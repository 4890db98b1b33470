/*
 * Keeps the state behind a dialog that writes a counter over the data selection, checking its
 * texts as they change. Load reads the stored settings, takes the active slot and lets the
 * selection there replace the stored positions before it fills the texts. SetText checks a text
 * and, for the two value fields, updates the number too; positions and interval stay text until Ok
 * converts them. Ok then saves the settings and calls CountSelection. Load must succeed first,
 * since the limits and the slot come from it.
 */
#include "digital/CountDialog.h"

#include "digital/DigitRecords.h"
#include "digital/DigitValues.h"
#include "platform/Settings.h"

#include <algorithm>
#include <limits>

namespace quillon::digital {

namespace {

constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_CountingValue";

// An absent setting gives the fallback, but text that ReadStoredWhole can't read leaves the value
// as it was. Numbers are held to 0..2147483647, so -5 becomes 0.
template <typename T>
void ReadStored(const char* key, std::int64_t fallback, T& value) {
    const std::string text = platform::GetSetting(kApp, kSection, key, "");
    std::optional<std::int64_t> v = text.empty() ? std::optional<std::int64_t>(fallback) : ReadStoredWhole(text);
    if (!v) return;
    value = static_cast<T>(std::clamp<std::int64_t>(*v, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int CountingWidth(int slot) {
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    int width = 1;
    // Row order decides: a selected 8-wide bus, then an expanded bus with a selected member, then
    // a selected 4-wide bus give 8, then 1, then 4.
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (r.DataSelected && r.IsBus)
            width = std::max(width, r.Width);
        else if (r.IsExpandedBus() && r.AnyMemberDataSelected())
            width = 1;
    }
    return std::clamp(width, 1, 16);
}

void CountModel::LoadCountingSettings() {
    const std::string radix = platform::GetSetting(kApp, kSection, "DataType", "");
    DataType = radix.empty() ? 0 : StoredRadix(radix, DataType);
    ReadStored("StartValue", 0, StartValue);
    ReadStored("IncrementValue", 1, IncrementValue);
    ReadStored("StartPos", 0, StartPos);
    ReadStored("EndPos", 1, EndPos);
    ReadStored("CountPos", 1, CountPos);
}

void CountModel::SaveCountingSettings() const {
    platform::SaveSetting(kApp, kSection, "DataType", WholeText(DataType));
    platform::SaveSetting(kApp, kSection, "StartValue", WholeText(StartValue));
    platform::SaveSetting(kApp, kSection, "IncrementValue", WholeText(IncrementValue));
    platform::SaveSetting(kApp, kSection, "StartPos", WholeText(StartPos));
    platform::SaveSetting(kApp, kSection, "EndPos", WholeText(EndPos));
    platform::SaveSetting(kApp, kSection, "CountPos", WholeText(CountPos));
}

std::int32_t CountModel::MaxDots() const { return DigitWaves[static_cast<std::size_t>(slot_)].MaxDots; }

bool CountModel::Load() {
    applied_ = false;
    // The settings are read before the slot is known, so they are refreshed even when Load returns
    // false.
    LoadCountingSettings();
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return false;
    slot_ = slot;
    texts_ = {};
    // The slot, the limits and the radix must be in place before the SetText calls below, which
    // check against them.
    Limits = LimitsForWidth(CountingWidth(slot));
    radix_ = DataType;

    // The range of the selection: the first data-selected row ends the
    // search; a selected member of an expanded bus gives its range and the
    // search goes on.
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (r.DataSelected) {
            StartPos = r.SelStart;
            EndPos = r.SelEnd;
            break;
        }
        if (!r.IsExpandedBus()) continue;
        // Only the member loop is left on a hit, so of two such buses ahead of the first
        // data-selected row the later one's range stands.
        for (int j = 0; j < r.Width; ++j)
            if (r.MemberDataSelected[static_cast<std::size_t>(j)]) {
                StartPos = r.MemberSelStart[static_cast<std::size_t>(j)];
                EndPos = r.MemberSelEnd[static_cast<std::size_t>(j)];
                break;
            }
    }
    SetText(CountStartValue, ValueInRadix(radix_, Limits.width, StartValue));
    SetText(CountIncrement, ValueInRadix(radix_, Limits.width, IncrementValue));
    // The start goes in before the end and the interval because their checks read its text; the
    // interval's check reads the end as well.
    SetText(CountStartPos, WholeText(std::max(StartPos, 0)));
    SetText(CountEndPos, WholeText(std::max(EndPos, 0)));
    SetText(CountInterval, WholeText(std::max(CountPos, 0)));
    return true;
}

void CountModel::SetText(int field, const std::string& text) {
    if (field < 0 || field >= CountFieldCount) return;
    std::string& t = texts_[static_cast<std::size_t>(field)];
    t = text;
    if (ValueField(field)) {
        const RadixCheck c = CheckRadixText(radix_, Limits, t);
        if (c.replacement) t = *c.replacement;
        (field == CountStartValue ? StartValue : IncrementValue) = c.value;
        return;
    }
    std::optional<std::string> r;
    if (field == CountStartPos) r = CheckStartPosition(t, MaxDots());
    else if (field == CountEndPos) r = CheckEndPosition(t, texts_[CountStartPos], MaxDots(), false);
    else r = CheckCountInterval(t, texts_[CountStartPos], texts_[CountEndPos]);
    if (r) t = *r;
}

void CountModel::LeaveEndPosition() {
    std::string& t = texts_[CountEndPos];
    // The final true sets this check apart from the one SetText makes on each change, which passes
    // false.
    if (auto r = CheckEndPosition(t, texts_[CountStartPos], MaxDots(), true)) t = *r;
}

bool CountModel::CharAllowed(int field, char32_t c) const {
    return ValueField(field) ? RadixCharAllowed(radix_, c) : PositionCharAllowed(c);
}

bool CountModel::KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const {
    if (ValueField(field)) return RadixKeyAllowed(radix_, Limits, keyAscii, length, hasSelection);
    return PositionKeyAllowed(keyAscii);
}

DialogOutcome CountModel::EnterInField(int field) {
    // The field is checked once more before Ok reads it; the end position gets its leaving check
    // instead of the typing one.
    if (field == CountEndPos)
        LeaveEndPosition();
    else
        SetText(field, Text(field));
    return Ok();
}

void CountModel::SelectRadix(int radix) {
    if (radix < 0 || radix > 3) return;
    // Set first because SetText checks against it; DataType keeps the old radix until Ok.
    radix_ = radix;
    SetText(CountStartValue, ValueInRadix(radix_, Limits.width, StartValue));
    SetText(CountIncrement, ValueInRadix(radix_, Limits.width, IncrementValue));
}

DialogOutcome CountModel::Ok() {
    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    // An empty field stops here, before anything is converted, saved or written.
    for (int f : {CountStartValue, CountIncrement, CountStartPos, CountEndPos, CountInterval})
        if (Text(f).empty()) return RefuseEmptyValue();
    DataType = radix_;
    StartPos = PositionValue(Text(CountStartPos));
    EndPos = PositionValue(Text(CountEndPos));
    CountPos = PositionValue(Text(CountInterval));
    SaveCountingSettings();
    CountSelection(slot_, static_cast<std::int32_t>(StartValue), static_cast<std::int32_t>(Limits.maximum),
                   static_cast<std::int32_t>(IncrementValue), StartPos, EndPos, CountPos);
    applied_ = true;
    return DialogOutcome::Close;
}

// Made on the first call and shared from then on, so its texts last until the next Load.
CountModel& SharedCountModel() {
    static CountModel model;
    return model;
}

}  // namespace quillon::digital
