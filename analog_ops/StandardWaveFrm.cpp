/*
 * Builds the standard wave window and keeps it in step with StandardWaveModel, which holds the
 * texts, limits and numbers. User actions go to the model first, and Sync then copies the model's
 * layout, type and preview back to the widgets. The widgets decide nothing themselves; even the
 * test of a typed key is passed on with the caret position. RunStandardWaveDialog loads the shared
 * model before the form is built and unloads it however the dialog ends.
 */
#include "analog_ops/StandardWaveFrm.h"

#include "analog_ops/PreviewPicture.h"
#include "captions/AnalogDialogCaptions.h"
#include "core/Globals.h"
#include "platform/AresButton.h"
#include "platform/DialogArt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace quillon::analog_ops {
using namespace core;
using namespace captions;

namespace {
using Model = StandardWaveModel;

// One line of the parameter column. Sync finds the widgets again by these label and field names,
// so a rename here has to be made there too; id is the model's number for the field.
struct Row {
    const char* label;
    const char* field;
    int id;
    int top;
};
// The order of the rows is also the tab order, because the constructor links each field to the
// next.
constexpr Row kRows[] = {
    {"dotnumLab", "DotnumTxt", Model::DotnumTxt, 1320}, {"AmplLab", "ampltxt", Model::AmplTxt, 1740},
    {"OffSetLab", "offsettxt", Model::OffsetTxt, 2160}, {"CyclesLab", "Cyclestxt", Model::CyclesTxt, 2580},
    {"PhaseLab", "phasetxt", Model::PhaseTxt, 3000},    {"Para1Lab", "para1txt", Model::Para1Txt, 3420},
    {"Para2Lab", "para2txt", Model::Para2Txt, 3840},
};
}  // namespace

StandardWaveFrm::StandardWaveFrm(StandardWaveModel& model, QWidget* parent)
    : EditDialogFrame("StandardWaveFrm", 5460, 5160, &model, 150, parent), wave_(model) {
    formEnterRunsOk_ = true;
    MakeLabel("StandardWaveLab", QRect(180, 60, 2400, 375), true);
    MakeLabel("WaveTypeLab", QRect(180, 640, 700, 240));
    typeList_ = MakeList("WaveTypeCmb", QRect(900, 600, 1500, 315), YellowText());
    for (const char* name : WaveTypeNames) typeList_->addItem(name);
    // Qt sends activated when the user picks an entry and not when setCurrentIndex is called, so
    // Sync can set the list without calling SelectType again.
    connect(typeList_, &QComboBox::activated, this, [this](int index) {
        if (Finished()) return;
        wave_.SelectType(index);
        Sync();
    });
    MakeLabel("Paratitlelab", QRect(180, 1020, 1500, 240));
    MakeLabel("Privewlab", QRect(2600, 1020, 1500, 240));

    for (const Row& r : kRows) {
        MakeLabel(r.label, QRect(120, r.top + 30, 780, 240));
        QLineEdit* edit = AddField(r.field, QRect(900, r.top, 1000, 285), r.id, r.id != Model::OffsetTxt);
        if (r.id >= Model::Para1Txt) edit->setMaxLength(8);
    }
    AddSpin("DotNumUp", QRect(1950, 1305, 300, 150), Model::DotNumUp, true);
    AddSpin("DotNumDn", QRect(1950, 1455, 300, 150), Model::DotNumDn, false);
    AddSpin("CyclesUp", QRect(1950, 2565, 300, 150), Model::CyclesUp, true);
    AddSpin("CyclesDn", QRect(1950, 2715, 300, 150), Model::CyclesDn, false);
    AddSpin("PhaseUp", QRect(1950, 2985, 300, 150), Model::PhaseUp, true);
    AddSpin("PhaseDn", QRect(1950, 3135, 300, 150), Model::PhaseDn, false);
    MakeLabel("Persentlbl(0)", QRect(1950, 3450, 300, 240))->setText("%");
    MakeLabel("Persentlbl(1)", QRect(1950, 3870, 300, 240))->setText("%");

    // The three arrays share one order: volts and millivolts for the amplitude, then the same pair
    // for the offset. Sync indexes units_ in this order as well.
    const char* unitNames[4] = {"UnitVAresBtn", "UnitmVAresBtn", "UnitVAresBtn1", "UnitmVAresBtn1"};
    const int unitTops[4] = {1695, 1890, 2115, 2310};
    void (Model::*clicks[4])() = {&Model::UnitVClick, &Model::UnitmVClick, &Model::UnitV1Click, &Model::UnitmV1Click};
    for (int i = 0; i < 4; ++i) {
        platform::AresButton* b = MakePictureButton(unitNames[i], QRect(1950, unitTops[i], 480, 195));
        platform::SetDialogButtonFaces(b, platform::DialogButtonKind::Unit);
        b->setCaption(i % 2 == 0 ? "V" : "mV");
        // ClickFocus lets a click take the focus but keeps the unit buttons out of the tab chain.
        b->setFocusPolicy(Qt::ClickFocus);
        // Enter on a unit button runs OK.
        connect(b, &platform::AresButton::KeyPress, this, [this](int, int& key) {
            if (key == 13) RunOk();
        });
        // The member pointer is captured by value because the array it comes from is gone once the
        // constructor returns.
        connect(b, &platform::AresButton::MouseClick, this, [this, click = clicks[i]] {
            if (Finished()) return;
            (wave_.*click)();
            Sync();
        });
        units_[i] = b;
    }
    preview_ = new PreviewPicture(this, "picPreview", platform::TwipsRect(2600, 1320, 2640, 2805));

    MakeOkCancel("OkAresBtn", QRect(900, 4500, 945, 390), "CancelAresBtn", QRect(3300, 4500, 945, 390));
    // RunStandardWaveDialog unloads the model again after the form closes. The repeat does no
    // harm, since Unload just clears two flags.
    connect(CancelButton(), &platform::AresButton::MouseClick, this, [this] { wave_.Unload(); });
    connect(ExitAresBtn(), &platform::AresButton::MouseClick, this, [this] { wave_.Unload(); });
    setTabOrder(typeList_, Field(Model::DotnumTxt));
    for (int i = 0; i + 1 < static_cast<int>(std::size(kRows)); ++i)
        setTabOrder(Field(kRows[i].id), Field(kRows[i + 1].id));
    setTabOrder(Field(Model::Para2Txt), OkAresBtn());
    setTabOrder(OkAresBtn(), CancelAresBtn());

    ApplyStandardWaveLanguage(LanguageChinese);
    Sync();
    ApplyStandardWaveLanguage(LanguageIndex);
}

void StandardWaveFrm::ApplyStandardWaveLanguage(int language) {
    ApplyCaptions(StandardWaveCaptionTable(), language, "StandardWaveLab");
}

bool StandardWaveFrm::KeyAllowed(int field, int keyAscii, int, bool) const {
    const QLineEdit* edit = Field(field);
    // With a selection the typed character replaces it and lands at its start, so that position is
    // passed and not the cursor, which may be at the selection's far end.
    const int caret = edit ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : 0;
    return wave_.KeyAllowedAt(field, keyAscii, caret);
}

// Call this after any change to the model that the window should show; nothing in this form
// watches the model by itself.
void StandardWaveFrm::Sync() {
    EditDialogFrame::Sync();
    const StandardWaveModel::Layout& l = wave_.CurrentLayout();
    if (typeList_->currentIndex() != wave_.WaveType()) typeList_->setCurrentIndex(wave_.WaveType());
    // Edit fields are tried first because they also need their text colour passed to ShowEnabled;
    // other widgets are just switched. A name that matches no widget is skipped.
    auto enable = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names) {
            if (auto* edit = findChild<QLineEdit*>(n))
                ShowEnabled(edit, on, std::string(n) == "offsettxt" ? GreenText() : YellowText());
            else if (QWidget* w = findChild<QWidget*>(n))
                w->setEnabled(on);
        }
    };
    enable({"dotnumLab", "DotnumTxt", "DotNumUp", "DotNumDn"}, l.points);
    enable({"AmplLab", "ampltxt"}, l.amplitude);
    enable({"OffSetLab", "offsettxt"}, l.offset);
    enable({"CyclesLab", "Cyclestxt", "CyclesUp", "CyclesDn", "PhaseLab", "phasetxt", "PhaseUp", "PhaseDn"},
           l.cyclesPhase);
    units_[0]->setEnabled(l.unitV);
    units_[1]->setEnabled(l.unitmV);
    units_[2]->setEnabled(l.unitV1);
    units_[3]->setEnabled(l.unitmV1);
    // The two type parameters are hidden when unused, not greyed like the other fields. A hidden
    // label keeps its last caption.
    for (auto [label, field, shown, caption] :
         {std::tuple{"Para1Lab", "para1txt", l.para1, l.para1Caption},
          std::tuple{"Para2Lab", "para2txt", l.para2, l.para2Caption}}) {
        auto* lab = findChild<QLabel*>(label);
        lab->setVisible(shown);
        if (shown) lab->setText(QString::fromStdString(caption));
        findChild<QLineEdit*>(field)->setVisible(shown);
    }
    findChild<QLabel*>("Persentlbl(0)")->setVisible(l.percent1);
    findChild<QLabel*>("Persentlbl(1)")->setVisible(l.percent2);
    // The preview is redrawn only when the model has generated a new one, so a Sync after a plain
    // layout change costs no drawing.
    if (drawnGeneration_ != wave_.PreviewGeneration()) {
        drawnGeneration_ = wave_.PreviewGeneration();
        const std::int32_t count = wave_.PreviewCount();
        preview_->DrawPoints(wave_.PreviewWave().data(), count, count - 1);
    }
}

// ---- Entry ----

namespace {
// The function-local static is built on first use, so a show function can be installed without
// regard to the order in which other statics are initialised.
DialogShow<StandardWaveModel>& Show() {
    static DialogShow<StandardWaveModel> show;
    return show;
}
}  // namespace

void SetStandardWaveDialogShow(DialogShow<StandardWaveModel> show) { Show() = std::move(show); }

bool RunStandardWaveDialog() {
    StandardWaveModel& model = SharedStandardWaveModel();
    bool accepted = false;
    if (model.Load()) {
        // An installed show function takes the place of the window, and the result is then true
        // whatever it did with the model. Without one the form runs modally and its own result
        // counts.
        if (Show()) {
            Show()(model);
            accepted = true;
        } else {
            StandardWaveFrm form(model, DialogOwner());
            accepted = form.exec() == QDialog::Accepted;
        }
    }
    // Every way of closing ends a segment's re-edit.
    model.Unload();
    return accepted;
}

}  // namespace quillon::analog_ops
