/*
 * Opens the digital editor's dialogs over shared models. Each run function loads its model and
 * shows the form only when loading succeeds, then does whatever cleanup that dialog needs. Show
 * first looks for a replacement function registered for the model's type, so a caller can drive
 * the model without a window.
 */
#include "digital_view/DigitDialogs.h"

#include "core/Globals.h"
#include "digital/ArbitraryValueDialog.h"
#include "digital/CountDialog.h"
#include "digital/DigitPropertyDialog.h"
#include "digital/DigitRecords.h"
#include "digital/EvaluateDialog.h"
#include "digital/InsertNodeDialog.h"
#include "digital_view/ArbitraryValueFrm.h"
#include "digital_view/CountFrm.h"
#include "digital_view/DigitPropertyFrm.h"
#include "digital_view/EvaluateFrm.h"
#include "digital_view/InsertNodeFrm.h"
#include "platform/QtDialogs.h"

#include <QApplication>

namespace quillon::digital_view {
using namespace core;

namespace {

// Each Model type gets its own static function, kept for the life of the program. Returning a
// reference lets the setters below and Show work on the same one.
template <typename Model>
std::function<void(Model&)>& Override() {
    static std::function<void(Model&)> show;
    return show;
}

QWidget* Parent() {
    QWidget* parent = platform::DialogParent();
    return parent ? parent : QApplication::activeWindow();
}

// Plays the user through the test's function, or shows the form modally.
template <typename Form, typename Model>
void Show(Model& model) {
    if (Override<Model>()) {
        Override<Model>()(model);
        return;
    }
    // exec() blocks until the dialog ends, and the form is destroyed on return; the model is
    // shared and keeps its values for the caller to read.
    Form form(model, Parent());
    form.exec();
}

}  // namespace

void RunInsertNodeDialog() {
    digital::InsertNodeModel& model = digital::SharedInsertNodeModel();
    if (model.Load()) Show<digital_view::InsertNodeFrm>(model);
    // Runs after a failed Load as well, so the model is unloaded on both paths.
    model.Unload();
}

void RunEvaluateDialog() {
    digital::EvaluateModel& model = digital::SharedEvaluateModel();
    if (model.Load()) Show<digital_view::EvaluateFrm>(model);
}

void RunCountDialog() {
    digital::CountModel& model = digital::SharedCountModel();
    if (model.Load()) Show<digital_view::CountFrm>(model);
}

void RunArbitraryValueDialog() {
    digital::ArbitraryValueModel& model = digital::SharedArbitraryValueModel();
    if (model.Load()) Show<digital_view::ArbitraryValueFrm>(model);
}

bool RunDigitPropertyDialog(bool modify) {
    // Cleared before Load so that a true left by an earlier run can't be taken for this run's
    // answer.
    if (!modify) PropertyDialogOk = false;
    digital::DigitPropertyModel& model = digital::SharedDigitPropertyModel();
    if (!model.Load(modify)) return false;
    Show<digital_view::DigitPropertyFrm>(model);
    // Called however the dialog ended, so no spin action outlasts the form.
    model.SpinRelease();
    // The result has two sources: the model's own flag when modifying, the global one otherwise.
    return modify ? model.Applied() : PropertyDialogOk;
}

// As with the other setters, the function stays registered until replaced; passing an empty one
// brings the real form back.
void SetInsertNodeDialogShow(std::function<void(digital::InsertNodeModel&)> show) {
    Override<digital::InsertNodeModel>() = std::move(show);
}
void SetEvaluateDialogShow(std::function<void(digital::EvaluateModel&)> show) {
    Override<digital::EvaluateModel>() = std::move(show);
}
void SetCountDialogShow(std::function<void(digital::CountModel&)> show) {
    Override<digital::CountModel>() = std::move(show);
}
void SetArbitraryValueDialogShow(std::function<void(digital::ArbitraryValueModel&)> show) {
    Override<digital::ArbitraryValueModel>() = std::move(show);
}
void SetDigitPropertyDialogShow(std::function<void(digital::DigitPropertyModel&)> show) {
    Override<digital::DigitPropertyModel>() = std::move(show);
}

}  // namespace quillon::digital_view
