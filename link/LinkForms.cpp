/*
 * Builds the link's dialogs as Qt forms over separate models and runs them. Constructors create
 * the controls and wire user events to model methods, mostly through Act, which calls Sync
 * afterwards to copy the model's state back into the controls. The send and upload forms are
 * templates, each instantiated for an analog and a digital model; they redraw when the model calls
 * Changed and ask its QueryUnload before closing. The dialog entries create the model before the
 * form, load it, sync the form and pass it to Run, which starts the modal loop or calls the
 * installed driver.
 */
#include "link/LinkForms.h"

#include "captions/LinkCaptions.h"
#include "core/Globals.h"
#include "link/Catalog.h"
#include "link/DigitForms.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkState.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "link/SettingsModels.h"
#include "platform/AresButton.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace quillon::link {
using namespace core;
using namespace captions;

namespace {
// While this is empty, forms run modally. Once set, it receives every form that reaches Run, until
// SetFormDriver replaces it.
FormDriver driver;

// The numbers are twips, not pixels, so a rectangle made here must pass through TwipsRect before
// it reaches setGeometry.
QRect T(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// An inactive control is grey whatever isList says; the flag chooses between yellow and green text
// for an active one.
QString ListStyle(bool active, bool isList) {
    return active ? QString("background: palette(highlight); color: %1;").arg(isList ? "#ffff00" : "#00ff00")
                  : QString("background: rgb(192,192,192); color: white;");
}

void Activate(QWidget* w, bool active, bool isList) {
    w->setEnabled(active);
    w->setStyleSheet(ListStyle(active, isList));
}

// Null is accepted because callers pass the result of a lookup by name. Red sits in the low byte
// of the colour: 0xFF8000 gives red 0, green 128 and blue 255.
void LabelColour(QLabel* label, bool active) {
    if (!label) return;
    const platform::Rgb c = active ? EnabledTextColour : DisabledTextColour;
    label->setStyleSheet(QString("color: rgb(%1,%2,%3);").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}

// Shows a form modally, or hands it to the test driver.
void Run(LinkFrame& form, bool closeAtOnce) {
    // The driver may finish the form itself, so close() is called just for a form that is still
    // open. closeAtOnce plays no part on this path.
    if (driver) {
        driver(form);
        if (!form.IsFinished()) form.close();
        return;
    }
    // exec() blocks until the form ends, so the close must be queued first and then fires inside
    // the modal loop. It goes through TryClose, so MayClose can still refuse it, and naming the
    // form as context drops the shot if the form is destroyed.
    if (closeAtOnce) QTimer::singleShot(1, &form, [&form] { form.TryClose(); });
    form.exec();
}
}  // namespace

void SetFormDriver(FormDriver d) { driver = std::move(d); }
void RunLinkForm(LinkFrame& form, bool closeAtOnce) { Run(form, closeAtOnce); }

// ---------------------------------------------------------------------------
// SendWaveFrm

template <class Model>
platform::AresButton* SendWaveFrm<Model>::Button(const char* name) const {
    return findChild<platform::AresButton*>(name);
}

// The focused widget picks the action. The catalog list counts as the Activate button and the
// rename box as OK; a widget without a branch of its own, or no focus at all, falls through to
// Save. Going through Act gives each choice the same redraw as a click.
template <class Model>
void SendWaveFrm<Model>::RunOk() {
    QWidget* f = focusWidget();
    if (f == allWave_ || f == Button("ButActivate")) Act([this] { model_.Activate(); });
    else if (f == Button("ButDel")) Act([this] { model_.Delete(); });
    else if (f == Button("ButRename")) Act([this] { model_.Rename(); });
    else if (f == Button("OkAresBtn") || f == renameBox_) Act([this] { model_.RenameOk(); });
    else if (f == Button("CancelAresBtn")) Act([this] { model_.RenameCancel(); });
    else Act([this] { model_.Save(); });
}

// Sync writes into these fields too, and without the syncing_ test such a write could come back
// here as a user edit and start another action on the model. Field 0 is the name to save under;
// the other is the rename text, as numbered in the MakeField calls.
template <class Model>
void SendWaveFrm<Model>::FieldEdited(int field, const std::string& text) {
    if (syncing_) return;
    Act([this, field, text] {
        if (field == 0)
            model_.SetUserWaveName(text);
        else
            model_.SetRenameText(text);
    });
}

// Enter in the save name is passed on as key code 13, the carriage return, so the model decides
// what follows. In the rename box it confirms the rename directly.
template <class Model>
void SendWaveFrm<Model>::FieldEnter(int field) {
    if (field == 0)
        Act([this] { model_.UserWaveNameKey(13); });
    else
        Act([this] { model_.RenameOk(); });
}

// Backspace (8) passes before any other test, so a full field can still be shortened. The length
// limit concerns field 1 alone, and 0 means no limit. With a limit of 12, a key is accepted at
// length 11 and refused at 12, unless text is selected, since typing then replaces it.
template <class Model>
bool SendWaveFrm<Model>::KeyAllowed(int field, int key, int length, bool hasSelection) const {
    if (key == 8) return true;
    if (FilterNameKey(key) == 0) return false;
    return field != 1 || renameLimit_ == 0 || length < renameLimit_ || hasSelection;
}

// Creates the controls for saving a wave. It has to run before BuildManageSide, which reads the
// rename limit stored here when it sets up the rename box.
template <class Model>
void SendWaveFrm<Model>::BuildStoreSide(QWidget* parent, const SendWaveLayout& layout) {
    renameLimit_ = layout.renameLimit;
    lockWhileBusy_ = layout.lockWhileBusy;
    // Passing the current flags keeps the form a window of its own; setParent without flags would
    // turn it into a child widget embedded in the parent.
    if (parent) setParent(parent, windowFlags());
    MakeDragStrip(layout.strip);
    MakeLabel("lblTiltleSendWave", T(150, 90, 3000, 240), true);
    MakeCloseBox("AresButton3", T(6330, 60, 300, 300));
    MakeLabel("lblSendWave", T(1040, layout.sendTitleY, 2000, 240))->setAlignment(Qt::AlignCenter);
    MakeLabel("lblManageWave", T(4280, layout.manageTitleY, 2000, 240))->setAlignment(Qt::AlignCenter);
    // The index runs opposite to the model's flag: option 1 passes false and option 0 passes true
    // for non-volatile storage. Sync relies on the same mapping when it checks a button.
    option_[1] = MakeOption("OptionSave(1)", T(300, 1050, 1755, 255));
    option_[0] = MakeOption("OptionSave(0)", T(300, 1410, 1755, 255));
    // clicked is emitted for user clicks and not for setChecked, so Sync can check a button
    // without calling the model again.
    connect(option_[1], &QRadioButton::clicked, this, [this] { Act([this] { model_.OptionSave_Click(false); }); });
    connect(option_[0], &QRadioButton::clicked, this, [this] { Act([this] { model_.OptionSave_Click(true); }); });
    MakeLabel("lblStoreLocation", T(390, 2130, 1500, 240));
    userWave_ = MakeList("cmbUserWave", T(360, 2370, 1185, 300), YellowText());
    // activated reports a user's choice and not setCurrentIndex, so refilling the list from Sync
    // does not count as a click.
    connect(userWave_, &QComboBox::activated, this, [this](int i) { Act([this, i] { model_.cmbUserWave_Click(i); }); });
    MakeLabel("lblSendWaveName", T(360, layout.nameLabelY, 1500, 240));
    userName_ = MakeField("txtUserWaveName", T(360, 3120, 2115, 285), 0, GreenText());
    MakeLabel("lblStatus", T(360, 3600, 1500, 240));
}

// Captions count from 1 but object names from 0: with the stem "lblLocation", the third label
// shows 3 and is named "lblLocation(2)". place receives the zero-based index and returns twips.
// The form owns the labels as their parent; the returned vector merely points at them.
template <class Model>
std::vector<QLabel*> SendWaveFrm<Model>::MakeSlotLabels(const char* stem, int count,
                                                        const std::function<QRect(int)>& place) {
    std::vector<QLabel*> labels;
    for (int i = 0; i < count; ++i) {
        auto* l = new QLabel(QString::number(i + 1), this);
        l->setObjectName(QString("%1(%2)").arg(stem).arg(i));
        const QRect twips = place(i);
        l->setGeometry(platform::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        l->setAlignment(Qt::AlignCenter);
        labels.push_back(l);
    }
    return labels;
}

template <class Model>
QString SendWaveFrm<Model>::SlotStyle(bool used) {
    return used ? "background: rgb(40,120,60); color: rgb(128,255,128); border: 1px solid #10301a;"
                : "background: rgb(90,96,110); color: rgb(192,192,192); border: 1px solid #303040;";
}

// Creates the progress display and the controls for stored waves, then connects the form to the
// model's callbacks.
template <class Model>
void SendWaveFrm<Model>::BuildManageSide(const captions::CaptionTable& captions) {
    progressLabel_ = MakeLabel("lblProgressMessage", T(300, 4590, 1800, 240));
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
    // KeyAllowed judges single key presses, while the field's own maximum also cuts text that
    // arrives in one piece, such as a paste.
    if (renameLimit_ > 0) renameBox_->setMaxLength(renameLimit_);
    MakeButton("OkAresBtn", T(3930, 4140, 945, 450), [this] { model_.RenameOk(); });
    MakeButton("CancelAresBtn", T(5400, 4140, 945, 450), [this] { model_.RenameCancel(); });
    // Closing is left to the model: TryClose and closeEvent both ask this before they let the form
    // go.
    MayClose = [this] { return model_.QueryUnload(); };
    // The model can ask for a redraw at any point, not just at the end of an action. A finished
    // form is skipped, as its controls no longer need to follow the model.
    model_.Changed = [this] {
        if (!IsFinished()) Sync();
    };
    // Captions are applied to controls found by name, so this comes after the last control has
    // been created.
    ApplyCaptions(captions, LanguageIndex, "lblTiltleSendWave");
}

// Copies the complete model state into the controls, so a caller need not know what changed.
// syncing_ stays set throughout: a nested call returns at once, and FieldEdited ignores the texts
// written here. An early return added further down would have to clear the flag, or the form would
// stop updating.
template <class Model>
void SendWaveFrm<Model>::Sync() {
    if (syncing_) return;
    syncing_ = true;
    ShowStoreChoice();
    option_[model_.StoresNonVolatile() ? 0 : 1]->setChecked(true);
    Fill(userWave_, model_.UserWaveItems, model_.UserWaveIndex);
    Activate(userWave_, model_.StoreControlsActive, true);
    // No members are kept for these labels, so they are found by object name; LabelColour skips
    // one that is not there.
    for (const char* l : {"lblStoreLocation", "lblSendWaveName", "lblStatus"})
        LabelColour(findChild<QLabel*>(l), model_.StoreControlsActive);
    Show(userName_, model_.UserWaveName);
    ShowEnabled(userName_, model_.UserWaveNameActive, GreenText());
    Fill(allWave_, model_.CatalogItems, model_.CatalogIndex);
    Activate(allWave_, !model_.RenameMode, true);
    LabelColour(findChild<QLabel*>("lblHaveStoreWave"), !model_.RenameMode);
    LabelColour(findChild<QLabel*>("lblManageWaveName"), model_.RenameMode);
    Show(renameBox_, model_.RenameText);
    ShowEnabled(renameBox_, model_.RenameMode, GreenText());
    // Sets the caption colour together with the enabled state, so that the two agree. An unknown
    // name is ignored.
    auto enable = [this](const char* name, bool on) {
        if (platform::AresButton* b = Button(name)) {
            b->setEnabled(on);
            const platform::Rgb c = on ? EnabledTextColour : DisabledTextColour;
            b->setCaptionColour(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    };
    // Without lockWhileBusy_ this is true even during a transfer, so the buttons below then depend
    // on the other conditions alone.
    const bool idle = !lockWhileBusy_ || !model_.TransferBusy;
    enable("OkAresBtn", model_.RenameMode && idle);
    // Cancel leaves out the idle test, so a rename can be abandoned while a transfer is running.
    enable("CancelAresBtn", model_.RenameMode);
    // Activate needs a selected wave: an index of -1, an empty selection, disables it.
    enable("ButActivate", !model_.RenameMode && model_.CatalogIndex >= 0 && idle);
    enable("ButDel", !model_.RenameMode && model_.ManageButtonsEnabled && idle);
    enable("ButRename", model_.ManageButtonsEnabled && idle);
    // Saving is blocked during a transfer on every layout, whatever lockWhileBusy_ says.
    enable("SaveAresBtn", !model_.TransferBusy);
    progress_->setVisible(model_.ProgressVisible);
    progressLabel_->setVisible(model_.ProgressVisible);
    // A progress value outside 0 to 100, such as -1, leaves the bar at its last position.
    if (model_.SaveProgress >= 0 && model_.SaveProgress <= 100) progress_->setValue(model_.SaveProgress);
    // The slot display differs by kind of wave, so the derived form draws it, as with
    // ShowStoreChoice above.
    ShowSlots(model_.SlotUsed());
    syncing_ = false;
}

// The member templates are defined in this source file, so code elsewhere links against these two
// instantiations. A further model type needs its own line here.
template class SendWaveFrm<SendAnalogModel>;
template class SendWaveFrm<SendDigitModel>;

// ---------------------------------------------------------------------------
// SendAnalogWaveFrm

SendAnalogWaveFrm::SendAnalogWaveFrm(SendAnalogModel& model, QWidget* parent)
    : SendWaveFrm(model, "SendAnalogWaveFrm", 6900, 5715) {
    // The order matters: the store side records the layout's limits, the slot labels come next,
    // and the manage side ends by captioning the controls made so far.
    BuildStoreSide(parent, SendWaveLayout{T(0, 0, 6810, 330), 660, 660, 2880, 12, false});
    // Both slot rows start at the same place, 360 by 3960 twips, and ShowSlots makes one of them
    // visible. The four wide labels have listed positions; the ten narrow ones step by 293, which
    // puts the last at 360 + 293 * 9 = 2997.
    const int x4[4] = {360, 1095, 1815, 2550};
    slots4_ = MakeSlotLabels("lblLocation", 4, [&x4](int i) { return T(x4[i], 3960, 690, 435); });
    slotsMul_ = MakeSlotLabels("lblLocationMul", 10, [](int i) { return T(360 + 293 * i, 3960, 240, 240); });
    BuildManageSide(SendAnalogCaptionTable());
}

// A style sheet replaces the previous one completely, so both variants repeat the background that
// MakeOption gave the button.
void SendAnalogWaveFrm::ShowStoreChoice() {
    option_[0]->setEnabled(model_.NonVolatileAllowed);
    option_[0]->setStyleSheet(model_.NonVolatileAllowed ? "QRadioButton { background: rgb(184,184,184); }"
                                                        : "QRadioButton { background: rgb(184,184,184); color: rgb(192,192,192); }");
}

// One entry in used stands for one slot of the instrument, and labels beyond its end are hidden.
// With the ten-slot row chosen and six entries, labels 1 to 6 appear, 7 to 10 do not, and the four
// wide labels are all hidden.
void SendAnalogWaveFrm::ShowSlots(const std::vector<bool>& used) {
    auto paint = [&](std::vector<QLabel*>& labels, bool shown) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const bool exists = i < used.size();
            labels[i]->setVisible(shown && exists);
            if (!exists) continue;
            labels[i]->setStyleSheet(SlotStyle(used[i]));
        }
    };
    paint(slots4_, !model_.TenSlotLayout);
    paint(slotsMul_, model_.TenSlotLayout);
}

// The model is declared first so that it outlives the form, which holds a reference to it. The
// form exists before Load, so its Changed callback is already in place during loading. If Load
// returns false, no dialog appears.
void RunSendAnalogDialog() {
    SendAnalogModel model;
    SendAnalogWaveFrm form(model, platform::DialogParent());
    if (!model.Load()) return;
    form.Sync();
    Run(form, model.CloseRequested);
}

// ---------------------------------------------------------------------------
// DownLoadFrm, DownLoadWaveFrm

template <class Model>
DownLoadFrm<Model>::DownLoadFrm(Model& model, QWidget* parent, const DownLoadLayout& layout)
    : LinkFrame(layout.name, layout.widthTwips, layout.heightTwips), model_(model) {
    // As in the send form, the flags are passed along so that the dialog remains a separate
    // window.
    if (parent) setParent(parent, windowFlags());
    QWidget* strip = MakeDragStrip(layout.strip);
    if (layout.stripName) strip->setObjectName(layout.stripName);
    MakeLabel("Loadwavelab", T(150, 90, 3000, 240), true);
    MakeCloseBox("AresButton3", T(3450, 90, 300, 300));
    MakeLabel("lblWaveName", T(570, 660, 2000, 240));
    list_ = MakeList("cmbAllWave", T(600, 960, 2475, 300), YellowText());
    connect(list_, &QComboBox::activated, this, [this](int i) { Act([this, i] { model_.cmbAllWave_Click(i); }); });
    // The button shares RunOk with the Enter key, because a finished load may also close the form.
    // Act, which wraps the call, then skips its Sync.
    load_ = MakeButton("LoadAresBtn", T(630, 1380, 945, 450), [this] { RunOk(); });
    // Cancel takes the same path as the close box, so QueryUnload can refuse it.
    MakeButton("CancelAresBtn", T(2100, 1380, 945, 450), [this] { TryClose(); });
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar");
    progress_->setGeometry(platform::TwipsRect(180, 2070, 3615, 255));
    progress_->setRange(0, 100);
    progress_->hide();
    MayClose = [this] { return model_.QueryUnload(); };
    model_.Changed = [this] {
        if (!IsFinished()) Sync();
    };
    ApplyCaptions(layout.captions, LanguageIndex, "Loadwavelab");
}

// Redraws the list, the Load button and the bar under the same syncing_ guard as the send form.
template <class Model>
void DownLoadFrm<Model>::Sync() {
    if (syncing_) return;
    syncing_ = true;
    Fill(list_, model_.Items, model_.Index);
    // The list and Load are locked while a wave is read.
    list_->setEnabled(!model_.TransferBusy);
    load_->setEnabled(model_.LoadEnabled && !model_.TransferBusy);
    // The colour follows LoadEnabled alone; a running transfer disables the button without
    // changing this colour.
    const platform::Rgb c = model_.LoadEnabled ? EnabledTextColour : DisabledTextColour;
    load_->setCaptionColour(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    progress_->setVisible(model_.ProgressVisible);
    if (model_.ProgressPercent <= 100) progress_->setValue(model_.ProgressPercent);
    syncing_ = false;
}

// LoadWave leaves its outcome in the model. Done closes the form as accepted, CloseRequested
// closes it as cancelled if QueryUnload agrees, and otherwise the form stays open and is redrawn
// for another try.
template <class Model>
void DownLoadFrm<Model>::RunOk() {
    if (IsFinished()) return;
    model_.LoadWave();
    if (model_.Done) {
        Close(true);
        return;
    }
    if (model_.CloseRequested) {
        TryClose();
        return;
    }
    Sync();
}

// Syncs once by hand because Load is not run through Act. A model that already asks to close is
// still shown, with its close queued by Run.
template <class Model>
void DownLoadFrm<Model>::LoadAndRun() {
    model_.Load();
    Sync();
    Run(*this, model_.CloseRequested);
}

template class DownLoadFrm<UploadAnalogModel>;
template class DownLoadFrm<UploadDigitModel>;

// The layout is a temporary that lasts through the base constructor, which is long enough because
// the base reads it there and keeps no copy.
DownLoadWaveFrm::DownLoadWaveFrm(UploadAnalogModel& model, QWidget* parent)
    : DownLoadFrm(model, parent,
                  DownLoadLayout{"DownLoadWaveFrm", 3975, 2430, T(0, 0, 3975, 375), "Label1", UploadAnalogCaptionTable()}) {}

void RunUploadAnalogDialog() {
    UploadAnalogModel model;
    DownLoadWaveFrm form(model, platform::DialogParent());
    form.LoadAndRun();
}

// ---------------------------------------------------------------------------
// CommunicateSettingFrm

CommunicateSettingFrm::CommunicateSettingFrm(CommSettingsModel& model, QWidget* parent)
    : LinkFrame("CommunicateSettingFrm", 5700, 5250), model_(model) {
    if (parent) setParent(parent, windowFlags());
    MakeDragStrip(T(0, 0, 5700, 375))->setObjectName("Label1");
    MakeLabel("ComSetTitlelab", T(150, 90, 3000, 240), true);
    MakeCloseBox("AresButton3", T(5220, 60, 300, 300));
    MakeLabel("lblTitleIOSelect", T(300, 600, 1500, 240));
    usb_ = MakeOption("OptPort(2)", T(450, 900, 1200, 255));
    rs232_ = MakeOption("OptPort(1)", T(2100, 900, 1200, 255));
    usb_->setText("USB");
    rs232_->setText("RS232");
    // The flag means RS232: true selects the serial port, false USB.
    connect(usb_, &QRadioButton::clicked, this, [this] { Act([this] { model_.OptPort_Click(false); }); });
    connect(rs232_, &QRadioButton::clicked, this, [this] { Act([this] { model_.OptPort_Click(true); }); });
    MakeLabel("lblTitleUsbDevice", T(300, 1350, 1500, 240));
    MakeLabel("lblUsbDevice", T(450, 1680, 1200, 240));
    MakeList("ComboDevice", T(1650, 1620, 3750, 300), YellowText());
    MakeLabel("lblTitleRS232", T(300, 2130, 1500, 240));
    // Each COMn with the device file it stands for, and that device chosen
    // among the system's serial ports.
    MakeLabel("lblComPort", T(450, 2460, 1200, 240));
    MakeList("ComboPort", T(1650, 2400, 3750, 300), YellowText());
    MakeLabel("lblSerialDevice", T(450, 2910, 1200, 240));
    MakeList("ComboSerialDevice", T(1650, 2850, 3750, 300), YellowText());
    MakeLabel("lblbaud", T(450, 3360, 1200, 240));
    MakeList("ComboBaud", T(1650, 3300, 1125, 300), YellowText());
    MakeLabel("lblParity", T(2950, 3360, 950, 240));
    MakeList("ComboParity", T(4100, 3300, 1450, 300), YellowText());
    MakeLabel("lblHand", T(450, 3810, 1200, 240));
    MakeList("ComboHand", T(1650, 3750, 1125, 300), YellowText());
    // These four choices change nothing else on the form, so the index is written straight into
    // the model without Act or a Sync. The pointers refer to model fields, so the model must
    // outlive the form.
    int* targets[4] = {&model_.DeviceIndex, &model_.BaudIndex, &model_.HandIndex, &model_.ParityIndex};
    const char* names[4] = {"ComboDevice", "ComboBaud", "ComboHand", "ComboParity"};
    for (int i = 0; i < 4; ++i) {
        int* target = targets[i];
        // target is captured by value because the arrays are local to the constructor and are gone
        // when a signal arrives.
        connect(List(names[i]), &QComboBox::activated, this, [target](int index) { *target = index; });
    }
    // The port and its serial device go through the model and a Sync instead, which refills both
    // lists from the labels the model then gives.
    connect(List("ComboPort"), &QComboBox::activated, this,
            [this](int index) { Act([this, index] { model_.ComboPort_Click(index); }); });
    connect(List("ComboSerialDevice"), &QComboBox::activated, this,
            [this](int index) { Act([this, index] { model_.ComboSerialDevice_Click(index); }); });
    platform::AresButton* ok = MakeButton("OkAresBtn", T(1500, 4470, 945, 450), [this] { RunOk(); });
    MakeButton("CancelAresBtn", T(3250, 4470, 945, 450), [this] { TryClose(); });
    // TakeDevice runs when OK gains focus, outside Act, so no redraw follows.
    connect(ok, &platform::AresButton::GotFocus, this, [this] { model_.TakeDevice(); });
    ApplyCaptions(CommunicationSettingCaptionTable(), LanguageIndex, "ComSetTitlelab");
}

// Returns null for an unknown name. Fill and connect use the result unchecked, so the names passed
// here must match those given to MakeList.
QComboBox* CommunicateSettingFrm::List(const char* name) const { return findChild<QComboBox*>(name); }

// Checking an option or setting a list index here emits neither clicked nor activated, so the
// model is not called back.
void CommunicateSettingFrm::Sync() {
    (model_.Rs232 ? rs232_ : usb_)->setChecked(true);
    Fill(List("ComboDevice"), model_.Devices, model_.DeviceIndex);
    Fill(List("ComboPort"), model_.PortLabels(), model_.PortIndex);
    Fill(List("ComboSerialDevice"), model_.SerialDeviceLabels(), model_.SerialDeviceIndex);
    Fill(List("ComboBaud"), model_.Bauds, model_.BaudIndex);
    Fill(List("ComboHand"), model_.Hands, model_.HandIndex);
    Fill(List("ComboParity"), model_.Parities, model_.ParityIndex);
}

// The finished test keeps a repeated Enter from applying the settings twice.
void CommunicateSettingFrm::RunOk() {
    if (IsFinished()) return;
    model_.Ok();
    Close(true);
}

// This form sets no MayClose, so its close box and Cancel are not refused.
void RunCommSettingsDialog() {
    CommSettingsModel model;
    CommunicateSettingFrm form(model, platform::DialogParent());
    model.Load();
    form.Sync();
    form.ApplyCaptions(CommunicationSettingCaptionTable(), LanguageIndex, "ComSetTitlelab");
    Run(form, false);
}

// ---------------------------------------------------------------------------
// InstrumentSelFrm

InstrumentSelFrm::InstrumentSelFrm(InstrumentSelModel& model, QWidget* parent)
    : LinkFrame("InstrumentSelFrm", 5100, 2550), model_(model) {
    if (parent) setParent(parent, windowFlags());
    MakeDragStrip(T(0, 0, 5100, 375))->setObjectName("Label1");
    MakeLabel("ComSetTitlelab", T(150, 90, 3000, 240), true);
    MakeCloseBox("AresButton3", T(4620, 60, 300, 300));
    MakeLabel("lblInstrumentType", T(360, 690, 1300, 240));
    list_ = MakeList("ComboInstrumentType", T(1650, 630, 2700, 300), YellowText());
    // The choice goes through Act so that the notice below the list is refreshed along with the
    // selection.
    connect(list_, &QComboBox::activated, this, [this](int i) { Act([this, i] { model_.ComboInstrumentType_Click(i); }); });
    notice_ = MakeLabel("lblMsgbox", T(360, 1170, 4500, 240));
    MakeButton("OkAresBtn", T(1200, 1710, 945, 450), [this] { RunOk(); });
    MakeButton("CancelAresBtn", T(2900, 1710, 945, 450), [this] { TryClose(); });
}

void InstrumentSelFrm::Sync() {
    Fill(list_, model_.Types, model_.Index);
    notice_->setText(QString::fromStdString(model_.Notice));
}

// Applies the selection and closes as accepted; Cancel skips Ok and leaves through TryClose.
void InstrumentSelFrm::RunOk() {
    if (IsFinished()) return;
    model_.Ok();
    Close(true);
}

void RunInstrumentSelectDialog() {
    InstrumentSelModel model;
    InstrumentSelFrm form(model, platform::DialogParent());
    model.Load();
    // Captions come before Sync, so the model's notice is the last text written to its label.
    form.ApplyCaptions(InstrumentSelectCaptionTable(), LanguageIndex, "ComSetTitlelab");
    form.Sync();
    Run(form, false);
    // Reached after OK and Cancel alike, once the modal loop or the driver has returned.
    model.Unload();
}

}  // namespace quillon::link
