/*
 * Declares a form that refers to a model it does not own, receives field events through the base
 * class's overrides, and returns the model's state to the screen through Sync.
 */
#pragma once
// `EvaluateFrm`: the Evaluating dialog over EvaluateModel, with its column of
// six operation buttons and the slider beside it.
#include "digital/EvaluateDialog.h"
#include "platform/DialogFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace quillon::digital_view {

class EvaluateFrm : public platform::DialogFrame {
public:
    explicit EvaluateFrm(digital::EvaluateModel& model, QWidget* parent = nullptr);
    void ApplyEvaluateLanguage(int language);
    void RunOk() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void FieldLeft(int field) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Needs all the controls below to exist, so it can run only once the constructor has made
    // them.
    void Sync();
    void Outcome(digital::DialogOutcome outcome);
    // Held by reference, so the model must outlive the form.
    digital::EvaluateModel& model_;
    // Indexed by the field number given to MakeField.
    QLineEdit* fields_[digital::EvalFieldCount] = {};
    QComboBox* radix_ = nullptr;
    QComboBox* names_ = nullptr;
    QLabel* fourthLabel_ = nullptr;
    // The index is the operation number passed to ChooseOperation.
    platform::AresButton* operations_[6] = {};
    platform::AresButton* thumb_ = nullptr;
};

}  // namespace quillon::digital_view
