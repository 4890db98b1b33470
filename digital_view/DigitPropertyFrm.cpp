/*
 * Builds the properties dialog and keeps it in step with its model. Every edit, spin press, unit
 * choice and timer tick goes to the model first, and Sync then copies the model's texts, unit and
 * timer state back to the widgets. OK closes the dialog only if the model accepts the values. Most
 * handlers test Finished() first, so late events do nothing once the dialog is done.
 */
#include "digital_view/DigitPropertyFrm.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "digital_view/DialogCaptions.h"
#include "platform/AresButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

DigitPropertyFrm::DigitPropertyFrm(digital::DigitPropertyModel& model, QWidget* parent)
    : DialogFrame(parent, "DigitPropertyFrm", 3765, 4005), model_(model) {
    MakeDragStrip(QRect(0, 0, 5400, 330));
    MakeLabel("PropertyTitleLab", QRect(120, 60, 2800, 270), true);
    MakeCloseButton("ExitAresBtn", QRect(3180, 60, 300, 300));
    MakeLabel("DotAmplLab", QRect(240, 540, 2400, 285));
    MakeLabel("DotNumLab", QRect(240, 990, 800, 285));
    MakeLabel("CallipersLbl", QRect(240, 1500, 2400, 285));
    MakeLabel("PosionLbl", QRect(240, 1950, 800, 285));
    MakeLabel("FreqLab", QRect(240, 2460, 2400, 285));
    // The array index is the model's field number, which lets Sync and RunOk loop over the fields.
    fields_[digital::PropDots] = MakeField("DotnumTxt", QRect(1080, 960, 900, 315), digital::PropDots, GreenText());
    fields_[digital::PropPosition] =
        MakeField("PositionTxt", QRect(1080, 1920, 900, 315), digital::PropPosition, GreenText());
    fields_[digital::PropRate] = MakeField("Freqtxt", QRect(390, 2850, 1800, 315), digital::PropRate, GreenText());
    unit_ = MakeList("FrequnitCmb", QRect(2490, 2850, 900, 315), YellowText());
    // The list order must match the model's unit numbers, since the index is passed to SelectUnit
    // and set from Unit() unchanged.
    for (const char* name : digital::RateUnitNames) unit_->addItem(name);
    // activated fires only for a choice by the user, not when Sync sets the index.
    connect(unit_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        model_.SelectUnit(i);
        Sync();
    });
    struct Spin {
        const char* name;
        int top;
        int kind;
    };
    // Kinds 0 and 1 step the dot count up and down, 2 and 3 the position; an even kind is an up
    // button. The lambda copies the kind because it outlives the loop variable.
    for (const Spin s : {Spin{"DotNumUp", 930, 0}, Spin{"DotNumDn", 1110, 1}, Spin{"PositionUp", 1890, 2},
                         Spin{"PositionDown", 2070, 3}}) {
        auto* b = MakePictureButton(s.name, QRect(2130, s.top, 300, 150), true, s.kind % 2 == 0);
        b->setFocusPolicy(Qt::ClickFocus);
        connect(b, &platform::AresButton::MouseDown, this, [this, kind = s.kind](int, int button, int, int, int) {
            if (Finished()) return;
            model_.SpinPress(kind, button);
            Sync();
        });
        // Not guarded by Finished(), so a release always reaches the model and ends the repeat.
        connect(b, &platform::AresButton::MouseUp, this, [this](int, int, int, int, int) {
            model_.SpinRelease();
            Sync();
        });
        connect(b, &platform::AresButton::KeyPress, this, [this](int, int& key) {
            if (key == 13) {
                // Zeroing the key marks it as used before the dialog may close.
                key = 0;
                RunOk();
            }
        });
    }
    MakeOkCancel("OkAresBtn", QRect(510, 3420, 945, 390), "CancelAresBtn", QRect(2160, 3420, 945, 390));
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (Finished()) return;
        model_.TimerTick();
        Sync();
    });
    // Captions are applied to the widgets made above, so this must follow their creation; Sync
    // then shows the model's first values.
    ApplyDigitPropertyLanguage(LanguageIndex);
    Sync();
}

void DigitPropertyFrm::ApplyDigitPropertyLanguage(int language) {
    ApplyDialogCaptions(*this, DigitPropertyCaptionTable(), language, "PropertyTitleLab");
}

void DigitPropertyFrm::Sync() {
    for (int f = 0; f < digital::PropFieldCount; ++f) Show(fields_[f], model_.Text(f));
    {
        // Keeps the index change from emitting signals as if the user had made it.
        const QSignalBlocker block(unit_);
        unit_->setCurrentIndex(model_.Unit());
    }
    // Started only when idle: starting a running QTimer restarts its interval, and frequent calls
    // of Sync would keep delaying the next tick.
    if (model_.TimerEnabled && !timer_->isActive()) timer_->start();
    if (!model_.TimerEnabled && timer_->isActive()) timer_->stop();
}

void DigitPropertyFrm::RunOk() {
    if (Finished()) return;
    // A field that still has the focus runs its leave check first.
    for (int f = 0; f < digital::PropFieldCount; ++f)
        if (fields_[f]->hasFocus()) model_.Leave(f);
    // On a refusal the dialog stays open, and Sync shows whatever the model now holds.
    const bool applied = model_.Ok();
    Sync();
    if (applied) Close(true);
}

bool DigitPropertyFrm::KeyAllowed(int field, int keyAscii, int, bool) const { return model_.KeyAllowed(field, keyAscii); }
bool DigitPropertyFrm::CharAllowed(int field, char32_t c) const { return model_.CharAllowed(field, c); }

void DigitPropertyFrm::FieldEdited(int field, const std::string& text) {
    model_.SetText(field, text);
    Sync();
}

void DigitPropertyFrm::FieldEnter(int field) {
    if (Finished()) return;
    // RunOk runs the leave check again if the field still has the focus, so Leave must tolerate a
    // second call.
    model_.Leave(field);
    RunOk();
}

void DigitPropertyFrm::FieldLeft(int field) {
    if (Finished()) return;
    model_.Leave(field);
    Sync();
}

void DigitPropertyFrm::hideEvent(QHideEvent* event) {
    // The auto-repeat never outlives the dialog.
    model_.SpinRelease();
    // Sync does not run here, so the timer has to be stopped directly.
    timer_->stop();
    DialogFrame::hideEvent(event);
}

}  // namespace quillon::digital_view
