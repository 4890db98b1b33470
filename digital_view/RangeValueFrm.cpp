/*
 * Connects value fields and a radix list to a RangeValueModel on behalf of derived forms. Field
 * events go to the model, and the derived form's Sync shows the result. OK and Enter end in the
 * base class's Outcome, which asks ModelApplied how to close.
 */
#include "digital_view/RangeValueFrm.h"

#include <QLabel>

namespace quillon::digital_view {

namespace {
struct Names {
    const char* field;
    const char* label;
};
// Indexed by field number, so the order must match the model's field constants.
constexpr Names kNames[digital::RangeFieldCount] = {{"CountStartValuetxt", "StartValueLab"},
                                                    {"CountIncValueTxt", "IncrementValueLab"},
                                                    {"CountInteTxt", "CountIntervalLab"},
                                                    {"TimeStartTxt", "StartPosLab"},
                                                    {"TimeEndTxt", "EndPosLab"}};
}  // namespace

// Makes no controls and does not call Sync, which is still pure virtual at this point. Both are
// left to the derived form.
RangeValueFrm::RangeValueFrm(digital::RangeValueModel& model, QWidget* parent, const char* formName,
                             int widthTwips, int heightTwips)
    : ModelDialogFrm(parent, formName, widthTwips, heightTwips), rangeModel_(model) {}

// The field number must be a valid index into the names, as it is not checked. The label is handed
// back only when a place for it is given.
QLineEdit* RangeValueFrm::MakeRangeField(int field, QRect labelTwips, QRect fieldTwips, QLabel** label) {
    const Names& n = kNames[field];
    QLabel* made = MakeLabel(n.label, labelTwips);
    if (label) *label = made;
    return MakeField(n.field, fieldTwips, field, GreenText());
}

void RangeValueFrm::FollowRadixList(QComboBox* list) {
    // The base version is named in full because this overload hides it.
    ModelDialogFrm::FollowRadixList(list, [this](int i) { rangeModel_.SelectRadix(i); });
}

void RangeValueFrm::ShowRadix(QComboBox* list) const { ModelDialogFrm::ShowRadix(list, rangeModel_.Radix()); }

bool RangeValueFrm::ModelApplied() const { return rangeModel_.Applied(); }

void RangeValueFrm::RunOk() {
    if (!Finished()) Outcome(rangeModel_.Ok());
}

bool RangeValueFrm::KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const {
    return rangeModel_.KeyAllowed(field, keyAscii, length, hasSelection);
}

bool RangeValueFrm::CharAllowed(int field, char32_t c) const { return rangeModel_.CharAllowed(field, c); }

void RangeValueFrm::FieldEdited(int field, const std::string& text) {
    rangeModel_.SetText(field, text);
    Sync();
}

void RangeValueFrm::FieldEnter(int field) {
    if (!Finished()) Outcome(rangeModel_.EnterInField(field));
}

void RangeValueFrm::FieldLeft(int field) {
    // The other fields have no check on leaving.
    if (field != digital::RangeEndPos || Finished()) return;
    rangeModel_.LeaveEndPosition();
    Sync();
}

}  // namespace quillon::digital_view
