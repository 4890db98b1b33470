/*
 * Paints the program's button faces, side-bar pictures, window skin, splash and mouse pointers
 * with QPainter instead of reading image files. RegisterArtwork ties numeric ids to drawing
 * functions, and the platform resource calls reach the pictures through those ids. The skin pieces
 * have no id: functions such as MenuLayerLeft draw them on their first call and keep them in
 * function-local statics. PrepareMainWindowArtwork touches those functions and loads a set of ids
 * ahead of use, so registration has to come before it. Most button faces are a Symbol, a callable
 * that paints with a given Ink, run by Face on a 24 x 24 canvas.
 */
#include "resources/Artwork.h"

#include "platform/Resources.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace {

// ---- Colours of the skin ----
const QColor kBandTop(58, 104, 178);
const QColor kBandBottom(30, 66, 132);
const QColor kToolTop(244, 248, 254);
const QColor kToolBottom(211, 225, 245);
// The three border tones are shared by the top, bottom and side borders and the status bar, which
// blend Mid with Light and edge with Dark. Changing one here keeps the pieces matched where they
// meet.
const QColor kBorderDark(37, 70, 128);
const QColor kBorderMid(135, 166, 214);
const QColor kBorderLight(196, 214, 240);

// How a face shows its symbol.
enum class Look { Normal, On, Locked };

// The colours a symbol paints with. A symbol that takes its colours from here turns grey-green by
// itself in the Locked look; colours written out inside a symbol stay as they are in each look.
struct Ink {
    QColor main, accent, paper, dark;
};

// Only Locked has its own ink. Normal and On share the second set, since On differs by the yellow
// plate that Face paints behind the symbol.
Ink InkFor(Look look) {
    if (look == Look::Locked)
        return {QColor(140, 140, 100), QColor(160, 160, 120), QColor(226, 226, 210), QColor(120, 120, 90)};
    return {QColor(32, 70, 140), QColor(210, 60, 40), QColor(255, 255, 255), QColor(40, 40, 50)};
}

using Symbol = std::function<void(QPainter&, const Ink&)>;

// Runs one symbol on a clear 24 x 24 image. The symbol gets the painter with antialiasing on and
// may change pen, brush and font freely, because the painter lives for this one picture. Symbols
// must keep their coordinates within 0 to 24 or they are cut off.
QImage Face(const Symbol& symbol, Look look = Look::Normal) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (look == Look::On) {
        // The pressed look of a mode that is on: pale yellow in a dark frame.
        p.setPen(QPen(QColor(60, 70, 100), 1));
        p.setBrush(QColor(255, 243, 178));
        // The half-pixel offsets put a one-pixel pen exactly on whole pixels: a line centred on
        // 0.5 covers 0 to 1, and the far edge at 23.5 covers 23 to 24. On whole coordinates
        // antialiasing would smear it over two pixels. Many outlines below use the same offsets.
        p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 2, 2);
    }
    symbol(p, InkFor(look));
    return image;
}

// Round caps reach half the pen width past the given end points, so strokes come out slightly
// longer than their coordinates say.
QPen Pen(const QColor& c, double w = 1.6) {
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// ---- Symbols ----
void Page(QPainter& p, const Ink& ink, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    // The top right corner is cut by 4 pixels. For the rectangle (4.5, 2.5, 15, 19) the cut runs
    // from (15.5, 2.5) to (19.5, 6.5).
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(ink.dark, 1));
    p.setBrush(ink.paper);
    p.drawPath(path);
}

// Draws one full period as 24 straight pieces. The sine is subtracted because y grows downwards,
// so the first half of the wave rises. In (6.5, 8, 11, 8) the crest falls at i = 6, at x 9.25 and
// y 8.
void SineIn(QPainter& p, QRectF r, const QColor& c, double w = 1.5) {
    QPainterPath path;
    for (int i = 0; i <= 24; ++i) {
        double t = i / 24.0;
        double x = r.left() + t * r.width();
        double y = r.center().y() - std::sin(t * 2 * M_PI) * r.height() / 2;
        if (i == 0) path.moveTo(x, y); else path.lineTo(x, y);
    }
    p.setPen(Pen(c, w));
    // Without this the brush left by an earlier shape, such as the paper of Page, would fill the
    // area under the curve, since drawPath fills open paths too.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Two periods, low first, in four equal quarters. For (6.5, 9, 11, 6) the edges stand at x 9.25,
// 12 and 14.75, the low level is y 15 and the high level y 9.
void SquareIn(QPainter& p, QRectF r, const QColor& c, double w = 1.5) {
    double x0 = r.left(), x1 = r.left() + r.width() / 4, x2 = r.left() + r.width() / 2,
           x3 = r.left() + 3 * r.width() / 4, x4 = r.right();
    QPolygonF poly{{x0, r.bottom()}, {x1, r.bottom()}, {x1, r.top()}, {x2, r.top()}, {x2, r.bottom()},
                   {x3, r.bottom()}, {x3, r.top()}, {x4, r.top()}};
    p.setPen(Pen(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
}

// The back is painted first so that the slanted front flap covers its lower part. The colours are
// fixed, which is why ink is unused and the folder would look the same in the Locked look.
void Folder(QPainter& p, const Ink& ink) {
    p.setPen(Pen(QColor(150, 110, 30), 1));
    p.setBrush(QColor(246, 206, 96));
    QPainterPath back;
    back.moveTo(2, 6); back.lineTo(9, 6); back.lineTo(11, 8); back.lineTo(21, 8);
    back.lineTo(21, 20); back.lineTo(2, 20); back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(252, 226, 140));
    QPainterPath front;
    front.moveTo(2, 20); front.lineTo(5, 11); front.lineTo(23, 11); front.lineTo(20, 20); front.closeSubpath();
    p.drawPath(front);
    (void)ink;
}

void Magnifier(QPainter& p, const Ink& ink, QPointF c = {9.5, 9.5}, double r = 6.5) {
    p.setPen(Pen(ink.dark, 2.6));
    // The handle starts at 0.7 of the radius along both axes, which is almost on the rim at 45
    // degrees. With the defaults it runs from 14.05 to 20.875 on both axes. It is drawn before the
    // glass so that the rim covers its inner end.
    p.drawLine(QPointF(c.x() + r * 0.7, c.y() + r * 0.7), QPointF(c.x() + r * 1.75, c.y() + r * 1.75));
    p.setPen(Pen(ink.dark, 1.3));
    QRadialGradient g(c, r);
    // An alpha of 230 lets a little of what lies beneath show through the glass, so a symbol that
    // wants something under it has to paint that before calling Magnifier.
    g.setColorAt(0, QColor(255, 255, 255, 230));
    g.setColorAt(1, QColor(190, 215, 245, 230));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void Arrow(QPainter& p, const QColor& c, QPointF from, QPointF to, double head = 3.0, double w = 1.6) {
    p.setPen(Pen(c, w));
    p.drawLine(from, to);
    // The two rear corners of the head lie at distance head from the tip, turned 0.6 radians to
    // either side of the shaft. From (8, 2) to (8, 10) with head 3 they land near (6.31, 7.52) and
    // (9.69, 7.52). Equal end points give angle 0, a head pointing right.
    double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPointF l(to.x() - head * std::cos(a - 0.6), to.y() - head * std::sin(a - 0.6));
    QPointF r(to.x() - head * std::cos(a + 0.6), to.y() - head * std::sin(a + 0.6));
    p.setBrush(c);
    p.drawPolygon(QPolygonF{to, l, r});
}

// The right-hand form is the left one mirrored about x = 12, so 18 becomes 6 and 21 becomes 3. A
// change to one set of numbers needs the matching 24 - x in the other.
void CurvedArrow(QPainter& p, const Ink& ink, bool left) {
    QPainterPath path;
    if (left) {
        path.moveTo(18, 18);
        path.cubicTo(21, 9, 13, 5, 6, 9);
    } else {
        path.moveTo(6, 18);
        path.cubicTo(3, 9, 11, 5, 18, 9);
    }
    p.setPen(Pen(ink.main, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPointF tip = left ? QPointF(4, 10) : QPointF(20, 10);
    QPolygonF head = left ? QPolygonF{tip, {9, 5}, {10, 12}} : QPolygonF{tip, {15, 5}, {14, 12}};
    p.setPen(Pen(ink.main, 1));
    p.setBrush(ink.main);
    p.drawPolygon(head);
}

void Ruler(QPainter& p, const Ink& ink, QRectF r, bool horizontal) {
    p.setPen(Pen(ink.dark, 0.8));
    p.setBrush(ink.accent.lighter(150));
    p.drawRect(r);
    p.setPen(Pen(ink.dark, 0.8));
    // Ticks stand 2.5 pixels apart, starting 2 in from the edge, and are longer where the whole
    // part of the position divides by 5. In (5.5, 1.5, 17, 4) they fall at 7.5, 10, 12.5, 15, 17.5
    // and 20, with the long ones at 10, 15 and 20. Another start position shifts which ticks are
    // long.
    if (horizontal)
        for (double x = r.left() + 2; x < r.right(); x += 2.5)
            p.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() - (int(x) % 5 == 0 ? 2.5 : 1.5)));
    else
        for (double y = r.top() + 2; y < r.bottom(); y += 2.5)
            p.drawLine(QPointF(r.right(), y), QPointF(r.right() - (int(y) % 5 == 0 ? 2.5 : 1.5), y));
}

void Pin(QPainter& p, const Ink& ink) {
    p.setPen(Pen(ink.dark, 1.4));
    p.drawLine(QPointF(11, 14), QPointF(5, 21));
    p.setPen(Pen(ink.dark, 1));
    p.setBrush(ink.accent);
    QPolygonF head{{10, 5}, {17, 12}, {14, 15}, {8, 9}};
    p.drawPolygon(head);
    p.drawEllipse(QPointF(15.5, 6.5), 3.5, 3.5);
}

void GridSymbol(QPainter& p, const Ink& ink) {
    p.setPen(Pen(ink.dark, 1));
    p.setBrush(ink.paper);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setPen(Pen(ink.main, 0.9));
    for (int i = 1; i < 4; ++i) {
        // The 17-pixel square is split into four, which puts the inner lines at 7.75, 12 and
        // 16.25.
        double v = 3.5 + i * 17.0 / 4;
        p.drawLine(QPointF(v, 3.5), QPointF(v, 20.5));
        p.drawLine(QPointF(3.5, v), QPointF(20.5, v));
    }
}

void Plug(QPainter& p, const Ink& ink, bool joined) {
    p.setPen(Pen(ink.dark, 1));
    p.setBrush(QColor(200, 200, 210));
    // With gap 0 the bodies span 2 to 10 and 14 to 22 and the pins bridge the 4 pixels between
    // them. With gap 3 the bodies end at 8.5 and start at 15.5, and the pins stop at 11.5, 4 short
    // of the right-hand body.
    double gap = joined ? 0 : 3;
    p.drawRoundedRect(QRectF(2, 8, 8 - gap / 2, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(14 + gap / 2, 8, 8 - gap / 2, 8), 1.5, 1.5);
    p.setPen(Pen(QColor(180, 150, 40), 1.4));
    p.drawLine(QPointF(10 - gap / 2, 10.5), QPointF(14 + gap / 2 - (joined ? 0 : 4), 10.5));
    p.drawLine(QPointF(10 - gap / 2, 13.5), QPointF(14 + gap / 2 - (joined ? 0 : 4), 13.5));
    // The state shows in colour as well as shape: the cable ends are green when joined and take
    // the accent when not, with two short strokes added at the break.
    p.setPen(Pen(joined ? QColor(40, 160, 60) : ink.accent, 1.6));
    p.drawLine(QPointF(0.5, 12), QPointF(2, 12));
    p.drawLine(QPointF(22, 12), QPointF(23.5, 12));
    if (!joined) {
        p.setPen(Pen(ink.accent, 1.5));
        p.drawLine(QPointF(11, 3), QPointF(13, 6));
        p.drawLine(QPointF(11, 21), QPointF(13, 18));
    }
}

void Instrument(QPainter& p, const Ink& ink, QRectF r) {
    p.setPen(Pen(ink.dark, 1));
    p.setBrush(QColor(215, 222, 232));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(QColor(20, 40, 30));
    // The screen takes 55 percent of the width and leaves the rest as a front panel. For (2.5,
    // 11.5, 19, 10) it is 10.45 wide and 7 high, and the trace is inset once more so that its
    // stroke stays off the frame.
    QRectF screen(r.left() + 1.5, r.top() + 1.5, r.width() * 0.55, r.height() - 3);
    p.drawRect(screen);
    SineIn(p, screen.adjusted(1, 1.5, -1, -1.5), QColor(90, 240, 120), 1);
}

void Text(QPainter& p, const QColor& c, QRectF r, const QString& text, int px, bool bold = true) {
    QFont f("DejaVu Sans");
    // The size is set in pixels rather than points, so the letters keep their place in these
    // fixed-size pictures whatever the screen resolution.
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Lines are 5 apart from y 5, so a count of 4 ends at y 20 and a fifth would fall outside the
// 24-pixel face. They start at x 9 to leave the left side free for a sign.
void Rows(QPainter& p, const Ink& ink, int count) {
    for (int i = 0; i < count; ++i) {
        p.setPen(Pen(ink.main, 1.6));
        p.drawLine(QPointF(9, 5 + i * 5), QPointF(20, 5 + i * 5));
    }
}

// ---- The face table ----

QImage NewAnalog() {
    return Face([](QPainter& p, const Ink& ink) {
        Page(p, ink, QRectF(4.5, 2.5, 15, 19));
        SineIn(p, QRectF(6.5, 8, 11, 8), ink.main);
        // The plus sign is painted after the page so that it lies over the cut corner. NewDigital
        // repeats the same three lines, so the two faces keep their signs in the same spot.
        p.setPen(Pen(QColor(230, 160, 0), 1.6));
        p.drawLine(QPointF(19, 1), QPointF(19, 7));
        p.drawLine(QPointF(16, 4), QPointF(22, 4));
    });
}

QImage NewDigital() {
    return Face([](QPainter& p, const Ink& ink) {
        Page(p, ink, QRectF(4.5, 2.5, 15, 19));
        SquareIn(p, QRectF(6.5, 9, 11, 6), ink.main);
        p.setPen(Pen(QColor(230, 160, 0), 1.6));
        p.drawLine(QPointF(19, 1), QPointF(19, 7));
        p.drawLine(QPointF(16, 4), QPointF(22, 4));
    });
}

QImage OpenFace(bool digital) {
    return Face([digital](QPainter& p, const Ink& ink) {
        Folder(p, ink);
        if (digital)
            SquareIn(p, QRectF(8, 13, 10, 4), ink.main, 1.2);
        else
            SineIn(p, QRectF(8, 12, 10, 5), ink.main, 1.2);
    });
}

QImage SaveFace() {
    return Face([](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(QColor(60, 100, 180));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(QColor(235, 240, 250));
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(60, 100, 180));
        p.drawRect(QRectF(13.5, 4.5, 2, 4));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        (void)ink;
    });
}

QImage PrintFace() {
    return Face([](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(ink.paper);
        p.drawRect(QRectF(6.5, 2.5, 11, 7));
        p.setBrush(QColor(170, 180, 195));
        // Painting order makes the paper path: the body goes over nothing but the lower edge of
        // the feed sheet, and the printed sheet, starting at y 14.5, then goes over the body,
        // which ends at 17.5.
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
        p.setBrush(ink.paper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.setPen(Pen(ink.main, 0.9));
        p.drawLine(QPointF(8, 17), QPointF(16, 17));
        p.drawLine(QPointF(8, 19.5), QPointF(14, 19.5));
        p.setPen(Pen(QColor(60, 200, 80), 1.6));
        // A point drawn with a round-capped pen comes out as a dot as wide as the pen, here 1.6
        // pixels.
        p.drawPoint(QPointF(18.5, 12));
    });
}

QImage CutFace() {
    return Face([](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.dark, 1.4));
        p.drawLine(QPointF(7, 3), QPointF(15, 15));
        p.drawLine(QPointF(17, 3), QPointF(9, 15));
        p.setPen(Pen(ink.accent, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
        p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
    });
}

QImage CopyFace() {
    return Face([](QPainter& p, const Ink& ink) {
        Page(p, ink, QRectF(2.5, 2.5, 12, 15));
        // The second page hides the overlapping corner of the first, so the text lines, at y 11,
        // 14 and 17, are needed on this one only.
        Page(p, ink, QRectF(9.5, 6.5, 12, 15));
        p.setPen(Pen(ink.main, 0.9));
        for (int y = 11; y <= 18; y += 3) p.drawLine(QPointF(11.5, y), QPointF(19.5, y));
    });
}

// The grey form is mixed here by hand and not by Look::Locked, because the board and clip have
// fixed colours that a look would not change. Only the page borrows the Locked ink; Face itself
// runs with the Normal look in both cases.
QImage PasteFace(bool colour) {
    return Face(
        [colour](QPainter& p, const Ink& ink) {
            p.setPen(Pen(colour ? QColor(110, 70, 20) : QColor(130, 130, 130), 1));
            p.setBrush(colour ? QColor(196, 140, 64) : QColor(170, 170, 170));
            p.drawRoundedRect(QRectF(3.5, 3.5, 13, 18), 1.5, 1.5);
            p.setBrush(colour ? QColor(120, 120, 130) : QColor(185, 185, 185));
            p.drawRoundedRect(QRectF(6.5, 1.5, 7, 4), 1, 1);
            Page(p, colour ? ink : InkFor(Look::Locked), QRectF(9.5, 8.5, 12, 14));
            p.setPen(Pen(colour ? ink.main : QColor(150, 150, 150), 0.9));
            for (int y = 13; y <= 19; y += 3) p.drawLine(QPointF(11.5, y), QPointF(19.5, y));
        },
        Look::Normal);
}

QImage DeleteFace() {
    return Face([](QPainter& p, const Ink&) {
        p.setPen(Pen(QColor(200, 30, 30), 3.2));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QImage UndoFace() { return Face([](QPainter& p, const Ink& ink) { CurvedArrow(p, ink, true); }); }
QImage ResumeFace() { return Face([](QPainter& p, const Ink& ink) { CurvedArrow(p, ink, false); }); }

QImage HelpFace() {
    return Face([](QPainter& p, const Ink&) {
        // The centre of the gradient lies up and left of the circle's centre at (12, 12), which
        // makes the disc look lit from that side.
        QRadialGradient g(QPointF(10, 9), 11);
        g.setColorAt(0, QColor(110, 160, 240));
        g.setColorAt(1, QColor(30, 80, 170));
        p.setPen(Pen(QColor(20, 50, 120), 1));
        p.setBrush(g);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        Text(p, Qt::white, QRectF(2, 2, 20, 20), "?", 15);
    });
}

// The on state is part of the symbol here and not a Look: on adds a dotted frame and a white
// arrow, off is a grey arrow. The flag is captured by value because the returned callable runs
// after this function has ended.
Symbol SelectSymbol(bool on) {
    return [on](QPainter& p, const Ink& ink) {
        if (on) {
            // The pen is built directly, as the Pen helper draws solid lines only.
            QPen dots(ink.dark, 1, Qt::DotLine);
            p.setPen(dots);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3.5, 3.5, 17, 17));
        }
        QPolygonF arrow{{8, 5}, {8, 19}, {11.5, 15.5}, {14, 20.5}, {16, 19.5}, {13.5, 14.5}, {18, 14.5}};
        p.setPen(Pen(on ? ink.dark : QColor(130, 130, 130), 1));
        p.setBrush(on ? QColor(255, 255, 255) : QColor(205, 205, 205));
        p.drawPolygon(arrow);
    };
}

Symbol HandDrawSymbol() {
    return [](QPainter& p, const Ink& ink) {
        QPainterPath scribble;
        scribble.moveTo(2, 19);
        scribble.cubicTo(5, 12, 8, 23, 11, 17);
        scribble.cubicTo(13, 13, 14, 19, 16, 18);
        p.setPen(Pen(ink.main, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(scribble);
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(QColor(240, 190, 60));
        QPolygonF pen{{14, 13}, {21, 4}, {23, 6}, {16, 15}};
        p.drawPolygon(pen);
        p.setBrush(ink.dark);
        // The dark tip shares the edge from (14, 13) to (16, 15) with the shaft, so moving the
        // shaft means moving these points too.
        p.drawPolygon(QPolygonF{{14, 13}, {16, 15}, {13, 16}});
    };
}

Symbol LineDrawSymbol() {
    return [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setPen(Pen(ink.main, 1.6));
        p.drawLine(QPointF(6, 17), QPointF(18, 7));
        p.setBrush(ink.accent);
        p.setPen(Pen(ink.accent, 1));
        p.drawEllipse(QPointF(6, 17), 1.8, 1.8);
        p.drawEllipse(QPointF(18, 7), 1.8, 1.8);
    };
}

Symbol EditPointSymbol() {
    return [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(ink.paper);
        p.drawRect(QRectF(1.5, 5.5, 10, 13));
        p.drawRect(QRectF(12.5, 5.5, 10, 13));
        Text(p, ink.main, QRectF(1.5, 5.5, 10, 13), "X", 9);
        Text(p, ink.accent, QRectF(12.5, 5.5, 10, 13), "Y", 9);
    };
}

// A ruler along the top goes with two vertical lines for x, and a ruler down the left goes with
// two horizontal ones for y. With both set the four lines cross, which gives the combined face of
// ids 127 to 129.
Symbol MarkSymbol(bool x, bool y) {
    return [x, y](QPainter& p, const Ink& ink) {
        if (x) Ruler(p, ink, QRectF(5.5, 1.5, 17, 4), true);
        if (y) Ruler(p, ink, QRectF(1.5, 5.5, 4, 17), false);
        p.setPen(Pen(ink.main, 1.2));
        if (x) {
            p.drawLine(QPointF(10, 7), QPointF(10, 22));
            p.drawLine(QPointF(18, 7), QPointF(18, 22));
        }
        if (y) {
            p.drawLine(QPointF(7, 11), QPointF(22, 11));
            p.drawLine(QPointF(7, 19), QPointF(22, 19));
        }
    };
}

Symbol GridSym() { return [](QPainter& p, const Ink& ink) { GridSymbol(p, ink); }; }

// Kinds 0 to 4 are registered by a loop that computes their ids from the kind, so renumbering them
// would move pictures to other buttons. Kinds 5 to 8 are registered one by one. A kind with no
// case of its own shows the bare glass.
Symbol ZoomSymbol(int kind) {
    return [kind](QPainter& p, const Ink& ink) {
        if (kind == 0) {  // expand to suit: a page under the glass
            Page(p, ink, QRectF(11.5, 9.5, 10, 13));
        }
        Magnifier(p, ink);
        QColor c = ink.accent;
        switch (kind) {
            case 1:
                // Two overlapping arrows in opposite directions make one with a head at both ends,
                // from 5.5 to 13.5. Kind 2 does the same upright.
                Arrow(p, c, {6, 9.5}, {13.5, 9.5}, 2.6, 1.3);
                Arrow(p, c, {13, 9.5}, {5.5, 9.5}, 2.6, 1.3);
                break;
            case 2:
                Arrow(p, c, {9.5, 6}, {9.5, 13.5}, 2.6, 1.3);
                Arrow(p, c, {9.5, 13}, {9.5, 5.5}, 2.6, 1.3);
                break;
            case 3:
                p.setPen(QPen(c, 1.2, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(6, 6.5, 7, 6));
                break;
            case 4:
                p.setPen(Pen(c, 1));
                p.setBrush(c);
                p.drawEllipse(QPointF(9.5, 9.5), 1.4, 1.4);
                Arrow(p, c, {9.5, 9.5}, {13.5, 5.5}, 2.4, 1.2);
                break;
            case 5:  // zoom undo
                Arrow(p, c, {13, 9.5}, {6, 9.5}, 3, 1.6);
                break;
            case 6:  // zoom off
                p.setPen(Pen(QColor(200, 30, 30), 1.8));
                p.drawLine(QPointF(5, 14), QPointF(14, 5));
                break;
            case 7:  // zoom in
                p.setPen(Pen(c, 1.8));
                p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
                p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
                break;
            case 8:  // zoom out
                p.setPen(Pen(c, 1.8));
                p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
                break;
            default: break;
        }
    };
}

Symbol CursorTrackSymbol() {
    return [](QPainter& p, const Ink& ink) {
        SineIn(p, QRectF(2, 6, 20, 12), ink.main, 1.3);
        p.setPen(Pen(ink.accent, 1));
        // The cross meets at (12, 12), which is also where the sine passes through its middle, so
        // the ring sits on the curve.
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 3, 3);
    };
}

Symbol FindSymbol() {
    return [](QPainter& p, const Ink& ink) {
        // The wave comes first because the glass covers part of it. The glass is smaller and
        // higher than the default to leave the wave readable.
        SquareIn(p, QRectF(2, 14, 20, 6), ink.main, 1.2);
        Magnifier(p, ink, {9.5, 8.5}, 5.5);
    };
}

QImage LinkFace(bool toInstrument, bool digital) {
    return Face([toInstrument, digital](QPainter& p, const Ink& ink) {
        Instrument(p, ink, QRectF(2.5, 11.5, 19, 10));
        // A PC screen at the top.
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(QColor(210, 230, 250));
        p.drawRect(QRectF(12.5, 1.5, 10, 7));
        // Only the digital form draws a wave on the upper screen; the analog form leaves it blank.
        // The instrument below shows its sine in both.
        if (digital) SquareIn(p, QRectF(14, 3.5, 7, 3), ink.main, 1);
        // Direction is told twice, by colour and by the arrow: green and down towards the
        // instrument, orange and up towards the screen.
        QColor c = toInstrument ? QColor(30, 150, 60) : QColor(220, 120, 20);
        if (toInstrument)
            Arrow(p, c, {8, 2}, {8, 10}, 3, 1.8);
        else
            Arrow(p, c, {8, 10}, {8, 2}, 3, 1.8);
    });
}

QImage InsertNodeFace() {
    return Face([](QPainter& p, const Ink& ink) {
        Rows(p, ink, 4);
        p.setPen(Pen(QColor(30, 150, 60), 2));
        p.drawLine(QPointF(2, 12), QPointF(8, 12));
        p.drawLine(QPointF(5, 9), QPointF(5, 15));
    });
}

QImage SortFace(bool descending) {
    return Face([descending](QPainter& p, const Ink& ink) {
        // Only the letters change places between the two orders; the arrow points down in both, so
        // the face reads from top to bottom.
        Text(p, ink.main, QRectF(0, 1, 12, 10), descending ? "Z" : "A", 9);
        Text(p, ink.main, QRectF(0, 12, 12, 10), descending ? "A" : "Z", 9);
        Arrow(p, ink.accent, {17, 3}, {17, 21}, 3.4, 1.8);
    });
}

QImage BusFace(bool split) {
    return Face([split](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.main, 3));
        // The split form has the thick line on the left ending at x 9 and three thin ones starting
        // at 13, with the arrow filling the gap. The other form runs from thin lines ending at 10
        // to a thick one starting at 15.
        if (split) {
            p.drawLine(QPointF(2, 12), QPointF(9, 12));
            p.setPen(Pen(ink.main, 1.3));
            for (int y : {5, 12, 19}) p.drawLine(QPointF(13, y), QPointF(22, y));
            Arrow(p, ink.accent, {9, 12}, {13, 12}, 2.5, 1.2);
        } else {
            p.setPen(Pen(ink.main, 1.3));
            for (int y : {5, 12, 19}) p.drawLine(QPointF(2, y), QPointF(10, y));
            p.setPen(Pen(ink.main, 3));
            p.drawLine(QPointF(15, 12), QPointF(22, 12));
            Arrow(p, ink.accent, {10, 12}, {14, 12}, 2.5, 1.2);
        }
    });
}

QImage TreeFace(bool expand) {
    return Face([expand](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.dark, 1));
        p.setBrush(ink.paper);
        p.drawRect(QRectF(2.5, 3.5, 8, 8));
        p.setPen(Pen(ink.main, 1.4));
        p.drawLine(QPointF(4.5, 7.5), QPointF(8.5, 7.5));
        // The upright stroke turns the minus sign in the box into a plus, and is the only
        // difference between the two faces.
        if (expand) p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 9.5));
        p.setPen(QPen(ink.dark, 1, Qt::DotLine));
        p.drawLine(QPointF(6.5, 12), QPointF(6.5, 19.5));
        p.drawLine(QPointF(6.5, 19.5), QPointF(12, 19.5));
        p.setPen(Pen(ink.main, 1.6));
        p.drawLine(QPointF(13, 7.5), QPointF(22, 7.5));
        p.drawLine(QPointF(13, 19.5), QPointF(22, 19.5));
    });
}

// ---- Side-bar tool pictures, 32 x 32 ----
QImage ToolPicture(int tool) {
    // The tool number is the offset from FirstSideBarTool used at registration, so the cases below
    // have to stay in the order of those ids. A number outside 0 to 14 yields the empty button
    // plate.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(214, 228, 248));
    p.setPen(QPen(QColor(70, 110, 175), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    QColor wave(20, 80, 180);
    QRectF r(4, 8, 24, 16);
    QPen pen = Pen(wave, 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Plots f over t from 0 to 1, where +1 is the top of r at y 8 and -1 the bottom at y 24. The
    // points go into the path captured by reference, so a second call in the same picture would
    // draw the first curve again.
    auto curve = [&](const std::function<double(double)>& f) {
        for (int i = 0; i <= 48; ++i) {
            double t = i / 48.0;
            double x = r.left() + t * r.width();
            double y = r.center().y() - f(t) * r.height() / 2;
            if (i == 0) path.moveTo(x, y); else path.lineTo(x, y);
        }
        p.drawPath(path);
    };
    switch (tool) {
        case 0: curve([](double t) { return std::sin(t * 2 * M_PI); }); break;
        case 1: SquareIn(p, r, wave, 2); break;
        // Two ramps of 12 pixels each with an upright drop at x 16, given directly as points
        // because a sampled curve would slant the drop.
        case 2: p.drawPolyline(QPolygonF{{4, 24}, {16, 8}, {16, 24}, {28, 8}}); break;
        case 3: p.drawPolyline(QPolygonF{{4, 24}, {9, 24}, {9, 8}, {14, 8}, {14, 24}, {28, 24}}); break;
        // An exponential rise from -1 at t = 0 to about 0.96 at t = 1, which ends near y 8.3. Case
        // 5 is the same formula with its sign turned, a decay from top to bottom.
        case 4: curve([](double t) { return 1 - 2 * std::exp(-4 * t); }); break;
        case 5: curve([](double t) { return 2 * std::exp(-4 * t) - 1; }); break;
        case 6: {
            // A fixed seed makes the noise come out the same on each drawing. The unsigned
            // arithmetic wraps by definition, and the higher bits are taken because the low bits
            // of such a generator repeat quickly. With 32-bit unsigned the first value is 332,
            // giving v = -0.336 and y = 18.688.
            unsigned seed = 7;
            QPolygonF poly;
            for (int i = 0; i <= 24; ++i) {
                seed = seed * 1103515245u + 12345u;
                double v = ((seed >> 16) % 1000) / 1000.0 * 2 - 1;
                poly << QPointF(4 + i, 16 - v * 8);
            }
            p.setPen(Pen(wave, 1.3));
            p.drawPolyline(poly);
            break;
        }
        // sin(u)/u over u from -3 pi to 3 pi. The middle sample, i = 24, has u = 0 and would
        // divide zero by zero, so the limit 1 is returned there.
        case 7: curve([](double t) {
            double u = (t - 0.5) * 6 * M_PI;
            return std::fabs(u) < 1e-9 ? 1.0 : std::sin(u) / u;
        }); break;
        case 8: p.drawLine(QPointF(4, 13), QPointF(28, 13)); Text(p, wave, QRectF(4, 16, 24, 12), "DC", 9); break;
        case 9: Text(p, wave, QRectF(0, 0, 32, 32), "0", 18); break;
        case 10: Text(p, wave, QRectF(0, 0, 32, 32), "1", 18); break;
        case 11:
            SquareIn(p, QRectF(4, 6, 24, 7), wave, 1.6);
            SquareIn(p, QRectF(4, 19, 24, 7), QColor(200, 60, 40), 1.6);
            break;
        case 12: {
            QPolygonF poly;
            for (int i = 0; i < 6; ++i) {
                // Six steps of 4 pixels, low at y 23 for even i and high at y 9 for odd i.
                // Neighbouring steps share their x, so the polyline joins them with upright edges.
                double x = 4 + i * 4;
                poly << QPointF(x, i % 2 ? 9 : 23) << QPointF(x + 4, i % 2 ? 9 : 23);
            }
            p.drawPolyline(poly);
            break;
        }
        case 13: Text(p, wave, QRectF(0, 0, 32, 32), "Hx", 14); break;
        case 14: Text(p, wave, QRectF(0, 0, 32, 32), "123", 11); break;
        default: break;
    }
    return image;
}

// ---- Window buttons, 18 x 18 ----
enum class Sys { Minimize, Maximize, Restore, Exit };

// The state only shifts the base colour, lighter for hover and darker for pressed; the gradient
// and the symbol follow from it. Maximize and Restore are two pictures for one place, which is why
// SystemButtonImage holds both.
QImage SystemButton(Sys kind, int state) {  // state 0 normal, 1 hover, 2 pressed
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base = kind == Sys::Exit ? QColor(200, 70, 60) : QColor(86, 132, 204);
    if (state == 1) base = base.lighter(125);
    if (state == 2) base = base.darker(125);
    QLinearGradient g(0, 0, 0, 18);
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base);
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
    p.setPen(Pen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
        case Sys::Minimize: p.drawLine(QPointF(5, 12.5), QPointF(13, 12.5)); break;
        case Sys::Maximize: p.setPen(Pen(Qt::white, 1.3)); p.drawRect(QRectF(4.5, 4.5, 9, 9));
            p.drawLine(QPointF(4.5, 5.5), QPointF(13.5, 5.5)); break;
        case Sys::Restore:
            p.setPen(Pen(Qt::white, 1.2));
            p.drawRect(QRectF(7, 3.5, 7, 7));
            // The front window is filled with the base colour so that it hides the part of the
            // rear outline it overlaps, from (7, 7) to (11, 10.5).
            p.setBrush(base);
            p.drawRect(QRectF(4, 7, 7, 7));
            break;
        case Sys::Exit:
            p.drawLine(QPointF(5.5, 5.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 5.5), QPointF(5.5, 12.5));
            break;
    }
    return image;
}

QImage MenuButtonFace(int state) {
    QImage image(52, 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The normal state is a fully transparent image, so the caption band behind the button shows
    // through. Hover is state 1, and other values get the pressed look, with the dark end of the
    // gradient on top.
    if (state == 0) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 25);
    if (state == 1) {
        g.setColorAt(0, QColor(130, 170, 230));
        g.setColorAt(1, QColor(80, 124, 196));
    } else {
        g.setColorAt(0, QColor(30, 60, 120));
        g.setColorAt(1, QColor(50, 90, 160));
    }
    p.setPen(QPen(QColor(180, 205, 245), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 51, 24), 4, 4);
    return image;
}

QImage ConnectStatus(int frame) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        // One of four bars is lit, the one whose number equals frame; a frame outside 0 to 3 would
        // light none. The bars start at x 1, 4.6, 8.2 and 11.8, and the last ends at 14.4 of 16.
        QColor c = i == frame ? QColor(90, 255, 110) : QColor(40, 120, 60);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(1 + i * 3.6, 6, 2.6, 5), 1, 1);
    }
    return image;
}

// ---- Splash and About ----
void Backdrop(QPainter& p, QRectF r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(24, 52, 110));
    g.setColorAt(0.6, QColor(40, 92, 170));
    g.setColorAt(1, QColor(70, 130, 205));
    p.fillRect(r, g);
    // A faint oscillograph grid.
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    // Grid lines start at the rectangle's own edge and stand 24 pixels apart, so a width of 471
    // gets 20 of them, the last at x 456.
    for (double x = r.left(); x < r.right(); x += 24) p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double y = r.top(); y < r.bottom(); y += 24) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

// One and a half periods whose height grows from 40 percent on the left to the full half height on
// the right. In (0, 170, 471, 110) the swing is at most 22 pixels at the left end and 55 at the
// right, around y 225. phase shifts the start of the wave.
void WaveSwoosh(QPainter& p, QRectF r, const QColor& c, double phase, double width) {
    QPainterPath path;
    for (int i = 0; i <= 200; ++i) {
        double t = i / 200.0;
        double x = r.left() + t * r.width();
        double y = r.center().y() - std::sin(t * 3 * M_PI + phase) * r.height() / 2 * (0.4 + 0.6 * t);
        if (i == 0) path.moveTo(x, y); else path.lineTo(x, y);
    }
    p.setPen(Pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QImage SplashPictureImage() {
    QImage image(471, 341, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r(0, 0, 471, 341);
    // A new QImage holds undefined pixels and RGB32 has no transparency, so the backdrop must
    // cover the whole picture before the half-transparent waves are blended onto it.
    Backdrop(p, r);
    WaveSwoosh(p, QRectF(0, 170, 471, 110), QColor(120, 220, 255, 160), 0, 3);
    WaveSwoosh(p, QRectF(0, 180, 471, 90), QColor(255, 210, 90, 140), 1.2, 2);
    QFont f("DejaVu Sans");
    f.setPixelSize(52);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(36, 46, 420, 70), Qt::AlignLeft | Qt::AlignVCenter, "Quillon");
    // The painter keeps its own copy of the font, so a change to f takes effect only through the
    // setFont that follows.
    f.setPixelSize(17);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(210, 228, 255));
    p.drawText(QRectF(40, 112, 420, 26), Qt::AlignLeft | Qt::AlignVCenter, "Arbitrary Waveform Editor");
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(190, 210, 240));
    // The version and the loading note are part of the picture, so a new version number means
    // editing this text.
    p.drawText(QRectF(40, 300, 400, 20), Qt::AlignLeft | Qt::AlignVCenter, "Version 00.01.04      Loading...");
    p.setPen(QPen(QColor(150, 190, 240), 2));
    p.setBrush(Qt::NoBrush);
    // A pen 2 wide centred on 1 covers the outer two pixels, 0 to 2, and at the far side 469 to
    // 471. The frame goes on last so that the waves do not run over it.
    p.drawRect(QRectF(1, 1, 469, 339));
    return image;
}

QImage AboutPictureImage() {
    QImage image(265, 162, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 162);
    body.setColorAt(0, QColor(246, 249, 254));
    body.setColorAt(1, QColor(214, 226, 246));
    p.fillRect(QRectF(0, 0, 265, 162), body);
    QLinearGradient title(0, 0, 0, 25);
    // The title band, 25 pixels high, uses the same two colours as the main window's caption band,
    // so both change together.
    title.setColorAt(0, kBandTop);
    title.setColorAt(1, kBandBottom);
    p.fillRect(QRectF(0, 0, 265, 25), title);
    WaveSwoosh(p, QRectF(8, 140, 250, 18), QColor(60, 110, 190, 60), 0.3, 2);
    p.setPen(QPen(kBorderDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 263, 160));
    return image;
}

// ---- Skin ----
QImage MenuGround(int width, bool withLogo) {
    // Rows 0 to 33 are the caption band, 34 a dark line, 35 a white one and 36 to 98 the tool
    // area, whose last row is the border. Without the logo a pixel's colour depends on its row
    // alone, so pieces of different widths join without a seam.
    QImage image(width, 99, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 34);
    band.setColorAt(0, kBandTop);
    band.setColorAt(1, kBandBottom);
    p.fillRect(QRect(0, 0, width, 34), band);
    p.fillRect(QRect(0, 34, width, 1), QColor(18, 40, 86));
    p.fillRect(QRect(0, 35, width, 1), QColor(255, 255, 255));
    // Gradient points are image coordinates, not offsets into the filled rectangle, so the tool
    // area's blend has to start at 36.
    QLinearGradient tools(0, 36, 0, 99);
    tools.setColorAt(0, kToolTop);
    tools.setColorAt(1, kToolBottom);
    p.fillRect(QRect(0, 36, width, 63), tools);
    p.fillRect(QRect(0, 98, width, 1), kBorderMid);
    if (withLogo) {
        // The program's mark and name in the caption band.
        QRectF mark(10, 6, 22, 22);
        QLinearGradient g(mark.topLeft(), mark.bottomLeft());
        g.setColorAt(0, QColor(255, 214, 90));
        g.setColorAt(1, QColor(232, 150, 30));
        p.setPen(QPen(QColor(120, 70, 10), 1));
        p.setBrush(g);
        p.drawRoundedRect(mark, 4, 4);
        SineIn(p, mark.adjusted(3, 5, -3, -5), QColor(90, 40, 0), 1.8);
        QFont f("DejaVu Sans");
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        // The faint black copy, one pixel right and down, is the shadow and must be drawn before
        // the white name.
        p.setPen(QColor(0, 0, 0, 90));
        p.drawText(QRectF(41, 6, 150, 24), Qt::AlignLeft | Qt::AlignVCenter, "Quillon");
        p.setPen(Qt::white);
        p.drawText(QRectF(40, 5, 150, 24), Qt::AlignLeft | Qt::AlignVCenter, "Quillon");
        // Left edge of the toolbar area.
        p.fillRect(QRect(0, 36, 1, 63), kBorderMid);
    }
    return image;
}

// The top strip goes from light to mid and the bottom strip from mid to light, so the two mirror
// each other. The dark line lies on the last row of a top strip and the first row of a bottom one.
QImage Strip(int width, int height, bool top) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, top ? kBorderLight : kBorderMid);
    g.setColorAt(1, top ? kBorderMid : kBorderLight);
    p.fillRect(QRect(0, 0, width, height), g);
    p.fillRect(QRect(0, top ? height - 1 : 0, width, 1), kBorderDark.lighter(130));
    return image;
}

// A hand pointer (32 x 32, transparent ground, hot spot in the palm): the
// open hand with four spread fingers and the thumb, the closed hand with the
// fingers folded over the palm.
QImage HandPointer(bool open) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    QPainterPath hand;
    if (open) {
        // Four fingers 3.4 wide stand 3.6 apart, from x 9.5 to 23.7, the same span as the palm.
        // The middle two start at y 4 and the others at 6; with a height of 14 they reach below y
        // 14, where the palm begins.
        for (int k = 0; k < 4; ++k) {
            const double x = 9.5 + 3.6 * k;
            const double top = (k == 1 || k == 2) ? 4.0 : 6.0;
            hand.addRoundedRect(QRectF(x, top, 3.4, 14.0), 1.7, 1.7);
        }
        QPainterPath thumb;
        thumb.moveTo(9.5, 20.0);
        thumb.lineTo(5.0, 14.5);
        thumb.lineTo(7.0, 13.0);
        thumb.lineTo(11.0, 17.0);
        thumb.closeSubpath();
        hand = hand.united(thumb);
    } else {
        // Folded fingers run from y 10 to 17, so only 4 pixels show above the palm.
        for (int k = 0; k < 4; ++k)
            hand.addRoundedRect(QRectF(9.5 + 3.6 * k, 10.0, 3.4, 7.0), 1.7, 1.7);
    }
    QPainterPath palm;
    palm.addRoundedRect(QRectF(9.5, 14.0, 14.2, 12.0), 4.0, 4.0);
    hand = hand.united(palm);
    // The shapes are merged into one path so that the pen follows the outer contour; drawn
    // separately, each would leave its black outline across the hand.
    p.drawPath(hand.simplified());
    p.end();
    // The hot spot travels with the image as decimal text. It is the same for both hands, so
    // switching between open and closed does not shift the pointer.
    image.setText("hotX", "16");
    image.setText("hotY", "18");
    return image;
}

}  // namespace

namespace quillon::resources {

// The skin's pieces are drawn once, by whichever thread asks first (see
// PrepareMainWindowArtwork), and kept for the run.
QImage SystemButtonImage(int index) {
    // The slots hold the normal and pressed Maximize, then the normal and pressed Restore. Indices
    // count from 1, so 3 returns kept[2], the normal Restore; outside 1 to 4 the result is a null
    // image. The first call draws the four together, and C++ makes a second thread wait until that
    // is done.
    static const QImage kept[4] = {SystemButton(Sys::Maximize, 0), SystemButton(Sys::Maximize, 2),
                                   SystemButton(Sys::Restore, 0), SystemButton(Sys::Restore, 2)};
    return index >= 1 && index <= 4 ? kept[index - 1] : QImage();
}

namespace {
// Maps button names to the id of the face they begin with. The names are lookup keys and have to
// match letter for letter, odd spellings included. The plain numbers must agree with those in
// RegisterArtwork; 138, for one, is the pin in its Locked look.
const std::map<std::string, int>& DesignFaces() {
    static const std::map<std::string, int> faces = {
        {"NewAnaWaveAresBtn", FaceNewAnalog}, {"NewDigitWaveAresBtn", FaceNewDigital},
        {"OpenAresBtn", FaceOpen}, {"OpenDigitAresBtn", FaceOpenDigital}, {"SaveAresBtn", FaceSave},
        {"PrintAresBtn", FacePrint}, {"CutAresBtn", FaceCut}, {"CopyAresBtn", FaceCopy},
        {"PasteAresBtn", 107}, {"DeletAresBtn", FaceDelete}, {"UndoAresBtn", 111},
        {"ResumeAresBtn", 113}, {"SelectAresBtn", 117}, {"HandDrawAresBtn", 118},
        {"LineDrawAresBtn", 121}, {"EditPointAresBtn", 124}, {"ConnectAresBtn", 142},
        {"LoadAresBtn", FaceLoad}, {"TransAresBtn", FaceSend}, {"HelpAresBtn", FaceHelp},
        {"MarkAresBtn", 127}, {"MarkXAresBtn", 130}, {"MarkYAresBtn", 133}, {"MarkFixAresBtn", 138},
        {"GridAresBtn", 139}, {"CursorTrackAresBtn", 211}, {"ExpandsuitAresBtn", 201},
        {"ZoomXAresBtn", 203}, {"ZoomYAresBtn", 205}, {"ZoomRegionAresBtn", 207},
        {"ZoomOutCenterAresBtn", 209}, {"ZoomUndoAresBtn", FaceZoomUndo}, {"ZoomNotAresBtn", FaceZoomNot},
        {"InsertNodeAresBtn", FaceInsertNode}, {"FindAresBtn", 160}, {"SortAresBtn", FaceSort},
        {"SortDescendAresBtn", FaceSortDescend}, {"BusToBranchAresBtn", FaceBusToBranch},
        {"BranchToBusAresBtn", FaceBranchToBus}, {"ExpandAllAresBtn", FaceExpandAll},
        {"CloseAllAresBtn", FaceCloseAll}, {"ZoomInAresBtn", FaceZoomIn}, {"ZoomOutAresBtn", FaceZoomOut},
        {"LoadDigitAresBtn", FaceLoadDigital},
    };
    return faces;
}
}  // namespace

int DesignFace(const std::string& c) {
    const std::map<std::string, int>& faces = DesignFaces();
    auto it = faces.find(c);
    // An unknown name gives 0, which is not the id of an entry written as a number in the table,
    // so callers can test for it.
    return it == faces.end() ? 0 : it->second;
}

QImage MenuLayerLeft() {
    // The left piece of 705 and the right one of 95 add up to 800, the width of the filler.
    // Returning by value is cheap, as QImage copies share their pixels until one is changed.
    static const QImage kept = MenuGround(705, true);
    return kept;
}
QImage MenuLayerRight() {
    // The lambda finishes the picture, edge line included, inside the static's single
    // initialisation, so no caller can get it half drawn.
    static const QImage kept = [] {
        QImage image = MenuGround(95, false);
        QPainter p(&image);
        p.fillRect(QRect(94, 0, 1, 99), kBorderDark);
        return image;
    }();
    return kept;
}
QImage MenuLayerFiller() {
    static const QImage kept = MenuGround(800, false);
    return kept;
}
QImage TopBorderLeft() {
    // The three top pieces share a height of 11 and differ in width only. As their colours change
    // from row to row and not along the row, the filler can continue either end piece.
    static const QImage kept = Strip(186, 11, true);
    return kept;
}
QImage TopBorderRight() {
    static const QImage kept = Strip(55, 11, true);
    return kept;
}
QImage TopBorderFiller() {
    static const QImage kept = Strip(1600, 11, true);
    return kept;
}
QImage BottomBorderLeft() {
    // The bottom pieces are 10 high, one less than the top ones, and put their dark line on row 0.
    static const QImage kept = Strip(150, 10, false);
    return kept;
}
QImage BottomBorderRight() {
    static const QImage kept = Strip(94, 10, false);
    return kept;
}
QImage BottomBorderFiller() {
    static const QImage kept = Strip(1600, 10, false);
    return kept;
}

namespace {
// The two sides mirror each other: light towards the window, mid tone and the dark line on the
// outer column, 0 on the left and 11 on the right. Colours change only from column to column, so a
// shorter piece can be cut at whatever height is needed, up to 1200.
QImage DrawSideBorder(bool left) {
    QImage image(12, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 12, 0);
    g.setColorAt(0, left ? kBorderMid : kBorderLight);
    g.setColorAt(1, left ? kBorderLight : kBorderMid);
    p.fillRect(QRect(0, 0, 12, 1200), g);
    p.fillRect(QRect(left ? 0 : 11, 0, 1, 1200), kBorderDark);
    p.fillRect(QRect(left ? 11 : 0, 0, 1, 1200), kBorderMid.darker(115));
    return image;
}
}  // namespace

QImage SideBorder(bool left) {
    // Both sides are drawn on the first call, whichever one is asked for; a bool picks slot 0 for
    // right and 1 for left.
    static const QImage kept[2] = {DrawSideBorder(false), DrawSideBorder(true)};
    return kept[left ? 1 : 0];
}

// The ground shared by the three status pieces, 52 high with a dark bottom row. It is drawn afresh
// on each call; the pieces built from it are what is kept.
QImage StatusGround(int width) {
    QImage image(width, 52, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 52);
    g.setColorAt(0, kBorderLight);
    g.setColorAt(1, kBorderMid);
    p.fillRect(QRect(0, 0, width, 52), g);
    p.fillRect(QRect(0, 51, width, 1), kBorderDark);
    return image;
}

QImage StatusLeft() {
    static const QImage kept = [] {
        QImage image = StatusGround(35);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 1, 52), kBorderDark);
        p.setRenderHint(QPainter::Antialiasing);
        // A small grip of dots.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        // The dots sit at y 14, 22, 30 and 38, which centres them on the 52-pixel height.
        for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(17, 14 + i * 8), 1.6, 1.6);
        return image;
    }();
    return kept;
}

QImage StatusFiller() {
    static const QImage kept = StatusGround(800);
    return kept;
}

QImage StatusPanel() {
    static const QImage kept = [] {
        // With the 35 of StatusLeft this width makes 800, the same total as the menu pieces. The
        // dark column at 764 closes the right end, as column 0 does on the left.
        QImage image = StatusGround(765);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 6, 0, 46);
        g.setColorAt(0, QColor(252, 253, 255));
        g.setColorAt(1, QColor(232, 239, 250));
        p.setPen(QPen(QColor(100, 135, 195), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(4.5, 6.5, 748, 39), 5, 5);
        p.fillRect(QRect(764, 0, 1, 52), kBorderDark);
        return image;
    }();
    return kept;
}

QImage Separator() {
    // A darker column beside a white one reads as an engraved groove on the light tool area.
    static const QImage kept = [] {
        QImage image(2, 24, QImage::Format_RGB32);
        for (int y = 0; y < 24; ++y) {
            image.setPixel(0, y, qRgb(150, 168, 200));
            image.setPixel(1, y, qRgb(255, 255, 255));
        }
        return image;
    }();
    return kept;
}

// Run ahead of use, this moves the drawing work off the first paint. The returned images are
// dropped on purpose: the calls count because they fill the statics. If another thread asks for a
// piece that is being drawn here, it waits for that one piece and not for the whole list.
void PrepareMainWindowArtwork() {
    // The splash first: the user-interface thread is making its window.
    platform::LoadBitmapResource(SplashPicture);
    MenuLayerLeft();
    MenuLayerRight();
    MenuLayerFiller();
    TopBorderLeft();
    TopBorderRight();
    TopBorderFiller();
    BottomBorderLeft();
    BottomBorderRight();
    BottomBorderFiller();
    // One side is enough, since SideBorder draws both at once; the same holds for
    // SystemButtonImage(1) and its four pictures.
    SideBorder(true);
    StatusLeft();
    StatusFiller();
    StatusPanel();
    Separator();
    SystemButtonImage(1);
    // The faces the window's buttons, menu buttons and side bar show.
    for (int id : {MenuButtonNormal, MenuButtonHover, MenuButtonDown, MinimizeNormal, MinimizeHover,
                   MinimizeDown, ExitNormal, ExitHover, ExitDown, ConnectStatusFirst})
        platform::LoadBitmapResource(id);
    // The count 15 has to match the loop in RegisterArtwork and the cases of ToolPicture.
    for (int t = 0; t < 15; ++t) platform::LoadBitmapResource(FirstSideBarTool + t);
    // Covers the faces that buttons begin with; the On and most Locked looks are left to be loaded
    // when they are asked for.
    for (const auto& face : DesignFaces()) platform::LoadBitmapResource(face.second);
}

// Mouse pointers of the plot (32 x 32, transparent, black-edged white so
// they show on the black plot): 101 a cross with a short line for line
// drawing, 102 a pencil for hand drawing. The hot spot is kept in the texts
// hotX and hotY.
namespace {
QImage LineDrawPointer() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The first pass draws the lines black and 3 wide, the second white and 1 wide over them,
    // which leaves a black rim of one pixel on both sides. The end dots below then use the white
    // pen of the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass == 0 ? QColor(0, 0, 0) : QColor(255, 255, 255), pass == 0 ? 3 : 1));
        p.drawLine(8, 0, 8, 16);
        p.drawLine(0, 8, 16, 8);
        p.drawLine(14, 26, 28, 14);
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPoint(14, 26), 2, 2);
    p.drawEllipse(QPoint(28, 14), 2, 2);
    p.end();
    // The hot spot is where the two long lines cross, at (8, 8), and not on the short sample line.
    img.setText("hotX", "8");
    img.setText("hotY", "8");
    return img;
}

QImage HandDrawPointer() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(240, 190, 60));
    // Shaft, tip and rubber share their edges, (4, 23) to (9, 28) and (22, 5) to (27, 10), so the
    // three polygons have to be moved together.
    p.drawPolygon(QPolygonF{{4, 23}, {22, 5}, {27, 10}, {9, 28}});
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(QPolygonF{{4, 23}, {9, 28}, {1, 31}});
    p.setBrush(QColor(220, 80, 80));
    p.drawPolygon(QPolygonF{{22, 5}, {25, 2}, {30, 7}, {27, 10}});
    p.end();
    // The hot spot is the point of the pencil, the corner (1, 31) of the white tip.
    img.setText("hotX", "1");
    img.setText("hotY", "31");
    return img;
}
}  // namespace

// Hands over functions rather than finished images, one for each id, so a picture can be made when
// its id is asked for. Lambdas that use a loop variable capture it by value, because the loop is
// over by the time they run.
void RegisterArtwork() {
    using platform::RegisterBitmapResource;
    // Faces that never change.
    RegisterBitmapResource(resources::FaceNewAnalog, NewAnalog);
    RegisterBitmapResource(resources::FaceNewDigital, NewDigital);
    RegisterBitmapResource(resources::FaceOpen, [] { return OpenFace(false); });
    RegisterBitmapResource(resources::FaceOpenDigital, [] { return OpenFace(true); });
    RegisterBitmapResource(resources::FaceSave, SaveFace);
    RegisterBitmapResource(resources::FacePrint, PrintFace);
    RegisterBitmapResource(resources::FaceCut, CutFace);
    RegisterBitmapResource(resources::FaceCopy, CopyFace);
    // 107 is the coloured clipboard and the one the name table points to; 108 is its grey form.
    RegisterBitmapResource(107, [] { return PasteFace(true); });
    RegisterBitmapResource(108, [] { return PasteFace(false); });
    RegisterBitmapResource(resources::FaceDelete, DeleteFace);
    RegisterBitmapResource(111, UndoFace);
    RegisterBitmapResource(113, ResumeFace);
    RegisterBitmapResource(resources::FaceHelp, HelpFace);
    RegisterBitmapResource(resources::FaceZoomUndo, [] { return Face(ZoomSymbol(5)); });
    RegisterBitmapResource(resources::FaceZoomNot, [] { return Face(ZoomSymbol(6)); });
    RegisterBitmapResource(resources::FaceZoomIn, [] { return Face(ZoomSymbol(7)); });
    RegisterBitmapResource(resources::FaceZoomOut, [] { return Face(ZoomSymbol(8)); });
    RegisterBitmapResource(resources::FaceInsertNode, InsertNodeFace);
    RegisterBitmapResource(resources::FaceSort, [] { return SortFace(false); });
    RegisterBitmapResource(resources::FaceSortDescend, [] { return SortFace(true); });
    RegisterBitmapResource(resources::FaceBusToBranch, [] { return BusFace(true); });
    RegisterBitmapResource(resources::FaceBranchToBus, [] { return BusFace(false); });
    RegisterBitmapResource(resources::FaceExpandAll, [] { return TreeFace(true); });
    RegisterBitmapResource(resources::FaceCloseAll, [] { return TreeFace(false); });
    RegisterBitmapResource(resources::FaceLoad, [] { return LinkFace(false, false); });
    RegisterBitmapResource(resources::FaceLoadDigital, [] { return LinkFace(false, true); });
    RegisterBitmapResource(resources::FaceSend, [] { return LinkFace(true, false); });

    // Mode faces: off, on (and locked where a mode has one).
    RegisterBitmapResource(116, [] { return Face(SelectSymbol(true)); });
    // This pair runs against the order of the other modes: 116 is the on form and 117 the off
    // form. Both use the Normal look, as SelectSymbol draws the difference itself.
    RegisterBitmapResource(117, [] { return Face(SelectSymbol(false)); });
    RegisterBitmapResource(118, [] { return Face(HandDrawSymbol()); });
    RegisterBitmapResource(119, [] { return Face(HandDrawSymbol(), Look::On); });
    RegisterBitmapResource(121, [] { return Face(LineDrawSymbol()); });
    RegisterBitmapResource(122, [] { return Face(LineDrawSymbol(), Look::On); });
    RegisterBitmapResource(124, [] { return Face(EditPointSymbol()); });
    RegisterBitmapResource(125, [] { return Face(EditPointSymbol(), Look::On); });
    RegisterBitmapResource(126, [] { return Face(EditPointSymbol(), Look::Locked); });
    RegisterBitmapResource(127, [] { return Face(MarkSymbol(true, true)); });
    RegisterBitmapResource(128, [] { return Face(MarkSymbol(true, true), Look::On); });
    RegisterBitmapResource(129, [] { return Face(MarkSymbol(true, true), Look::Locked); });
    RegisterBitmapResource(130, [] { return Face(MarkSymbol(true, false)); });
    RegisterBitmapResource(131, [] { return Face(MarkSymbol(true, false), Look::On); });
    RegisterBitmapResource(132, [] { return Face(MarkSymbol(true, false), Look::Locked); });
    RegisterBitmapResource(133, [] { return Face(MarkSymbol(false, true)); });
    RegisterBitmapResource(134, [] { return Face(MarkSymbol(false, true), Look::On); });
    RegisterBitmapResource(135, [] { return Face(MarkSymbol(false, true), Look::Locked); });
    RegisterBitmapResource(136, [] { return Face([](QPainter& p, const Ink& i) { Pin(p, i); }); });
    RegisterBitmapResource(137, [] { return Face([](QPainter& p, const Ink& i) { Pin(p, i); }, Look::On); });
    // The pin's three looks are 136 to 138, and the name table starts its button at this last one.
    RegisterBitmapResource(138, [] { return Face([](QPainter& p, const Ink& i) { Pin(p, i); }, Look::Locked); });
    RegisterBitmapResource(139, [] { return Face(GridSym()); });
    RegisterBitmapResource(140, [] { return Face(GridSym(), Look::On); });
    // Two ids for each zoom kind, off then on: kind 0 gets 201 and 202, kind 3 gets 207 and 208,
    // kind 4 ends at 210. The cursor-track pair follows at 211, so a sixth kind in this loop would
    // collide with it.
    for (int k = 0; k < 5; ++k) {
        RegisterBitmapResource(201 + 2 * k, [k] { return Face(ZoomSymbol(k)); });
        RegisterBitmapResource(202 + 2 * k, [k] { return Face(ZoomSymbol(k), Look::On); });
    }
    RegisterBitmapResource(211, [] { return Face(CursorTrackSymbol()); });
    RegisterBitmapResource(212, [] { return Face(CursorTrackSymbol(), Look::On); });
    RegisterBitmapResource(160, [] { return Face(FindSymbol()); });
    RegisterBitmapResource(162, [] { return Face(FindSymbol(), Look::On); });

    // The Connect button: disconnected 142-144, connected 145-147.
    RegisterBitmapResource(142, [] { return Face([](QPainter& p, const Ink& i) { Plug(p, i, false); }); });
    // The second id of each group draws the same picture as the first; only the third, 144 or 147,
    // adds the yellow plate.
    RegisterBitmapResource(143, [] { return Face([](QPainter& p, const Ink& i) { Plug(p, i, false); }); });
    RegisterBitmapResource(144, [] { return Face([](QPainter& p, const Ink& i) { Plug(p, i, false); }, Look::On); });
    RegisterBitmapResource(145, [] { return Face([](QPainter& p, const Ink& i) { Plug(p, i, true); }); });
    RegisterBitmapResource(146, [] { return Face([](QPainter& p, const Ink& i) { Plug(p, i, true); }); });
    RegisterBitmapResource(147, [] { return Face([](QPainter& p, const Ink& i) { Plug(p, i, true); }, Look::On); });
    // Four consecutive ids, one for each lit bar, so a frame is reached by adding its number to
    // ConnectStatusFirst.
    for (int f = 0; f < 4; ++f)
        RegisterBitmapResource(resources::ConnectStatusFirst + f, [f] { return ConnectStatus(f); });

    for (int t = 0; t < 15; ++t)
        RegisterBitmapResource(resources::FirstSideBarTool + t, [t] { return ToolPicture(t); });

    RegisterBitmapResource(resources::SplashPicture, SplashPictureImage);
    RegisterBitmapResource(resources::AboutPicture, AboutPictureImage);
    // The three states are passed as 0 normal, 1 hover and 2 pressed, the same numbering the
    // system buttons below use.
    RegisterBitmapResource(resources::MenuButtonNormal, [] { return MenuButtonFace(0); });
    RegisterBitmapResource(resources::MenuButtonHover, [] { return MenuButtonFace(1); });
    RegisterBitmapResource(resources::MenuButtonDown, [] { return MenuButtonFace(2); });
    RegisterBitmapResource(resources::MinimizeNormal, [] { return SystemButton(Sys::Minimize, 0); });
    RegisterBitmapResource(resources::MinimizeHover, [] { return SystemButton(Sys::Minimize, 1); });
    RegisterBitmapResource(resources::MinimizeDown, [] { return SystemButton(Sys::Minimize, 2); });
    RegisterBitmapResource(resources::ExitNormal, [] { return SystemButton(Sys::Exit, 0); });
    RegisterBitmapResource(resources::ExitHover, [] { return SystemButton(Sys::Exit, 1); });
    RegisterBitmapResource(resources::ExitDown, [] { return SystemButton(Sys::Exit, 2); });
    platform::RegisterIconResource(101, LineDrawPointer);
    platform::RegisterIconResource(102, HandDrawPointer);

    // Pointers over the scroll thumbs of an analog window.
    platform::RegisterIconResource(resources::OpenHandPointer, [] { return HandPointer(true); });
    platform::RegisterIconResource(resources::ClosedHandPointer, [] { return HandPointer(false); });
}

}  // namespace quillon::resources
