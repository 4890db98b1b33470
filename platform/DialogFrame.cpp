/*
 * Builds frameless modal dialogs from coordinates in twips and routes their input to handlers of
 * the derived dialog. Each edit field carries a number as a property; the event filter and the
 * edit signal use it to say which field was typed in, confirmed or left. Characters are checked
 * twice, as keys before they reach the field and as text in its validator. OK, Cancel, Enter and
 * Escape lead to RunOk or RunCancel, and Close ends the dialog once; after that the finished flag
 * silences the field handlers.
 */
#include "platform/DialogFrame.h"

#include "platform/AresButton.h"
#include "platform/DialogArt.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QValidator>
#include <QWindow>

#include <cmath>
#include <functional>

namespace quillon::platform {

namespace {

constexpr double kTwipsPerPixel = 15.0;

// Rounds to the nearest pixel: 100 twips are 6.67 and give 7. Position and size are rounded
// separately, so neighbouring controls may differ by a pixel.
int Px(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

constexpr const char* kFieldProperty = "dialogField";

// Drops the characters a field does not take, wherever they come from (a
// paste, a drop); what is left is always acceptable.
class CharsetValidator : public QValidator {
public:
    CharsetValidator(QObject* parent, std::function<bool(char32_t)> allowed)
        : QValidator(parent), allowed_(std::move(allowed)) {}

    // The caret moves back by what was dropped in front of it. With digits allowed, "1a2" and the
    // caret at 3 become "12" and 2. Positions count UTF-16 units, hence two for a character above
    // 0xFFFF.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int newPos = 0;
        int index = 0;
        for (const char32_t c : input.toUcs4()) {
            const int units = c > 0xFFFF ? 2 : 1;
            if (allowed_(c)) {
                kept += QString::fromUcs4(&c, 1);
                if (index < pos) newPos += units;
            }
            index += units;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }

private:
    std::function<bool(char32_t)> allowed_;
};

// The window-frame colour of the system behind the fields and lists.
QString FieldStyle(const QColor& text, bool enabled) {
    // A disabled field ignores its own text colour, so that colour has to be passed again when the
    // field is enabled.
    return enabled ? QString("background: black; color: %1;").arg(text.name())
                   : QString("background: #c0c0c0; color: white;");
}

}  // namespace

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

QColor DialogFrame::GreenText() { return QColor(0, 255, 0); }
QColor DialogFrame::YellowText() { return QColor(255, 255, 0); }

DialogFrame::DialogFrame(QWidget* parent, const char* formName, int widthTwips, int heightTwips)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(formName);
    setModal(true);
    setFixedSize(Px(widthTwips), Px(heightTwips));
    // Centres on the whole primary screen, wherever the parent is. Without a screen the position
    // is left to the system.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

QWidget* DialogFrame::MakeDragStrip(QRect twips) {
    dragStrip_ = new QWidget(this);
    dragStrip_->setObjectName("DragLbl");
    dragStrip_->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    dragStrip_->installEventFilter(this);
    // QRect's bottom is the last row inside, so the + 1 gives the height from the form's top edge
    // down to the strip's end. The skin's title strip is painted to this height.
    titleHeight_ = dragStrip_->geometry().bottom() + 1;
    return dragStrip_;
}

AresButton* DialogFrame::MakeCloseButton(const char* name, QRect twips) {
    close_ = new AresButton(this);
    close_->setObjectName(name);
    close_->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // Keeps the close box out of the Tab order, though a click can still focus it.
    close_->setFocusPolicy(Qt::ClickFocus);
    SetExitButtonFaces(close_);
    connect(close_, &AresButton::MouseClick, this, [this] { RunCancel(); });
    return close_;
}

AresButton* DialogFrame::MakePictureButton(const char* name, QRect twips, bool spin, bool up) {
    auto* b = new AresButton(this);
    b->setObjectName(name);
    b->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    SetDialogButtonFaces(b, !spin ? DialogButtonKind::Command
                                  : (up ? DialogButtonKind::SpinUp : DialogButtonKind::SpinDown));
    b->setCaptionColour(QColor(16, 32, 72));
    return b;
}

void DialogFrame::MakeOkCancel(const char* okName, QRect okTwips, const char* cancelName,
                               QRect cancelTwips) {
    ok_ = MakePictureButton(okName, okTwips);
    cancel_ = MakePictureButton(cancelName, cancelTwips);
    ok_->setFocusLook(true);
    cancel_->setFocusLook(true);
    // OK is ignored once the dialog has finished, so a late click cannot run it a second time.
    connect(ok_, &AresButton::MouseClick, this, [this] {
        if (!finished_) RunOk();
    });
    connect(cancel_, &AresButton::MouseClick, this, [this] { RunCancel(); });
}

QString DropDownListStyleSheet(const QColor& text) {
    // The open list reads like the closed one: the text colour on black.
    // Where its entries are drawn as the box's own items (the application's
    // style draws them so), they take their colours from the box's rule, not
    // the list's: the selection colour is in both, else the current entry
    // is drawn in the box's black.
    return QString("QComboBox { background: black; color: %1; selection-background-color: #3050a0; }"
                   " QComboBox QAbstractItemView { background: black; color: %1;"
                   " selection-background-color: #3050a0; }")
        .arg(text.name());
}

QLabel* DialogFrame::MakeLabel(const char* name, QRect twips, bool title) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    QRect r = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    // A label given no size gets 160 by 18 pixels.
    if (r.width() <= 0) r.setWidth(160);
    if (r.height() <= 0) r.setHeight(18);
    label->setGeometry(r);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Lets the mouse through to what lies beneath, so a title placed over the drag strip does not
    // block dragging.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(title ? "color: white; font-weight: bold;" : "color: #16305e;");
    return label;
}

QLineEdit* DialogFrame::MakeField(const char* name, QRect twips, int field, const QColor& text) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    edit->setProperty(kFieldProperty, field);
    edit->setStyleSheet(FieldStyle(text, true));
    // The edit owns the validator. It asks CharAllowed about each character of the whole text,
    // while KeyAllowed in the event filter also sees the length and the selection.
    edit->setValidator(new CharsetValidator(edit, [this, field](char32_t c) { return CharAllowed(field, c); }));
    edit->installEventFilter(this);
    // textEdited is emitted for the user's edits but not for setText, so a text put in by Show
    // does not come back as an edit.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& t) {
        if (!finished_) FieldEdited(field, t.toStdString());
    });
    return edit;
}

QComboBox* DialogFrame::MakeList(const char* name, QRect twips, const QColor& text) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    list->setEditable(false);
    list->setStyleSheet(DropDownListStyleSheet(text));
    // A list has no field number, so the filter sees -1 and treats only Enter specially.
    list->installEventFilter(this);
    return list;
}

// A button of that name is looked for before a label. If neither exists, nothing happens.
void DialogFrame::SetControlText(const QString& control, const QString& text) {
    if (auto* button = findChild<AresButton*>(control))
        button->setCaption(text);
    else if (auto* label = findChild<QLabel*>(control))
        label->setText(text);
}

// Copies the label's text as it is now, so the caption has to be set before this call.
void DialogFrame::TakeWindowTitleFrom(const char* titleLabel) {
    if (auto* title = findChild<QLabel*>(titleLabel)) {
        title->adjustSize();
        setWindowTitle(title->text());
    }
}

// Setting an equal text would still move the caret to the end and drop the selection, which would
// disturb someone typing in the field.
void DialogFrame::Show(QLineEdit* edit, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit->text() != shown) edit->setText(shown);
}

void DialogFrame::ShowEnabled(QLineEdit* edit, bool enabled, const QColor& enabledText) {
    edit->setEnabled(enabled);
    edit->setStyleSheet(FieldStyle(enabledText, enabled));
}

int DialogFrame::FieldOf(const QObject* object) {
    const QVariant v = object->property(kFieldProperty);
    return v.isValid() ? v.toInt() : -1;
}

void DialogFrame::Close(bool accepted) {
    if (finished_) return;
    // Set before the dialog closes, so that focus changes caused by the closing no longer reach
    // the field handlers.
    finished_ = true;
    if (accepted)
        QDialog::accept();
    else
        QDialog::reject();
}

// Escape and a window close request arrive here through QDialog. Close names QDialog::reject
// explicitly, since a plain reject would come back to RunCancel.
void DialogFrame::reject() { RunCancel(); }

// Returning true swallows the event. Everything else goes on to the base class and then to the
// watched control.
bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dragStrip_) {
        if (event->type() == QEvent::MouseButtonPress && windowHandle()) windowHandle()->startSystemMove();
        return QDialog::eventFilter(watched, event);
    }
    if (finished_) return QDialog::eventFilter(watched, event);
    const int field = FieldOf(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (field < 0) {
            // Enter in a list runs OK.
            if (enter && qobject_cast<QComboBox*>(watched)) {
                RunOk();
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        // Reduces the key to one code: 13 for Enter, 8 for Backspace, otherwise the first UTF-16
        // unit of its text. Enter and Backspace are tested before the modifiers, so they keep
        // their codes with Ctrl held, while Ctrl+V goes straight to the field and its validator
        // checks the pasted text.
        int code = 0;
        if (enter)
            code = 13;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return QDialog::eventFilter(watched, event);  // editing shortcuts, paste among them
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        // Keys that type nothing (caret, Delete, Tab, Escape) are the field's own.
        if (code == 0 || (code < 32 && code != 8 && code != 13) || code == 127)
            return QDialog::eventFilter(watched, event);
        if (code == 13) {
            // Enter is consumed here; passed on, it could reach the form's own key handler and run
            // OK as well.
            FieldEnter(field);
            return true;
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // The length is the one before this key. The selection is reported too because typing
        // replaces it, so a full field can still take a character.
        const int length = edit ? static_cast<int>(edit->text().size()) : 0;
        const bool selection = edit && edit->hasSelectedText();
        if (!KeyAllowed(field, code, length, selection)) return true;  // dropped silently
        return QDialog::eventFilter(watched, event);
    }
    // Moving on with Tab or a click reports the field as left, and the edit still gets the event
    // afterwards.
    if (field >= 0 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window or opening a popup does not leave the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) FieldLeft(field);
    }
    return QDialog::eventFilter(watched, event);
}

// Catches Enter from children that did not take it. It is kept from QDialog, which would look for
// a default push button to click.
void DialogFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!finished_) RunOk();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, DialogSkin(size(), titleHeight_));
}

}  // namespace quillon::platform
