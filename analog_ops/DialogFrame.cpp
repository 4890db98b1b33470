/*
 * Runs a borderless dialog as the view of an EditDialogModel. Typing, keys, leaving a field, spin
 * presses and timer ticks are passed to the model, and Sync then copies the model's texts and
 * timer state back into the widgets. OK, Cancel, the close box and Escape all end in Finish, which
 * closes the dialog once. After that the finished_ flag makes the handlers ignore late events. The
 * model is held as a plain pointer and has to outlive the dialog.
 */
#include "analog_ops/DialogFrame.h"

#include "analog_ops/DialogArt.h"
#include "platform/AresButton.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace analog_ops {

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kTitleHeight = 25;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// Each value is divided by itself and the fraction is dropped: 3975 twips give 265 pixels, and 100
// twips give 6.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

// Falls back to the active window when no dialog parent is set; that can be null too, which leaves
// the dialog without an owner.
QWidget* DialogOwner() {
    QWidget* parent = platform::DialogParent();
    return parent ? parent : QApplication::activeWindow();
}

// Blocks until the dialog closes and drops the result, so a caller that needs it has to ask the
// dialog.
void ExecDialog(QDialog& dialog) { dialog.exec(); }

DialogFrame::DialogFrame(const char* name, int widthTwips, int heightTwips, EditDialogModel* model,
                         int timerMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), model_(model) {
    setObjectName(name);
    setModal(true);
    const QRect size = Twips(0, 0, widthTwips, heightTwips);
    setFixedSize(size.width(), size.height());

    dragStrip_ = new QWidget(this);
    dragStrip_->setObjectName("Label1");
    dragStrip_->setGeometry(0, 0, width(), kTitleHeight);
    // Mouse presses on the strip arrive in eventFilter, which starts the window move.
    dragStrip_->installEventFilter(this);

    exit_ = new platform::AresButton(this);
    exit_->setObjectName("ExitAresBtn");
    exit_->setGeometry(width() - 28, 4, 20, 20);
    // Without focus, a click on the close box does not take the focus from an entry field, so the
    // field's leave rule is not run on the way out.
    exit_->setFocusPolicy(Qt::NoFocus);
    SetExitButtonFaces(exit_);
    connect(exit_, &platform::AresButton::MouseClick, this, [this] { Finish(false); });

    if (timerMs > 0) {
        timer_ = new QTimer(this);
        timer_->setObjectName("Timer1");
        timer_->setInterval(timerMs);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (finished_ || !model_) return;
            model_->TimerTick();
            Sync();
        });
    }

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres on the primary screen, counting from its own origin: a 265 pixel wide dialog on
        // a 1920 pixel screen at x 0 lands at x 827.
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

QLineEdit* DialogFrame::Field(int field) const {
    for (QLineEdit* e : fields_)
        if (e->property("dialogField").toInt() == field) return e;
    return nullptr;
}

QLabel* DialogFrame::AddLabel(const char* name, QRect where, bool title) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(title ? "color: white; font-weight: bold;" : "color: #16305e;");
    // A title lies over the drag strip, so it lets mouse presses through to it. Its top and height
    // are fixed here and its width is at least 200 pixels, whatever the caller passed.
    if (title) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(where.x(), 4, std::max(where.width(), 200), 18);
    }
    return label;
}

QLineEdit* DialogFrame::AddField(const char* name, QRect where, int field) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // Raises the height to at least 21 pixels: a field of 285 twips is 19 pixels high and grows by
    // 2.
    edit->setGeometry(where.adjusted(0, 0, 0, std::max(0, 21 - where.height())));
    // This property marks the widget as an entry field; Field, Sync and eventFilter read the field
    // number from it.
    edit->setProperty("dialogField", field);
    edit->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so the texts Sync writes do not
    // come back to the model as typing.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (finished_ || !model_) return;
        model_->SetText(field, text.toStdString());
        Sync();
    });
    fields_.push_back(edit);
    return edit;
}

platform::AresButton* DialogFrame::AddSpin(const char* name, QRect where, int target, bool up) {
    auto* b = new platform::AresButton(this);
    b->setObjectName(name);
    b->setGeometry(where);
    SetDialogButtonFaces(b, up ? DialogButtonKind::SpinUp : DialogButtonKind::SpinDown);
    // The button takes focus by click but is skipped by Tab. The click takes the focus from an
    // entry field, whose FocusOut runs its leave rule.
    b->setFocusPolicy(Qt::ClickFocus);
    connect(b, &platform::AresButton::MouseDown, this, [this, target](int, int button, int, int, int) {
        if (finished_ || !model_) return;
        model_->SpinPress(target, button);
        Sync();
    });
    connect(b, &platform::AresButton::MouseUp, this, [this](int, int, int, int, int) {
        if (finished_ || !model_) return;
        model_->SpinRelease();
        Sync();
    });
    // Enter on a spin button acts as OK, since the button has no click action of its own for it.
    connect(b, &platform::AresButton::KeyPress, this, [this](int, int& key) {
        if (key == 13) OkAresBtn_MouseClick();
    });
    return b;
}

platform::AresButton* DialogFrame::AddCommandButton(const char* name, QRect where, bool focusFace,
                                                    bool enterRuns) {
    auto* b = new platform::AresButton(this);
    b->setObjectName(name);
    b->setGeometry(where);
    SetDialogButtonFaces(b, DialogButtonKind::Command);
    b->setCaptionColour(QColor(16, 32, 72));
    b->setFocusLook(focusFace);
    if (enterRuns)
        connect(b, &platform::AresButton::KeyPress, this, [b](int, int& key) {
            // Goes through the button's own click, so the same helper serves OK and Cancel.
            if (key == 13) b->click();
        });
    return b;
}

void DialogFrame::AddButtons(QRect ok, QRect cancel, bool focusFaces, bool enterRuns) {
    ok_ = AddCommandButton("OkAresBtn", ok, focusFaces, enterRuns);
    cancel_ = AddCommandButton("CancelAresBtn", cancel, focusFaces, enterRuns);
    connect(ok_, &platform::AresButton::MouseClick, this, [this] { OkAresBtn_MouseClick(); });
    connect(cancel_, &platform::AresButton::MouseClick, this, [this] { CancelAresBtn_MouseClick(); });
}

void DialogFrame::ApplyCaptions(const CaptionTable& table, int language, const char* titleLabel) {
    if (language != 0 && language != 1) return;
    // A row is matched to a control by object name, first among the buttons and then among the
    // labels. A row without a match is passed over.
    for (const CaptionRow& row : table.rows) {
        const QString name = FromView(row.control);
        const QString text = FromView(CaptionText(row, language));
        if (auto* button = findChild<platform::AresButton*>(name))
            button->setCaption(text);
        else if (auto* label = findChild<QLabel*>(name))
            label->setText(text);
    }
    // Read after the loop, so the window title takes the caption just applied.
    if (auto* title = findChild<QLabel*>(titleLabel)) setWindowTitle(title->text());
}

void DialogFrame::Sync() {
    if (!model_) return;
    for (QLineEdit* edit : fields_) {
        const QString shown = QString::fromStdString(model_->Text(edit->property("dialogField").toInt()));
        if (edit->text() != shown) edit->setText(shown);
    }
    if (timer_) {
        // An active timer is left alone, because start() would begin its interval again and delay
        // the next tick.
        if (model_->TimerEnabled && !timer_->isActive()) timer_->start();
        if (!model_->TimerEnabled && timer_->isActive()) timer_->stop();
    }
}

// When the model refuses, the dialog stays open and Sync shows any text that Ok changed.
void DialogFrame::OkAresBtn_MouseClick() {
    if (finished_ || !model_) return;
    if (model_->Ok())
        Finish(true);
    else
        Sync();
}

void DialogFrame::Finish(bool accepted) {
    if (finished_) return;
    // Set before anything else, so a handler reached while closing sees the dialog as finished.
    finished_ = true;
    if (timer_) timer_->stop();
    if (model_) model_->SpinRelease();
    // The base versions are named outright: a plain reject() would come back to Finish, meet
    // finished_ and leave the dialog open.
    if (accepted)
        QDialog::accept();
    else
        QDialog::reject();
}

// Escape and closing the window arrive here, so they also stop the timer and release the spin.
void DialogFrame::reject() { Finish(false); }

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dragStrip_) {
        if (event->type() == QEvent::MouseButtonPress && windowHandle()) windowHandle()->startSystemMove();
        return QDialog::eventFilter(watched, event);
    }
    const QVariant fieldId = watched->property("dialogField");
    // Widgets without the field property, and events after closing, get the default handling.
    if (finished_ || !model_ || !fieldId.isValid()) return QDialog::eventFilter(watched, event);
    const int field = fieldId.toInt();
    // Reduces the key to a character code, with 13 for both Enter keys and 8 for Backspace, before
    // asking the model. Backspace is tested before the modifiers, so Ctrl+Backspace also counts as
    // 8.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return QDialog::eventFilter(watched, event);  // editing shortcuts
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        // Keys that type no character (caret movement, Delete, Tab, Escape)
        // are the field's and the dialog's own.
        if (code == 0 || (code < 32 && code != 8 && code != 13) || code == 127)
            return QDialog::eventFilter(watched, event);
        if (!model_->KeyAllowed(field, code)) return true;  // dropped silently
        // Enter is always consumed here; passed on, it could reach the dialog and press a default
        // button as well.
        if (code == 13) {
            if (model_->EnterInField(field))
                Finish(true);
            else
                Sync();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window or opening a popup does not leave the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            model_->Leave(field);
            Sync();
        }
    }
    // The event goes on to the base class, so the line edit still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void DialogFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, DialogSkin(size(), kTitleHeight));
}

}  // namespace analog_ops
