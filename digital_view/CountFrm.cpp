/*
 * Builds the Counting window from a table of five fields plus a radix list, and links them to the
 * model by field number. An edit, a radix choice or leaving the end position changes the model,
 * after which Sync rewrites the controls from it. OK and Enter return a DialogOutcome, and Outcome
 * either closes the window or refreshes it for another try.
 */
#include "digital_view/CountFrm.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "digital_view/DialogCaptions.h"
#include "platform/AresButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

namespace {
// Fields: name, left, top; each label stands above its field.
struct Place {
    const char* field;
    const char* label;
    int left, top;
};
// Rows are looked up by field number, and the same number identifies the field to the frame and
// the model. The order must therefore stay start value, increment, interval, start position, end
// position; a swapped row would tie a control to another field's text and checks.
constexpr Place kPlaces[digital::CountFieldCount] = {
    {"CountStartValuetxt", "StartValueLab", 990, 1935}, {"CountIncValueTxt", "IncrementValueLab", 990, 2700},
    {"CountInteTxt", "CountIntervalLab", 4440, 2700},   {"TimeStartTxt", "StartPosLab", 4440, 1170},
    {"TimeEndTxt", "EndPosLab", 4440, 1935}};
}  // namespace

CountFrm::CountFrm(digital::CountModel& model, QWidget* parent)
    : DialogFrame(parent, "CountFrm", 6930, 4140), model_(model) {
    MakeDragStrip(QRect(60, 30, 6810, 330));
    MakeLabel("CountTitlelab", QRect(150, 90, 3000, 270), true);
    MakeCloseButton("CloseAbtn", QRect(6330, 60, 300, 300));
    MakeLabel("CouningLab", QRect(990, 540, 2400, 285));
    MakeLabel("PosLab", QRect(4440, 540, 2400, 285));
    MakeLabel("RadixLab", QRect(990, 900, 2400, 270));
    radix_ = MakeList("RadixCmb", QRect(990, 1170, 1665, 300), GreenText());
    for (int f = 0; f < digital::CountFieldCount; ++f) {
        const Place& p = kPlaces[f];
        // The label is 270 high and starts 270 above its field, so it ends where the field begins:
        // a field at 1935 has its label at 1665.
        MakeLabel(p.label, QRect(p.left, p.top - 270, 2400, 270));
        fields_[f] = MakeField(p.field, QRect(p.left, p.top, 1665, 315), f, GreenText());
    }
    MakeOkCancel("OkAresBtn", QRect(1890, 3540, 1170, 390), "CancelAresBtn", QRect(3900, 3540, 1170, 390));
    // Click focus alone also takes the button out of the Tab chain.
    CancelButton()->setFocusPolicy(Qt::ClickFocus);  // it takes no key
    connect(radix_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        model_.SelectRadix(i);
        Sync();
    });
    // The chain is set by hand because field numbers don't follow the layout: the interval is
    // number 2 but stands at the bottom of the right column, so Tab reaches it last, after both
    // positions.
    setTabOrder(radix_, fields_[digital::CountStartValue]);
    setTabOrder(fields_[digital::CountStartValue], fields_[digital::CountIncrement]);
    setTabOrder(fields_[digital::CountIncrement], fields_[digital::CountStartPos]);
    setTabOrder(fields_[digital::CountStartPos], fields_[digital::CountEndPos]);
    setTabOrder(fields_[digital::CountEndPos], fields_[digital::CountInterval]);
    // This may refill the radix list, so Sync has to run after it to select the model's radix.
    ApplyCountingLanguage(LanguageIndex);
    Sync();
}

void CountFrm::ApplyCountingLanguage(int language) {
    ApplyDialogCaptions(*this, CountingCaptionTable(), language, "CountTitlelab");
}

void CountFrm::Sync() {
    // All the fields are written, not just the edited one, because one action can change several
    // texts: a new radix rewrites the values held in it.
    for (int f = 0; f < digital::CountFieldCount; ++f) Show(fields_[f], model_.Text(f));
    const QSignalBlocker block(radix_);
    if (radix_->count() > model_.Radix()) radix_->setCurrentIndex(model_.Radix());
}

void CountFrm::Outcome(digital::DialogOutcome outcome) {
    // Applied() separates a close after accepted values from a close after a refused OK.
    if (outcome == digital::DialogOutcome::Close)
        Close(model_.Applied());
    else
        Sync();
}

void CountFrm::RunOk() {
    if (!Finished()) Outcome(model_.Ok());
}

bool CountFrm::KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const {
    return model_.KeyAllowed(field, keyAscii, length, hasSelection);
}
bool CountFrm::CharAllowed(int field, char32_t c) const { return model_.CharAllowed(field, c); }

void CountFrm::FieldEdited(int field, const std::string& text) {
    model_.SetText(field, text);
    Sync();
}

void CountFrm::FieldEnter(int field) {
    if (!Finished()) Outcome(model_.EnterInField(field));
}

void CountFrm::FieldLeft(int field) {
    // The end position alone has a check on leaving, because an empty text is tolerated there
    // while typing and must become a number afterwards. Once the dialog has finished, the model is
    // left untouched.
    if (field != digital::CountEndPos || Finished()) return;
    model_.LeaveEndPosition();
    Sync();
}

}  // namespace quillon::digital_view
