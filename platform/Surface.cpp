/*
 * Draws lines, pixels, rectangles, text and block copies into one 32-bit QImage held in memory.
 * Lines, pixels and rectangles go through plot, which clips to the image and applies the raster
 * operation; the fast vertical line, fill, text and block copies write past it. The pen, raster
 * operation, font, text colours and current position stay set between calls, so what a call draws
 * depends on the calls before it. Written pixels carry 0xFF in the top byte, while colours go in
 * and out as 24 bits.
 */
#include "platform/Surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace quillon::platform {

// A size below 1 becomes 1, so image_ has at least one pixel even for a width of zero.
Surface::Surface(int width, int height, Rgb fillColour)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    fill(fillColour);
}

void Surface::plot(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    std::uint32_t& px = row(y)[x];
    // NotXor undoes itself: drawing the same colour twice restores the pixel. Red 0xFF0000 over
    // black gives 0x00FFFF, and red over that gives black again.
    if (rop_ == RasterOp::NotXor)
        px = 0xFF000000u | (~(px ^ colour) & 0xFFFFFFu);
    else
        px = 0xFF000000u | (colour & 0xFFFFFFu);
}

void Surface::stamp(int x, int y) {
    if (pen_.width <= 1) {
        plot(x, y, pen_.colour);
        return;
    }
    // Width 3 gives half 1 and covers x-1 to x+1. An even width has its extra pixel to the right
    // and below, so width 2 covers x to x+1.
    int half = (pen_.width - 1) / 2;
    for (int dy = 0; dy < pen_.width; ++dy)
        for (int dx = 0; dx < pen_.width; ++dx) plot(x - half + dx, y - half + dy, pen_.colour);
}

void Surface::lineTo(int x1, int y1) {
    int x0 = curX_, y0 = curY_;
    curX_ = x1;
    curY_ = y1;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int step = 0;
    // Fast path: a solid one-pixel vertical line in copy mode.
    if (dx == 0 && pen_.width <= 1 && pen_.style == PenStyle::Solid && rop_ == RasterOp::Copy) {
        if (x0 < 0 || x0 >= image_.width()) return;
        // The end row y1 stays out in both directions: 5 to 2 gives rows 3 to 5, and 2 to 5 gives
        // rows 2 to 4. Equal ends put lo above hi, so nothing is drawn.
        int lo = sy > 0 ? y0 : y1 + 1, hi = sy > 0 ? y1 - 1 : y0;
        lo = std::max(lo, 0);
        hi = std::min(hi, image_.height() - 1);
        std::uint32_t c = 0xFF000000u | (pen_.colour & 0xFFFFFFu);
        for (int y = lo; y <= hi; ++y) row(y)[x0] = c;
        return;
    }
    while (!(x0 == x1 && y0 == y1)) {
        // A pen style other than Solid draws only the even steps, and step starts again at 0 with
        // each lineTo.
        if (pen_.style == PenStyle::Solid || (step & 1) == 0) stamp(x0, y0);
        ++step;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Surface::setPixel(int x, int y, Rgb colour) { plot(x, y, colour); }

Rgb Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0;
    return row(y)[x] & 0xFFFFFFu;
}

void Surface::fill(Rgb colour) { image_.fill(0xFF000000u | (colour & 0xFFFFFFu)); }

void Surface::fillRect(int x, int y, int w, int h, Rgb colour) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, image_.width()), y1 = std::min(y + h, image_.height());
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) plot(xx, yy, colour);
}

static QFont MakeFont(const std::string& family, int pixels) {
    QFont font(QString::fromStdString(family));
    font.setPixelSize(std::max(pixels, 1));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void Surface::setFont(const std::string& family, int pixelSize) {
    fontFamily_ = family;
    fontPixels_ = pixelSize;
}

void Surface::textOut(int x, int y, const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    QFont font = MakeFont(fontFamily_, fontPixels_);
    QFontMetrics metrics(font);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    if (opaqueText_)
        painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(),
                         QColor::fromRgb(backColour_));
    painter.setPen(QColor::fromRgb(textColour_));
    painter.drawText(x, y + metrics.ascent(), text);
}

int Surface::textWidth(const std::string& utf8) const {
    return QFontMetrics(MakeFont(fontFamily_, fontPixels_)).horizontalAdvance(QString::fromStdString(utf8));
}

int Surface::textHeight() const { return QFontMetrics(MakeFont(fontFamily_, fontPixels_)).height(); }

void Surface::copyFrom(const Surface& src, int dx, int dy, int w, int h, int sx, int sy,
                       CopyMode mode) {
    // Clip against the source and the destination.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    // A negative origin is pushed over to the other side and shortens the block: sy -3, dy 5, h 10
    // become sy 0, dy 8, h 7.
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, src.width() - sx, width() - dx});
    h = std::min({h, src.height() - sy, height() - dy});
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = src.row(sy + y) + sx;
        std::uint32_t* d = row(dy + y) + dx;
        if (mode == CopyMode::Copy) {
            std::copy(s, s + w, d);
        } else {
            for (int x = 0; x < w; ++x) d[x] = 0xFF000000u | (~(d[x] ^ s[x]) & 0xFFFFFFu);
        }
    }
}

bool Surface::saveBmp(const std::string& path) const {
    return image_.save(QString::fromStdString(path), "BMP");
}

}  // namespace quillon::platform
