/*
 * Declares the window that shows a CountModel and forwards its events to the model together with
 * the number of the field concerned.
 */
#pragma once
// `CountFrm`: the Counting dialog over CountModel.
#include "digital/CountDialog.h"
#include "platform/DialogFrame.h"

class QComboBox;
class QLineEdit;

namespace quillon::digital_view {

class CountFrm : public platform::DialogFrame {
public:
    explicit CountFrm(digital::CountModel& model, QWidget* parent = nullptr);
    void ApplyCountingLanguage(int language);
    void RunOk() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void FieldLeft(int field) override;

private:
    void Sync();
    // Shared ending of OK and Enter: closes the window or shows the model's values again.
    void Outcome(digital::DialogOutcome outcome);
    digital::CountModel& model_;
    // Indexed by the model's field numbers; the constructor fills each entry before Sync uses it.
    QLineEdit* fields_[digital::CountFieldCount] = {};
    QComboBox* radix_ = nullptr;
};

}  // namespace quillon::digital_view
