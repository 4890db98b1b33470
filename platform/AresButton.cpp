/*
 * Draws a button from face pictures and a caption, and turns mouse, key and focus events into
 * signals that carry the button's index. The event handlers keep two flags, pressed and hovering,
 * and ask for a repaint; painting then derives the face from these flags and the enabled state. A
 * click is reported after the release, or for Enter after the key signal, and only while the
 * button is enabled. The focus look works by swapping pictures, so painting needs no knowledge of
 * the focus.
 */
#include "platform/AresButton.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace quillon::platform {

// The bits add up, so a move with left and right held gives 1 + 2 = 3. Press and release pass the
// single button that changed, while a move passes all those held down.
int MouseButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

AresButton::AresButton(QWidget* parent, int index) : QWidget(parent), index_(index) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void AresButton::setPictureNormal(const QImage& image) { normal_ = image; update(); }
void AresButton::setPictureHover(const QImage& image) { hover_ = image; update(); }
void AresButton::setPictureDown(const QImage& image) { down_ = image; update(); }
void AresButton::setPictureSpare(const QImage& image) { spare_ = image; update(); }

void AresButton::setCaption(const QString& caption) { caption_ = caption; update(); }
void AresButton::setCaptionColour(const QColor& colour) { captionColour_ = colour; update(); }

// A press dragged off the button shows the normal face again, and the pressed face returns when
// the pointer comes back before the release. A disabled button stays at 0 whatever the flags say.
int AresButton::shownFace() const {
    if (!isEnabled()) return 0;
    if (pressed_ && hovering_) return 2;
    if (hovering_) return 1;
    return 0;
}

// A missing pressed face falls back to the hover face and then to the normal one. The result may
// still be a null image, in which case only the caption is painted.
const QImage& AresButton::faceToDraw() const {
    switch (shownFace()) {
        case 2:
            if (!down_.isNull()) return down_;
            if (!hover_.isNull()) return hover_;
            return normal_;
        case 1: return hover_.isNull() ? normal_ : hover_;
        default: return normal_;
    }
}

void AresButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& face = faceToDraw();
    if (!face.isNull()) {
        if (isEnabled()) {
            p.drawImage(rect(), face);
        } else {
            // A disabled button shows its normal face washed out.
            if (disabledCache_.isNull() || disabledKey_ != face.cacheKey()) {
                // Plain ARGB32 lets each pixel be read and written as a QRgb with unmultiplied
                // colours. The result is kept under the face's cache key, so it is computed again
                // only when another image becomes the face.
                QImage grey = face.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < grey.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
                    for (int x = 0; x < grey.width(); ++x) {
                        const QRgb c = line[x];
                        // The grey v runs from 150 to 240 and is mixed three to one with the old
                        // colour. Opaque black gives v = 150, channels of 450 / 4 = 112 and an
                        // alpha of 255 * 3 / 5 = 153.
                        const int v = 150 + qGray(c) * 90 / 255;
                        line[x] = qRgba((v * 3 + qRed(c)) / 4, (v * 3 + qGreen(c)) / 4, (v * 3 + qBlue(c)) / 4,
                                        qAlpha(c) * 3 / 5);
                    }
                }
                disabledCache_ = grey;
                disabledKey_ = face.cacheKey();
            }
            p.drawImage(rect(), disabledCache_);
        }
    }
    if (!caption_.isEmpty()) {
        QColor colour = isEnabled() ? captionColour_ : QColor(128, 128, 128);
        p.setPen(colour);
        QRect text = rect();
        if (shownFace() == 2) text.translate(1, 1);
        p.drawText(text, Qt::AlignCenter, caption_);
    }
}

void AresButton::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
}

void AresButton::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
}

void AresButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    hovering_ = rect().contains(event->position().toPoint());
    update();
    emit MouseDown(index_, MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                   event->position().toPoint().x(), event->position().toPoint().y());
}

void AresButton::mouseReleaseEvent(QMouseEvent* event) {
    bool inside = rect().contains(event->position().toPoint());
    // Kept before the flag is cleared, because the click below needs to know that the press began
    // here.
    bool wasPressed = pressed_;
    pressed_ = false;
    hovering_ = inside;
    update();
    emit MouseUp(index_, MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                 event->position().toPoint().x(), event->position().toPoint().y());
    // The enabled state is read after MouseUp has been emitted, so a handler that disables the
    // button there also stops the click.
    if (wasPressed && inside && event->button() == Qt::LeftButton && isEnabled()) emit MouseClick(index_);
}

// While a mouse button is held the widget keeps getting moves from outside its area, so the
// position, not enter and leave, decides whether the pointer is inside.
void AresButton::mouseMoveEvent(QMouseEvent* event) {
    bool inside = rect().contains(event->position().toPoint());
    if (inside != hovering_) {
        hovering_ = inside;
        update();
    }
    emit MouseMove(index_, MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()),
                   event->position().toPoint().x(), event->position().toPoint().y());
}

void AresButton::keyPressEvent(QKeyEvent* event) {
    int key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (!event->text().isEmpty())
        key = event->text().at(0).unicode();
    // Keys without text, such as the arrows, go to the base class, which leaves them to the
    // parent.
    if (key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The key goes out by reference and is read again afterwards: a directly connected handler
    // that sets 13 to 0 prevents the click.
    emit KeyPress(index_, key);
    if (key == 13 && isEnabled()) emit MouseClick(index_);
}

void AresButton::focusInEvent(QFocusEvent*) {
    if (focusLook_ && !hover_.isNull()) {
        spare_ = normal_;
        normal_ = hover_;
        update();
    }
    emit GotFocus(index_);
}

void AresButton::focusOutEvent(QFocusEvent*) {
    if (focusLook_ && !spare_.isNull()) {
        normal_ = spare_;
        update();
    }
    emit LostFocus(index_);
}

void AresButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Without this a press cut short by disabling would still count once the button is enabled
        // again.
        if (!isEnabled()) pressed_ = false;
        update();
    }
    QWidget::changeEvent(event);
}

// Sends the signals of a left click at 0, 0 in their usual order. The flags are left alone, so the
// pressed face does not appear.
void AresButton::click() {
    if (!isEnabled()) return;
    emit MouseDown(index_, 1, 0, 0, 0);
    emit MouseUp(index_, 1, 0, 0, 0);
    emit MouseClick(index_);
}

bool AresButton::hasClickHandler() const {
    return isSignalConnected(QMetaMethod::fromSignal(&AresButton::MouseClick)) ||
           isSignalConnected(QMetaMethod::fromSignal(&AresButton::MouseDown)) ||
           isSignalConnected(QMetaMethod::fromSignal(&AresButton::MouseUp));
}

}  // namespace quillon::platform
