/*
 * Declares a form that feeds a model it does not own from the base class's field events and uses
 * Sync as the way back to the controls.
 */
#pragma once
// `InsertNodeFrm`: the Insert Node or Bus dialog over InsertNodeModel.
#include "digital/InsertNodeDialog.h"
#include "platform/DialogFrame.h"

class QComboBox;
class QLineEdit;

namespace quillon::digital_view {

class InsertNodeFrm : public platform::DialogFrame {
public:
    // The model must have been loaded.
    explicit InsertNodeFrm(digital::InsertNodeModel& model, QWidget* parent = nullptr);
    void ApplyInsertNodeLanguage(int language);
    void RunOk() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void FieldLeft(int field) override;

private:
    void Sync();
    void Outcome(digital::DialogOutcome outcome);

    // Must outlive the form, which keeps only this reference.
    digital::InsertNodeModel& model_;
    // Indexed by the model's field constants. Sync visits every slot, so the constructor must fill
    // them all.
    QLineEdit* fields_[digital::NodeFieldCount] = {};
    QComboBox* radix_ = nullptr;
};

}  // namespace quillon::digital_view
