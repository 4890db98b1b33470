/*
 * Puts InsertNodeModel on screen as text fields and a radix list. An edit goes straight to the
 * model and Sync shows the result, so a change in one field can alter the text, colour or enabled
 * state of another. OK and Enter first hand the list's current radix to the model, and Outcome
 * then closes the form or refreshes it.
 */
#include "digital_view/InsertNodeFrm.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "digital_view/DialogCaptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

using platform::TwipsRect;

InsertNodeFrm::InsertNodeFrm(digital::InsertNodeModel& model, QWidget* parent)
    : DialogFrame(parent, "InsertNodeFrm", 3975, 3300), model_(model) {
    MakeDragStrip(QRect(30, 60, 4380, 330));
    MakeLabel("InsertNodeTitlelab", QRect(120, 90, 3000, 270), true);
    MakeCloseButton("ExitAresBtn", QRect(3480, 60, 300, 300));
    MakeLabel("NameLab", QRect(480, 780, 820, 285));
    MakeLabel("RadixLab", QRect(480, 1170, 820, 285));
    MakeLabel("BusLab", QRect(480, 1600, 820, 285));
    MakeLabel("StartLab", QRect(480, 2010, 820, 285));
    fields_[digital::NodeName] = MakeField("DigitNameTxt", QRect(1320, 720, 1845, 285), digital::NodeName, GreenText());
    radix_ = MakeList("DigitRadixCmb", QRect(1320, 1110, 1845, 300), YellowText());
    fields_[digital::NodeWidth] = MakeField("DigitBusTXt", QRect(1320, 1560, 1845, 315), digital::NodeWidth, YellowText());
    fields_[digital::NodeStart] = MakeField("DigitStartTxt", QRect(1320, 1995, 1845, 315), digital::NodeStart, YellowText());
    MakeOkCancel("okatn", QRect(720, 2520, 945, 450), "CancelAtn", QRect(2160, 2520, 945, 450));
    // The choice is only stored in the model. The other controls keep their look until the next
    // Sync.
    connect(radix_, &QComboBox::activated, this, [this](int i) { model_.SelectRadix(i); });

    ApplyInsertNodeLanguage(LanguageIndex);
    Sync();
}

void InsertNodeFrm::ApplyInsertNodeLanguage(int language) {
    ApplyDialogCaptions(*this, InsertNodeCaptionTable(), language, "InsertNodeTitlelab");
}

void InsertNodeFrm::Sync() {
    for (int f = 0; f < digital::NodeFieldCount; ++f) {
        Show(fields_[f], model_.Text(f));
        QColor text = f == digital::NodeName ? GreenText() : YellowText();
        // The model can ask for grey width text whether or not the field is enabled.
        if (f == digital::NodeWidth && model_.WidthGreyText()) text = QColor(128, 128, 128);
        const bool enabled = model_.FieldEnabled(f);
        // Must run before the style sheet below, which replaces any sheet the field already has.
        ShowEnabled(fields_[f], enabled, text);
        // The assembled width is shown greyed on the window-frame colour.
        if (!enabled && !model_.MultiRowProperty())
            fields_[f]->setStyleSheet(QString("background: black; color: %1;").arg(text.name()));
    }
    const QSignalBlocker block(radix_);
    // Skipped when the list has no item at that index, which leaves the selection as it is.
    if (radix_->count() > model_.Radix()) radix_->setCurrentIndex(model_.Radix());
}

void InsertNodeFrm::Outcome(digital::DialogOutcome outcome) {
    if (outcome == digital::DialogOutcome::Close)
        Close(model_.Applied());
    else
        Sync();
}

void InsertNodeFrm::RunOk() {
    if (Finished()) return;
    // The activated signal comes only from a user's choice, so the index actually shown is passed
    // on before the model checks its values. An empty list gives -1.
    model_.SelectRadix(radix_->currentIndex());
    Outcome(model_.Ok());
}

// Length and selection are dropped, because this model judges a key by its field and code alone.
bool InsertNodeFrm::KeyAllowed(int field, int keyAscii, int, bool) const { return model_.KeyAllowed(field, keyAscii); }
bool InsertNodeFrm::CharAllowed(int field, char32_t c) const { return model_.CharAllowed(field, c); }

void InsertNodeFrm::FieldEdited(int field, const std::string& text) {
    model_.SetText(field, text);
    Sync();
}

void InsertNodeFrm::FieldEnter(int field) {
    if (Finished()) return;
    model_.SelectRadix(radix_->currentIndex());
    Outcome(model_.EnterInField(field));
}

void InsertNodeFrm::FieldLeft(int field) {
    // Only the width has a check on leaving, and a finished form ignores it.
    if (field != digital::NodeWidth || Finished()) return;
    model_.LeaveWidth();
    Sync();
}

}  // namespace quillon::digital_view
