/*
 * Declares the window that shows an ArbitraryValueModel and forwards keys, edits, Enter and OK to
 * it.
 */
#pragma once
// `ArbitraryValueFrm`: the Arbitrary Value dialog over ArbitraryValueModel.
#include "digital/ArbitraryValueDialog.h"
#include "platform/DialogFrame.h"

class QComboBox;
class QLineEdit;

namespace quillon::digital_view {

class ArbitraryValueFrm : public platform::DialogFrame {
public:
    explicit ArbitraryValueFrm(digital::ArbitraryValueModel& model, QWidget* parent = nullptr);
    void ApplyArbitraryValueLanguage(int language);
    void RunOk() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;

private:
    // Copies from the model to the controls, never the other way; it follows each change made to
    // the model.
    void Sync();
    // Held by reference, so the model must outlive the form.
    digital::ArbitraryValueModel& model_;
    QLineEdit* num_ = nullptr;
    QComboBox* radix_ = nullptr;
};

}  // namespace quillon::digital_view
