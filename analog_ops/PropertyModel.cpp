/*
 * Holds the rules of the waveform properties dialog without any widget: five entry texts on one
 * side, the working values PropMaxDots, PropVpp, PropQuant and PropPeriod on the other. Load must
 * come first; it picks the slot and fills both sides from the active wave or the stored defaults.
 * Typing is held to the upper limits only, leaving a field applies both limits. The period is the
 * one timing value kept, and the frequency is converted from and to it. Ok limits the values once
 * more, applies them to the slot's record and stores them as defaults; Unload ends the session.
 */
#include "analog_ops/PropertyModel.h"

#include "analog_ops/WaveProperties.h"
#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

namespace quillon::analog_ops {
using namespace core;

// Set by the caller before Load, read by Load and Ok, and cleared by Unload.
bool PropertyModifyMode = false;

// The unit index is shared by both name lists, UnitSize and the pattern tables below; a unit added
// to one must be added to all of them at the same place.
const std::array<const char*, 5> FrequencyUnitNames = {"MHz", "KHz", "Hz", "mHz", "uHz"};
const std::array<const char*, 5> PeriodUnitNames = {"MS", "KS", "S", "mS", "uS"};
// Factor from the shown number to Hz or seconds: 5 in "KHz" is 5 * 1000 = 5000 Hz, 20 in "uS" is
// 20 * 0.000001 = 0.00002 s.
const std::array<double, 5> UnitSize = {1000000.0, 1000.0, 1.0, 0.001, 0.000001};

namespace {

constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_Property";

// Patterns by unit index: the frequency in every rule, the period when shown
// by its size, and the period in its clamps and scroll rule.
constexpr std::array<const char*, 5> kFrequencyPattern = {
    "0.000000000000", "0.000000000", "0.000000", "0.000", "0"};
// The places grow with the unit so that the smallest step stays the same: 12 places of "MS" and 3
// of "mS" both end at 0.000001 s. Only "uS" is finer, at 0.01 uS. In the same way the frequency
// patterns above all end at 1 uHz.
constexpr std::array<const char*, 5> kPeriodShownPattern = {
    "0.000000000000", "0.000000000", "0.000000", "0.000", "0.00"};
// All five end at 0.001 uS, finer than the table above, so that a limit or a restored period loses
// less in rounding.
constexpr std::array<const char*, 5> kPeriodClampPattern = {
    "0.000000000000000", "0.000000000000", "0.000000000", "0.000000", "0.000"};

// The one frequency unit without decimals: KeyAllowed refuses the decimal separator in it.
constexpr int kUHz = 4;
// NaN goes to the lower limit; it fails both comparisons and would otherwise be returned as it is.
double ClampReal(double v, double lo, double hi) {
    if (std::isnan(v) || v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

std::int32_t ClampWhole(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

void ReportNotANumber() {
    platform::ShowMessage(NotANumberText(), "Quillon", platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
}

// The text of a frequency limit in unit u: the upper limit in "uHz" in the
// general number form, any other in the unit's pattern.
std::string FrequencyLimitText(double value, int u, bool upper) {
    if (upper && u == kUHz) return GeneralNumberText(value);
    return FormatPattern(value, kFrequencyPattern[static_cast<std::size_t>(u)]);
}

// False for -1, which stands for no unit selected; the callers check this before they use the unit
// as an index.
bool ValidUnit(int u) { return u >= 0 && u < static_cast<int>(UnitSize.size()); }

// The frequency a period stands for; a period that is no positive number
// stands for the highest frequency.
double FrequencyOf(double period) {
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // periods.
    if (!(period > 0.0)) return MaxFrequency;
    return 1.0 / period;
}

// Reads a stored default: the default when the key is missing, nothing when
// its text is no number.
std::optional<double> StoredDefault(const char* key, double fallback) {
    const std::string text = platform::GetSetting(kApp, kSection, key, "");
    if (text.empty()) return fallback;
    return TextToNumber(text);
}

}  // namespace

// The limits depend on the instrument type, so they are worked out anew at each Load. The
// frequency limits are the reciprocals in swapped roles: a shortest period of 0.001 s makes 1000
// Hz the highest frequency.
void ComputePropertyLimits() {
    const InstrumentLimits l = ComputeInstrumentLimits(
        InstrumentType, InstrumentType == InstrumentNornA && TenSlotModel);
    MaxVpp = l.MaxVpp;
    MinVpp = l.MinVpp;
    MaxPeriod = l.MaxPeriod;
    MinPeriod = l.MinPeriod;
    MaxFrequency = 1.0 / MinPeriod;
    MinFrequency = 1.0 / MaxPeriod;
}

std::string NotANumberText() {
    if (LanguageIndex == LanguageChinese) return "请输入有效的数字。";
    return "Please enter a valid number.";
}

// ---- Opening, stored defaults, closing ----

bool PropertyModel::Load() {
    // Both flags still hold the last session's state, as the model is shared. When Load returns
    // false, no slot has been taken and CurrentAnalogWave is unchanged, but the caller still has
    // to call Unload to clear the mode.
    TimerEnabled = false;
    applied_ = false;
    ComputePropertyLimits();
    AmplInVolts = true;

    if (PropertyModifyMode) {
        const int slot = ActiveAnalogSlot();
        if (slot < 0) return false;
        slot_ = slot;
        CurrentAnalogWave = slot;
        const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        PropVpp = w.Vpp;
        PropPeriod = w.Period;
        PropMaxDots = w.MaxDots;
        PropQuant = w.Quantization;
    } else {
        // The slot the New command takes next, by the same rule.
        int slot = 0;
        if (AnalogWindowCount > 0) {
            const std::optional<int> free = FindFreeAnalogSlot();
            if (!free) return false;
            slot = *free;
        }
        slot_ = slot;
        CurrentAnalogWave = slot;
        LoadPropertyDefaults();
    }

    // The fields of a freshly loaded form are empty; no unit is selected.
    freqUnit_ = -1;
    periodUnit_ = -1;
    frequencyEntry_ = true;
    ClearFieldTexts();

    Write(PropertyField::Points, FormatPattern(PropMaxDots, "0"));
    Write(PropertyField::Amplitude, FormatPattern(PropVpp, "0.0000"));
    Write(PropertyField::Quantization, FormatPattern(PropQuant, "0"));
    // Comes last and does more than show: it selects the unit, which reads the rounded text back
    // into PropPeriod and brings it within the limits.
    ShowFrequencyInUnit();
    return true;
}

// A missing key gives 4096 points, 2 V, 12 bits or 0.00001 s (100 KHz). A stored text that is no
// number leaves the working value of the last session, and the limits below bring either into
// range. The key names are spelled as in SavePropertyDefaults; both must change together, or
// stored values are no longer found.
void PropertyModel::LoadPropertyDefaults() {
    if (auto v = StoredDefault("MaxDots", 4096)) PropMaxDots = WholeNumber(*v);
    if (auto v = StoredDefault("Ampltude", 2)) PropVpp = *v;
    // The value is limited before it is narrowed to 16 bits. A stored 40000 becomes 32767 and then
    // the most bits allowed; a bare cast would give -25536 and end at the fewest.
    if (auto v = StoredDefault("Quanit", 12))
        PropQuant = static_cast<std::int16_t>(ClampWhole(WholeNumber(*v), -32768, 32767));
    if (auto v = StoredDefault("Period", 0.00001)) PropPeriod = *v;

    ComputePropertyLimits();

    if (PropMaxDots < MinPoints)
        PropMaxDots = MinPoints;
    else if (PropMaxDots > MaxPoints)
        PropMaxDots = MaxPoints;
    PropVpp = ClampReal(PropVpp, MinVpp, MaxVpp);
    if (PropQuant < MinQuantBits)
        PropQuant = static_cast<std::int16_t>(MinQuantBits);
    else if (PropQuant > MaxQuantBits)
        PropQuant = static_cast<std::int16_t>(MaxQuantBits);
    PropPeriod = ClampReal(PropPeriod, MinPeriod, MaxPeriod);
}

void PropertyModel::SavePropertyDefaults() const {
    platform::SaveSetting(kApp, kSection, "MaxDots", GeneralNumberText(PropMaxDots));
    platform::SaveSetting(kApp, kSection, "Ampltude", GeneralNumberText(PropVpp));
    platform::SaveSetting(kApp, kSection, "Quanit", GeneralNumberText(PropQuant));
    platform::SaveSetting(kApp, kSection, "Period", GeneralNumberText(PropPeriod));
}

// Needed after each Load, a failed one included. The texts and the applied flag stay, so Applied()
// can still be asked afterwards.
void PropertyModel::Unload() {
    TimerEnabled = false;
    PropertyModifyMode = false;
}

// ---- Field texts and their change rules ----

const std::string& PropertyModel::Text(PropertyField field) const {
    return FieldText(static_cast<int>(field));
}

void PropertyModel::SetText(PropertyField field, const std::string& text) { Write(field, text); }

void PropertyModel::Write(PropertyField field, const std::string& text) {
    WriteField(static_cast<int>(field), text);
}

// Picks the change rule of the field. These rules stay quiet about unreadable text, which is
// normal halfway through typing; the message comes when the field is left.
void PropertyModel::FieldChanged(int field) {
    switch (static_cast<PropertyField>(field)) {
        case PropertyField::Points: PointsChanged(); break;
        case PropertyField::Amplitude: AmplitudeChanged(); break;
        case PropertyField::Quantization: QuantChanged(); break;
        case PropertyField::Frequency: FrequencyChanged(); break;
        case PropertyField::Period: PeriodChanged(); break;
    }
}

// Only the upper limit is applied here. A number that is too small may be the start of a longer
// one, such as the 1 of 1000, so the lower limit waits for Leave.
void PropertyModel::PointsChanged() {
    const std::optional<double> v = TextToNumber(Text(PropertyField::Points));
    if (!v) return;
    if (*v > MaxPoints) {
        Write(PropertyField::Points, FormatPattern(MaxPoints, "0"));
        return;
    }
    PropMaxDots = WholeNumber(*v);
}

// Both forms end at the same step of 0.1 mV: half a volt shows as "0.5000" in V and "500.0" in mV.
std::string PropertyModel::AmplitudeText(double shownValue) const {
    return AmplInVolts ? FormatPattern(shownValue, "0.0000") : FormatPattern(shownValue, "0.0");
}

// Cuts the text but does not touch PropVpp, which is taken over when the field is left or a unit
// button is clicked. Ok applies PropVpp and not this text, so the field has to be left first.
void PropertyModel::AmplitudeChanged() {
    const std::optional<double> v = TextToNumber(Text(PropertyField::Amplitude));
    if (!v) return;
    if (AmplInVolts) {
        if (*v > MaxVpp) Write(PropertyField::Amplitude, FormatPattern(MaxVpp, "0.0000"));
    } else {
        if (*v > MaxVpp * 1000) Write(PropertyField::Amplitude, FormatPattern(MaxVpp * 1000, "0000.0"));
    }
}

void PropertyModel::QuantChanged() {
    const std::optional<double> v = TextToNumber(Text(PropertyField::Quantization));
    if (!v) return;
    if (*v > MaxQuantBits) {
        Write(PropertyField::Quantization, FormatPattern(MaxQuantBits, "0"));
        return;
    }
    PropQuant = static_cast<std::int16_t>(ClampWhole(WholeNumber(*v), -32768, 32767));
}

void PropertyModel::FrequencyChanged() {
    // While no unit is selected the number has no meaning yet and is not read.
    if (!ValidUnit(freqUnit_)) return;
    const std::optional<double> v = TextToNumber(Text(PropertyField::Frequency));
    if (!v) return;
    const double size = UnitSize[static_cast<std::size_t>(freqUnit_)];
    const double max = MaxFrequency / size;
    if (*v > max) {
        Write(PropertyField::Frequency, FrequencyLimitText(max, freqUnit_, true));
        return;
    }
    // An empty field or a zero leaves the period as it was.
    if (*v > 0) PropPeriod = 1.0 / (*v * size);
}

void PropertyModel::PeriodChanged() {
    if (!ValidUnit(periodUnit_)) return;
    const std::optional<double> v = TextToNumber(Text(PropertyField::Period));
    if (!v) return;
    const auto u = static_cast<std::size_t>(periodUnit_);
    const double max = MaxPeriod / UnitSize[u];
    if (*v > max) {
        Write(PropertyField::Period, FormatPattern(max, kPeriodClampPattern[u]));
        return;
    }
    // A zero is stored as it is: FrequencyOf takes it for the highest frequency, and PeriodLeave
    // and Ok raise it to the shortest period.
    PropPeriod = *v * UnitSize[u];
}

// ---- Leaving a field ----

void PropertyModel::RestoreField(PropertyField field) {
    // Writes the kept working value back in the unit in force. Both timing fields are rebuilt from
    // PropPeriod, so they need a selected unit to change.
    switch (field) {
        case PropertyField::Points: Write(field, FormatPattern(PropMaxDots, "0")); break;
        case PropertyField::Amplitude:
            Write(field, AmplitudeText(AmplInVolts ? PropVpp : PropVpp * 1000));
            break;
        case PropertyField::Quantization: Write(field, FormatPattern(PropQuant, "0")); break;
        case PropertyField::Frequency: ScrollFrequencyUnit(); break;
        case PropertyField::Period: ScrollPeriodUnit(); break;
    }
}

// `readable` must come in as true and is only ever set to false. The caller thus gets the restored
// number to go on with and still learns that the user's own text was refused; nothing is returned
// only when the restored text cannot be read either.
std::optional<double> PropertyModel::ReadOrRestore(PropertyField field, bool& readable) {
    std::optional<double> v = TextToNumber(Text(field));
    if (v) return v;
    // Text that is no number: say so and show the kept value again.
    ReportNotANumber();
    RestoreField(field);
    readable = false;
    return TextToNumber(Text(field));
}

// Returns false when the text was no number, even though a valid value has been put back by then.
// EnterInField relies on this, so that Enter does not apply a value the user did not type.
bool PropertyModel::Leave(PropertyField field) {
    if (field == PropertyField::Frequency) return FrequencyLeave();
    if (field == PropertyField::Period) return PeriodLeave();

    // An emptied points field stays empty: OK refuses it rather than take
    // the least length, which could cut the wave.
    if (field == PropertyField::Points && Text(field).empty()) return true;
    bool readable = true;
    const std::optional<double> v = ReadOrRestore(field, readable);
    if (!v) return false;
    switch (field) {
        case PropertyField::Points:
            if (*v > MaxPoints)
                Write(field, FormatPattern(MaxPoints, "0"));
            else if (*v < MinPoints)
                Write(field, FormatPattern(MinPoints, "0"));
            break;
        case PropertyField::Quantization:
            if (*v > MaxQuantBits)
                Write(field, FormatPattern(MaxQuantBits, "0"));
            else if (*v < MinQuantBits)
                Write(field, FormatPattern(MinQuantBits, "0"));
            break;
        case PropertyField::Amplitude: {
            // The limits are scaled to the unit shown, and PropVpp is read back from the rounded
            // text so that the two agree. Within the limits, 1234.56 mV becomes "1234.6" and
            // PropVpp 1234.6 / 1000 = 1.2346 V.
            const double scale = AmplInVolts ? 1.0 : 1000.0;
            const double value = ClampReal(*v, MinVpp * scale, MaxVpp * scale);
            Write(field, AmplitudeText(value));
            PropVpp = TextToNumber(Text(PropertyField::Amplitude)).value_or(value) / scale;
            break;
        }
        default: break;
    }
    return readable;
}

// Runs when the field is left and also when a unit is selected. The limits are divided by the
// unit's size and so compared in the unit shown; the text is rewritten only when it lies outside
// them.
bool PropertyModel::FrequencyLeave() {
    if (!ValidUnit(freqUnit_)) return true;
    bool readable = true;
    const std::optional<double> v = ReadOrRestore(PropertyField::Frequency, readable);
    if (!v) return false;
    const double size = UnitSize[static_cast<std::size_t>(freqUnit_)];
    const double max = MaxFrequency / size;
    const double min = MinFrequency / size;
    if (*v > max)
        Write(PropertyField::Frequency, FrequencyLimitText(max, freqUnit_, true));
    else if (*v < min)
        Write(PropertyField::Frequency, FrequencyLimitText(min, freqUnit_, false));
    // The text is read again because it may just have been replaced. A low limit can round to zero
    // in its pattern, and the period then stays as it was instead of being divided by zero.
    const std::optional<double> n = TextToNumber(Text(PropertyField::Frequency));
    if (n && *n > 0) PropPeriod = 1.0 / (*n * size);
    return readable;
}

// The counterpart of FrequencyLeave, except that the number is multiplied by the unit's size: 20
// in "uS" sets PropPeriod to 0.00002 s.
bool PropertyModel::PeriodLeave() {
    if (!ValidUnit(periodUnit_)) return true;
    bool readable = true;
    const std::optional<double> v = ReadOrRestore(PropertyField::Period, readable);
    if (!v) return false;
    const auto u = static_cast<std::size_t>(periodUnit_);
    const double max = MaxPeriod / UnitSize[u];
    const double min = MinPeriod / UnitSize[u];
    if (*v > max)
        Write(PropertyField::Period, FormatPattern(max, kPeriodClampPattern[u]));
    else if (*v < min)
        Write(PropertyField::Period, FormatPattern(min, kPeriodClampPattern[u]));
    if (const std::optional<double> n = TextToNumber(Text(PropertyField::Period))) PropPeriod = *n * UnitSize[u];
    return readable;
}

// Allows digits, Backspace (8), Enter (13) and one decimal separator, the last not in whole-number
// fields. A minus sign or an exponent cannot be typed. Pasted text does not come through here, so
// the other rules must still cope with any text.
bool PropertyModel::KeyAllowed(PropertyField field, int keyAscii) const {
    if (keyAscii == 8 || keyAscii == 13) return true;
    if (keyAscii >= '0' && keyAscii <= '9') return true;
    // The cast keeps a separator above 127 from turning negative where char is signed, which no
    // key code would equal.
    if (keyAscii != static_cast<unsigned char>(DecimalSeparator)) return false;
    switch (field) {
        case PropertyField::Points:
        case PropertyField::Quantization: return false;
        case PropertyField::Frequency:
            if (freqUnit_ == kUHz) return false;
            break;
        default: break;
    }
    return Text(field).find(DecimalSeparator) == std::string::npos;
}

// The order matters: Leave moves the typed number into the working values, and Ok then applies
// those.
bool PropertyModel::EnterInField(PropertyField field) {
    if (!Leave(field)) return false;
    return Ok();
}

// ---- Unit buttons ----

void PropertyModel::UnitmVClick() {
    if (!AmplInVolts) return;  // the button of the unit in force is disabled
    // The number stays and only its unit changes: "2.0000" V becomes 2 mV, not 2000 mV, unless the
    // limits cut it. Unreadable text is reported before anything changes, so the old unit stays in
    // force.
    const std::optional<double> n = TextToNumber(Text(PropertyField::Amplitude));
    if (!n) {
        ReportNotANumber();
        return;
    }
    // Switched before the text is rewritten, since AmplitudeChanged chooses its limit by this flag
    // and would hold a number of millivolts against the limit in volts.
    AmplInVolts = false;
    if (*n > MaxVpp * 1000)
        Write(PropertyField::Amplitude, FormatPattern(MaxVpp * 1000, "0.0"));
    else if (*n < MinVpp * 1000)
        Write(PropertyField::Amplitude, FormatPattern(MinVpp * 1000, "0.0"));
    PropVpp = TextToNumber(Text(PropertyField::Amplitude)).value_or(*n) / 1000;
}

void PropertyModel::UnitVClick() {
    if (AmplInVolts) return;
    // As in UnitmVClick the number is kept and not converted: 500 mV is taken as 500 V and cut to
    // MaxVpp if that is lower.
    const std::optional<double> n = TextToNumber(Text(PropertyField::Amplitude));
    if (!n) {
        ReportNotANumber();
        return;
    }
    AmplInVolts = true;
    if (*n > MaxVpp)
        Write(PropertyField::Amplitude, FormatPattern(MaxVpp, "0.0000"));
    else if (*n < MinVpp)
        Write(PropertyField::Amplitude, FormatPattern(MinVpp, "0.0000"));
    PropVpp = TextToNumber(Text(PropertyField::Amplitude)).value_or(*n);
}

// ---- Spin buttons ----

void PropertyModel::SpinPress(int target, int button) {
    // Targets 0 and 1 raise and lower the points by 100, 2 and 3 the bits by 1. The first step is
    // taken here, so a short click works without the timer: 4096 becomes 4196, and 50 less 100
    // stops at 8.
    if (button != 1 || target < 0 || target > 3) return;
    const PropertyField field = target < 2 ? PropertyField::Points : PropertyField::Quantization;
    const std::optional<double> v = TextToNumber(Text(field));
    if (!v) {
        ReportNotANumber();
        return;
    }
    switch (target) {
        case 0: {
            std::int32_t n = WholeNumber(*v + 100);
            if (n > MaxPoints) n = MaxPoints;
            PropMaxDots = n;
            Write(field, FormatPattern(n, "0"));
            break;
        }
        case 1: {
            std::int32_t n = WholeNumber(*v - 100);
            if (n < 8) n = 8;
            PropMaxDots = n;
            Write(field, FormatPattern(n, "0"));
            break;
        }
        case 2: {
            std::int32_t n = WholeNumber(*v + 1);
            if (n > 32) n = 32;
            PropQuant = static_cast<std::int16_t>(n);
            Write(field, FormatPattern(n, "0"));
            break;
        }
        default: {
            std::int32_t n = WholeNumber(*v - 1);
            if (n < 2) n = 2;
            PropQuant = static_cast<std::int16_t>(n);
            Write(field, FormatPattern(n, "0"));
            break;
        }
    }
    // Each press counts its ticks from zero, so the growth of the step does not carry over from an
    // earlier press.
    SpinTicks = 0;
    SpinTarget = target;
    TimerEnabled = true;
}

void PropertyModel::TimerTick() {
    // A tick that arrives after the release does nothing.
    if (!TimerEnabled) return;
    if (SpinTarget == 0 || SpinTarget == 1) {
        // The point step is looked up by the number of ticks since the press, while the bits below
        // move by 1 each tick. Unreadable text is replaced by the kept value here without a
        // message, which would otherwise come up again at every tick.
        ++SpinTicks;
        const double step = SpinBandStep(SpinTicks, PointSpinBands);
        const double base = TextToNumber(Text(PropertyField::Points)).value_or(PropMaxDots);
        const double value = SpinTarget == 0 ? base + step : base - step;
        Write(PropertyField::Points, FormatPattern(value, "0"));
        if (SpinTarget == 0 && value > MaxPoints) Write(PropertyField::Points, FormatPattern(MaxPoints, "0"));
        if (SpinTarget == 1 && value < 8) Write(PropertyField::Points, "8");
    } else {
        const double base = TextToNumber(Text(PropertyField::Quantization)).value_or(PropQuant);
        const double value = SpinTarget == 2 ? base + 1 : base - 1;
        Write(PropertyField::Quantization, FormatPattern(value, "0"));
        if (value > 32) Write(PropertyField::Quantization, "32");
        if (value < 2) Write(PropertyField::Quantization, "2");
    }
}

// Harmless without a press before it; the form also calls it when it closes.
void PropertyModel::SpinRelease() { TimerEnabled = false; }

// ---- Frequency and period entry ----

void PropertyModel::OptFreqClick() {
    // The entry is rebuilt from PropPeriod, so what was entered as a period carries over, in the
    // unit that suits its size.
    frequencyEntry_ = true;
    ShowFrequencyInUnit();
}

void PropertyModel::OptPerClick() {
    frequencyEntry_ = false;
    ShowPeriodInUnit();
}

// The unit list entry (0 mega .. 4 micro, in steps of a thousand) that shows
// v with one to three digits before the point, and v in that unit.
static double InUnit(double v, int& unit) {
    // Each return sets `unit` first and yields the value after the comma: 0.00001 s gives unit 4
    // and 10, 100000 Hz gives unit 1 and 100. The outer units have no further step, so values
    // below 0.000001 show less than 1 and values from 1000000000 on show more than three digits.
    if (v < 0.001) return unit = 4, v * 1000000;
    if (v < 1) return unit = 3, v * 1000;
    if (v < 1000) return unit = 2, v;
    if (v < 1000000) return unit = 1, v / 1000;
    return unit = 0, v / 1000000;
}

void PropertyModel::ShowFrequencyInUnit() {
    int u = 0;
    // A period of 0.00001 s is 100000 Hz and is shown as "100.000000000" in "KHz".
    const double shown = InUnit(FrequencyOf(PropPeriod), u);
    // The number is read only once its own unit is selected, so that it is
    // never taken in the unit that was selected before.
    freqUnit_ = -1;
    Write(PropertyField::Frequency, FormatPattern(shown, kFrequencyPattern[static_cast<std::size_t>(u)]));
    SelectFrequencyUnit(u);
}

void PropertyModel::ShowPeriodInUnit() {
    int u = 0;
    const double shown = InUnit(PropPeriod, u);
    periodUnit_ = -1;
    // The shown pattern is coarser than the limits' one, and selecting the unit reads the text
    // back: within the limits, a period of 3.333333 uS is shown as "3.33" and kept as 3.33 uS from
    // then on.
    Write(PropertyField::Period, FormatPattern(shown, kPeriodShownPattern[static_cast<std::size_t>(u)]));
    SelectPeriodUnit(u);
}

// Picking a unit keeps the number and changes the value: 5 "KHz" turned to "Hz" means 5 Hz, and
// PropPeriod goes from 0.0002 s to 0.2 s, as far as the limits allow.
void PropertyModel::SelectFrequencyUnit(int unit) {
    if (!ValidUnit(unit)) return;
    freqUnit_ = unit;
    FrequencyLeave();
}

void PropertyModel::SelectPeriodUnit(int unit) {
    if (!ValidUnit(unit)) return;
    periodUnit_ = unit;
    PeriodLeave();
}

// The opposite of selecting a unit: the value is kept and the text is written anew in the unit in
// force. The period version below works the same way.
void PropertyModel::ScrollFrequencyUnit() {
    if (!ValidUnit(freqUnit_)) return;
    const auto u = static_cast<std::size_t>(freqUnit_);
    Write(PropertyField::Frequency, FormatPattern(FrequencyOf(PropPeriod) / UnitSize[u], kFrequencyPattern[u]));
}

void PropertyModel::ScrollPeriodUnit() {
    if (!ValidUnit(periodUnit_)) return;
    const auto u = static_cast<std::size_t>(periodUnit_);
    Write(PropertyField::Period, FormatPattern(PropPeriod / UnitSize[u], kPeriodClampPattern[u]));
}

// ---- OK ----

bool PropertyModel::Ok() {
    // Returns true only when the wave's record has been changed. Up to ApplyWaveProperties each
    // refusal leaves the record, the working values and the stored defaults alone.
    if (Text(PropertyField::Points).empty()) {
        platform::ShowMessage(EmptyValueText(), "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    }
    const std::optional<double> points = TextToNumber(Text(PropertyField::Points));
    const std::optional<double> quant = TextToNumber(Text(PropertyField::Quantization));
    const std::optional<double> ampl = TextToNumber(Text(PropertyField::Amplitude));
    // Only the entry in view is checked, and only for being a number; the period applied is
    // PropPeriod. Without a selected unit a 0.0 stands in, so that the check passes.
    const std::optional<double> timing = frequencyEntry_
                                             ? (ValidUnit(freqUnit_) ? TextToNumber(Text(PropertyField::Frequency)) : 0.0)
                                             : (ValidUnit(periodUnit_) ? TextToNumber(Text(PropertyField::Period)) : 0.0);
    if (!points || !quant || !ampl || !timing) {
        ReportNotANumber();
        return false;
    }

    // What is applied always lies within the limits, whatever the fields
    // were left holding.
    WaveProperties p;
    // std::max keeps the upper limit from lying below the lower one, should MaxPoints be less than
    // MinPoints.
    p.MaxDots = ClampWhole(WholeNumber(*points), MinPoints, std::max(MinPoints, MaxPoints));
    p.Quantization = static_cast<std::int16_t>(ClampWhole(WholeNumber(*quant), MinQuantBits, MaxQuantBits));
    p.Vpp = ClampReal(PropVpp, MinVpp, MaxVpp);
    p.Period = ClampReal(PropPeriod, MinPeriod, MaxPeriod);

    // Defined points that the new length cuts are lost for good (a change of
    // properties keeps no undo copy): the user says so first, or goes back
    // to the dialog with nothing changed.
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // With 5000 defined points and a new length of 4096 the question names 904 points. Anything
    // but Yes goes back to the dialog.
    if (PropertyModifyMode && w.DataDots > p.MaxDots &&
        platform::ShowMessage(CutPointsQuestion(static_cast<long long>(w.DataDots) - p.MaxDots), "Quillon",
                              platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::MsgAnswer::Yes)
        return false;

    // Memory running out for the new length is told; the wave, the slot and
    // the stored defaults stay as they were, the dialog open.
    try {
        // Runs before the working values and settings are touched, so that a failure here has
        // nothing else to undo.
        ApplyWaveProperties(w, p, PropertyModifyMode);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(NotEnoughMemoryText(LanguageIndex != LanguageChinese));
        return false;
    }
    // A named object, so that it lives to the end of the function and still covers
    // SavePropertyDefaults below.
    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    PropMaxDots = p.MaxDots;
    PropQuant = p.Quantization;
    PropVpp = p.Vpp;
    PropPeriod = p.Period;

    CurrentAnalogWave = slot_;
    if (PropertyModifyMode) {
        // Only a modified wave is on screen already, so only this branch resets its edit state and
        // redraws; for a new wave the caller is told through PropertyDialogOk.
        ResetAnalogEditState(slot_);
        analog_view::RedrawAnalogView(slot_, true);
    } else {
        PropertyDialogOk = true;
    }
    SavePropertyDefaults();
    TimerEnabled = false;
    applied_ = true;
    return true;
}

// Built on the first call and kept until the program ends, so state carries over between dialogs
// and Load has to reset what must not.
PropertyModel& SharedPropertyModel() {
    static PropertyModel model;
    return model;
}

}  // namespace quillon::analog_ops
