/*
 * Provides the widgets for a window that draws its own frame: a picture surface, a caption that
 * drags the window, and edges that resize it. Picture paints its image first and then an overlay
 * of lines that survives repaints. CaptionLabel arms a drag on press and starts it only after
 * enough movement, preferring the system's move and falling back to moving the window itself.
 * MakeSizingEdge attaches an event filter that does the same for resizing through the system.
 */
#include "shell/Chrome.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace quillon::shell {

Picture::Picture(QWidget* parent, const QImage& picture, const char* name) : QWidget(parent) {
    if (name) setObjectName(name);
    if (!picture.isNull()) setPicture(picture);
}

// A null picture clears the image but keeps the widget's size, even when sizing was asked for.
void Picture::setPicture(const QImage& picture, bool sizeToPicture) {
    picture_ = picture;
    if (sizeToPicture && !picture.isNull()) resize(picture.size());
    update();
}

void Picture::resizeEvent(QResizeEvent*) {
    // The overlay is made by the first persistent line; until then a
    // picture holds and paints none.
    if (!overlay_.isNull() && overlay_.size() != size() && width() > 0 && height() > 0) {
        // The old lines are copied unscaled from the top left corner. Growing adds transparent
        // space, while shrinking cuts off lines outside the new size for good.
        QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        QPainter p(&grown);
        p.drawImage(0, 0, overlay_);
        // Painting must be finished before the image is handed to overlay_.
        p.end();
        overlay_ = grown;
    }
}

void Picture::drawPersistentLine(int x1, int y1, int x2, int y2, QRgb colour) {
    if (overlay_.isNull()) {
        // A widget of size zero would give a null image that cannot hold pixels, hence at least 1
        // by 1.
        overlay_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        overlay_.fill(Qt::transparent);
    }
    // A raster line: the end pixel is not drawn.
    int dx = x2 - x1, dy = y2 - y1;
    // One pixel is set per step along the longer axis. From (0,0) to (4,2) that is (0,0), (1,0),
    // (2,1) and (3,1). Equal ends give no steps, so nothing is drawn and nothing is divided by
    // zero.
    int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
        int x = x1 + (dx * i) / steps, y = y1 + (dy * i) / steps;
        // Points outside the overlay are skipped. The alpha is forced to opaque, so a colour given
        // without alpha still shows.
        if (overlay_.rect().contains(x, y)) overlay_.setPixel(x, y, colour | 0xFF000000u);
    }
    update();
}

QRgb Picture::persistentPixel(int x, int y) const {
    // Zero is fully transparent and means no line here; a black line reads as 0xFF000000, so the
    // two can be told apart.
    if (overlay_.isNull() || !overlay_.rect().contains(x, y)) return 0;
    return overlay_.pixel(x, y);
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        if (stretch_) {
            // Despite the flag's name the picture is repeated sideways and not scaled: 100 pixels
            // wide in a widget of 250, it is drawn at 0, 100 and 200.
            for (int x = 0; x < width(); x += picture_.width()) p.drawImage(x, 0, picture_);
        } else {
            p.drawImage(0, 0, picture_);
        }
    }
    if (!overlay_.isNull()) p.drawImage(0, 0, overlay_);
}

bool DragFormByMouse(QWidget* form) {
    if (!form) return false;
    QWidget* top = form->window();
    QWindow* handle = top->windowHandle();
    // A widget without a native window cannot be moved by the system; false tells the caller to
    // move it some other way.
    if (!handle) return false;
    return handle->startSystemMove();
}

CaptionLabel::CaptionLabel(QWidget* parent, int index, const char* name) : QWidget(parent), index_(index) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CaptionLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    manualMove_ = false;
    pressGlobal_ = e->globalPosition().toPoint();
    windowStart_ = window()->pos();
    // The button is passed as 1 for left, 2 for right and 4 for middle; any other button also
    // counts as 1.
    int button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    QPoint at = e->position().toPoint();
    if (onPress) onPress(index_, button, at.x() * 15.0f, at.y() * 15.0f);
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* e) {
    // An unset canMove allows the drag. It is asked on every move, so it can also halt a drag
    // already under way.
    if (!pressed_ || (canMove && !canMove())) return;
    QPoint now = e->globalPosition().toPoint();
    if (manualMove_) {
        // The position is always worked out from the press point and the window's start, so small
        // errors do not add up over the drag.
        window()->move(windowStart_ + (now - pressGlobal_));
        return;
    }
    if ((now - pressGlobal_).manhattanLength() < QApplication::startDragDistance()) return;
    // The move starts once the mouse leaves the press point, so a double
    // click on the caption still arrives.
    if (DragFormByMouse(this)) {
        // The system now runs the drag and the release may not reach this widget, so the press is
        // forgotten here.
        pressed_ = false;
    } else {
        manualMove_ = true;
        window()->move(windowStart_ + (now - pressGlobal_));
    }
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
    manualMove_ = false;
}

void CaptionLabel::mouseDoubleClickEvent(QMouseEvent*) {
    pressed_ = false;
    if (onDoubleClick) onDoubleClick(index_);
}

namespace {
// Watches one widget and turns its part of the window border into a resize grip. The widget is its
// parent, so it is destroyed together with it.
class EdgeGrip : public QObject {
public:
    EdgeGrip(QWidget* piece, Qt::Edges edges) : QObject(piece), piece_(piece), edges_(edges) {
        // Without tracking, moves arrive only while a button is held, and the cursor would not
        // change on hovering.
        piece->setMouseTracking(true);
        piece->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The edges are those of the whole window, so the position is converted from the
            // piece's coordinates first.
            QPoint inWindow = piece_->mapTo(piece_->window(), e->position().toPoint());
            Qt::Edges at = EdgesAt(inWindow);
            if (event->type() == QEvent::MouseMove && !(e->buttons() & Qt::LeftButton)) {
                piece_->setCursor(CursorFor(at));
            } else if (event->type() == QEvent::MouseButtonPress && at && e->button() == Qt::LeftButton) {
                if (QWindow* handle = piece_->window()->windowHandle()) handle->startSystemResize(at);
                // The press is swallowed, so the piece does not also act on it.
                return true;
            }
        } else if (event->type() == QEvent::Leave) {
            piece_->unsetCursor();
        }
        return false;
    }

private:
    Qt::Edges EdgesAt(QPoint p) const {
        const int grip = 5;
        QWidget* w = piece_->window();
        Qt::Edges at;
        // Only edges given to this piece are tested. In a window 200 wide, x from 0 to 4 is the
        // left edge and 195 to 199 the right. Two hits together make a corner.
        if ((edges_ & Qt::LeftEdge) && p.x() < grip) at |= Qt::LeftEdge;
        if ((edges_ & Qt::RightEdge) && p.x() >= w->width() - grip) at |= Qt::RightEdge;
        if ((edges_ & Qt::TopEdge) && p.y() < grip) at |= Qt::TopEdge;
        if ((edges_ & Qt::BottomEdge) && p.y() >= w->height() - grip) at |= Qt::BottomEdge;
        return at;
    }
    static Qt::CursorShape CursorFor(Qt::Edges at) {
        bool h = at & (Qt::LeftEdge | Qt::RightEdge);
        bool v = at & (Qt::TopEdge | Qt::BottomEdge);
        if (h && v) {
            // Top left and bottom right share one diagonal cursor, the other two corners the
            // opposite one.
            bool main = (at & Qt::LeftEdge && at & Qt::TopEdge) || (at & Qt::RightEdge && at & Qt::BottomEdge);
            return main ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        }
        if (h) return Qt::SizeHorCursor;
        if (v) return Qt::SizeVerCursor;
        return Qt::ArrowCursor;
    }
    QWidget* piece_;
    Qt::Edges edges_;
};
}  // namespace

// Nothing needs to keep the pointer, because the piece owns the grip as its parent. The piece must
// not be null.
void MakeSizingEdge(QWidget* piece, Qt::Edges edges) { new EdgeGrip(piece, edges); }

}  // namespace quillon::shell
