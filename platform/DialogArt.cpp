/*
 * Produces the pictures that the dialogs are made of. Button faces are painted in code for a given
 * size and state, except those of the close box, which are loaded from resources. The form's skin
 * is painted the same way, as a body gradient under a title strip and a border.
 */
#include "platform/DialogArt.h"

#include "platform/AresButton.h"
#include "platform/Resources.h"
#include "resources/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quillon::platform {

namespace {

// state: 0 normal, 1 hover, 2 pressed.
QImage Face(QSize size, DialogButtonKind kind, int state) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp under
    // antialiasing and is not cut off at the image's edge.
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top(232, 238, 248), bottom(176, 192, 220), edge(86, 104, 140);
    if (state == 1) top = QColor(250, 252, 255), bottom = QColor(196, 214, 244), edge = QColor(40, 90, 170);
    // The pressed face has its darker colour on top, the reverse of the other two, which makes it
    // look sunken.
    if (state == 2) top = QColor(160, 178, 210), bottom = QColor(214, 224, 242), edge = QColor(40, 70, 130);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    const double radius = kind == DialogButtonKind::Command ? 5.0 : 2.0;
    p.setPen(edge);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (kind == DialogButtonKind::SpinUp || kind == DialogButtonKind::SpinDown) {
        const double cx = r.center().x() + (state == 2 ? 0.5 : 0.0);
        // The arrow scales with the button: a face 20 pixels high leaves 19 inside the inset, so
        // the arrow is 6.65 high and 9.31 wide. Below about 6 pixels the minimum of 2 applies.
        const double h = std::max(2.0, r.height() * 0.35);
        const double w = h * 1.4;
        const double cy = r.center().y() + (state == 2 ? 0.5 : 0.0);
        QPolygonF arrow;
        if (kind == DialogButtonKind::SpinUp)
            arrow << QPointF(cx - w / 2, cy + h / 2) << QPointF(cx + w / 2, cy + h / 2) << QPointF(cx, cy - h / 2);
        else
            arrow << QPointF(cx - w / 2, cy - h / 2) << QPointF(cx + w / 2, cy - h / 2) << QPointF(cx, cy + h / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 44, 80));
        p.drawPolygon(arrow);
    }
    return image;
}

}  // namespace

// The faces are painted for the button's present size, so its geometry has to be set first. After
// a later resize they would be stretched until this is called again.
void SetDialogButtonFaces(platform::AresButton* button, DialogButtonKind kind) {
    const QSize size = button->size();
    button->setPictureNormal(Face(size, kind, 0));
    button->setPictureHover(Face(size, kind, 1));
    button->setPictureDown(Face(size, kind, 2));
}

void SetExitButtonFaces(platform::AresButton* button) {
    button->setPictureNormal(platform::LoadBitmapResource(resources::ExitNormal));
    button->setPictureHover(platform::LoadBitmapResource(resources::ExitHover));
    button->setPictureDown(platform::LoadBitmapResource(resources::ExitDown));
}

QImage DialogSkin(QSize size, int titleHeight) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0, QColor(224, 232, 244));
    body.setColorAt(1, QColor(198, 210, 230));
    p.fillRect(image.rect(), body);
    QLinearGradient title(0, 0, 0, titleHeight);
    title.setColorAt(0, QColor(52, 86, 150));
    title.setColorAt(1, QColor(28, 52, 104));
    p.fillRect(QRect(0, 0, size.width(), titleHeight), title);
    p.setPen(QColor(28, 52, 104));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so without the
    // -1 the right and bottom edges would fall outside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

}  // namespace quillon::platform
