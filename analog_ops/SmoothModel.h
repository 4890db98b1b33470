#pragma once
// The smoothing dialog (`SmoothSetFrm`) as data: the odd point count of the
// moving average (3..99, at most the selection's or the wave's length), its
// field and spin buttons, the stored count in "Quillon_Smooth", and OK, which
// smooths the selection (or the whole wave) as one undoable edit.
#include "analog_ops/EditDialogModel.h"

namespace quillon::analog_ops {

class SmoothModel : public EditDialogModel {
public:
    enum Field { SmoothDotTxt = 0 };
    enum Spin { DotNumUp = 0, DotNumDn = 1 };

    std::int16_t SmoothDotCount = 3;

    // False when no analog window is active.
    bool Load();
    // L: the selection's length, or the defined points without one.
    std::int32_t Limit() const;
    int Slot() const { return slot_; }

    void Leave(int field) override;
    void SpinPress(int target, int button) override;
    void TimerTick() override;
    bool Ok() override;

private:
    void FieldChanged(int field) override;
    void CountRules();
    void Step(int target);
    int slot_ = -1;
};

bool RunSmoothDialog();
void SetSmoothDialogShow(DialogShow<SmoothModel> show);

}  // namespace quillon::analog_ops
