#include "digital_view/CountFrm.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "digital_view/DialogCaptions.h"
#include "platform/AresButton.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

namespace {
// Each field's left and top (twips), by field; its label stands above it.
struct Place {
    int left, top;
};
constexpr Place kPlaces[digital::CountFieldCount] = {
    {990, 1935}, {990, 2700}, {4440, 2700}, {4440, 1170}, {4440, 1935}};
}  // namespace

CountFrm::CountFrm(digital::CountModel& model, QWidget* parent)
    : RangeValueFrm(model, parent, "CountFrm", 6930, 4140), model_(model) {
    MakeDragStrip(QRect(60, 30, 6810, 330));
    MakeLabel("CountTitlelab", QRect(150, 90, 3000, 270), true);
    MakeCloseButton("CloseAbtn", QRect(6330, 60, 300, 300));
    MakeLabel("CouningLab", QRect(990, 540, 2400, 285));
    MakeLabel("PosLab", QRect(4440, 540, 2400, 285));
    MakeLabel("RadixLab", QRect(990, 900, 2400, 270));
    radix_ = MakeList("RadixCmb", QRect(990, 1170, 1665, 300), GreenText());
    for (int f = 0; f < digital::CountFieldCount; ++f) {
        const Place& p = kPlaces[f];
        fields_[f] = MakeRangeField(f, QRect(p.left, p.top - 270, 2400, 270), QRect(p.left, p.top, 1665, 315));
    }
    MakeOkCancel("OkAresBtn", QRect(1890, 3540, 1170, 390), "CancelAresBtn", QRect(3900, 3540, 1170, 390));
    CancelButton()->setFocusPolicy(Qt::ClickFocus);  // it takes no key
    FollowRadixList(radix_);
    setTabOrder(radix_, fields_[digital::CountStartValue]);
    setTabOrder(fields_[digital::CountStartValue], fields_[digital::CountIncrement]);
    setTabOrder(fields_[digital::CountIncrement], fields_[digital::CountStartPos]);
    setTabOrder(fields_[digital::CountStartPos], fields_[digital::CountEndPos]);
    setTabOrder(fields_[digital::CountEndPos], fields_[digital::CountInterval]);
    ApplyCountingLanguage(LanguageIndex);
    Sync();
}

void CountFrm::ApplyCountingLanguage(int language) {
    ApplyDialogCaptions(*this, CountingCaptionTable(), language, "CountTitlelab");
}

void CountFrm::Sync() {
    for (int f = 0; f < digital::CountFieldCount; ++f) Show(fields_[f], model_.Text(f));
    ShowRadix(radix_);
}

}  // namespace quillon::digital_view
