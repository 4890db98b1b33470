#pragma once
// What the Counting and Evaluating forms share: their five fields' events go
// to the model (typing filters, live checks, the end position's check on
// leaving, Enter as the field's check and OK), and OK either closes the form
// or shows the values as they stand. Each form builds its controls and shows
// the model's state in Sync.
#include "digital/RangeValueModel.h"
#include "digital_view/ModelDialogFrm.h"

class QLabel;
class QLineEdit;

namespace quillon::digital_view {

class RangeValueFrm : public ModelDialogFrm {
public:
    void RunOk() override;

protected:
    RangeValueFrm(digital::RangeValueModel& model, QWidget* parent, const char* formName, int widthTwips,
                  int heightTwips);

    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void FieldLeft(int field) override;
    bool ModelApplied() const override;

    // Field `field` (a digital::RangeField) and its label, both dialogs
    // naming them alike; places in twips.
    QLineEdit* MakeRangeField(int field, QRect labelTwips, QRect fieldTwips, QLabel** label = nullptr);

    // A choice in the radix list goes to the model; the list shows the
    // model's radix.
    void FollowRadixList(QComboBox* list);
    void ShowRadix(QComboBox* list) const;

private:
    digital::RangeValueModel& rangeModel_;
};

}  // namespace quillon::digital_view
