#include "analog_ops/PropertyDialog.h"

#include "analog_ops/PropertyFrm.h"
#include "analog_ops/PropertyModel.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QWidget>

namespace quillon::analog_ops {
using namespace core;

namespace {
PropertyDialogShow& ShowOverride() {
    static PropertyDialogShow show;
    return show;
}
}  // namespace

void SetPropertyDialogShow(PropertyDialogShow show) { ShowOverride() = std::move(show); }

bool RunPropertyDialog(bool modifyMode) {
    PropertyModifyMode = modifyMode;
    if (!modifyMode) PropertyDialogOk = false;
    const int previousWave = CurrentAnalogWave;
    analog_ops::PropertyModel& model = analog_ops::SharedPropertyModel();
    if (!model.Load()) {
        model.Unload();
        return false;
    }
    if (ShowOverride()) {
        ShowOverride()(model);
    } else {
        // A dialog of the main window, whichever window is active.
        QWidget* parent = platform::DialogParent();
        analog_ops::PropertyFrm form(model, parent ? parent : QApplication::activeWindow());
        form.exec();
    }
    const bool applied = model.Applied();
    model.Unload();
    // A cancelled New leaves the active wave the one commands act on, not
    // the free slot the dialog had chosen.
    if (!modifyMode && !applied) CurrentAnalogWave = previousWave;
    return modifyMode ? applied : PropertyDialogOk;
}

}  // namespace quillon::analog_ops
