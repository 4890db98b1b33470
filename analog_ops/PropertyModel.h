#pragma once
// The waveform properties dialog (`PropertyFrm`) as data: its four values
// (length, amplitude, quantisation, period), the texts of its entry fields,
// the selected frequency and period units, the amplitude unit, the spin
// buttons' auto-repeat, the limits it recomputes when it opens, its stored
// defaults in "Quillon_Property", and what OK writes into the record. The Qt
// form is a thin view over it: it forwards every typed change, leaving of a
// field, key, click and timer tick here and shows the state that results.
//
// Writing a field's text, typed or from here, runs that field's change rule
// at once, exactly as the form's change handler would; selecting a unit runs
// that field's leave rule.
#include "analog_ops/DialogFields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillon::analog_ops {

// -1 while the properties dialog changes the active wave (Rework >
// Property...), 0 while it describes a new wave; back to 0 when it closes.
extern bool PropertyModifyMode;

enum class PropertyField { Points, Amplitude, Quantization, Frequency, Period };

// The unit lists, by list index: names and the size of one unit (hertz for
// the frequency list, seconds for the period list).
extern const std::array<const char*, 5> FrequencyUnitNames;  // "MHz" .. "uHz"
extern const std::array<const char*, 5> PeriodUnitNames;     // "MS" .. "uS"
extern const std::array<double, 5> UnitSize;                 // 1000000 .. 0.000001

// MaxVpp, MinVpp, MaxPeriod, MinPeriod, MaxFrequency and MinFrequency for
// the present InstrumentType (and TenSlotModel); the point and quantisation
// limits are left alone.
void ComputePropertyLimits();

// The message shown for a field whose text does not read as a number.
std::string NotANumberText();

class PropertyModel : private FieldTexts {
public:
    // The dialog's values; they survive from one opening to the next.
    std::int32_t PropMaxDots = 0;
    double PropVpp = 0.0;
    std::int16_t PropQuant = 0;
    double PropPeriod = 0.0;
    bool AmplInVolts = true;
    // The held spin button: 0 points up, 1 points down, 2 quantisation up,
    // 3 quantisation down; ticks since the press; the auto-repeat timer.
    int SpinTarget = 0;
    std::int32_t SpinTicks = 0;
    bool TimerEnabled = false;

    // Form_Load: limits, volts, the values of the active wave (Modify) or the
    // stored defaults of the first free slot (New), the fields and frequency
    // entry. False when there is nothing to open the dialog on: Modify
    // without an active analog window, New without a free slot.
    bool Load();
    // The stored defaults (missing keys take 4096 points, 2 V, 12 bits and
    // 0.00001 s; a text that is no number keeps the value held), then the
    // limits, then the four values clamped to them.
    void LoadPropertyDefaults();
    void SavePropertyDefaults() const;
    // Form_Unload: PropertyModifyMode back to 0 and the auto-repeat stopped.
    void Unload();

    // The slot the dialog acts on (set by Load).
    int Slot() const { return slot_; }
    // True once OK has applied the values in this opening.
    bool Applied() const { return applied_; }

    const std::string& Text(PropertyField field) const;
    // A change of a field's text, typed or written: its change rule.
    void SetText(PropertyField field, const std::string& text);
    // Leaving a field: every bound applied and the text rewritten in its
    // pattern. A text that does not read as a number is reported, the field
    // shows the value held again, and false is returned. An empty points
    // field stays empty (OK refuses it).
    bool Leave(PropertyField field);
    // The key filter: true when the typed character passes.
    bool KeyAllowed(PropertyField field, int keyAscii) const;
    // Enter in a field: its leave rule, then OK. True when OK applied.
    bool EnterInField(PropertyField field);

    // Amplitude unit buttons; each is enabled while the other unit is in force.
    bool UnitVEnabled() const { return !AmplInVolts; }
    bool UnitmVEnabled() const { return AmplInVolts; }
    void UnitVClick();
    void UnitmVClick();

    // Spin buttons (target as SpinTarget; button 1 is the left button), the
    // auto-repeat tick and the release of any button over a spin button.
    void SpinPress(int target, int button);
    void TimerTick();
    void SpinRelease();

    // Frequency and period entry.
    bool FrequencyEntry() const { return frequencyEntry_; }
    int FrequencyUnit() const { return freqUnit_; }  // -1: none selected
    int PeriodUnit() const { return periodUnit_; }
    void OptFreqClick();
    void OptPerClick();
    void ShowFrequencyInUnit();
    void ShowPeriodInUnit();
    void SelectFrequencyUnit(int unit);
    void SelectPeriodUnit(int unit);
    // The open unit list scrolled: the held period written in the selected unit.
    // The field's number; when its text is none, the message is shown, the
    // kept value written back and read instead, and readable set false.
    std::optional<double> ReadOrRestore(PropertyField field, bool& readable);
    void ScrollFrequencyUnit();
    void ScrollPeriodUnit();

    // OK: applies the values to the slot's record (Modify: in place, then
    // the edit state reset and a full redraw; New: the empty wave and
    // PropertyDialogOk) and stores them as the defaults. False, with a
    // message and nothing changed, when the points field is empty or a field
    // does not read as a number, and when the user, asked before a shorter
    // length cuts defined points, answers No.
    bool Ok();

private:
    void Write(PropertyField field, const std::string& text);
    void FieldChanged(int field) override;
    void PointsChanged();
    void AmplitudeChanged();
    void QuantChanged();
    void FrequencyChanged();
    void PeriodChanged();
    std::string AmplitudeText(double shownValue) const;
    void RestoreField(PropertyField field);
    bool FrequencyLeave();
    bool PeriodLeave();

    int freqUnit_ = -1;
    int periodUnit_ = -1;
    bool frequencyEntry_ = true;
    int slot_ = 0;
    bool applied_ = false;
};

// The one instance the dialog uses, so that its values carry over.
PropertyModel& SharedPropertyModel();

}  // namespace quillon::analog_ops
