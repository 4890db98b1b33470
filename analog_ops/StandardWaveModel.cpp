/*
 * Holds the parameters of a standard wave as field texts and as numbers, previews the shape and
 * writes it into the active wave. Load chooses the wave and fills the numbers from a picked
 * segment or from the settings. Each text change runs a rule that bounds the value, updates its
 * number and asks for a preview, which is made once at the end of the outermost Act. Leaving a
 * field adds the minimums that typing must not enforce. Ok then combines a math operand, replaces
 * the selection or appends a segment. All of these index the wave table with slot_, so Load must
 * have succeeded.
 */
#include "analog_ops/StandardWaveModel.h"

#include "analog_ops/MathBuffers.h"
#include "analog_ops/WaveEdits.h"
#include "analog_view/DrawAnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Undo.h"
#include "corvex/CorvexBinding.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>

namespace quillon::analog_ops {
using namespace core;
using namespace corvex;

// Each caller gets the same buffers, so the operand that Ok makes is still there after the dialog
// has closed.
WaveMathBuffers& MathBuffers() {
    static WaveMathBuffers buffers;
    return buffers;
}

namespace {
constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_InsertWave";
constexpr SpinBands kShapeBands = {1, 5, 10, 20, 50, 100};

// Differs from std::clamp in two ways that callers rely on. NaN becomes the lower limit and does
// not pass through into the integer conversions, and a range with hi below lo is still defined:
// values below lo give lo and the others give hi.
double Clamp(double v, double lo, double hi) {
    if (std::isnan(v) || v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// The value is bounded before the cast, so 40000 becomes 32767 and does not wrap to a negative
// number.
std::int16_t Whole16(double v) {
    return static_cast<std::int16_t>(std::clamp(WholeNumber(v), -32768, 32767));
}

// A remembered value: nothing when the key is missing or does not read as a
// number.
std::optional<double> Stored(const char* key) {
    const std::string text = platform::GetSetting(kApp, kSection, key, "");
    if (text.empty()) return std::nullopt;
    const std::optional<double> v = TextToNumber(text);
    // Infinity and NaN count as a missing key, so the caller's default is used.
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

const char* Caption(const char* english, const char* chinese) {
    return LanguageIndex == LanguageEnglish ? english : chinese;
}
}  // namespace

// Runs an action that may rewrite several fields, each of which can ask for a preview. Nested
// calls only raise actDepth_; the outermost one sees the depth return to 0 and regenerates once.
// Leaving the amplitude, for example, can also move the offset, yet draws a single preview. Code
// that changes fields from outside a rule should go through here, or the requested preview waits
// until the next Act.
template <class F>
void StandardWaveModel::Act(F&& action) {
    ++actDepth_;
    action();
    --actDepth_;
    if (actDepth_ == 0 && previewWanted_) {
        previewWanted_ = false;
        Regenerate();
    }
}

// ---- Opening ----

bool StandardWaveModel::Load() {
    TimerEnabled = false;
    // Keeps Regenerate from drawing with half-loaded numbers. The flag is lifted in the last Act
    // below, and it stays set when Load returns false.
    suspended_ = true;
    previewWanted_ = false;
    slot_ = TakeActiveWave();
    if (slot_ < 0) return false;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    if (w.HasSelection && SelectionInData(w)) {
        if (WaveMathMode) StandardWaveType = 0;
        const std::int32_t selected = w.SelEnd - w.SelStart + 1;
        // A segment is re-edited only when its index lies within both the recorded count and the
        // vector itself, since the two are stored separately.
        const bool picked = EditSegmentMode && w.PickedSegment >= 0 && w.PickedSegment < w.SegmentCount &&
                            static_cast<std::size_t>(w.PickedSegment) < w.Segments.size();
        if (picked) {
            const SegmentRecord& s = w.Segments[static_cast<std::size_t>(w.PickedSegment)];
            StdDotNum = selected;
            StdAmpl = s.Amplitude;
            StdOffset = s.Offset;
            // At least one cycle, because the period below divides by it.
            StdCycles = std::max(1, s.Cycles);
            StdPhase = s.Phase;
            StdDuty = s.Duty;
            StdPulseWidth = s.PulseWidth;
            StdPulseSlope = s.PulseSlope;
            StdSymmetry = s.Symmetry;
            StdOverZero = s.OverZero;
            StdDamp = s.Damp;
            // The segment stores its pulse in points but the fields show percent of a period. With
            // 1000 points and 4 cycles the period is 250 points, so a width of 50 shows as 20
            // percent.
            const double period = static_cast<double>(StdDotNum) / StdCycles;
            StdPulsePercent = {StdPulseWidth / period * 100, StdPulseSlope / period * 100};
        } else {
            LoadInsertDefaults(StandardWaveType, true);
        }
        // New levels start out as long as the selection they replace, whatever count was
        // remembered.
        StdDotNum = selected;
    } else {
        LoadInsertDefaults(StandardWaveType, false);
        // The room is worked out in 64 bits so that the sums with the point counts cannot
        // overflow.
        const std::int64_t free = std::int64_t{w.MaxDots} - w.DataDots;
        // No free point: nothing to insert, the dialog closes at once.
        if (free < 1) return false;
        // With 1000 points of capacity and 900 in use, a remembered count of 200 is cut to the 100
        // that fit.
        if (w.DataDots + std::int64_t{StdDotNum} > w.MaxDots) StdDotNum = static_cast<std::int32_t>(free);
    }
    type_ = std::clamp<int>(StandardWaveType, 0, 9);
    AmplInVolts = true;
    OffsetInVolts = true;
    ClearFieldTexts();
    // Writing the texts runs the change rules, which may adjust the numbers once more. suspended_
    // has to be cleared inside the action, because the single Regenerate follows directly after
    // it.
    Act([this] {
        Write(DotnumTxt, StdDotNum);
        WriteField(AmplTxt, FormatPattern(StdAmpl, "0.0000"));
        WriteField(OffsetTxt, FormatPattern(StdOffset, "0.0000"));
        Write(CyclesTxt, StdCycles);
        Write(PhaseTxt, StdPhase, "000");
        SelectType(type_);
        suspended_ = false;
        RequestPreview();
    });
    return true;
}

// Fills the numbers from the settings, each with a default and a range. The order matters: the
// offset range needs the amplitude, the cycle limit needs the point count, and the pulse
// percentages need both the count and the cycles.
void StandardWaveModel::LoadInsertDefaults(int type, bool selected) {
    if (type == WaveNone) return;
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // The default count is a tenth of the capacity, unless that tenth is under 200 points. A
    // capacity of 10000 gives 1000, while a capacity of 1000 gives the full 1000.
    std::int64_t d = w.MaxDots / 10.0 >= 200 ? WholeNumber(w.MaxDots / 10.0) : w.MaxDots;
    // Without a selection the points are appended, so the default is cut to the free room. On a
    // full wave the numbers stay as they were, and Load then returns false by its own check.
    if (!selected && w.DataDots + d > w.MaxDots) {
        d = std::int64_t{w.MaxDots} - w.DataDots;
        if (d < 1) return;
    }
    // Each value read is held within its field's limits.
    const double half = w.Vpp / 2;
    StdDotNum = WholeNumber(Clamp(Stored("DotNum").value_or(static_cast<double>(d)), 2, std::max(2, MaxPoints)));
    // The default of Vpp is brought down to half of it by the limit, so a window of 10 V starts
    // with an amplitude of 5 V, the full swing.
    StdAmpl = static_cast<float>(Clamp(Stored("Ampl").value_or(w.Vpp), MinVpp / 2, half));
    StdOffset = static_cast<float>(Stored("Offset").value_or(0));
    const double h = type == WaveDC ? 0 : StdAmpl;
    // With half the window at 5 V and an amplitude of 3 V the offset may run from -2 to 2 V. DC
    // has no swing and gets -5 to 5 V. The comparisons with 0 keep the lower limit from passing
    // the upper one.
    StdOffset = static_cast<float>(Clamp(StdOffset, std::min(0.0, h - half), std::max(0.0, half - h)));
    // Two points per cycle are the minimum, so 100 points allow up to 50 cycles.
    StdCycles = WholeNumber(Clamp(Stored("Period").value_or(1), 1, std::max(1, StdDotNum / 2)));
    StdPhase = static_cast<float>(Clamp(Stored("Phase").value_or(0), 0, 359));
    StdDuty = Whole16(Clamp(Stored("Duty").value_or(50), 20, 80));
    StdSymmetry = Whole16(Clamp(Stored("symmetry").value_or(50), 0, 100));
    // With both flags false the percentages are worked out from the current pulse width and edge,
    // which have no key of their own in the settings.
    RecomputePulse(false, false);
    StdDamp = static_cast<float>(Clamp(Stored("Damp").value_or(-5), -15, 15));
    StdOverZero = Whole16(Clamp(Stored("Overzero").value_or(10), 1, 100));
}

// Writes just the parameters that the type uses, so the remembered values of the others survive.
// Inserting a DC level, for instance, leaves the stored amplitude and cycles alone.
void StandardWaveModel::SaveInsertDefaults(int type) const {
    if (type == WaveNone) return;
    auto save = [](const char* key, double v) { platform::SaveSetting(kApp, kSection, key, GeneralNumberText(v)); };
    save("DotNum", StdDotNum);
    if (type != WaveDC) save("Ampl", StdAmpl);
    save("Offset", StdOffset);
    if (type != WaveNoise && type != WaveDC) {
        save("Period", StdCycles);
        save("Phase", StdPhase);
    }
    if (type == WaveSquare) save("Duty", StdDuty);
    if (type == WaveRamp) save("symmetry", StdSymmetry);
    if (type == WaveExpRise || type == WaveExpFall) save("Damp", StdDamp);
    if (type == WaveSinc) save("Overzero", StdOverZero);
}

// Works in two passes: the first builds the layout for the type, the second writes the type's
// values into the parameter fields. Those writes run the parameter rules, which switch on type_,
// so SelectType sets type_ before calling this.
void StandardWaveModel::ShowTypeParameters(int type) {
    Layout l;
    // The enabled button of each pair is the unit not in use: while the amplitude is in volts,
    // only its mV button can be clicked.
    l.unitV = !AmplInVolts;
    l.unitmV = AmplInVolts;
    l.unitV1 = !OffsetInVolts;
    l.unitmV1 = OffsetInVolts;
    switch (type) {
        case WaveSquare:
            l.para1 = l.percent1 = true;
            l.para1Caption = Caption("Duty", "占空比");
            break;
        case WaveRamp:
            l.para1 = l.percent1 = true;
            l.para1Caption = Caption("Symmetry", "对称度");
            break;
        case WavePulse:
            l.para1 = l.para2 = l.percent1 = l.percent2 = true;
            l.para1Caption = Caption("PWidth", "脉宽");
            l.para2Caption = Caption("Slope", "边沿");
            break;
        case WaveExpRise:
        case WaveExpFall:
            l.para1 = true;
            l.para1Caption = Caption("Damp", "阻尼");
            break;
        case WaveNoise: l.cyclesPhase = false; break;
        case WaveSinc:
            l.para1 = true;
            l.para1Caption = Caption("Overzero", "过零点");
            break;
        case WaveDC:
            l.amplitude = l.cyclesPhase = false;
            l.unitV = layout_.unitV;  // its unit buttons stay as they are
            l.unitmV = layout_.unitmV;
            break;
        case WaveNone:
            l.points = l.amplitude = l.offset = l.cyclesPhase = false;
            l.unitV = l.unitmV = l.unitV1 = l.unitmV1 = false;
            break;
        default: break;
    }
    // The wave math operand always has the selection's length.
    if (WaveMathMode) l.points = false;
    layout_ = l;
    // The parameter fields show the values of the type.
    switch (type) {
        case WaveSquare: Write(Para1Txt, StdDuty); break;
        case WaveRamp: Write(Para1Txt, StdSymmetry); break;
        case WavePulse:
            // Both percentages are already set at this point, so the rule for the width checks it
            // against the right edge value even though the edge text is written second.
            Write(Para1Txt, StdPulsePercent[0], "0.00");
            Write(Para2Txt, StdPulsePercent[1], "0.00");
            break;
        case WaveExpRise:
        case WaveExpFall: Write(Para1Txt, StdDamp, "0.0000"); break;
        case WaveSinc: Write(Para1Txt, StdOverZero); break;
        default: break;
    }
}

void StandardWaveModel::SelectType(int type) {
    if (type < 0 || type > 9) return;
    Act([this, type] {
        // type_ has to change first, since the parameter rules and the offset range both depend on
        // it.
        type_ = type;
        ShowTypeParameters(type);
        // DC may use offsets that leave no room for a swing. With half the window at 5 V, a DC
        // offset of 4 V comes down to 2 V when a shape with an amplitude of 3 V is chosen.
        if (type != WaveDC) ClampOffsetToRange();
        RequestPreview();
    });
}

void StandardWaveModel::Unload() {
    // Both flags must be cleared when the dialog ends: the first stops the repeating spin step,
    // and the second would make the next Load read a picked segment in place of the remembered
    // values.
    TimerEnabled = false;
    EditSegmentMode = false;
}

// ---- Limits ----

std::int64_t StandardWaveModel::PointLimit() const {
    // Replacing a selection frees its own points. With a capacity of 1000, 900 points in use and
    // 50 selected, up to 150 points can be made.
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    std::int64_t p = std::int64_t{w.MaxDots} - w.DataDots;
    if (w.HasSelection) p += std::int64_t{w.SelEnd} - w.SelStart + 1;
    return p;
}

// The offset keeps the whole swing of the wave (offset ± amplitude) within
// the window; DC may use the full range.
double StandardWaveModel::OffsetUpper() const {
    const double half = AnalogWaves[static_cast<std::size_t>(slot_)].Vpp / 2;
    return type_ == WaveDC ? half : std::max(0.0, half - std::max(0.0f, StdAmpl));
}
double StandardWaveModel::OffsetLower() const { return -OffsetUpper(); }

// The flags choose the direction. With both false the percentages follow from the point counts; a
// true flag turns that percentage into points. For 1000 points and 4 cycles, a width of 20 percent
// becomes 50 points. The callers that change the points or cycles pass true for both, so the
// percentages hold and the point counts follow the new period.
void StandardWaveModel::RecomputePulse(bool width, bool slope) {
    // Without points or cycles there is no period: the pulse is 0.
    if (StdCycles <= 0 || StdDotNum <= 0) {
        if (!width && !slope) StdPulsePercent = {0.0, 0.0};
        return;
    }
    const double period = static_cast<double>(StdDotNum) / StdCycles;
    if (!width && !slope) {
        StdPulsePercent = {StdPulseWidth / period * 100, StdPulseSlope / period * 100};
        return;
    }
    if (width) StdPulseWidth = WholeNumber(StdPulsePercent[0] / 100 * period);
    if (slope) StdPulseSlope = WholeNumber(StdPulsePercent[1] / 100 * period);
}

// The value is given in volts either way; 1.25 becomes 1.2500 in volts or 1250.0 in millivolts.
std::string StandardWaveModel::VoltText(double volts, bool inVolts) const {
    return inVolts ? FormatPattern(volts, "0.0000") : FormatPattern(volts * 1000, "0.0");
}

// Rewrites the offset text even when the value is already in range, which also brings it into the
// current unit's format. The small tolerance keeps rounding noise from counting as out of range.
void StandardWaveModel::ClampOffsetToRange() {
    const double upper = OffsetUpper(), lower = OffsetLower();
    if (StdOffset > upper + 1e-12)
        WriteField(OffsetTxt, VoltText(upper, OffsetInVolts));
    else if (StdOffset < lower - 1e-12)
        WriteField(OffsetTxt, VoltText(lower, OffsetInVolts));
    else
        WriteField(OffsetTxt, VoltText(StdOffset, OffsetInVolts));
    // Reads the offset back from the text just written, so that the number and the display agree.
    OffsetChanged();
}

// ---- Change rules ----

void StandardWaveModel::SetText(int field, const std::string& text) {
    // The field's rule may rewrite other fields too; running it inside Act gives one preview for
    // the whole change.
    Act([&] { WriteField(field, text); });
}

void StandardWaveModel::FieldChanged(int field) {
    switch (field) {
        case DotnumTxt: DotsChanged(); break;
        case AmplTxt: AmplChanged(); break;
        case OffsetTxt: OffsetChanged(); break;
        case CyclesTxt: CyclesChanged(); break;
        case PhaseTxt: PhaseChanged(); break;
        case Para1Txt: Para1Changed(); break;
        case Para2Txt: Para2Changed(); break;
        default: break;
    }
}

void StandardWaveModel::DotsChanged() {
    const std::optional<double> n = Number(DotnumTxt);
    // The limit is compared as a double, so a huge typed number is caught before it is converted
    // to an integer.
    if (!n || *n > static_cast<double>(PointLimit())) {
        Write(DotnumTxt, static_cast<double>(PointLimit()));
        return;  // the rewrite ran this rule within the limit
    }
    StdDotNum = std::max(0, WholeNumber(*n));
    // The pulse keeps its percentages when the count changes. A width of 20 percent at 4 cycles
    // goes from 50 to 100 points when 1000 points become 2000.
    RecomputePulse(true, true);
    // The cycles stay within half the points.
    if (StdDotNum >= 2 && 2.0 * StdCycles > StdDotNum) Write(CyclesTxt, StdDotNum / 2);
    if (*n > 0) RequestPreview();
}

void StandardWaveModel::AmplChanged() {
    // The factor from volts to the unit shown. Text is divided by it on the way in, while limits
    // are multiplied by it before being compared with the text.
    const double k = AmplInVolts ? 1 : 1000;
    const double half = AnalogWaves[static_cast<std::size_t>(slot_)].Vpp / 2;
    const std::optional<double> a = Number(AmplTxt);
    // A text that does not read counts as above the limit.
    if (a && *a <= half * k) {
        // No lower bound while typing; a pasted negative counts as 0.
        StdAmpl = static_cast<float>(std::max(0.0, *a / k));
    } else {
        WriteField(AmplTxt, AmplInVolts ? FormatPattern(half, "0.0000") : FormatPattern(half * 1000, "0.0"));
        StdAmpl = static_cast<float>(half);
    }
    // A larger swing leaves less room for the offset. With half the window at 5 V and an offset of
    // 2 V, raising the amplitude from 3 to 4 V moves the offset to 1 V.
    if (type_ != WaveDC) ClampOffsetToRange();
    RequestPreview();
}

void StandardWaveModel::OffsetChanged() {
    const double k = OffsetInVolts ? 1 : 1000;
    const std::optional<double> o = Number(OffsetTxt);
    if (!o || *o / k > OffsetUpper() + 1e-12)
        WriteField(OffsetTxt, VoltText(OffsetUpper(), OffsetInVolts));
    else if (*o / k < OffsetLower() - 1e-12)
        WriteField(OffsetTxt, VoltText(OffsetLower(), OffsetInVolts));
    // The text carries a fixed number of decimals, so a limit written into the field can read back
    // slightly beyond the true one. This last clamp keeps the number itself within the range.
    StdOffset = static_cast<float>(Clamp(Number(OffsetTxt).value_or(0) / k, OffsetLower(), OffsetUpper()));
    RequestPreview();
}

void StandardWaveModel::CyclesChanged() {
    const std::optional<double> v = Number(CyclesTxt);
    // A cycle needs two points at least, so 101 points allow 50 cycles.
    if (!v || 2 * *v > StdDotNum) Write(CyclesTxt, StdDotNum / 2);
    const double c = Number(CyclesTxt).value_or(1);
    // A number below 1 counts as one cycle while typing, and the text is left alone until the
    // field is left.
    StdCycles = c >= 1 ? WholeNumber(c) : 1;
    RecomputePulse(true, true);
    RequestPreview();
}

void StandardWaveModel::PhaseChanged() {
    const std::optional<double> v = Number(PhaseTxt);
    if (!v || *v > 359)
        WriteField(PhaseTxt, "359");
    else if (*v < 0)
        WriteField(PhaseTxt, "000");
    StdPhase = static_cast<float>(Clamp(Number(PhaseTxt).value_or(0), 0, 359));
    RequestPreview();
}

void StandardWaveModel::Para1Changed() {
    const std::optional<double> v = Number(Para1Txt);
    switch (type_) {
        case WaveSquare:
            if (!v || *v > 80) Write(Para1Txt, 80);
            // The lower limit of 20 waits for Leave. Enforcing it here would turn the 5 typed on
            // the way to 50 into 20.
            StdDuty = Whole16(Clamp(Number(Para1Txt).value_or(80), 0, 80));
            break;
        case WaveRamp:
            if (!v || *v > 100)
                Write(Para1Txt, 100);
            else if (*v < 0)
                Write(Para1Txt, 0);
            StdSymmetry = Whole16(Clamp(Number(Para1Txt).value_or(100), 0, 100));
            break;
        case WavePulse: {
            // Width and edge share one period and may not pass 100 percent together: with an edge
            // of 10 the width goes up to 90. Only the width is converted to points afterwards, as
            // the edge has not changed.
            const double s = StdPulsePercent[1];
            if (!v || *v + s > 100) Write(Para1Txt, 100 - s, "0.00");
            StdPulsePercent[0] = Clamp(Number(Para1Txt).value_or(100 - s), 0, 100 - s);
            RecomputePulse(true, false);
            break;
        }
        case WaveExpRise:
        case WaveExpFall:
            if (!v || *v > 15)
                Write(Para1Txt, 15, "0.000");
            else if (*v < -15)
                Write(Para1Txt, -15, "0.000");
            StdDamp = static_cast<float>(Clamp(Number(Para1Txt).value_or(15), -15, 15));
            break;
        case WaveSinc:
            // No limit while typing; the generator gets 1..100.
            if (v) StdOverZero = Whole16(Clamp(*v, -32768, 32767));
            break;
        default: break;
    }
    RequestPreview();
}

void StandardWaveModel::Para2Changed() {
    const std::optional<double> v = Number(Para2Txt);
    const double w = StdPulsePercent[0];
    if (type_ == WavePulse) {
        if (!v || *v + w > 100)
            Write(Para2Txt, 100 - w, "0.00");
        else if (*v > w)
            Write(Para2Txt, w, "0.00");
        else if (*v < 0)
            Write(Para2Txt, 0, "0.00");
        // The edge may be neither longer than the width nor longer than what the width leaves of
        // the period. A width of 30 allows 30, and a width of 70 also allows 30.
        StdPulsePercent[1] = Clamp(Number(Para2Txt).value_or(0), 0, std::min(w, 100 - w));
    } else if (v) {
        StdPulsePercent[1] = *v;
    }
    RecomputePulse(false, true);
    RequestPreview();
}

// ---- Leaving a field ----

void StandardWaveModel::Leave(int field) {
    // Applies the full range of the field, including the minimums that the change rules let pass.
    // The field is read once before any rewriting, and a text that does not read as a number goes
    // to the upper limit, as it does while typing.
    Act([this, field] {
        const std::optional<double> v = Number(field);
        switch (field) {
            case DotnumTxt:
                if (!v || *v > static_cast<double>(PointLimit()))
                    Write(DotnumTxt, static_cast<double>(PointLimit()));
                else if (*v < 2)
                    WriteField(DotnumTxt, "2");
                break;
            case AmplTxt: {
                const double k = AmplInVolts ? 1 : 1000;
                const double half = AnalogWaves[static_cast<std::size_t>(slot_)].Vpp / 2;
                // The limits are scaled to the unit shown, because the text itself is clamped. The
                // minimum is half of MinVpp, the same as for a remembered amplitude.
                const double a = Clamp(v.value_or(half * k), MinVpp / 2 * k, half * k);
                WriteField(AmplTxt, AmplInVolts ? FormatPattern(a, "0.0000") : FormatPattern(a, "0.0"));
                // The number is taken back from the formatted text, so it matches the decimals the
                // user sees.
                StdAmpl = static_cast<float>(Number(AmplTxt).value_or(a) / k);
                if (type_ != WaveDC) ClampOffsetToRange();
                break;
            }
            case OffsetTxt: {
                const double k = OffsetInVolts ? 1 : 1000;
                const double o = Clamp(v ? *v / k : OffsetUpper(), OffsetLower(), OffsetUpper());
                WriteField(OffsetTxt, VoltText(o, OffsetInVolts));
                StdOffset = static_cast<float>(Clamp(Number(OffsetTxt).value_or(0) / k, OffsetLower(), OffsetUpper()));
                break;
            }
            case CyclesTxt:
                if (!v || 2 * *v > StdDotNum)
                    Write(CyclesTxt, StdDotNum / 2);
                else if (*v < 1)
                    WriteField(CyclesTxt, "1");
                break;
            case PhaseTxt:
                // A zero is rewritten as well, so that a typed 0 shows in the three-digit form.
                if (!v || *v > 359)
                    WriteField(PhaseTxt, "359");
                else if (*v <= 0)
                    WriteField(PhaseTxt, "000");
                StdPhase = static_cast<float>(Clamp(Number(PhaseTxt).value_or(0), 0, 359));
                break;
            case Para1Txt:
                switch (type_) {
                    case WaveSquare: Write(Para1Txt, Clamp(v.value_or(80), 20, 80)); break;
                    case WaveRamp: Write(Para1Txt, Clamp(v.value_or(100), 0, 100)); break;
                    case WavePulse: {
                        const double s = StdPulsePercent[1];
                        const double x = v.value_or(100 - s);
                        // The width may not be smaller than the edge, nor leave less than the edge
                        // takes. With an edge of 10, a typed 5 becomes 10 and a typed 95 becomes
                        // 90.
                        Write(Para1Txt, x + s > 100 ? 100 - s : (x >= s ? x : s), "0.00");
                        break;
                    }
                    case WaveExpRise:
                    case WaveExpFall: Write(Para1Txt, Clamp(v.value_or(15), -15, 15), "0.000"); break;
                    case WaveSinc:
                        // The change rule does not limit this value, so the bounds of 1 to 100 are
                        // applied here to the text and then to the number.
                        Write(Para1Txt, Clamp(v.value_or(100), 1, 100));
                        StdOverZero = Whole16(Clamp(Number(Para1Txt).value_or(100), 1, 100));
                        break;
                    default: break;
                }
                break;
            case Para2Txt:
                if (type_ == WavePulse) {
                    const double w = StdPulsePercent[0];
                    const double x = v.value_or(100 - w);
                    // The edge is brought under the width here: with a width of 30, a typed 50
                    // becomes 30.
                    Write(Para2Txt, x + w > 100 ? 100 - w : (x > w ? w : (x < 0 ? 0 : x)), "0.00");
                }
                break;
            default: break;
        }
    });
}

void StandardWaveModel::EnterRule(int field) {
    // The phase and the pulse edge keep their typed text; the other fields
    // are left first.
    if (field != PhaseTxt && field != Para2Txt) Leave(field);
}

bool StandardWaveModel::KeyAllowed(int field, int keyAscii) const {
    // Without a caret the key is judged as if typed at the end, so a minus for the damping is
    // accepted only while the field is empty.
    return KeyAllowedAt(field, keyAscii, static_cast<int>(Text(field).size()));
}

bool StandardWaveModel::KeyAllowedAt(int field, int keyAscii, int caret) const {
    // Codes 8 and 13 are backspace and Enter, which have to pass in each field along with the
    // digits.
    if (keyAscii == 8 || keyAscii == 13 || (keyAscii >= '0' && keyAscii <= '9')) return true;
    const std::string& text = Text(field);
    // The cast matters where char is signed: a separator above 127 would otherwise be negative and
    // never equal the key code. A second separator is refused, and so is a second minus below.
    const bool separator = keyAscii == static_cast<unsigned char>(DecimalSeparator) &&
                           text.find(DecimalSeparator) == std::string::npos;
    const bool minus = keyAscii == '-' && text.find('-') == std::string::npos;
    switch (field) {
        case AmplTxt: return separator;
        case OffsetTxt: return separator || minus;
        case Para2Txt: return separator;
        case Para1Txt:
            switch (type_) {
                case WavePulse: return separator;
                case WaveExpRise:
                // A minus is good only in front of the number, hence the caret test. The offset
                // has no such test.
                case WaveExpFall: return separator || (minus && caret == 0);
                case WaveSquare:
                case WaveRamp:
                case WaveSinc: return false;
                default: return true;
            }
        default: return false;
    }
}

// ---- Unit buttons ----

void StandardWaveModel::UnitVClick() {
    Act([this] {
        const double half = AnalogWaves[static_cast<std::size_t>(slot_)].Vpp / 2;
        // The unit changes before the text is read, and the digits are not converted. A field that
        // showed 2500.0 in millivolts is now read as 2500 V and is cut to half the window.
        AmplInVolts = true;
        StdAmpl = static_cast<float>(Number(AmplTxt).value_or(half));
        // Both sides are compared as float. StdAmpl is rounded to float, so against the double
        // limit a value exactly at the limit could count as above it.
        if (StdAmpl > static_cast<float>(half)) {
            WriteField(AmplTxt, FormatPattern(half, "0.0000"));
            StdAmpl = static_cast<float>(half);
        } else if (StdAmpl < static_cast<float>(MinVpp / 2)) {
            StdAmpl = static_cast<float>(MinVpp / 2);
            WriteField(AmplTxt, FormatPattern(MinVpp / 2, "0.0000"));
        }
        if (type_ != WaveDC) ClampOffsetToRange();
        RequestPreview();
        // The form reads these flags in its next Sync, where the button just used is disabled and
        // its partner enabled.
        layout_.unitV = false;
        layout_.unitmV = true;
    });
}

void StandardWaveModel::UnitmVClick() {
    Act([this] {
        const double half = AnalogWaves[static_cast<std::size_t>(slot_)].Vpp / 2;
        AmplInVolts = false;
        // The digits stay here too: a field showing 2.5000 V is now read as 2.5 mV, which is
        // 0.0025 V, and is raised if that is below half of MinVpp.
        StdAmpl = static_cast<float>(Number(AmplTxt).value_or(half * 1000) / 1000);
        if (StdAmpl > static_cast<float>(half)) {
            WriteField(AmplTxt, FormatPattern(half * 1000, "0.0"));
            StdAmpl = static_cast<float>(half);
        } else if (StdAmpl < static_cast<float>(MinVpp / 2)) {
            StdAmpl = static_cast<float>(MinVpp / 2);
            WriteField(AmplTxt, FormatPattern(MinVpp * 1000 / 2, "0.0"));
        }
        if (type_ != WaveDC) ClampOffsetToRange();
        RequestPreview();
        layout_.unitV = true;
        layout_.unitmV = false;
    });
}

void StandardWaveModel::UnitV1Click() {
    Act([this] {
        // The flag has to change before OffsetChanged, which reads the same digits in the new unit
        // and enforces the range. A text of 1.5 in volts means 0.0015 V after UnitmV1Click.
        OffsetInVolts = true;
        OffsetChanged();
        layout_.unitV1 = false;
        layout_.unitmV1 = true;
    });
}

void StandardWaveModel::UnitmV1Click() {
    Act([this] {
        OffsetInVolts = false;
        OffsetChanged();
        layout_.unitV1 = true;
        layout_.unitmV1 = false;
    });
}

// ---- Spin buttons ----

void StandardWaveModel::StepField(int target, double step) {
    // Spin targets come in pairs for points, cycles and phase, with an even number for up and the
    // odd one after it for down. The comparisons below depend on that order.
    const bool up = target % 2 == 0;
    if (target <= DotNumDn) {
        const double v = Number(DotnumTxt).value_or(StdDotNum);
        double n = std::nearbyint(up ? v + step : v - step);
        if (up && n > MaxPoints) n = MaxPoints;
        // Stepping down stops at 8 points, while a typed count may go as low as 2. From 100
        // points, one step of 100 would give 0 and so ends at 8.
        if (!up && n < 8) n = 8;
        Write(DotnumTxt, n);
    } else if (target <= CyclesDn) {
        const double v = Number(CyclesTxt).value_or(StdCycles);
        // Only the minimum is set here; the rule for the cycles, run by the write, holds the upper
        // limit.
        Write(CyclesTxt, std::max(1.0, std::nearbyint(up ? v + step : v - step)));
    } else {
        const double v = Number(PhaseTxt).value_or(StdPhase);
        // The phase stops at its ends and does not wrap: a step up from 359 stays at 359.
        Write(PhaseTxt, Clamp(std::nearbyint(up ? v + step : v - step), 0, 359));
    }
}

void StandardWaveModel::SpinPress(int target, int button) {
    if (button != 1 || target < DotNumUp || target > PhaseDn) return;
    Act([this, target] {
        // A single press moves by 100 points, or by one cycle or degree. The step is made before
        // the repeat starts, so a short click counts once.
        StepField(target, target <= DotNumDn ? 100 : 1);
        StartRepeat(target);
    });
}

void StandardWaveModel::TimerTick() {
    // A tick that arrives after the repeat was stopped must not change the field.
    if (!TimerEnabled) return;
    Act([this] {
        // The count of ticks so far goes into the choice of step, so the step can depend on how
        // long the button has been held.
        ++SpinTicks;
        StepField(SpinTarget, SpinBandStep(SpinTicks, SpinTarget <= DotNumDn ? PointSpinBands : kShapeBands));
    });
}

// ---- Preview ----

std::int32_t StandardWaveModel::PreviewCount() const {
    // Counts from the text and not from StdDotNum, bounded by the buffer so that the form never
    // draws past its end.
    const std::optional<double> n = Number(DotnumTxt);
    return std::clamp(n ? WholeNumber(*n) : 0, 0, static_cast<std::int32_t>(preview_.size()));
}

// Writes count points from index first and leaves the rest of the vector alone. Amplitude and
// offset are passed as fractions of half the window: with Vpp at 10 V, an amplitude of 2.5 V goes
// in as 0.5. Unusable arguments leave the points unchanged and report nothing, so callers must
// size the vector beforehand.
void StandardWaveModel::Generate(std::vector<WavePoint>& points, std::int32_t first, std::int32_t count) const {
    const double half = AnalogWaves[static_cast<std::size_t>(slot_)].Vpp / 2;
    // The negated comparison also refuses a NaN window, and adding as size_t keeps the end index
    // from overflowing 32 bits.
    if (count < 1 || first < 0 || !(half > 0) || std::size_t(first) + std::size_t(count) > points.size()) return;
    // Whatever the fields were left holding, the generator gets a shape it
    // can draw: at least one cycle, zero crossings 1..100.
    const std::int32_t cycles = std::clamp(StdCycles, 1, std::max(1, count));
    CorvexDrawCurves(points.data(), first, count, static_cast<std::int16_t>(type_),
                     static_cast<float>(StdAmpl / half), static_cast<float>(StdOffset / half), cycles, StdPhase,
                     StdDuty, StdPulseWidth, StdPulseSlope, StdSymmetry,
                     static_cast<std::int16_t>(std::clamp<int>(StdOverZero, 1, 100)), StdDamp);
    // The exponential shapes with a positive damping rise past the shape's
    // -1..+1: their levels are held within the window's full scale. The other
    // shapes stay within offset ± amplitude, which the fields keep inside it.
    const bool grows = (type_ == WaveExpRise || type_ == WaveExpFall) && StdDamp > 0;
    if (!grows) return;
    for (std::int32_t i = first; i < first + count; ++i) {
        double& y = points[static_cast<std::size_t>(i)].Y;
        // NaN has to be tested for separately, because std::clamp would return it unchanged.
        y = std::isfinite(y) ? std::clamp(y, -1.0, 1.0) : 0.0;
    }
}

void StandardWaveModel::Regenerate() {
    const std::optional<double> n = Number(DotnumTxt);
    const std::int32_t shown = n ? std::max(0, WholeNumber(*n)) : 0;
    // The buffer covers both the stored count and the one in the text, which can differ for a
    // moment. The extra point keeps it from being empty.
    preview_.resize(static_cast<std::size_t>(std::max(StdDotNum, shown)) + 1);
    if (suspended_) return;
    Generate(preview_, 0, std::min<std::int32_t>(StdDotNum, static_cast<std::int32_t>(preview_.size())));
    // The form compares this counter with the one it last drew, so each new shape has to raise it.
    ++previewGeneration_;
}

// ---- OK ----

bool StandardWaveModel::Ok() {
    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    TimerEnabled = false;
    // Cleared before any change to the wave, so each way out of Ok ends the re-edit of a segment.
    EditSegmentMode = false;
    CurrentAnalogWave = slot_;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    const bool selection = w.HasSelection && SelectionInData(w);
    const bool mathOperand = selection && WaveMathMode;
    // Stays 0 without a selection, so the check below serves both appending and replacing. With a
    // capacity of 1000, 900 points in use and 50 selected, a count of 200 would need 1050 and is
    // turned away.
    const std::int64_t selLength = selection ? std::int64_t{w.SelEnd} - w.SelStart + 1 : 0;
    // What the wave cannot hold closes the dialog unchanged.
    if (!mathOperand && (StdDotNum < 1 || w.DataDots - selLength + StdDotNum > w.MaxDots ||
                         static_cast<std::size_t>(w.MaxDots) > w.Points.size()))
        return true;

    SetUndoAvailable(true);
    SetResumeAvailable(false);
    // Taken before the record or its points change, and after the check above, so a wave that
    // cannot hold the points leaves undo untouched.
    SaveUndoSnapshot();
    if (mathOperand) {
        w.SelLength = static_cast<std::int32_t>(selLength);
        WaveMathBuffers& math = MathBuffers();
        // The operand is made in a separate run and w.Points is not written here. Its levels
        // become the math source and are combined into the result point by point, over the shorter
        // of the two lengths.
        std::vector<WavePoint> made(static_cast<std::size_t>(selLength));
        Generate(made, 0, w.SelLength);
        math.source.resize(made.size());
        for (std::size_t i = 0; i < made.size(); ++i) math.source[i] = made[i].Y;
        for (std::size_t i = 0; i < math.result.size() && i < math.source.size(); ++i)
            math.result[i] = CombineLevel(math.result[i], math.source[i], math.rule);
        math.standardSourceMade = true;
        w.LastIndex = w.DataDots - 1;
    } else if (selection) {
        const std::int32_t selStart = w.SelStart, selEnd = w.SelEnd;
        w.SelLength = static_cast<std::int32_t>(selLength);
        // Positive when the wave grows: 30 new points in place of 20 selected ones give 10, and 20
        // in place of 30 give -10.
        InsertDelta = StdDotNum - w.SelLength;
        UpdateSegmentsAfterStandardInsert(slot_, selStart, selEnd, StdDotNum, static_cast<std::int16_t>(type_),
                                          StdAmpl, StdOffset, StdCycles, StdPhase, StdDuty, StdPulseWidth,
                                          StdPulseSlope, StdSymmetry, StdOverZero, StdDamp);
        if (InsertDelta == 0) {
            Generate(w.Points, selStart, StdDotNum);
        } else {
            // The points behind the selection have to move. With 100 points and 40 to 59 selected,
            // the tail is the 40 points from 60; 30 new points put it at 70 to 109 and make 110
            // points in all.
            const std::int32_t tail = w.DataDots - 1 - selEnd;
            // Saved before Generate runs, because a longer run overwrites the start of the tail:
            // in that example the new points reach index 69.
            std::vector<double> kept;
            for (std::int32_t i = 0; i < tail; ++i) kept.push_back(w.Points[static_cast<std::size_t>(selEnd + 1 + i)].Y);
            w.DataDots += InsertDelta;
            if (w.DataDots >= w.MaxDots) {
                w.DataDots = w.MaxDots;
                DisableInsertCommands();
            }
            Generate(w.Points, selStart, StdDotNum);
            for (std::int32_t i = 0; i < tail; ++i) {
                const std::size_t at = static_cast<std::size_t>(selStart + StdDotNum + i);
                // Only the level is carried over. The first value is the point's own index, so it
                // is made anew for the new position.
                w.Points[at] = WavePoint{static_cast<double>(at), kept[static_cast<std::size_t>(i)]};
            }
        }
        ClearSelection();
        analog_view::RedrawAnalogView(slot_, w.ShowGrid);
        w.LastIndex = w.DataDots - 1;
    } else {
        // The old count is the index of the first new point: after 900 points, 100 new ones take
        // 900 to 999. It has to be kept before DataDots is raised.
        const std::int32_t first = w.DataDots;
        w.DataDots += StdDotNum;
        if (w.DataDots >= w.MaxDots) {
            w.DataDots = w.MaxDots;
            DisableInsertCommands();
        }
        w.LastIndex = w.DataDots - 1;
        SegmentRecord s;
        s.Kind = SegmentStandard;
        s.StartIndex = s.FirstIndex = first;
        // The end index is inclusive and relies on DataDots already including the new points.
        s.EndIndex = w.DataDots - 1;
        s.WaveType = static_cast<std::int16_t>(type_);
        s.Length = StdDotNum;
        s.Amplitude = StdAmpl;
        s.Offset = StdOffset;
        s.Cycles = StdCycles;
        s.Phase = StdPhase;
        s.Duty = StdDuty;
        s.PulseWidth = StdPulseWidth;
        s.PulseSlope = StdPulseSlope;
        s.Symmetry = StdSymmetry;
        s.OverZero = StdOverZero;
        s.Damp = StdDamp;
        // The vector may hold entries beyond SegmentCount. Cutting it to the count first puts the
        // new segment directly after the last valid one and makes the two sizes agree.
        w.Segments.resize(static_cast<std::size_t>(std::max(0, w.SegmentCount)));
        w.Segments.push_back(s);
        w.SegmentCount = static_cast<std::int32_t>(w.Segments.size());
        // The points are generated before the redraw so that the view shows the new levels.
        Generate(w.Points, first, StdDotNum);
        analog_view::RedrawAnalogView(slot_, w.ShowGrid);
    }
    platform::SaveSetting(kApp, kSection, "WaveTypeIndex", type_ == WaveNone ? "0" : std::to_string(type_));
    SaveInsertDefaults(type_);
    hooks::UpdateViewButtons();
    return true;
}

// One model serves each opening of the dialog, so its numbers outlive the form; Load renews the
// unit flags and the texts each time.
StandardWaveModel& SharedStandardWaveModel() {
    static StandardWaveModel model;
    return model;
}

}  // namespace quillon::analog_ops
