/*
 * Runs the dialog from stored settings to written samples. Load picks the active document, takes
 * the target and fills the fields; each text change then passes through SetText, which checks it
 * against the radix, the target's width or the other positions. Radix values become numbers at
 * once, whereas positions and the count interval stay text until Ok reads them. Ok saves the
 * settings, packs the state into an EvaluateRequest and refreshes the window if
 * ApplyEvaluateOperation accepts the target. The target and operation live in shared variables
 * outside the model, so Load expects them to be set before it runs.
 */
#include "digital/EvaluateDialog.h"

#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "digital/DigitWindowPort.h"
#include "digital/SampleOps.h"
#include "platform/Settings.h"

#include <algorithm>
#include <limits>

namespace quillon::digital {

namespace {

constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_EvaluateValue";

// A stored whole number held to 0..2^31 - 1; a missing key gives the default
// and a text that is not a number keeps the value.
template <typename T>
void ReadStored(const char* key, std::int64_t fallback, T& value) {
    const std::string text = platform::GetSetting(kApp, kSection, key, "");
    std::optional<std::int64_t> v = text.empty() ? std::optional<std::int64_t>(fallback) : ReadStoredWhole(text);
    if (!v) return;
    // Clamped while still 64 bits wide, so the narrowing cast cannot wrap: 3000000000 becomes
    // 2147483647 and -5 becomes 0.
    value = static_cast<T>(std::clamp<std::int64_t>(*v, 0, std::numeric_limits<std::int32_t>::max()));
}

// Strips blanks only. ChooseName relies on it to remove the two-blank indent of member names.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The width test guards the later indexing of MemberBits; the member number counts only when a
// member is the target.
bool TargetInDocument(const DigitWaveRecord& d, int row, bool isMember, int member) {
    if (row < 0 || row >= d.RowCount || row >= static_cast<int>(d.Rows.size())) return false;
    const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(row)];
    if (r.Width < 1 || r.Width > MaxChannels) return false;
    return !isMember || (member >= 0 && member < r.Width);
}

}  // namespace

bool ApplyEvaluateOperation(int slot, const EvaluateRequest& q) {
    if (!ValidDigitSlot(slot)) return false;
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    if (!TargetInDocument(d, q.row, q.isMember, q.member)) return false;
    // The undo copy has to precede the lengthening of the row, which already changes the document.
    BeginDigitEdit(slot);
    EnsureRowLength(slot, q.row, std::max(q.last, q.first));
    const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(q.row)];
    // Both ends count, so 10..19 is 10 dots and 10..9 is none. An empty range still returns true,
    // because the target itself was valid. The subtraction is done in 64 bits to keep it from
    // overflowing.
    const std::int64_t n64 = static_cast<std::int64_t>(q.last) - q.first + 1;
    if (n64 <= 0 || q.first < 0 || q.first > d.SampleLength) return true;
    const std::int32_t n = static_cast<std::int32_t>(n64);

    // Channel bits in value order, most significant first. A member target gives a list of one, so
    // the operations below need no separate path for it.
    std::vector<int> bits;
    if (q.isMember)
        bits.push_back(r.MemberBits[static_cast<std::size_t>(q.member)]);
    else
        for (int j = 0; j < r.Width; ++j) bits.push_back(r.MemberBits[static_cast<std::size_t>(j)]);

    switch (q.operation) {
        case 0:
        case 1:
            for (int b : bits) samples::SetLevel(d, q.first, n, b, q.operation);
            break;
        case 2:
            for (int b : bits) samples::Invert(d, q.first, n, b);
            break;
        case 3:
            for (int b : bits) samples::Clock(d, q.first, n, b);
            break;
        case 4: {
            const int width = static_cast<int>(bits.size());
            for (int j = 0; j < width; ++j) {
                // For a row of width 4 and value 6 (binary 0110), members 0 to 3 get shifts 3, 2,
                // 1, 0 and levels 0, 1, 1, 0. Bits above the width are never shifted into place
                // and so drop out.
                const int level = q.isMember ? static_cast<int>(q.arbValue & 1u)
                                             : static_cast<int>((q.arbValue >> (width - 1 - j)) & 1u);
                samples::SetLevel(d, q.first, n, bits[static_cast<std::size_t>(j)], level);
            }
            break;
        }
        case 5: {
            // Counting passes the whole list in one call, since the channels together form one
            // counter; the other operations treat each channel by itself.
            std::vector<std::int32_t> list(bits.begin(), bits.end());
            samples::Count(d, q.first, n, static_cast<std::int32_t>(q.startValue),
                           static_cast<std::int32_t>(q.maximum), static_cast<std::int32_t>(q.increment),
                           q.hold, list);
            break;
        }
        default: break;
    }
    return true;
}

// ---- Opening and settings ----

void EvaluateModel::LoadEvaluateSettings() {
    const std::string radix = platform::GetSetting(kApp, kSection, "DataType", "");
    DataType = radix.empty() ? 0 : StoredRadix(radix, DataType);
    ReadStored("StartValue", 0, StartValue);
    ReadStored("IncrementValue", 1, IncrementValue);
    ReadStored("StartPos", 0, StartPos);
    // The default is the last dot, 999 in a document of 1000, or 0 when there are no dots.
    // MaxDots() goes through slot_, so the slot must be set before the settings are read.
    ReadStored("EndPos", std::max<std::int32_t>(MaxDots() - 1, 0), EndPos);
    ReadStored("CountPos", 1, CountPos);
    ReadStored("ArbValue", 1, ArbValue);
}

void EvaluateModel::SaveEvaluateSettings() const {
    platform::SaveSetting(kApp, kSection, "DataType", WholeText(DataType));
    platform::SaveSetting(kApp, kSection, "StartValue", WholeText(StartValue));
    platform::SaveSetting(kApp, kSection, "IncrementValue", WholeText(IncrementValue));
    platform::SaveSetting(kApp, kSection, "StartPos", WholeText(StartPos));
    platform::SaveSetting(kApp, kSection, "EndPos", WholeText(EndPos));
    platform::SaveSetting(kApp, kSection, "CountPos", WholeText(CountPos));
    platform::SaveSetting(kApp, kSection, "ArbValue", WholeText(ArbValue));
}

std::int32_t EvaluateModel::MaxDots() const { return DigitWaves[static_cast<std::size_t>(slot_)].MaxDots; }

bool EvaluateModel::Load() {
    // Cleared before the first possible return, so a failed opening does not report an earlier
    // success.
    applied_ = false;
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return false;
    slot_ = slot;
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    if (!TargetInDocument(d, EvaluateRow, EvaluateIsMember, EvaluateMember)) return false;
    texts_ = {};
    if (EvaluateOperation < 0 || EvaluateOperation > 5) EvaluateOperation = 0;
    // Scrolls just far enough for the current operation's button to be among the four shown: 1..4
    // for operation 4, 2..5 for operation 5.
    ButtonScroll = EvaluateOperation == 4 ? 1 : EvaluateOperation == 5 ? 2 : 0;
    ThumbTop = EvaluateThumbStops[static_cast<std::size_t>(ButtonScroll)];
    LoadEvaluateSettings();
    // The limits must be known before RefillValues, whose texts are formed and checked with them.
    TakeTarget();
    const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(EvaluateRow)];
    TargetName = EvaluateIsMember ? "  " + r.MemberName(EvaluateMember) : r.Name;
    // The dialog works on its own copy of the radix; DataType follows only on OK.
    radix_ = DataType;
    RefillValues();
    // The start goes in first because the end's check reads its text, and the count interval's
    // check further down reads both.
    Write(EvalStartPos, WholeText(StartPos));
    Write(EvalEndPos, WholeText(EndPos));
    if (EvaluateOperation == 4)
        Write(EvalFourth, ValueInRadix(radix_, Limits.width, ArbValue));
    else
        Write(EvalFourth, WholeText(CountPos));

    names_.clear();
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& row = d.Rows[static_cast<std::size_t>(i)];
        // Members get the same two leading blanks as TargetName, so the search below can compare
        // the texts directly.
        names_.push_back(row.Name);
        if (row.IsBus)
            for (int j = 0; j < row.Width; ++j) names_.push_back("  " + row.MemberName(j));
    }
    selectedName_ = -1;
    for (std::size_t k = 0; k < names_.size(); ++k)
        if (names_[k] == TargetName) {
            ChooseName(static_cast<int>(k));
            break;
        }
    return true;
}

// A member is one bit wide whatever the width of its bus.
void EvaluateModel::TakeTarget() {
    const DigitEntryRecord& r = DigitWaves[static_cast<std::size_t>(slot_)].Rows[static_cast<std::size_t>(EvaluateRow)];
    Limits = LimitsForWidth(EvaluateIsMember ? 1 : r.Width);
}

// Formats from the numbers, not from the old texts, so it also serves a change of radix. Each
// Write runs the field's check, which stores the resulting number again.
void EvaluateModel::RefillValues() {
    Write(EvalStartValue, ValueInRadix(radix_, Limits.width, StartValue));
    Write(EvalIncrement, ValueInRadix(radix_, Limits.width, IncrementValue));
    if (EvaluateOperation == 4) Write(EvalFourth, ValueInRadix(radix_, Limits.width, ArbValue));
}

// ---- Fields ----

bool EvaluateModel::RadixValueField(int field) const {
    return field == EvalStartValue || field == EvalIncrement || (field == EvalFourth && EvaluateOperation == 4);
}

void EvaluateModel::Write(int field, const std::string& text) { SetText(field, text); }

// Typed and program-written texts take the same route. Passing a field its own text is allowed and
// simply repeats the check, which ChooseName uses after the limits change.
void EvaluateModel::SetText(int field, const std::string& text) {
    if (field < 0 || field >= EvalFieldCount) return;
    std::string& t = texts_[static_cast<std::size_t>(field)];
    t = text;
    if (RadixValueField(field)) {
        const RadixCheck c = CheckRadixText(radix_, Limits, t);
        if (c.replacement) t = *c.replacement;
        // The number is taken even when the text needed no replacement, keeping value and text in
        // step.
        if (field == EvalStartValue) StartValue = c.value;
        else if (field == EvalIncrement) IncrementValue = c.value;
        else ArbValue = c.value;
        return;
    }
    std::optional<std::string> r;
    if (field == EvalStartPos) r = CheckStartPosition(t, MaxDots());
    else if (field == EvalEndPos) r = CheckEndPosition(t, texts_[EvalStartPos], MaxDots(), false);
    else if (field == EvalFourth && EvaluateOperation == 5)
        r = CheckCountInterval(t, texts_[EvalStartPos], texts_[EvalEndPos]);
    if (r) t = *r;
}

void EvaluateModel::LeaveEndPosition() {
    std::string& t = texts_[EvalEndPos];
    if (auto r = CheckEndPosition(t, texts_[EvalStartPos], MaxDots(), true)) t = *r;
}

bool EvaluateModel::CharAllowed(int field, char32_t c) const {
    if (RadixValueField(field)) return RadixCharAllowed(radix_, c);
    return PositionCharAllowed(c);
}

bool EvaluateModel::KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const {
    if (RadixValueField(field)) return RadixKeyAllowed(radix_, Limits, keyAscii, length, hasSelection);
    return PositionKeyAllowed(keyAscii);
}

DialogOutcome EvaluateModel::EnterInField(int field) {
    if (field == EvalEndPos)
        LeaveEndPosition();
    else
        SetText(field, Text(field));
    return Ok();
}

bool EvaluateModel::FieldEnabled(int field) const {
    switch (field) {
        case EvalFourth: return EvaluateOperation == 4 || EvaluateOperation == 5;
        case EvalStartValue:
        case EvalIncrement: return EvaluateOperation == 5;
        default: return true;
    }
}

// Sets radix_ before refilling, since both the formatting and the check use it.
void EvaluateModel::SelectRadix(int radix) {
    if (radix < 0 || radix > 3) return;
    radix_ = radix;
    RefillValues();
}

// ---- Target ----

void EvaluateModel::ChooseName(int index) {
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    selectedName_ = index;
    TargetName = names_[static_cast<std::size_t>(index)];
    const std::string t = Trim(TargetName);
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot_)];
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        // A row name ends the search. A member match does not, so the scan goes on and a later
        // match takes its place.
        if (r.Name == t) {
            EvaluateRow = i;
            EvaluateIsMember = false;
            break;
        }
        if (!r.IsBus) continue;
        for (int j = 0; j < r.Width; ++j)
            if (r.MemberName(j) == t) {
                EvaluateRow = i;
                EvaluateIsMember = true;
                EvaluateMember = j;
            }
    }
    // The new target may be narrower or wider, so the value texts are checked again under its
    // limits. The fourth field joins in only for the arbitrary value, as a count interval does not
    // depend on width.
    TakeTarget();
    if (EvaluateOperation == 4) SetText(EvalFourth, Text(EvalFourth));
    SetText(EvalStartValue, Text(EvalStartValue));
    SetText(EvalIncrement, Text(EvalIncrement));
}

// ---- Operations and the button column ----

int EvaluateModel::Operation() const { return EvaluateOperation; }

void EvaluateModel::ChooseOperation(int operation) {
    if (operation < 0 || operation > 5) return;
    // Must be stored before the write below: SetText consults it to decide whether the fourth
    // field holds a radix value or a count interval.
    EvaluateOperation = operation;
    ShowOperation(operation);
}

// ArbValue follows typing, so it returns as last entered; CountPos changes only on OK or loading,
// so the interval returns to that value.
void EvaluateModel::ShowOperation(int operation) {
    if (operation == 4)
        Write(EvalFourth, ValueInRadix(radix_, Limits.width, ArbValue));
    else if (operation == 5)
        Write(EvalFourth, WholeText(CountPos));
}

bool EvaluateModel::ButtonShown(int i) const { return i >= ButtonScroll && i <= ButtonScroll + 3; }

// With ButtonScroll 2, button 5 sits in place 3 at 3770, and button 1 gives -1 because it is
// scrolled out.
int EvaluateModel::ButtonTop(int i) const {
    if (!ButtonShown(i)) return -1;
    return EvaluateButtonTops[static_cast<std::size_t>(i - ButtonScroll)];
}

void EvaluateModel::TrackClick(int button, int x, int y) {
    if (button != 1 || x < 1410 || x > 1515 || y < 1560 || y > 4470) return;
    // A click at or above the thumb's top goes one step up, any lower one a step down. From 2700,
    // a click at 2000 moves the thumb to 1530.
    if (y <= ThumbTop)
        ButtonScroll = std::max(ButtonScroll - 1, 0);
    else
        ButtonScroll = std::min(ButtonScroll + 1, 2);
    ThumbTop = EvaluateThumbStops[static_cast<std::size_t>(ButtonScroll)];
}

void EvaluateModel::ThumbMove(int button, int yWithin) {
    if (button != 1) return;
    // The buttons scroll only when the thumb lies exactly on a stop; in between, the column stays
    // put until the release.
    ThumbTop = std::clamp(ThumbTop + yWithin, EvaluateThumbStops[0], EvaluateThumbStops[2]);
    for (int p = 0; p < 3; ++p)
        if (ThumbTop == EvaluateThumbStops[static_cast<std::size_t>(p)]) ButtonScroll = p;
}

void EvaluateModel::ThumbRelease(int yWithin) {
    const int t = ThumbTop + yWithin;
    // The limits are the midpoints between neighbouring stops, (1530 + 2700) / 2 = 2115 and (2700
    // + 3870) / 2 = 3285, with a tie going to the upper stop. A sum of 3300 therefore snaps to
    // 3870.
    ButtonScroll = t <= 2115 ? 0 : t <= 3285 ? 1 : 2;
    ThumbTop = EvaluateThumbStops[static_cast<std::size_t>(ButtonScroll)];
}

void EvaluateModel::ThumbDragOver(int y) { ThumbTop = y; }

// ---- OK ----

DialogOutcome EvaluateModel::Ok() {
    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    // All five fields must hold text, even those the operation does not use, and a refusal comes
    // before any setting is changed.
    for (int f : {EvalStartValue, EvalIncrement, EvalStartPos, EvalEndPos, EvalFourth})
        if (Text(f).empty()) return RefuseEmptyValue();
    DataType = radix_;
    StartPos = PositionValue(Text(EvalStartPos));
    EndPos = PositionValue(Text(EvalEndPos));
    // For other operations the fourth field may hold something else, so the loaded interval is
    // kept and saved again.
    if (EvaluateOperation == 5) CountPos = PositionValue(Text(EvalFourth));
    SaveEvaluateSettings();

    EvaluateRequest q;
    q.operation = EvaluateOperation;
    q.row = EvaluateRow;
    q.isMember = EvaluateIsMember;
    q.member = EvaluateMember;
    q.first = StartPos;
    q.last = EndPos;
    q.startValue = StartValue;
    q.maximum = Limits.maximum;
    q.increment = IncrementValue;
    q.arbValue = ArbValue;
    q.hold = CountPos;
    if (ApplyEvaluateOperation(slot_, q)) {
        // The value texts are computed before the column is refreshed, because the refresh only
        // shows what is stored. The traces are drawn anew since the cached ones show the old
        // samples; the frame is not affected.
        ClearDigitSelection(slot_);
        ComputeValuesAtCursor(slot_);
        RefreshValueColumn(slot_);
        DigitWindow().RedrawDigitWave(slot_, false, true);
        RefreshDigitStatusBar();
        applied_ = true;
    }
    // Closes even when the target was not accepted; Applied() tells the two outcomes apart.
    return DialogOutcome::Close;
}

// Built on first use and kept for the rest of the run, so field values survive between openings
// until Load replaces them.
EvaluateModel& SharedEvaluateModel() {
    static EvaluateModel model;
    return model;
}

}  // namespace quillon::digital
