/*
 * Connects the shared platform frame to an EditDialogModel. The frame's field callbacks and the
 * spin and timer signals change the model, and Sync then shows the resulting texts and starts or
 * stops the timer. RunOk asks the model whether the dialog may close; Finish stops the auto-repeat
 * and closes. Since RunOk is virtual, a derived form can delay closing for every route that leads
 * to OK.
 */
#include "analog_ops/EditDialogFrame.h"

#include "platform/AresButton.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace quillon::analog_ops {
using namespace captions;

namespace {
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

QWidget* DialogOwner() {
    QWidget* parent = platform::DialogParent();
    return parent ? parent : QApplication::activeWindow();
}

EditDialogFrame::EditDialogFrame(const char* name, int widthTwips, int heightTwips,
                                 EditDialogModel* model, int timerMs, QWidget* parent)
    : platform::DialogFrame(parent, name, widthTwips, heightTwips), model_(model) {
    MakeDragStrip(QRect(0, 0, widthTwips, 375))->setObjectName("Label1");
    // The box starts 495 twips from the right edge and is 300 wide, which leaves 195 beside it. It
    // takes no focus, so clicking it does not make a field lose focus.
    MakeCloseButton("ExitAresBtn", QRect(widthTwips - 495, 60, 300, 300))->setFocusPolicy(Qt::NoFocus);
    connect(CloseButton(), &platform::AresButton::MouseClick, this, [this] { Finish(false); });
    if (timerMs > 0) {
        timer_ = new QTimer(this);
        timer_->setObjectName("Timer1");
        timer_->setInterval(timerMs);
        connect(timer_, &QTimer::timeout, this, [this] {
            // A tick that arrives after closing is ignored.
            if (Finished() || !model_) return;
            model_->TimerTick();
            Sync();
        });
    }
}

// Gives null for a number that no added field carries, so callers have to pass one they added.
QLineEdit* EditDialogFrame::Field(int field) const {
    for (QLineEdit* e : fields_)
        if (FieldOf(e) == field) return e;
    return nullptr;
}

QLineEdit* EditDialogFrame::AddField(const char* name, QRect twips, int field, bool yellow) {
    QLineEdit* edit = MakeField(name, twips, field, yellow ? YellowText() : GreenText());
    fields_.push_back(edit);
    return edit;
}

platform::AresButton* EditDialogFrame::AddSpin(const char* name, QRect twips, int target, bool up) {
    platform::AresButton* b = MakePictureButton(name, twips, true, up);
    b->setFocusPolicy(Qt::ClickFocus);
    connect(b, &platform::AresButton::MouseDown, this, [this, target](int, int button, int, int, int) {
        // The guard keeps a press on a closed form from starting the auto-repeat again.
        if (Finished() || !model_) return;
        model_->SpinPress(target, button);
        Sync();
    });
    connect(b, &platform::AresButton::MouseUp, this, [this](int, int, int, int, int) {
        if (Finished() || !model_) return;
        model_->SpinRelease();
        Sync();
    });
    // Enter on a spin button runs OK.
    connect(b, &platform::AresButton::KeyPress, this, [this](int, int& key) {
        if (key == 13) RunOk();
    });
    return b;
}

void EditDialogFrame::ApplyCaptions(const CaptionTable& table, int language, const char* titleLabel) {
    if (language != 0 && language != 1) return;
    for (const CaptionRow& row : table.rows) SetControlText(FromView(row.control), FromView(CaptionText(row, language)));
    // Comes after the rows, so the title is taken from the caption in the new language.
    TakeWindowTitleFrom(titleLabel);
}

void EditDialogFrame::Sync() {
    if (!model_) return;
    // Runs after each change because a model rule may have rewritten this field or another one.
    for (QLineEdit* edit : fields_) Show(edit, model_->Text(FieldOf(edit)));
    if (timer_) {
        // start() on a running timer would restart its interval, so it is called only when the
        // timer is idle.
        if (model_->TimerEnabled && !timer_->isActive()) timer_->start();
        if (!model_->TimerEnabled && timer_->isActive()) timer_->stop();
    }
}

void EditDialogFrame::RunOk() {
    if (Finished() || !model_) return;
    // A refusal keeps the form open with the model's current texts shown.
    if (model_->Ok())
        Finish(true);
    else
        Sync();
}

void EditDialogFrame::Finish(bool accepted) {
    // The repeat is stopped and the spin released before Close, so no tick changes the model once
    // the form is closing.
    if (timer_) timer_->stop();
    if (model_) model_->SpinRelease();
    Close(accepted);
}

bool EditDialogFrame::KeyAllowed(int field, int keyAscii, int, bool) const {
    // Without a model no key is accepted. The text length and the selection play no part in the
    // decision.
    return model_ && model_->KeyAllowed(field, keyAscii);
}

// Pasted text reaches the model as it is; its rules hold any text.
bool EditDialogFrame::CharAllowed(int, char32_t) const { return true; }

void EditDialogFrame::FieldEdited(int field, const std::string& text) {
    if (!model_) return;
    model_->SetText(field, text);
    Sync();
}

// Enter in a field applies the field's rule and then runs OK as the form
// runs it (a dialog may defer its work past OK).
void EditDialogFrame::FieldEnter(int field) {
    if (Finished() || !model_) return;
    // The rule runs first, so OK works with the settled value and not the raw typing.
    model_->EnterRule(field);
    RunOk();
}

void EditDialogFrame::FieldLeft(int field) {
    // Focus lost after closing no longer runs the leave rule, so the accepted values stay as they
    // were.
    if (Finished() || !model_) return;
    model_->Leave(field);
    Sync();
}

void EditDialogFrame::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // By default Enter on the form itself is swallowed here; accepting the event keeps it from
    // going on to the parent.
    if (enter && !formEnterRunsOk_) {
        event->accept();
        return;
    }
    platform::DialogFrame::keyPressEvent(event);
}

}  // namespace quillon::analog_ops
