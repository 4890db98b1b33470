/*
 * Builds the window for sending digital waves and keeps it in step with its model, and starts the
 * dialog that reads such waves back. User actions go from the controls to the model's handlers;
 * the model answers through its Changed callback, and Sync then repaints the controls from the
 * model's fields. The form holds no wave state of its own, so a new control needs both a handler
 * in the constructor and a line in Sync. The model has to outlive the form, which uses it
 * throughout.
 */
#include "link/DigitForms.h"

#include "captions/LinkCaptions.h"
#include "core/Globals.h"
#include "link/Catalog.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkForms.h"
#include "link/LinkState.h"
#include "platform/AresButton.h"
#include "platform/QtDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

namespace quillon::link {
using namespace core;
using namespace captions;

namespace {
// Only packs the four layout numbers; it converts nothing.
QRect T(int x, int y, int w, int h) { return QRect(x, y, w, h); }

void ActivateList(QWidget* w, bool active) {
    w->setEnabled(active);
    w->setStyleSheet(active ? QString("background: palette(highlight); color: #ffff00;")
                            : QString("background: rgb(192,192,192); color: white;"));
}

// The colour keeps red in its lowest byte, then green, then blue: 0xFF8040 gives rgb(64,128,255).
// A null label is accepted because Sync passes findChild results straight in.
void LabelColour(QLabel* label, bool active) {
    if (!label) return;
    const platform::Rgb c = active ? EnabledTextColour : DisabledTextColour;
    label->setStyleSheet(QString("color: rgb(%1,%2,%3);").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}
}  // namespace

SendDigitWaveFrm::SendDigitWaveFrm(SendDigitModel& model, QWidget* parent)
    : SendWaveFrm(model, "SendDigitWaveFrm", 6900, 5715) {
    // Passing the current flags matters: setParent with a parent alone resets them, and the form
    // would become a child widget inside the parent, not a window.
    if (parent) setParent(parent, windowFlags());
    MakeDragStrip(T(30, 0, 6810, 330));
    MakeLabel("lblTiltleSendWave", T(150, 90, 3000, 240), true);
    MakeCloseBox("AresButton3", T(6330, 60, 300, 300));
    MakeLabel("lblSendWave", T(1040, 620, 2000, 240))->setAlignment(Qt::AlignCenter);
    MakeLabel("lblManageWave", T(4280, 610, 2000, 240))->setAlignment(Qt::AlignCenter);
    // The array index runs against the screen order: option_[1], the upper button, passes false to
    // the model and option_[0] passes true. Sync uses the same pairing.
    option_[1] = MakeOption("OptionSave(1)", T(300, 1050, 1755, 255));
    option_[0] = MakeOption("OptionSave(0)", T(300, 1410, 1755, 255));
    // `clicked` comes from the user and not from setChecked, so Sync can set the buttons without
    // calling back into the model. The lists use `activated` for the same reason.
    connect(option_[1], &QRadioButton::clicked, this, [this] { Act([this] { model_.OptionSave_Click(false); }); });
    connect(option_[0], &QRadioButton::clicked, this, [this] { Act([this] { model_.OptionSave_Click(true); }); });
    MakeLabel("lblStoreLocation", T(390, 2130, 1500, 240));
    userWave_ = MakeList("cmbUserWave", T(360, 2370, 1185, 300), YellowText());
    connect(userWave_, &QComboBox::activated, this, [this](int i) { Act([this, i] { model_.cmbUserWave_Click(i); }); });
    MakeLabel("lblSendWaveName", T(360, 2850, 1500, 240));
    userName_ = MakeField("txtUserWaveName", T(360, 3120, 2115, 285), 0, GreenText());
    MakeLabel("lblStatus", T(360, 3600, 1500, 240));
    const int x4[4] = {360, 1090, 1820, 2550};
    // Object names count from 0 and the visible numbers from 1. Exactly four labels are made, so
    // Sync can show no slot after the fourth.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::number(i + 1), this);
        l->setObjectName(QString("lblLocation(%1)").arg(i));
        l->setGeometry(platform::TwipsRect(x4[i], 3870, 680, 435));
        l->setAlignment(Qt::AlignCenter);
        slots_.push_back(l);
    }
    progressLabel_ = MakeLabel("lblProgressMessage", T(300, 4590, 1800, 240));
    // Like the slot labels, the bar has the form as its parent, so Qt deletes it with the form.
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar");
    progress_->setGeometry(platform::TwipsRect(270, 4830, 1815, 255));
    progress_->setRange(0, 100);
    MakeButton("SaveAresBtn", T(2310, 4680, 945, 450), [this] { model_.Save(); });
    MakeLabel("lblHaveStoreWave", T(3750, 1050, 2000, 240));
    allWave_ = MakeList("cmbAllWave", T(3750, 1410, 2835, 300), YellowText());
    connect(allWave_, &QComboBox::activated, this, [this](int i) { Act([this, i] { model_.cmbAllWave_Click(i); }); });
    MakeButton("ButActivate", T(3630, 2010, 945, 450), [this] { model_.Activate(); });
    MakeButton("ButDel", T(4680, 2010, 945, 450), [this] { model_.Delete(); });
    MakeButton("ButRename", T(5730, 2010, 945, 450), [this] { model_.Rename(); });
    MakeLabel("lblManageWaveName", T(3870, 3210, 2000, 240));
    renameBox_ = MakeField("txtAllWaveName", T(3900, 3570, 2535, 285), 1, GreenText());
    MakeButton("OkAresBtn", T(3930, 4140, 945, 450), [this] { model_.RenameOk(); });
    MakeButton("CancelAresBtn", T(5400, 4140, 945, 450), [this] { model_.RenameCancel(); });
    MayClose = [this] { return model_.QueryUnload(); };
    // The test keeps a late change in the model from repainting a form that has already finished.
    // The callback captures the form, so it must not be called once the form is destroyed.
    model_.Changed = [this] {
        if (!IsFinished()) Sync();
    };
    ApplyCaptions(SendDigitCaptionTable(), LanguageIndex, "lblTiltleSendWave");
}

// Repaints everything from the current state, so it can be called after any change. The guard
// turns a nested call into a no-op, should setting a control lead back here.
void SendDigitWaveFrm::Sync() {
    if (syncing_) return;
    syncing_ = true;
    // This choice is read from a global; the other controls follow the model.
    option_[DigitStoreNonVolatile != 0 ? 0 : 1]->setChecked(true);
    Fill(userWave_, model_.UserWaveItems, model_.UserWaveIndex);
    ActivateList(userWave_, model_.StoreControlsActive);
    for (const char* l : {"lblStoreLocation", "lblSendWaveName", "lblStatus"})
        LabelColour(findChild<QLabel*>(l), model_.StoreControlsActive);
    Show(userName_, model_.UserWaveName);
    ShowEnabled(userName_, model_.UserWaveNameActive, GreenText());
    Fill(allWave_, model_.CatalogItems, model_.CatalogIndex);
    ActivateList(allWave_, !model_.RenameMode);
    LabelColour(findChild<QLabel*>("lblHaveStoreWave"), !model_.RenameMode);
    LabelColour(findChild<QLabel*>("lblManageWaveName"), model_.RenameMode);
    Show(renameBox_, model_.RenameText);
    ShowEnabled(renameBox_, model_.RenameMode, GreenText());
    // A name without a button is passed over silently, so a misspelt name here shows up only as a
    // button that never changes.
    auto enable = [this](const char* name, bool on) {
        if (platform::AresButton* b = Button(name)) {
            b->setEnabled(on);
            const platform::Rgb c = on ? EnabledTextColour : DisabledTextColour;
            b->setCaptionColour(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    };
    const bool idle = !model_.TransferBusy;
    // Rename mode swaps the two groups: OK and Cancel come on, Activate and Delete go off. A
    // running transfer disables all but Cancel. ButRename does not test RenameMode, so its state
    // in that mode rests on ManageButtonsEnabled.
    enable("OkAresBtn", model_.RenameMode && idle);
    enable("CancelAresBtn", model_.RenameMode);
    enable("ButActivate", !model_.RenameMode && model_.CatalogIndex >= 0 && idle);
    enable("ButDel", !model_.RenameMode && model_.ManageButtonsEnabled && idle);
    enable("ButRename", model_.ManageButtonsEnabled && idle);
    enable("SaveAresBtn", idle);
    progress_->setVisible(model_.ProgressVisible);
    progressLabel_->setVisible(model_.ProgressVisible);
    // A value outside 0 to 100 leaves the bar where it was.
    if (model_.SaveProgress >= 0 && model_.SaveProgress <= 100) progress_->setValue(model_.SaveProgress);
    const std::vector<bool> used = model_.SlotUsed();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // The size test lets the model report fewer slots than there are labels; the rest are
        // drawn as unused.
        const bool u = i < used.size() && used[i];
        slots_[i]->setStyleSheet(u ? "background: rgb(40,120,60); color: rgb(128,255,128); border: 1px solid #10301a;"
                                   : "background: rgb(90,96,110); color: rgb(192,192,192); border: 1px solid #303040;");
    }
    syncing_ = false;
}

// One rule serves both name boxes, and length is not limited here. The filter's result serves only
// as yes or no: 'a' gives 65 and passes, '-' gives 0 and is refused, and Enter passes as 13.
bool SendDigitWaveFrm::KeyAllowed(int field, int key, int length, bool hasSelection) const {
    (void)field;
    (void)length;
    (void)hasSelection;
    if (key == 8) return true;
    return FilterNameKey(key) != 0;
}

// The model is declared first so that it is destroyed last. The form is built before Load so that
// Changed is already installed while the model reads; if Load fails, the dialog is never run.
void RunSendDigitDialog() {
    SendDigitModel model;
    SendDigitWaveFrm form(model, platform::DialogParent());
    if (!model.Load()) return;
    form.Sync();
    RunLinkForm(form, model.CloseRequested);
}

// ---------------------------------------------------------------------------
// DownLoadDigitWaveFrm

DownLoadDigitWaveFrm::DownLoadDigitWaveFrm(UploadDigitModel& model, QWidget* parent)
    : DownLoadFrm(model, parent,
                  DownLoadLayout{"DownLoadDigitWaveFrm", 3990, 2445, T(0, 30, 3990, 330), nullptr, UploadDigitCaptionTable()}) {}

// Unlike the send dialog, loading is left to the form's LoadAndRun, so there is no result to test
// here.
void RunUploadDigitDialog() {
    UploadDigitModel model;
    DownLoadDigitWaveFrm form(model, platform::DialogParent());
    form.LoadAndRun();
}

}  // namespace quillon::link
