/*
 * Declares a dialog that keeps no values of its own: its overrides pass keys, edits and focus
 * changes to the model, and Sync brings the model's state back into the widgets.
 */
#pragma once
// `DigitPropertyFrm`: the digital waveform properties dialog over
// DigitPropertyModel, with its spin buttons and their auto-repeat timer.
#include "digital/DigitPropertyDialog.h"
#include "platform/DialogFrame.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace quillon::digital_view {

class DigitPropertyFrm : public platform::DialogFrame {
public:
    explicit DigitPropertyFrm(digital::DigitPropertyModel& model, QWidget* parent = nullptr);
    void ApplyDigitPropertyLanguage(int language);
    void RunOk() override;
    QTimer* Timer1() const { return timer_; }

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void FieldLeft(int field) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Sync();
    // Held by reference and not owned, so the model must outlive the dialog.
    digital::DigitPropertyModel& model_;
    QLineEdit* fields_[digital::PropFieldCount] = {};
    QComboBox* unit_ = nullptr;
    // A child of the dialog, freed with it by Qt.
    QTimer* timer_ = nullptr;
};

}  // namespace quillon::digital_view
