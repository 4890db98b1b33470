#pragma once
// The low-pass filter dialog (`LowPassSetFrm`) as data: the cut-off multiple
// m (1..MaxCutMultiple), its field and spin buttons, the stored multiple in
// "Quillon_LowPass", and OK in two steps: Ok() takes the undo copy and plans
// the filter, then (after the form has shown its wait note) RunFilter()
// filters the whole wave once and finishes the edit.
#include "analog_ops/EditDialogModel.h"
#include "analog_ops/WaveEdits.h"

namespace quillon::analog_ops {

class LowPassModel : public EditDialogModel {
public:
    enum Field { CutOffTxt = 0 };
    enum Spin { UpAresBtn = 0, DnAresBtn = 1 };

    std::int32_t MaxCut = 1;
    double CutValue = 1;
    LowPassPlan Plan;

    // False when no analog window is active.
    bool Load();
    int Slot() const { return slot_; }
    // True between OK and the filter's run: the wait note shows.
    bool Waiting() const { return waiting_; }

    // Enter in the field applies its change rule again.
    void EnterRule(int field) override;
    void SpinPress(int target, int button) override;
    void TimerTick() override;
    // Undo copy, plan and stored multiple; returns false: the dialog stays
    // open until RunFilter.
    bool Ok() override;
    // The deferred run: the filter, one free segment, no selection, redraw.
    void RunFilter();

private:
    void FieldChanged(int field) override;
    int slot_ = -1;
    bool waiting_ = false;
};

bool RunLowPassDialog();
void SetLowPassDialogShow(DialogShow<LowPassModel> show);

}  // namespace quillon::analog_ops
