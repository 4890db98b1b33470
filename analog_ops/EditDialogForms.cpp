#include "analog_ops/EditDialogForms.h"

#include "core/Globals.h"
#include "platform/AresButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace analog_ops {

namespace {
// The entry boxes of the point counts: yellow on the dark face, the
// percentage green.
void Colour(QLineEdit* edit, const char* text) {
    edit->setStyleSheet(QString("QLineEdit { color: %1; background: #404040; }").arg(text));
}

template <class Model, class Form>
bool RunDialog(Model& model, DialogShow<Model>& show, bool (Model::*load)()) {
    if (!(model.*load)()) return false;
    if (show) {
        show(model);
    } else {
        Form form(model, DialogOwner());
        return form.exec() == QDialog::Accepted;
    }
    return true;
}
}  // namespace

// ---- Resize ----

ResizeWaveFrm::ResizeWaveFrm(ResizeModel& model, QWidget* parent)
    : DialogFrame("ResizeWaveFrm", 3975, 3750, &model, 200, parent) {
    AddLabel("WaveResizeLab", Twips(180, 60, 1200, 375), true);
    AddLabel("DotNumLab", Twips(2460, 645, 1245, 195))->setAlignment(Qt::AlignLeft);
    Colour(AddField("dottxt", Twips(600, 1020, 1650, 285), ResizeModel::DotTxt), "yellow");
    AddSpin("DotUp", Twips(2460, 960, 300, 150), ResizeModel::DotUp, true);
    AddSpin("DotDn", Twips(2460, 1155, 300, 150), ResizeModel::DotDn, false);
    AddLabel("amplLab", Twips(2460, 1980, 1245, 195));
    Colour(AddField("ampltxt", Twips(600, 2340, 1650, 285), ResizeModel::AmplTxt), "#60ff60");
    AddLabel("Label2", Twips(2340, 2340, 210, 300))->setText("%");
    AddSpin("AmplUp", Twips(2700, 2295, 300, 150), ResizeModel::AmplUp, true);
    AddSpin("AmplDn", Twips(2700, 2475, 300, 150), ResizeModel::AmplDn, false);
    AddButtons(Twips(600, 3210, 945, 390), Twips(2400, 3210, 945, 390));
    setTabOrder(Field(ResizeModel::DotTxt), Field(ResizeModel::AmplTxt));
    setTabOrder(Field(ResizeModel::AmplTxt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());
    ApplyResizeLanguage(LanguageChinese);
    Sync();
    ApplyResizeLanguage(LanguageIndex);
}

// ---- Smoothing ----

SmoothSetFrm::SmoothSetFrm(SmoothModel& model, QWidget* parent)
    : DialogFrame("SmoothSetFrm", 3975, 2415, &model, 150, parent) {
    AddLabel("SmoothDotLab", Twips(120, 105, 1320, 195), true);
    AddLabel("DotNumLab", Twips(2580, 600, 1200, 195));
    Colour(AddField("smoothdottxt", Twips(720, 1140, 1650, 285), SmoothModel::SmoothDotTxt), "yellow");
    AddSpin("DotNumUp", Twips(2580, 1110, 300, 150), SmoothModel::DotNumUp, true);
    AddSpin("DotNumDn", Twips(2580, 1290, 300, 150), SmoothModel::DotNumDn, false);
    AddButtons(Twips(660, 1680, 945, 450), Twips(2400, 1680, 945, 450));
    setTabOrder(Field(SmoothModel::SmoothDotTxt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());
    ApplySmoothLanguage(LanguageChinese);
    Sync();
    ApplySmoothLanguage(LanguageIndex);
}

// ---- Low-pass ----

LowPassSetFrm::LowPassSetFrm(LowPassModel& model, QWidget* parent)
    : DialogFrame("LowPassSetFrm", 3960, 2415, &model, 150, parent), lowPass_(model) {
    AddLabel("CutOffLab", Twips(120, 105, 1320, 195), true);
    AddLabel("FreqLab", Twips(2580, 600, 1200, 195));
    Colour(AddField("CutOffTxt", Twips(720, 1140, 1650, 285), LowPassModel::CutOffTxt), "yellow");
    AddSpin("UpAresBtn", Twips(2580, 1110, 300, 150), LowPassModel::UpAresBtn, true);
    AddSpin("DnAresBtn", Twips(2580, 1290, 300, 150), LowPassModel::DnAresBtn, false);
    message_ = AddLabel("MessageLab", Twips(720, 600, 1800, 195));
    message_->setStyleSheet("color: #b00000; font-weight: bold;");
    message_->hide();
    AddButtons(Twips(660, 1680, 945, 450), Twips(2400, 1680, 945, 450));
    setTabOrder(Field(LowPassModel::CutOffTxt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(50);
    timer2_->setSingleShot(true);
    connect(timer2_, &QTimer::timeout, this, [this] {
        if (Finished()) return;
        lowPass_.RunFilter();
        message_->hide();
        Finish(true);
    });
    ApplyLowPassLanguage(LanguageChinese);
    Sync();
    ApplyLowPassLanguage(LanguageIndex);
}

void LowPassSetFrm::OkAresBtn_MouseClick() {
    if (Finished()) return;
    lowPass_.Ok();
    Sync();
    // The wait note is painted before the filter holds the thread.
    message_->show();
    message_->repaint();
    timer2_->start();
}

// ---- Entries ----

namespace {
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

}  // namespace analog_ops
