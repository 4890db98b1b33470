/*
 * Holds the steps by which a form follows its model: an outcome closes or refreshes it, and a
 * radix choice is passed on and then shown.
 */
#include "digital_view/ModelDialogFrm.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace quillon::digital_view {

void ModelDialogFrm::Outcome(digital::DialogOutcome outcome) {
    if (outcome == digital::DialogOutcome::Close)
        Close(ModelApplied());
    else
        Sync();
}

void ModelDialogFrm::FollowRadixList(QComboBox* list, std::function<void(int)> select) {
    connect(list, &QComboBox::activated, this, [this, select = std::move(select)](int i) {
        if (Finished()) return;
        select(i);
        Sync();
    });
}

void ModelDialogFrm::ShowRadix(QComboBox* list, int radix) {
    const QSignalBlocker block(list);
    // A radix past the last item leaves the selection unchanged.
    if (list->count() > radix) list->setCurrentIndex(radix);
}

}  // namespace quillon::digital_view
