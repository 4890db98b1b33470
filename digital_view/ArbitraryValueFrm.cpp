/*
 * Builds the Arbitrary Value window and links its one value field and its radix list to the model.
 * Input goes to the model first, and Sync then copies the model's text and radix back to the
 * controls, so the window shows what the model accepted. OK and Enter follow the same path but may
 * close the dialog instead.
 */
#include "digital_view/ArbitraryValueFrm.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "digital_view/DialogCaptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

ArbitraryValueFrm::ArbitraryValueFrm(digital::ArbitraryValueModel& model, QWidget* parent)
    : DialogFrame(parent, "ArbitraryValueFrm", 3825, 2565), model_(model) {
    MakeDragStrip(QRect(30, 30, 4380, 330));
    MakeLabel("ArbitraryTitlelab", QRect(120, 90, 3000, 270), true);
    MakeCloseButton("CloseAbtn", QRect(3330, 60, 300, 300));
    MakeLabel("RadixLab", QRect(330, 780, 1000, 285));
    MakeLabel("NUmLab", QRect(330, 1290, 1000, 285));
    radix_ = MakeList("RadixCmb", QRect(1380, 750, 1845, 300), YellowText());
    num_ = MakeField("NumTxt", QRect(1380, 1260, 1845, 315), 0, GreenText());
    MakeOkCancel("okatn", QRect(690, 1800, 945, 450), "CancelAtn", QRect(2130, 1800, 945, 450));
    connect(radix_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        model_.SelectRadix(i);
        Sync();
    });
    // Captions come before Sync because applying them can refill a list and move its selection;
    // Sync then selects the model's radix.
    ApplyArbitraryValueLanguage(LanguageIndex);
    Sync();
    num_->setFocus();  // the value is typed at once
}

void ArbitraryValueFrm::ApplyArbitraryValueLanguage(int language) {
    ApplyDialogCaptions(*this, ArbitraryValueCaptionTable(), language, "ArbitraryTitlelab");
}

void ArbitraryValueFrm::Sync() {
    Show(num_, model_.Text());
    const QSignalBlocker block(radix_);
    // Selecting an index the list doesn't have would clear the selection, so a list that is too
    // short is left as it is.
    if (radix_->count() > model_.Radix()) radix_->setCurrentIndex(model_.Radix());
}

void ArbitraryValueFrm::RunOk() {
    if (Finished()) return;
    // Closing does not by itself mean success, since a refusal answered with Cancel also closes;
    // Applied() is passed on to tell the two apart.
    if (model_.Ok() == digital::DialogOutcome::Close)
        Close(model_.Applied());
    else
        Sync();
}

bool ArbitraryValueFrm::KeyAllowed(int, int keyAscii, int length, bool hasSelection) const {
    return model_.KeyAllowed(keyAscii, length, hasSelection);
}
bool ArbitraryValueFrm::CharAllowed(int, char32_t c) const { return model_.CharAllowed(c); }

void ArbitraryValueFrm::FieldEdited(int, const std::string& text) {
    // The model may correct the text during this call, so the field has to be written again
    // afterwards.
    model_.SetText(text);
    Sync();
}

void ArbitraryValueFrm::FieldEnter(int) {
    if (Finished()) return;
    if (model_.EnterInField() == digital::DialogOutcome::Close)
        Close(model_.Applied());
    else
        Sync();
}

}  // namespace quillon::digital_view
