/*
 * Builds the resize, smoothing and low-pass forms and runs each over a fresh model. An entry
 * function creates the model on the stack, and RunDialog loads it, then hands it to an installed
 * show function or to a modal form. The constructors place the controls, chain the tab order and
 * apply the captions around a first Sync. Resize and smoothing close straight from the frame's OK,
 * while low-pass shows a note and lets Timer2 run the filter before closing.
 */
#include "analog_ops/EditDialogForms.h"

#include "core/Globals.h"
#include "platform/AresButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace quillon::analog_ops {
using namespace core;

namespace {
// Returns false without showing anything when the load function fails. With a form the result
// tells whether it was accepted; with an installed show function it is true whatever that function
// did.
template <class Model, class Form>
bool RunDialog(Model& model, DialogShow<Model>& show, bool (Model::*load)()) {
    if (!(model.*load)()) return false;
    if (show) {
        show(model);
    } else {
        // The form is local to this branch and the model belongs to the caller, so the form is
        // gone before the model it points to.
        Form form(model, DialogOwner());
        return form.exec() == QDialog::Accepted;
    }
    return true;
}
}  // namespace

// ---- Resize ----

ResizeWaveFrm::ResizeWaveFrm(ResizeModel& model, QWidget* parent)
    : EditDialogFrame("ResizeWaveFrm", 3975, 3750, &model, 200, parent) {
    MakeLabel("WaveResizeLab", QRect(180, 60, 1200, 375), true);
    MakeLabel("DotNumLab", QRect(2460, 645, 1245, 195))->setAlignment(Qt::AlignLeft);
    AddField("dottxt", QRect(600, 1020, 1650, 285), ResizeModel::DotTxt);
    AddSpin("DotUp", QRect(2460, 960, 300, 150), ResizeModel::DotUp, true);
    AddSpin("DotDn", QRect(2460, 1155, 300, 150), ResizeModel::DotDn, false);
    MakeLabel("amplLab", QRect(2460, 1980, 1245, 195));
    // The last argument picks the green text style, where the dot count above uses the default
    // yellow.
    AddField("ampltxt", QRect(600, 2340, 1650, 285), ResizeModel::AmplTxt, false);
    MakeLabel("Label2", QRect(2340, 2340, 210, 300))->setText("%");
    AddSpin("AmplUp", QRect(2700, 2295, 300, 150), ResizeModel::AmplUp, true);
    AddSpin("AmplDn", QRect(2700, 2475, 300, 150), ResizeModel::AmplDn, false);
    MakeOkCancel("OkAresBtn", QRect(600, 3210, 945, 390), "CancelAresBtn", QRect(2400, 3210, 945, 390));
    // Each call links one pair, so the order of the calls builds the chain: dot count, amplitude,
    // OK, Cancel.
    setTabOrder(Field(ResizeModel::DotTxt), Field(ResizeModel::AmplTxt));
    setTabOrder(Field(ResizeModel::AmplTxt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());
    // ApplyCaptions ignores a language other than 0 and 1. The Chinese captions set first
    // therefore remain if LanguageIndex holds another value.
    ApplyResizeLanguage(LanguageChinese);
    // Fills the fields from the model, which RunDialog has already loaded at this point.
    Sync();
    ApplyResizeLanguage(LanguageIndex);
}

// ---- Smoothing ----

SmoothSetFrm::SmoothSetFrm(SmoothModel& model, QWidget* parent)
    : EditDialogFrame("SmoothSetFrm", 3975, 2415, &model, 150, parent) {
    MakeLabel("SmoothDotLab", QRect(120, 105, 1320, 195), true);
    MakeLabel("DotNumLab", QRect(2580, 600, 1200, 195));
    AddField("smoothdottxt", QRect(720, 1140, 1650, 285), SmoothModel::SmoothDotTxt);
    AddSpin("DotNumUp", QRect(2580, 1110, 300, 150), SmoothModel::DotNumUp, true);
    AddSpin("DotNumDn", QRect(2580, 1290, 300, 150), SmoothModel::DotNumDn, false);
    MakeOkCancel("OkAresBtn", QRect(660, 1680, 945, 450), "CancelAresBtn", QRect(2400, 1680, 945, 450));
    setTabOrder(Field(SmoothModel::SmoothDotTxt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());
    ApplySmoothLanguage(LanguageChinese);
    Sync();
    ApplySmoothLanguage(LanguageIndex);
}

// ---- Low-pass ----

LowPassSetFrm::LowPassSetFrm(LowPassModel& model, QWidget* parent)
    : EditDialogFrame("LowPassSetFrm", 3960, 2415, &model, 150, parent), lowPass_(model) {
    MakeLabel("CutOffLab", QRect(120, 105, 1320, 195), true);
    MakeLabel("FreqLab", QRect(2580, 600, 1200, 195));
    AddField("CutOffTxt", QRect(720, 1140, 1650, 285), LowPassModel::CutOffTxt);
    AddSpin("UpAresBtn", QRect(2580, 1110, 300, 150), LowPassModel::UpAresBtn, true);
    AddSpin("DnAresBtn", QRect(2580, 1290, 300, 150), LowPassModel::DnAresBtn, false);
    message_ = MakeLabel("MessageLab", QRect(720, 600, 1800, 195));
    message_->setStyleSheet("color: #b00000; font-weight: bold;");
    // Stays hidden until RunOk shows it.
    message_->hide();
    MakeOkCancel("OkAresBtn", QRect(660, 1680, 945, 450), "CancelAresBtn", QRect(2400, 1680, 945, 450));
    setTabOrder(Field(LowPassModel::CutOffTxt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(50);
    // Fires once, 50 ms after RunOk, which gives the event loop a turn before the filter starts.
    timer2_->setSingleShot(true);
    connect(timer2_, &QTimer::timeout, this, [this] {
        // Cancelling during the wait closes the form, and the filter is then not run.
        if (Finished()) return;
        lowPass_.RunFilter();
        message_->hide();
        Finish(true);
    });
    ApplyLowPassLanguage(LanguageChinese);
    Sync();
    ApplyLowPassLanguage(LanguageIndex);
}

// The OK button, Enter in the field and Enter on a spin button all come here through the virtual
// RunOk. The form stays open on return; the Timer2 handler closes it. A second OK during the wait
// restarts the timer, so the filter still runs once.
void LowPassSetFrm::RunOk() {
    if (Finished()) return;
    lowPass_.Ok();
    Sync();
    // The wait note is painted before the filter holds the thread.
    message_->show();
    // repaint() draws at once, where an ordinary update would wait for the event loop.
    message_->repaint();
    timer2_->start();
}

// ---- Entries ----

namespace {
// A function-local static is built on first use, so a show function can be installed at any time,
// even during static initialisation.
DialogShow<ResizeModel>& ResizeShow() {
    static DialogShow<ResizeModel> show;
    return show;
}
DialogShow<SmoothModel>& SmoothShow() {
    static DialogShow<SmoothModel> show;
    return show;
}
DialogShow<LowPassModel>& LowPassShow() {
    static DialogShow<LowPassModel> show;
    return show;
}
}  // namespace

// The installed function stays for later runs; one that tests as empty brings the form back.
void SetResizeDialogShow(DialogShow<ResizeModel> show) { ResizeShow() = std::move(show); }
void SetSmoothDialogShow(DialogShow<SmoothModel> show) { SmoothShow() = std::move(show); }
void SetLowPassDialogShow(DialogShow<LowPassModel> show) { LowPassShow() = std::move(show); }

bool RunResizeDialog() {
    ResizeModel model;
    return RunDialog<ResizeModel, ResizeWaveFrm>(model, ResizeShow(), &ResizeModel::Load);
}

bool RunSmoothDialog() {
    // The count carries over through the stored setting.
    SmoothModel model;
    return RunDialog<SmoothModel, SmoothSetFrm>(model, SmoothShow(), &SmoothModel::Load);
}

bool RunLowPassDialog() {
    LowPassModel model;
    return RunDialog<LowPassModel, LowPassSetFrm>(model, LowPassShow(), &LowPassModel::Load);
}

}  // namespace quillon::analog_ops
