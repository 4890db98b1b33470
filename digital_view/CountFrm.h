#pragma once
// `CountFrm`: the Counting dialog over CountModel.
#include "digital/CountDialog.h"
#include "digital_view/RangeValueFrm.h"

class QComboBox;
class QLineEdit;

namespace quillon::digital_view {

class CountFrm : public RangeValueFrm {
public:
    explicit CountFrm(digital::CountModel& model, QWidget* parent = nullptr);
    void ApplyCountingLanguage(int language);

protected:
    void Sync() override;

private:
    digital::CountModel& model_;
    QLineEdit* fields_[digital::CountFieldCount] = {};
    QComboBox* radix_ = nullptr;
};

}  // namespace quillon::digital_view
