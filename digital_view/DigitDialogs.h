#pragma once
// The entries through which the command layer and the digital window open
// the digital editor's dialogs. Each loads its model for the active digital
// window, shows the form modally and unloads it; with no active digital
// window (or, for the properties of a new document, no free slot) it shows
// nothing. A test can replace the form by a function that plays the user on
// the loaded model.
#include <functional>

namespace quillon::digital {
class InsertNodeModel;
class EvaluateModel;
class CountModel;
class DigitPropertyModel;
class ArbitraryValueModel;
}  // namespace quillon::digital

namespace quillon::digital_view {

// Insert Node or Bus in the mode InsertNodeBusMode / InsertNodePropertyMode
// choose; both flags are clear again afterwards.
void RunInsertNodeDialog();
// Evaluating, on the target EvaluateRow / EvaluateIsMember / EvaluateMember.
void RunEvaluateDialog();
void RunCountDialog();
void RunArbitraryValueDialog();
// The properties of a new document (`modify` false: PropertyDialogOk is
// cleared first and the result is PropertyDialogOk) or of the active one
// (true: the result tells whether OK changed it).
bool RunDigitPropertyDialog(bool modify);

void SetInsertNodeDialogShow(std::function<void(digital::InsertNodeModel&)> show);
void SetEvaluateDialogShow(std::function<void(digital::EvaluateModel&)> show);
void SetCountDialogShow(std::function<void(digital::CountModel&)> show);
void SetArbitraryValueDialogShow(std::function<void(digital::ArbitraryValueModel&)> show);
void SetDigitPropertyDialogShow(std::function<void(digital::DigitPropertyModel&)> show);

}  // namespace quillon::digital_view
