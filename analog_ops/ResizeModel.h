#pragma once
// The resize dialog (`ResizeWaveFrm`) as data: the new point count of the
// selection and the level scale in percent, their fields and spin buttons,
// and OK, which resamples the selection of the active wave as one undoable
// edit.
#include "analog_ops/EditDialogModel.h"

namespace quillon::analog_ops {

class ResizeModel : public EditDialogModel {
public:
    enum Field { DotTxt = 0, AmplTxt = 1 };
    enum Spin { DotUp = 0, DotDn = 1, AmplUp = 2, AmplDn = 3 };

    std::int32_t NewDotNum = 0;
    std::int32_t AmplPercent = 100;

    // False when the active analog wave has no selection of defined points.
    bool Load();
    // The largest count: the free room of the wave plus the selection.
    std::int64_t MaxNew() const;
    int Slot() const { return slot_; }

    void Leave(int field) override;
    void SpinPress(int target, int button) override;
    void TimerTick() override;
    bool Ok() override;

private:
    void FieldChanged(int field) override;
    // One step of a spin target by `step`, its limit, and the value OK applies.
    void Step(int target, double step);
    int slot_ = -1;
};

bool RunResizeDialog();
void SetResizeDialogShow(DialogShow<ResizeModel> show);

}  // namespace quillon::analog_ops
