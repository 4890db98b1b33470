#pragma once
// `ArbitraryValueFrm`: the Arbitrary Value dialog over ArbitraryValueModel.
#include "digital/ArbitraryValueDialog.h"
#include "digital_view/ModelDialogFrm.h"

class QComboBox;
class QLineEdit;

namespace quillon::digital_view {

class ArbitraryValueFrm : public ModelDialogFrm {
public:
    explicit ArbitraryValueFrm(digital::ArbitraryValueModel& model, QWidget* parent = nullptr);
    void ApplyArbitraryValueLanguage(int language);
    void RunOk() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void Sync() override;
    bool ModelApplied() const override { return model_.Applied(); }

private:
    digital::ArbitraryValueModel& model_;
    QLineEdit* num_ = nullptr;
    QComboBox* radix_ = nullptr;
};

}  // namespace quillon::digital_view
