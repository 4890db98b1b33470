#pragma once
// The Counting dialog (`CountFrm`) as data: a counter written into every
// data-selected row and member of the active digital document over one range
// of dots, its value fields and its settings in "Quillon_CountingValue".
#include "digital/RangeValueModel.h"

namespace quillon::digital {

enum CountField : int {
    CountStartValue = RangeStartValue,  // CountStartValuetxt
    CountIncrement = RangeIncrement,    // CountIncValueTxt
    CountInterval = RangeThird,         // CountInteTxt
    CountStartPos = RangeStartPos,      // TimeStartTxt
    CountEndPos = RangeEndPos,          // TimeEndTxt
    CountFieldCount = RangeFieldCount
};

// The counter width of a data selection: 1, raised by every data-selected
// bus, set back to 1 by every expanded bus with a data-selected member, in
// row order.
int CountingWidth(int slot);

// The third field is the count interval.
class CountModel : public RangeValueModel {
public:
    CountModel() : RangeValueModel(1) {}

    // Form_Load; false without an active digital window.
    bool Load();
    void LoadCountingSettings();
    void SaveCountingSettings() const;

    DialogOutcome Ok() override;

protected:
    ThirdField Third() const override { return ThirdField::Interval; }
};

CountModel& SharedCountModel();

}  // namespace quillon::digital
