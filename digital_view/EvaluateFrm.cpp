/*
 * Builds a dialog that keeps its values in EvaluateModel: clicks, keys, list choices and edits are
 * passed to the model, and Sync then copies the model back into the fields, lists, buttons and
 * thumb. The constructor creates the controls first, then sets the captions and fills the name
 * list, and calls Sync last because Sync needs them in place. OK and Enter in a field end in
 * Outcome, which closes the form or shows the model again. The model works in twips and Qt in
 * pixels, so positions are converted on the way in and out.
 */
#include "digital_view/EvaluateFrm.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "digital_view/DialogCaptions.h"
#include "platform/AresButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

using platform::TwipsRect;

namespace {
// Twips to one pixel, as at 96 dpi (1440 / 96). Mouse positions are multiplied by it and model
// positions divided by it.
constexpr int kTwips = 15;
struct Place {
    const char* field;
    const char* label;
    int top;
};
// Indexed by field number, so the rows must keep the order of the model's field constants, not the
// order on screen: TimeStartTxt is the fourth row yet has the smallest top, 2094, and stands
// highest.
constexpr Place kPlaces[digital::EvalFieldCount] = {
    {"CountStartValuetxt", "StartValueLab", 3606}, {"CountIncValueTxt", "IncrementValueLab", 4080},
    {"CountInteTxt", "CountIntervalLab", 3102},    {"TimeStartTxt", "StartPosLab", 2094},
    {"TimeEndTxt", "EndPosLab", 2598}};
constexpr const char* kOperationCaptions[6] = {"0", "1", "Inv", "Clk", "Arb", "Cnt"};
constexpr int kOperationLeft = 570;
constexpr int kThumbLeft = 1365;
}  // namespace

EvaluateFrm::EvaluateFrm(digital::EvaluateModel& model, QWidget* parent)
    : DialogFrame(parent, "EvaluateFrm", 5880, 5565), model_(model) {
    MakeDragStrip(QRect(0, 30, 5895, 330));
    MakeLabel("EvaluateTitlelab", QRect(90, 90, 3000, 270), true);
    MakeCloseButton("CloseAbtn", QRect(5310, 60, 300, 300));
    MakeLabel("lblName", QRect(540, 720, 1200, 285));
    names_ = MakeList("cmbName", QRect(1800, 660, 3525, 315), GreenText());
    MakeLabel("RadixLab", QRect(2040, 1620, 1560, 285));
    radix_ = MakeList("RadixCmb", QRect(3660, 1590, 1665, 300), GreenText());
    for (int f = 0; f < digital::EvalFieldCount; ++f) {
        const Place& p = kPlaces[f];
        QLabel* label = MakeLabel(p.label, QRect(2040, p.top + 30, 1560, 285));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Kept because Sync changes this label's text with the operation.
        if (f == digital::EvalFourth) fourthLabel_ = label;
        fields_[f] = MakeField(p.field, QRect(3660, p.top, 1665, 315), f, GreenText());
    }
    if (auto* radixLabel = findChild<QLabel*>("RadixLab")) radixLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 6; ++i) {
        // The six are made under one name and then renamed ValueAresBtn(0) to ValueAresBtn(5), so
        // that each can be told apart. The top given here is provisional, as Sync moves the shown
        // buttons to the model's places.
        auto* b = MakePictureButton("ValueAresBtn", QRect(kOperationLeft, 1640, 600, 600));
        b->setObjectName(QString("ValueAresBtn(%1)").arg(i));
        b->setCaption(kOperationCaptions[i]);
        b->setFocusPolicy(Qt::ClickFocus);
        connect(b, &platform::AresButton::MouseClick, this, [this, i] {
            if (Finished()) return;
            model_.ChooseOperation(i);
            Sync();
        });
        connect(b, &platform::AresButton::KeyPress, this, [this](int, int& key) {
            // 13 is Enter. The key arrives by reference and is set to 0 before RunOk, so the
            // caller gets 0 back instead of Enter.
            if (key == 13) {
                key = 0;
                RunOk();
            }
        });
        operations_[i] = b;
    }
    thumb_ = MakePictureButton("ScrollAresBtn", QRect(kThumbLeft, 1530, 210, 645));
    // Dragging the thumb takes no focus, so the field being edited keeps it. The operation buttons
    // do take focus when clicked.
    thumb_->setFocusPolicy(Qt::NoFocus);
    connect(thumb_, &platform::AresButton::MouseMove, this, [this](int, int button, int, int, int y) {
        if (Finished()) return;
        // Moves without button 1 are passed on too, as 0. The pixel y becomes twips: 20 becomes
        // 300.
        model_.ThumbMove(button == 1 ? 1 : 0, y * kTwips);
        Sync();
    });
    connect(thumb_, &platform::AresButton::MouseUp, this, [this](int, int, int, int, int y) {
        if (Finished()) return;
        model_.ThumbRelease(y * kTwips);
        Sync();
    });
    MakeOkCancel("OkAresBtn", QRect(1260, 4980, 1170, 390), "CancelAresBtn", QRect(3270, 4980, 1170, 390));
    connect(radix_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        model_.SelectRadix(i);
        Sync();
    });
    connect(names_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        model_.ChooseName(i);
        Sync();
    });

    ApplyEvaluateLanguage(LanguageIndex);
    {
        // The first item added to an empty combo box becomes current, and the block keeps that
        // from raising signals.
        const QSignalBlocker block(names_);
        for (const std::string& n : model_.NameItems()) names_->addItem(QString::fromStdString(n));
    }
    // Comes after the captions, so that the fourth label ends with the text for the current
    // operation.
    Sync();
}

void EvaluateFrm::ApplyEvaluateLanguage(int language) {
    ApplyDialogCaptions(*this, EvaluateCaptionTable(), language, "EvaluateTitlelab");
}

// One way only, from model to controls. Handlers call it after changing the model, since one
// change can affect several controls.
void EvaluateFrm::Sync() {
    for (int f = 0; f < digital::EvalFieldCount; ++f) {
        Show(fields_[f], model_.Text(f));
        ShowEnabled(fields_[f], model_.FieldEnabled(f), GreenText());
    }
    const std::string caption = EvaluateFourthFieldCaption(model_.Operation(), LanguageIndex);
    // An empty caption means the label keeps the text it has.
    if (!caption.empty()) fourthLabel_->setText(QString::fromStdString(caption));
    for (int i = 0; i < 6; ++i) {
        // The current operation's button is disabled, so it cannot be clicked again, while the
        // other five can.
        operations_[i]->setEnabled(i != model_.Operation());
        operations_[i]->setVisible(model_.ButtonShown(i));
        // A hidden button stays where it was, and its top is asked for only when it is shown. The
        // left edge is 570 / 15 = 38 pixels.
        if (model_.ButtonShown(i))
            operations_[i]->move(static_cast<int>(std::lround(kOperationLeft / double(kTwips))),
                                 static_cast<int>(std::lround(model_.ButtonTop(i) / double(kTwips))));
    }
    thumb_->move(static_cast<int>(std::lround(kThumbLeft / double(kTwips))),
                 static_cast<int>(std::lround(model_.ThumbTop / double(kTwips))));
    const QSignalBlocker a(radix_), b(names_);
    // A radix beyond the last item leaves the selection alone: with 2 items, radix 2 changes
    // nothing, as the valid indexes are 0 and 1.
    if (radix_->count() > model_.Radix()) radix_->setCurrentIndex(model_.Radix());
    names_->setCurrentIndex(model_.SelectedName());
    update();
}

// On Close the form's result is whether the model applied its values. Any other outcome keeps the
// form open and shows what the model now holds.
void EvaluateFrm::Outcome(digital::DialogOutcome outcome) {
    if (outcome == digital::DialogOutcome::Close)
        Close(model_.Applied());
    else
        Sync();
}

void EvaluateFrm::RunOk() {
    if (!Finished()) Outcome(model_.Ok());
}

bool EvaluateFrm::KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const {
    return model_.KeyAllowed(field, keyAscii, length, hasSelection);
}
bool EvaluateFrm::CharAllowed(int field, char32_t c) const { return model_.CharAllowed(field, c); }

void EvaluateFrm::FieldEdited(int field, const std::string& text) {
    model_.SetText(field, text);
    Sync();
}

void EvaluateFrm::FieldEnter(int field) {
    if (!Finished()) Outcome(model_.EnterInField(field));
}

// Only the end position is checked on leaving. Once the form has finished, a late loss of focus
// must not change the model.
void EvaluateFrm::FieldLeft(int field) {
    if (field != digital::EvalEndPos || Finished()) return;
    model_.LeaveEndPosition();
    Sync();
}

void EvaluateFrm::mousePressEvent(QMouseEvent* event) {
    if (!Finished()) {
        const QPoint p = event->position().toPoint();
        // The model gets 1 for the left button and 0 for others, with the place in twips: pixel
        // (92, 110) becomes (1380, 1650). The base class still receives the press afterwards.
        model_.TrackClick(event->button() == Qt::LeftButton ? 1 : 0, p.x() * kTwips, p.y() * kTwips);
        Sync();
    }
    DialogFrame::mousePressEvent(event);
}

void EvaluateFrm::paintEvent(QPaintEvent* event) {
    // The base paints first so that its drawing cannot cover the track. The thumb is a child
    // widget, so Qt draws it above both.
    DialogFrame::paintEvent(event);
    // The slider's track beside the button column.
    QPainter p(this);
    p.setPen(QColor(86, 104, 140));
    p.setBrush(QColor(176, 192, 220));
    // The track spans 1410 to 1515 twips across, inside the thumb's 1365 to 1575, so the thumb
    // overhangs it on both sides.
    p.drawRect(TwipsRect(1410, 1560, 105, 2910));
}

}  // namespace quillon::digital_view
