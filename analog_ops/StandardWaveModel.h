#pragma once
// The standard wave dialog (`StandardWaveFrm`) as data: the wave type and its
// ten parameters, the fields that show them with their change and leave
// rules, unit buttons and spin buttons, the layout of the fields per type,
// the remembered parameters in "Quillon_InsertWave", the preview points, and
// OK, which appends the wave, replaces the selection (or a picked segment) or
// makes the second operand of wave math.
//
// A field's rules may write other fields; the preview is generated once per
// user action, after the outermost rule has run.
#include "analog_ops/EditDialogModel.h"
#include "core/AnalogWave.h"

#include <array>
#include <string>
#include <vector>

namespace quillon::analog_ops {

class StandardWaveModel : public EditDialogModel {
public:
    enum Field { DotnumTxt = 0, AmplTxt, OffsetTxt, CyclesTxt, PhaseTxt, Para1Txt, Para2Txt };
    enum Spin { DotNumUp = 0, DotNumDn, CyclesUp, CyclesDn, PhaseUp, PhaseDn };

    // The parameters; they survive from one opening to the next.
    std::int32_t StdDotNum = 0;
    float StdAmpl = 0.0f;
    float StdOffset = 0.0f;
    std::int32_t StdCycles = 1;
    float StdPhase = 0.0f;
    std::int16_t StdDuty = 50;
    std::int32_t StdPulseWidth = 0;
    std::int32_t StdPulseSlope = 0;
    std::array<double, 2> StdPulsePercent = {0.0, 0.0};
    std::int16_t StdSymmetry = 50;
    std::int16_t StdOverZero = 10;
    float StdDamp = -5.0f;
    bool AmplInVolts = true;
    bool OffsetInVolts = true;

    // Form_Load: false when there is nothing to open on (no analog window, or
    // no selection and no free point); the dialog then closes at once.
    bool Load();
    int Slot() const { return slot_; }
    int WaveType() const { return type_; }
    // The wave type list's choice (WaveTypeCmb_Click).
    void SelectType(int type);

    // What the form shows for the chosen type.
    struct Layout {
        bool points = true, amplitude = true, offset = true, cyclesPhase = true;
        bool para1 = false, para2 = false;  // shown
        std::string para1Caption, para2Caption;
        bool percent1 = false, percent2 = false;
        bool unitV = false, unitmV = true, unitV1 = false, unitmV1 = true;  // enabled
    };
    const Layout& CurrentLayout() const { return layout_; }

    bool KeyAllowed(int field, int keyAscii) const override;
    // The key filter with the caret's place (the start of the selection).
    bool KeyAllowedAt(int field, int keyAscii, int caret) const;
    void Leave(int field) override;
    void EnterRule(int field) override;
    void SpinPress(int target, int button) override;
    void TimerTick() override;
    void UnitVClick();    // amplitude in volts
    void UnitmVClick();   // amplitude in millivolts
    void UnitV1Click();   // offset in volts
    void UnitmV1Click();  // offset in millivolts
    bool Ok() override;
    // Cancel, the close box or any other closing without OK.
    void Unload();

    // The preview: points 0..PreviewCount()-1 of PreviewWave, regenerated
    // once per action; the generation counts up with each regeneration.
    const std::vector<core::WavePoint>& PreviewWave() const { return preview_; }
    std::int32_t PreviewCount() const;
    unsigned PreviewGeneration() const { return previewGeneration_; }

    void SetText(int field, const std::string& text) override;

private:
    void FieldChanged(int field) override;
    void LoadInsertDefaults(int type, bool selected);
    void SaveInsertDefaults(int type) const;
    void ShowTypeParameters(int type);
    void RequestPreview() { previewWanted_ = true; }
    // Runs an action and then, when it was the outermost one, the preview.
    template <class F>
    void Act(F&& action);
    void Regenerate();
    // The generator over `count` points of `points` from `first`.
    void Generate(std::vector<core::WavePoint>& points, std::int32_t first, std::int32_t count) const;

    std::int64_t PointLimit() const;
    double OffsetUpper() const;
    double OffsetLower() const;
    void RecomputePulse(bool width, bool slope);
    void ClampOffsetToRange();
    void DotsChanged();
    void AmplChanged();
    void OffsetChanged();
    void CyclesChanged();
    void PhaseChanged();
    void Para1Changed();
    void Para2Changed();
    void StepField(int target, double step);
    std::string VoltText(double volts, bool inVolts) const;

    int slot_ = -1;
    int type_ = 0;
    bool suspended_ = false;
    bool previewWanted_ = false;
    int actDepth_ = 0;
    unsigned previewGeneration_ = 0;
    Layout layout_;
    std::vector<core::WavePoint> preview_;
};

StandardWaveModel& SharedStandardWaveModel();

bool RunStandardWaveDialog();
void SetStandardWaveDialogShow(DialogShow<StandardWaveModel> show);

}  // namespace quillon::analog_ops
