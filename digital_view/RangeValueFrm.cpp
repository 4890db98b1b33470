#include "digital_view/RangeValueFrm.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace digital_view {

RangeValueFrm::RangeValueFrm(digital::RangeValueModel& model, QWidget* parent, const char* formName,
                             int widthTwips, int heightTwips)
    : DialogFrame(parent, formName, widthTwips, heightTwips), rangeModel_(model) {}

void RangeValueFrm::FollowRadixList(QComboBox* list) {
    connect(list, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        rangeModel_.SelectRadix(i);
        Sync();
    });
}

void RangeValueFrm::ShowRadix(QComboBox* list) const {
    const QSignalBlocker block(list);
    if (list->count() > rangeModel_.Radix()) list->setCurrentIndex(rangeModel_.Radix());
}

void RangeValueFrm::Outcome(digital::DialogOutcome outcome) {
    if (outcome == digital::DialogOutcome::Close)
        Close(rangeModel_.Applied());
    else
        Sync();
}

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
    if (field != digital::RangeEndPos || Finished()) return;
    rangeModel_.LeaveEndPosition();
    Sync();
}

}  // namespace digital_view
