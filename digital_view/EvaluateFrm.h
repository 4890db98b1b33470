#pragma once
// `EvaluateFrm`: the Evaluating dialog over EvaluateModel, with its column of
// six operation buttons and the slider beside it.
#include "digital/EvaluateDialog.h"
#include "digital_view/RangeValueFrm.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace quillon::digital_view {

class EvaluateFrm : public RangeValueFrm {
public:
    explicit EvaluateFrm(digital::EvaluateModel& model, QWidget* parent = nullptr);
    void ApplyEvaluateLanguage(int language);

protected:
    void Sync() override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    digital::EvaluateModel& model_;
    QLineEdit* fields_[digital::EvalFieldCount] = {};
    QComboBox* radix_ = nullptr;
    QComboBox* names_ = nullptr;
    QLabel* fourthLabel_ = nullptr;
    platform::AresButton* operations_[6] = {};
    platform::AresButton* thumb_ = nullptr;
};

}  // namespace quillon::digital_view
