/*
 * Keeps the typed texts of a properties form and the numbers they stand for in step, and hands the
 * result to a document record. Load picks the slot and fills the texts from the record or the
 * saved settings. Edits, unit choices and spin ticks then pass through SetText, Leave or
 * SelectUnit, which bound the numbers as they go. Ok bounds them once more, writes them to the
 * record in DigitWaves and saves them. Load must come first, since Ok writes to the slot that Load
 * chose, and the rate bounds must already be set by InitDigitDefaults.
 */
#include "digital/DigitPropertyDialog.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "digital/DigitRecords.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "digital/ValueFields.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon::digital {
using namespace core;

// Indexed by RateUnit, as kUnitSize is, so the two arrays must keep the same order.
const std::array<const char*, 3> RateUnitNames = {"Mbps", "Kbps", "bps"};

namespace {

constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_DigitProperty";
constexpr std::int32_t kNoPointLimit = 1048576;
constexpr std::array<double, 3> kUnitSize = {1000000.0, 1000.0, 1.0};

// Narrows a 64-bit reading without wrapping: a negative number becomes 0 and 3000000000 becomes
// 2147483647.
std::int32_t Whole32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

double ClampRate(double r) {
    // NaN compares false with both bounds and would pass through unchanged, so it is caught first.
    if (std::isnan(r)) return MinDigitRate;
    if (r > MaxDigitRate) return MaxDigitRate;
    if (r < MinDigitRate) return MinDigitRate;
    return r;
}

}  // namespace

// The bands keep about five digits: 9600 gives "9.6000" Kbps, 100000 gives "100.00" Kbps and
// 2000000 gives "2.0000" Mbps. The patterns are in the neutral form; the text takes the locale's
// separator, which ReadRate expects back.
RateText ShowRate(double r) {
    if (r < 1000) return {FormatPattern(r, "0.0"), UnitBps};
    if (r < 10000) return {FormatPattern(r / 1000, "0.0000"), UnitKbps};
    if (r < 100000) return {FormatPattern(r / 1000, "0.000"), UnitKbps};
    if (r < 1000000) return {FormatPattern(r / 1000, "0.00"), UnitKbps};
    return {FormatPattern(r / 1000000, "0.0000"), UnitMbps};
}

std::int32_t SpinStep(std::int32_t tick) {
    if (tick <= 10) return 100;
    if (tick <= 20) return 500;
    if (tick <= 30) return 1000;
    if (tick <= 40) return 2000;
    if (tick <= 50) return 5000;
    return 10000;
}

// ---- Opening and settings ----

void DigitPropertyModel::LoadDigitPropertySettings() {
    // A missing or empty setting gives the fallback. A text that is no number gives nothing, and
    // the member then keeps the value it had before.
    auto read = [](const char* key, double fallback) -> std::optional<double> {
        const std::string text = platform::GetSetting(kApp, kSection, key, "");
        if (text.empty()) return fallback;
        return TextToNumber(text);
    };
    if (auto v = read("MaxDots", 4096)) DotsValue = MakeWhole(*v);
    if (auto v = read("Rate", 100000)) RateValue = *v;
    if (auto v = read("Position", 1)) PositionValue = MakeWhole(*v);
}

void DigitPropertyModel::SaveDigitPropertySettings() const {
    platform::SaveSetting(kApp, kSection, "MaxDots", WholeText(DotsValue));
    platform::SaveSetting(kApp, kSection, "Rate", GeneralNumberText(RateValue));
    platform::SaveSetting(kApp, kSection, "Position", WholeText(PositionValue));
}

// A MaxPoints of 0 or less sets no limit of its own, and the fixed limit takes its place.
std::int32_t DigitPropertyModel::MaxDotsLimit() const { return MaxPoints > 0 ? MaxPoints : kNoPointLimit; }

bool DigitPropertyModel::Load(bool modify) {
    TimerEnabled = false;
    applied_ = false;
    // While this is set, a rate text or unit change does not recalculate RateValue. Both failing
    // returns below must clear it too, or the rate field would stay dead.
    suppressed_ = true;
    modify_ = modify;
    if (modify) {
        const int slot = TakeActiveDigitSlot();
        if (slot < 0) {
            suppressed_ = false;
            return false;
        }
        slot_ = slot;
        const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
        RateValue = d.Rate;
        DotsValue = d.MaxDots;
        // The position comes from the saved setting even in change mode, unlike the rate and the
        // dots, which come from the record.
        const std::string text = platform::GetSetting(kApp, kSection, "Position", "");
        if (text.empty())
            PositionValue = 1;
        else if (auto v = TextToNumber(text))
            PositionValue = MakeWhole(*v);
    } else {
        int slot = 0;
        // With no digital window open, slot 0 is taken without a look at the slot flags.
        if (DigitWindowCount > 0) {
            const std::optional<int> free = FindFreeDigitSlot();
            if (!free) {
                suppressed_ = false;
                return false;
            }
            slot = *free;
        }
        slot_ = slot;
        CurrentDigitWave = slot;
        LoadDigitPropertySettings();
    }
    texts_ = {};
    unit_ = -1;
    // The dots go in before the position, because SetText caps the position at the dots text. With
    // the dots still empty the position would be measured against the wrong limit. Negative values
    // from a setting are raised to 0 first.
    SetText(PropDots, WholeText(std::max<std::int32_t>(DotsValue, 0)));
    SetText(PropPosition, WholeText(std::max<std::int32_t>(PositionValue, 0)));
    ShowRateValue(RateValue);
    suppressed_ = false;
    return true;
}

// ---- Fields ----

void DigitPropertyModel::ShowRateValue(double rate) {
    // Writes the text and the unit directly instead of through SetText, so showing a rate does not
    // set off the change check again. RateValue itself is left alone.
    const RateText shown = ShowRate(rate);
    texts_[PropRate] = shown.text;
    unit_ = shown.unit;
}

// No unit or an unreadable text gives 0, which ClampRate then lifts to MinDigitRate. "9.6" with
// Kbps reads as 9.6 * 1000 = 9600.
double DigitPropertyModel::ReadRate() const {
    if (unit_ < 0 || unit_ > 2) return 0.0;
    const double v = TextToNumber(texts_[PropRate]).value_or(0.0);
    return v * kUnitSize[static_cast<std::size_t>(unit_)];
}

// Takes the rate from the text, not from the old RateValue, then writes it back in display form,
// which may pick another unit.
void DigitPropertyModel::RateLeave() {
    RateValue = ClampRate(ReadRate());
    ShowRateValue(RateValue);
}

void DigitPropertyModel::SetText(int field, const std::string& text) {
    if (field < 0 || field >= PropFieldCount) return;
    std::string& t = texts_[static_cast<std::size_t>(field)];
    t = text;
    switch (field) {
        case PropDots:
            // Only the upper limit is held while typing: "5" may be the start of "500", so the
            // minimum of 8 waits for Leave or Ok. A position text above the new dots is also left
            // for those two.
            if (ReadPosition(t) > MaxDotsLimit()) t = WholeText(MaxDotsLimit());
            DotsValue = Whole32(ReadPosition(t));
            break;
        case PropPosition:
            if (ReadPosition(texts_[PropDots]) < ReadPosition(t)) t = WholeText(ReadPosition(texts_[PropDots]));
            PositionValue = Whole32(ReadPosition(t));
            break;
        case PropRate: {
            // An emptied field keeps the last rate, so the user can clear it and type anew.
            if (suppressed_ || t.empty()) break;
            const double read = ReadRate();
            RateValue = ClampRate(read);
            // The text is rewritten only when the bounds changed the rate; otherwise half-typed
            // input would be reformatted under the cursor. With the upper bound at 2000000, "5" in
            // Mbps reads 5000000 and turns into "2.0000" Mbps.
            if (RateValue != read) ShowRateValue(RateValue);
            break;
        }
        default: break;
    }
}

void DigitPropertyModel::Leave(int field) {
    switch (field) {
        case PropDots: {
            std::string& t = texts_[PropDots];
            if (ReadPosition(t) > MaxDotsLimit()) t = WholeText(MaxDotsLimit());
            else if (ReadPosition(t) < MinDigitDots) t = WholeText(MinDigitDots);
            DotsValue = Whole32(ReadPosition(t));
            break;
        }
        case PropPosition: {
            std::string& t = texts_[PropPosition];
            if (ReadPosition(texts_[PropDots]) < ReadPosition(t)) t = WholeText(ReadPosition(texts_[PropDots]));
            else if (t.empty()) t = "0";
            PositionValue = Whole32(ReadPosition(t));
            break;
        }
        case PropRate: RateLeave(); break;
        default: break;
    }
}

void DigitPropertyModel::SelectUnit(int unit) {
    if (unit < 0 || unit > 2) return;
    unit_ = unit;
    if (!suppressed_) RateLeave();
}

bool DigitPropertyModel::CharAllowed(int field, char32_t c) const {
    if (c >= '0' && c <= '9') return true;
    return field == PropRate && c == static_cast<unsigned char>(DecimalSeparator);
}

bool DigitPropertyModel::KeyAllowed(int field, int keyAscii) const {
    // Backspace (8) and Enter (13) pass in every field; a second decimal separator in the rate is
    // refused.
    if (keyAscii == 8 || keyAscii == 13) return true;
    if (!CharAllowed(field, static_cast<char32_t>(keyAscii))) return false;
    if (field == PropRate && keyAscii == static_cast<unsigned char>(DecimalSeparator))
        return texts_[PropRate].find(DecimalSeparator) == std::string::npos;
    return true;
}

bool DigitPropertyModel::EnterInField(int field) {
    // Leaving first matters because Ok takes the rate and the position from the values, not from
    // their texts.
    Leave(field);
    return Ok();
}

// ---- Spin buttons ----

void DigitPropertyModel::SpinPress(int kind, int button) {
    // The press makes one step of 100 at once and then starts the repeat. The sums are 64-bit, so
    // they cannot overflow before the bound is applied. Position up stops at the dots: 4050 of
    // 4096 goes to 4096, not 4150.
    if (button != 1 || kind < 0 || kind > 3) return;
    const std::int64_t dots = ReadPosition(texts_[PropDots]);
    const std::int64_t pos = ReadPosition(texts_[PropPosition]);
    switch (kind) {
        case 0: SetText(PropDots, WholeText(std::min<std::int64_t>(dots + 100, MaxDotsLimit()))); break;
        case 1: SetText(PropDots, WholeText(std::max<std::int64_t>(dots - 100, MinDigitDots))); break;
        case 2: SetText(PropPosition, WholeText(std::min(pos + 100, dots))); break;
        case 3: SetText(PropPosition, WholeText(std::max<std::int64_t>(pos - 100, 0))); break;
    }
    SpinTickCount = 0;
    SpinKind = kind;
    TimerEnabled = true;
}

void DigitPropertyModel::TimerTick() {
    // A tick that arrives after the release or after Ok does nothing. The count goes up before the
    // step is chosen, so the first tick is number 1 and the eleventh is the first to move by 500.
    if (!TimerEnabled) return;
    ++SpinTickCount;
    const std::int64_t step = SpinStep(SpinTickCount);
    const std::int64_t dots = ReadPosition(texts_[PropDots]);
    const std::int64_t pos = ReadPosition(texts_[PropPosition]);
    switch (SpinKind) {
        case 0: SetText(PropDots, WholeText(std::min<std::int64_t>(dots + step, MaxDotsLimit()))); break;
        case 1: SetText(PropDots, WholeText(std::max<std::int64_t>(dots - step, MinDigitDots))); break;
        case 2: SetText(PropPosition, WholeText(std::min(pos + step, dots))); break;
        case 3: SetText(PropPosition, WholeText(std::max<std::int64_t>(pos - step, 0))); break;
        default: break;
    }
}

// ---- OK ----

bool DigitPropertyModel::Ok() {
    // Stops the repeat before the question below, so no tick changes the fields while it is open.
    TimerEnabled = false;
    // Every bound holds, also for a field that was never touched: a document
    // of no dots or no rate cannot be drawn or timed.
    const auto dots = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(ReadPosition(texts_[PropDots]), MinDigitDots, MaxDotsLimit()));
    const double rate = ClampRate(RateValue);
    // Uses the dots bounded just above, so the order matters: a dots text of "5" becomes 8, and a
    // position of 20 then becomes 8 as well.
    const std::int32_t position = std::clamp<std::int32_t>(PositionValue, 0, dots);

    // New properties empty the pattern, and no undo copy keeps it: the user
    // says so first, or goes back to the dialog with nothing changed.
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot_)];
    if (modify_ && (d.RowCount > 0 || d.SampleLength > 0) &&
        platform::ShowMessage(DiscardPatternQuestion(d.RowCount, d.SampleLength), "Quillon",
                              platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::MsgAnswer::Yes)
        return false;

    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    // The bounded numbers stayed in locals until here, which is what lets a No leave the members
    // and texts as they were.
    DotsValue = dots;
    RateValue = rate;
    PositionValue = position;
    texts_[PropDots] = WholeText(DotsValue);
    texts_[PropPosition] = WholeText(PositionValue);
    ShowRateValue(RateValue);

    PropertyDialogOk = true;
    d.MaxDots = DotsValue;
    d.Rate = RateValue;
    d.Position = PositionValue;
    if (modify_) {
        std::fill(d.Samples.begin(), d.Samples.end(), 0);
        ResetDigitWaveAndToolbar(slot_);
        // Set after the reset, so that the emptied document ends up marked as changed whatever the
        // reset does to the flag. The redraws follow last and show the final record.
        d.Modified = true;
        DigitWindow().RedrawDigitWave(slot_, true, true);
        DigitWindow().DrawDigitList(slot_);
    }
    // Runs in both modes, so the values of a change also become the starting values of the next
    // new document.
    SaveDigitPropertySettings();
    applied_ = true;
    return true;
}

DigitPropertyModel& SharedDigitPropertyModel() {
    // Built at the first call and kept until the program ends, which is how the values last from
    // one opening to the next.
    static DigitPropertyModel model;
    return model;
}

}  // namespace quillon::digital
