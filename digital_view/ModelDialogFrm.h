#pragma once
// The digital dialogs' forms over their models: each shows the model's state
// in Sync, OK and Enter either close the form (accepted when the model
// applied) or show the values as they stand, and a radix list follows the
// model's radix.
#include "digital/ValueFields.h"
#include "platform/DialogFrame.h"

#include <functional>

class QComboBox;

namespace quillon::digital_view {

class ModelDialogFrm : public platform::DialogFrame {
protected:
    using DialogFrame::DialogFrame;

    // The model's state shown in the controls.
    virtual void Sync() = 0;
    // Whether the model's OK applied its change.
    virtual bool ModelApplied() const = 0;
    // After OK or Enter in a field.
    void Outcome(digital::DialogOutcome outcome);
    // A choice in the list selects the radix in the model (while the form is
    // open) and shows the result.
    void FollowRadixList(QComboBox* list, std::function<void(int)> select);
    // The list shows `radix` without raising its click.
    static void ShowRadix(QComboBox* list, int radix);
};

}  // namespace quillon::digital_view
