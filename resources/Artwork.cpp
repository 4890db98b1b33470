#include "resources/Artwork.h"

#include "platform/Resources.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace {
// A Paste face: a clipboard with a sheet, 24 x 24, in colour or grey.
QImage PasteFace(bool colour) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(QColor(236, 233, 216));
    QPainter p(&image);
    QColor board = colour ? QColor(176, 120, 48) : QColor(150, 150, 150);
    QColor sheet = colour ? QColor(255, 255, 255) : QColor(220, 220, 220);
    QColor clip = colour ? QColor(90, 90, 90) : QColor(170, 170, 170);
    p.fillRect(4, 4, 14, 17, board);
    p.fillRect(8, 2, 6, 4, clip);
    p.fillRect(10, 9, 11, 13, sheet);
    p.setPen(colour ? QColor(40, 40, 40) : QColor(130, 130, 130));
    p.drawRect(10, 9, 10, 12);
    for (int y = 12; y <= 18; y += 3) p.drawLine(12, y, 18, y);
    return image;
}
}  // namespace

void RegisterArtwork() {
    platform::RegisterBitmapResource(107, [] { return PasteFace(true); });
    platform::RegisterBitmapResource(108, [] { return PasteFace(false); });
}
