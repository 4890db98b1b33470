/*
 * Routes a child window's painting, frame mouse input, caption changes and activation as messages
 * through one replaceable procedure. Qt events become a ChildMessage, Send hands it to the current
 * procedure, and whatever the hooks pass on ends in DefWindowProc, which paints, drags and stores
 * the caption. State changes set the geometry first, then the client widget, then call FormResize.
 * The area's activation signal feeds the same route: the loser and the gainer each get messages,
 * and ChildWindowProc compares the active tag with LastActiveTag to switch or refresh the tools.
 * SetChildArea must run before activation or the active-child queries can work.
 */
#include "mdi/ChildWindowProc.h"

#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/Ports.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <map>

namespace quillon::mdi {
using namespace core;

namespace {
// Turns null by itself when the area is destroyed; the active-child queries then answer null or
// -1.
QPointer<QMdiArea> childArea;
// The child last reported as active. Qt's signal names only the new window, so this supplies the
// one that lost the activation.
QPointer<ChildWindow> lastActivated;
// Kept so that handing over another area first drops the handler on the old one.
QMetaObject::Connection activationConnection;

constexpr QColor FaceColour(212, 208, 200);
constexpr QColor LightColour(255, 255, 255);
constexpr QColor ShadowColour(128, 128, 128);
constexpr QColor DarkColour(64, 64, 64);

// The message carries no window or tag: a procedure that needs the active child asks the area for
// it.
void SendActivation(ChildWindow* window, int id) {
    if (!window) return;
    ChildMessage m;
    m.id = id;
    window->Send(m);
}
}  // namespace

// Starting at 0 means that a first activation of tag 0 counts as no change: it chooses no toolbar
// action, but still refreshes the status strip.
int LastActiveTag = 0;

// ---------------------------------------------------------------------------
// ChildWindow

ChildWindow::ChildWindow(QWidget* parent) : QMdiSubWindow(parent) {
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    // close() only hides the window; the object lives on until something deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, moves arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    client_ = new QWidget(this);
    client_->setObjectName("ChildClient");
    client_->setAutoFillBackground(true);
    // Room for the frame and three caption buttons: 2 * 4 + 3 * 18 = 62 pixels wide, 2 * 4 + 19 =
    // 27 high. The resize drag uses these limits to keep opposite edges from crossing.
    setMinimumSize(2 * FrameThickness + 3 * CaptionButtonWidth,
                   2 * FrameThickness + CaptionHeight);
    proc_ = [](ChildWindow& w, ChildMessage& m) { return w.DefWindowProc(m); };
}

ChildWindow::~ChildWindow() = default;

ChildWndProc ChildWindow::SetWindowProc(ChildWndProc proc) {
    ChildWndProc old = std::move(proc_);
    // An empty procedure puts the window's own handling back, so proc_ is callable at all times
    // after construction.
    proc_ = proc ? std::move(proc)
                 : ChildWndProc([](ChildWindow& w, ChildMessage& m) { return w.DefWindowProc(m); });
    return old;
}

long ChildWindow::Send(ChildMessage& message) {
    // A copy, so that a procedure replaced while it runs stays alive until
    // the dispatch has returned.
    ChildWndProc proc = proc_;
    return proc ? proc(*this, message) : DefWindowProc(message);
}

// The end of the chain: a hook that wants the standard behaviour must pass the message down to
// here. Unknown messages return 0 without effect.
long ChildWindow::DefWindowProc(ChildMessage& m) {
    switch (m.id) {
    case MsgNcPaint:
        if (m.painter) {
            m.painter->save();
            // A hook can narrow the region before passing the message on; what it takes out is not
            // painted over by the frame.
            if (m.region) m.painter->setClipRegion(*m.region);
            PaintFrame(*m.painter);
            m.painter->restore();
        }
        return 0;
    case MsgSetText:
        caption_ = m.text;
        setWindowTitle(m.text);
        update();
        return 1;
    case MsgNcActivate:
        // PaintFrame asks for the active child itself, so a repaint is enough to change the
        // caption colours.
        update();
        return 1;
    case MsgNcLeftDown:
        if (state_ == Maximized) return 0;
        if (m.wParam == HitCaption) {
            drag_ = Drag::Move;
        } else if (m.wParam >= HitLeft && m.wParam <= HitBottomRight && state_ == Normal) {
            // The hit codes 10 to 17 are the eight edges and corners. Only a normal window can be
            // resized; a minimized one can still be moved.
            drag_ = Drag::Resize;
            dragEdges_ = m.wParam;
        } else {
            return 0;
        }
        // Positions are kept in screen coordinates because the window moves under the pointer.
        // Each move is applied to the geometry at the press, not to the last one, so a drag held
        // at the minimum size follows correctly when the pointer comes back.
        dragStart_ = m.globalPos;
        dragGeometry_ = geometry();
        return 0;
    case MsgMouseMove: {
        if (drag_ == Drag::None || !(m.wParam & MoveLeftButton)) return 0;
        QPoint d = m.globalPos - dragStart_;
        QRect g = dragGeometry_;
        if (drag_ == Drag::Move) {
            g.translate(d);
        } else {
            const int e = dragEdges_;
            // QRect's right() is left + width - 1, hence the + 1. With right at 399 and a minimum
            // width of 62, left stops at 338, which leaves exactly 62 pixels; the right edge does
            // not move.
            if (e == HitLeft || e == HitTopLeft || e == HitBottomLeft)
                g.setLeft(std::min(g.left() + d.x(), g.right() - minimumWidth() + 1));
            if (e == HitRight || e == HitTopRight || e == HitBottomRight)
                g.setRight(std::max(g.right() + d.x(), g.left() + minimumWidth() - 1));
            if (e == HitTop || e == HitTopLeft || e == HitTopRight)
                g.setTop(std::min(g.top() + d.y(), g.bottom() - minimumHeight() + 1));
            if (e == HitBottom || e == HitBottomLeft || e == HitBottomRight)
                g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimumHeight() - 1));
        }
        setGeometry(g);
        // Dragging a minimized window leaves the saved normal place alone, so restoring it does
        // not land at the icon's position.
        if (state_ == Normal) normalGeometry_ = g;
        return 0;
    }
    case MsgLeftUp:
    case MsgCancelMode:
        // The window stays where the drag left it; cancelling does not return it to its starting
        // place.
        drag_ = Drag::None;
        return 0;
    case MsgNcLeftDblClk:
        // The platform's own answer to a caption double click; the program's
        // child window procedure keeps it from ever running.
        if (m.wParam == HitCaption)
            SetWindowState(state_ == Maximized ? Normal : Maximized);
        return 0;
    default:
        return 0;
    }
}

void ChildWindow::SetCaption(const QString& caption) {
    ChildMessage m;
    m.id = MsgSetText;
    m.text = caption;
    Send(m);
}

bool ChildWindow::IsActiveChild() const {
    return childArea && childArea->activeSubWindow() == this;
}

QRect ChildWindow::AreaRect() const {
    // The viewport is the parent of the area's windows, so its rectangle is in the same
    // coordinates as their geometry. Without an area or parent the window's own size stands in.
    if (QMdiArea* area = mdiArea()) return area->viewport()->rect();
    if (parentWidget()) return parentWidget()->rect();
    return QRect(0, 0, width(), height());
}

void ChildWindow::SetWindowState(State state) {
    // Must come before state_ changes: afterwards the geometry would be saved as normal even when
    // it is that of an icon or a maximized window.
    if (state_ == Normal) normalGeometry_ = geometry();
    state_ = state;
    // While this is set, resizeEvent leaves FormResize out, so a resize delivered during the
    // change does not run the handler in addition to the call at the end.
    inStateChange_ = true;
    switch (state) {
    case Normal:
        if (normalGeometry_.isValid()) {
            // The area may have shrunk while the window was maximized or
            // minimized: the normal place is fitted back into it.
            QRect g = normalGeometry_;
            const QRect area = AreaRect();
            if (!area.isEmpty()) {
                // Size first, then position. In an area 800 wide, a window saved at left 50 and
                // 1000 wide becomes 800 wide and moves to left 0. If the minimum size exceeds the
                // area, the outer max keeps the top left corner in view.
                g.setWidth(std::max(minimumWidth(), std::min(g.width(), area.width())));
                g.setHeight(std::max(minimumHeight(), std::min(g.height(), area.height())));
                g.moveLeft(std::max(area.left(), std::min(g.left(), area.right() + 1 - g.width())));
                g.moveTop(std::max(area.top(), std::min(g.top(), area.bottom() + 1 - g.height())));
            }
            setGeometry(g);
        }
        break;
    case Maximized:
        setGeometry(AreaRect());
        break;
    case Minimized: {
        const QRect area = AreaRect();
        const int h = 2 * FrameThickness + CaptionHeight;
        // bottom() is the last row inside the area, hence the + 1: in an area 600 high the icon,
        // 27 high, starts at row 573.
        setGeometry(area.left(), area.bottom() + 1 - h, IconWidth, h);
        break;
    }
    }
    // Needed even when the size stays the same and no resize event comes, since the client
    // rectangle also depends on the state. It precedes FormResize so that the handler finds the
    // client in place.
    PlaceClient();
    inStateChange_ = false;
    update();
    FormResize();
}

QRect ChildWindow::ClientRect() const {
    if (state_ == Maximized) return rect();
    if (state_ == Minimized) return QRect();
    // A normal window of 300 x 200 gets a client area at (4, 23), 292 wide and 173 high.
    const int top = FrameThickness + CaptionHeight;
    return QRect(FrameThickness, top, std::max(0, width() - 2 * FrameThickness),
                 std::max(0, height() - top - FrameThickness));
}

int ChildWindow::HitTest(const QPoint& p) const {
    if (!rect().contains(p)) return HitNowhere;
    if (state_ == Maximized) return HitClient;
    const int f = FrameThickness;
    const bool left = p.x() < f, right = p.x() >= width() - f;
    const bool top = p.y() < f, bottom = p.y() >= height() - f;
    if (state_ == Normal) {
        // Corners are tested before edges, because a corner point satisfies both edge tests. In a
        // window 300 wide the right band starts at x = 296.
        if (top && left) return HitTopLeft;
        if (top && right) return HitTopRight;
        if (bottom && left) return HitBottomLeft;
        if (bottom && right) return HitBottomRight;
        if (left) return HitLeft;
        if (right) return HitRight;
        if (top) return HitTop;
        if (bottom) return HitBottom;
    } else if (left || right || top || bottom) {
        return HitCaption;  // an icon is moved by its whole frame
    }
    if (p.y() < f + CaptionHeight) return HitCaption;
    return HitClient;
}

void ChildWindow::RefreshFrame() {
    PlaceClient();
    update();
}

void ChildWindow::PlaceClient() {
    const QRect r = ClientRect();
    client_->setGeometry(r);
    // A minimized or too small window has no client area, so the widget is hidden rather than left
    // at an empty size.
    client_->setVisible(state_ != Minimized && !r.isEmpty());
}

void ChildWindow::PaintFrame(QPainter& p) {
    if (state_ == Maximized) return;
    const QRect r = rect();
    p.fillRect(r, FaceColour);
    // Raised outer edge.
    p.setPen(LightColour);
    // The light lines stop one pixel short; the dark ones drawn next take the top right and bottom
    // left corner pixels.
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(DarkColour);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(ShadowColour);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    // Caption bar.
    const QRect bar(FrameThickness, FrameThickness, width() - 2 * FrameThickness,
                    CaptionHeight - 1);
    const bool active = IsActiveChild();
    QLinearGradient g(bar.topLeft(), bar.topRight());
    g.setColorAt(0, active ? QColor(10, 36, 106) : QColor(128, 128, 128));
    g.setColorAt(1, active ? QColor(166, 202, 240) : QColor(192, 192, 192));
    p.fillRect(bar, g);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(active ? QColor(255, 255, 255) : QColor(212, 208, 200));
    p.drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

void ChildWindow::paintEvent(QPaintEvent*) {
    // The painter and the region live only for this call, so a procedure must not keep the
    // pointers from the message.
    QPainter painter(this);
    QRegion region(rect());
    ChildMessage m;
    m.id = MsgNcPaint;
    m.painter = &painter;
    m.region = &region;
    Send(m);
}

void ChildWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    PlaceClient();
    if (!inStateChange_) FormResize();
}

void ChildWindow::changeEvent(QEvent* event) {
    // Qt's own window states play no part: the window keeps its own.
    QWidget::changeEvent(event);
}

bool ChildWindow::event(QEvent* event) {
    // Moving the window to another parent moves the resize watch along with it.
    if (event->type() == QEvent::ParentChange) WatchArea();
    return QMdiSubWindow::event(event);
}

void ChildWindow::WatchArea() {
    if (watchedArea_) watchedArea_->removeEventFilter(this);
    watchedArea_ = parentWidget();
    if (watchedArea_) watchedArea_->installEventFilter(this);
}

bool ChildWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only observed, not consumed: the event still goes on to the base filter and to the area.
    if (watched == watchedArea_ && event->type() == QEvent::Resize) FollowArea();
    return QMdiSubWindow::eventFilter(watched, event);
}

void ChildWindow::FollowArea() {
    const QRect area = AreaRect();
    if (state_ == Maximized) {
        // As a maximized child of a multiple-document window: it fills the
        // client area again whenever the main window grows or shrinks.
        if (geometry() != area) setGeometry(area);
    } else if (state_ == Minimized) {
        const int h = 2 * FrameThickness + CaptionHeight;
        // Only the height is corrected, so an icon dragged sideways keeps its x.
        if (y() != area.bottom() + 1 - h) move(x(), area.bottom() + 1 - h);
    }
}

namespace {
ChildMessage MouseMessage(int id, int wParam, const QMouseEvent* e) {
    ChildMessage m;
    m.id = id;
    m.wParam = wParam;
    m.pos = e->position().toPoint();
    m.globalPos = e->globalPosition().toPoint();
    return m;
}
int ButtonFlags(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? MoveLeftButton : 0) | ((b & Qt::RightButton) ? MoveRightButton : 0);
}
}  // namespace

void ChildWindow::mousePressEvent(QMouseEvent* e) {
    // Activation comes before the hit test because it can put this window into the maximized
    // style, where no point belongs to the frame any more. A press in the client area activates
    // too, but sends no message.
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    const int hit = HitTest(e->position().toPoint());
    if (hit == HitClient || hit == HitNowhere) return;
    if (e->button() == Qt::LeftButton) {
        ChildMessage m = MouseMessage(MsgNcLeftDown, hit, e);
        Send(m);
    } else if (e->button() == Qt::RightButton) {
        ChildMessage m = MouseMessage(MsgNcRightDown, hit, e);
        Send(m);
    }
}

void ChildWindow::mouseMoveEvent(QMouseEvent* e) {
    const int flags = ButtonFlags(e->buttons());
    // Moves with neither the left nor the right button held send nothing.
    if (!flags) return;
    ChildMessage m = MouseMessage(MsgMouseMove, flags, e);
    Send(m);
}

void ChildWindow::mouseReleaseEvent(QMouseEvent* e) {
    // No hit test here: a drag must end wherever the pointer is released.
    if (e->button() == Qt::LeftButton) {
        ChildMessage m = MouseMessage(MsgLeftUp, 0, e);
        Send(m);
    } else if (e->button() == Qt::RightButton) {
        ChildMessage m = MouseMessage(MsgRightUp, 0, e);
        Send(m);
    }
}

void ChildWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this event in place of the second press, so the procedure gets no MsgNcLeftDown for
    // that click.
    if (e->button() != Qt::LeftButton) return;
    const int hit = HitTest(e->position().toPoint());
    if (hit == HitClient || hit == HitNowhere) return;
    ChildMessage m = MouseMessage(MsgNcLeftDblClk, hit, e);
    Send(m);
}

// ---------------------------------------------------------------------------
// The child area

void SetChildArea(QMdiArea* area) {
    if (activationConnection) QObject::disconnect(activationConnection);
    childArea = area;
    lastActivated = nullptr;
    if (!area) return;
    activationConnection =
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* now) {
            // Both the window that loses and the one that gains the
            // activation hear of it; each compares the active child with
            // LastActiveTag, so a change is acted on once.
            QPointer<ChildWindow> before = lastActivated;
            QPointer<ChildWindow> after = qobject_cast<ChildWindow*>(now);
            // Updated before any message goes out, so an activation set off by a handler finds the
            // right predecessor.
            lastActivated = after;
            // A child activated while another is shown in the program's own
            // maximized style takes the style over (from the Window list,
            // Ctrl+Tab or a click), as a maximized child of a
            // multiple-document window does; the other returns to normal.
            // (A window that is closing hands nothing over.)
            if (before && after && before != after && ChildMaximized && !SuppressActivate &&
                before->isVisible() && before->WindowState() == ChildWindow::Maximized &&
                after->WindowState() != ChildWindow::Maximized) {
                // The style flag is off only while the old window lays itself out as normal, and
                // on again before the new one is shown, since ShowInOwnMaximizedStyle expects it
                // set.
                ChildMaximized = false;
                before->SetCaptionButtonFace(3, 3);
                before->SetWindowState(ChildWindow::Normal);
                ChildMaximized = true;
                if (after->WindowState() == ChildWindow::Minimized) after->SetCaptionButtonFace(3, 3);
                after->ShowInOwnMaximizedStyle();
            }
            if (before && before != after) {
                SendActivation(before, MsgNcActivate);
                SendActivation(before, MsgMdiActivate);
            }
            if (after) {
                SendActivation(after, MsgNcActivate);
                SendActivation(after, MsgMdiActivate);
            } else if (!SuppressActivate) {
                // No child active any more (the last one closed): the
                // status strip goes back to the idle panel.
                RefreshStatusStrip();
            }
        });
}

QMdiArea* ChildArea() { return childArea; }

ChildWindow* ActiveChildWindow() {
    return childArea ? qobject_cast<ChildWindow*>(childArea->activeSubWindow()) : nullptr;
}

int ActiveChildTag() {
    ChildWindow* w = ActiveChildWindow();
    return w ? w->Tag() : -1;
}

bool RestoreMaximizedActiveChild() {
    ChildWindow* w = ActiveChildWindow();
    if (!w || w->Tag() < 0 || w->WindowState() != ChildWindow::Maximized) return false;
    // Cleared first: the window lays itself out for the normal style as its
    // state changes.
    ChildMaximized = false;
    w->SetCaptionButtonFace(3, 3);
    w->SetCaptionButtonFace(2, 2);
    w->SetWindowState(ChildWindow::Normal);
    return true;
}

// ---------------------------------------------------------------------------
// The child window procedure

ActivationAction ActivationActionFor(int a, int last) {
    // Tags below 10 are analog, the rest digital. From 3 to 12 switches to digital, from 12 to 3
    // to analog, from 3 to 5 only refreshes the analog toolbar. The changes of kind are tested
    // first, as the last two cases look at the new tag alone.
    if (a < 0 || a == last) return ActivationAction::None;
    if (a >= 10 && last < 10) return ActivationAction::SwitchToDigital;
    if (a < 10 && last >= 10) return ActivationAction::SwitchToAnalog;
    if (a < 10) return ActivationAction::RefreshAnalog;
    return ActivationAction::RefreshDigit;
}

long ChildWindowProc(ChildWindow& window, ChildMessage& m, const ChildWndProc& previous) {
    // With no previous procedure the message goes straight to the window's own handling.
    auto passOn = [&]() -> long { return previous ? previous(window, m) : window.DefWindowProc(m); };
    if (m.id == MsgNcLeftDblClk) {
        // Any part of the frame or title bar: the program's own maximized
        // style for the active child; the platform's handling never runs.
        ChildWindow* active = ActiveChildWindow();
        if (!active) active = &window;
        // A window without a tag is not maximized, yet the double click is still swallowed.
        if (active->Tag() >= 0) {
            ChildMaximized = true;
            active->ShowInOwnMaximizedStyle();
        }
        return 0;
    }
    if (m.id != MsgMdiActivate) return passOn();

    // The earlier procedures finish with the activation before the tools are switched.
    const long result = passOn();
    ChildWindow* active = ActiveChildWindow();
    // A suppressed activation leaves LastActiveTag unchanged, so the next one is compared with the
    // last child acted on.
    if (!active || active->Tag() < 0 || SuppressActivate) return result;
    const int a = active->Tag();
    switch (ActivationActionFor(a, LastActiveTag)) {
    case ActivationAction::SwitchToDigital: hooks::SwitchEditorMode(1); break;
    case ActivationAction::SwitchToAnalog: hooks::SwitchEditorMode(0); break;
    case ActivationAction::RefreshAnalog: hooks::RefreshAnalogToolbar(); break;
    case ActivationAction::RefreshDigit: hooks::UpdateDigitToolbar(); break;
    case ActivationAction::None: break;
    }
    // Going from tag 2 to 12, the losing window's message already switches to digital and stores
    // 12; the gaining window's message then compares 12 with 12 and only refreshes the status
    // strip.
    LastActiveTag = a;
    // Whatever the previous child showed there, the status strip shows this
    // child's own mode, selection and typed values.
    RefreshStatusStrip();
    return result;
}

namespace {
// The procedure each hooked window had before (kept per window).
std::map<const ChildWindow*, ChildWndProc>& SavedProcs() {
    static std::map<const ChildWindow*, ChildWndProc> saved;
    return saved;
}
}  // namespace

ChildWndProc SubclassChildWindow(ChildWindow* window) {
    if (!window) return {};
    ChildWndProc old = window->WindowProc();
    auto& saved = SavedProcs();
    const bool first = saved.find(window) == saved.end();
    saved[window] = old;
    // The old procedure is captured by value, so passing on does not depend on the saved table.
    window->SetWindowProc([old](ChildWindow& w, ChildMessage& m) { return ChildWindowProc(w, m, old); });
    // Connected once per window. The pointer serves only as a key here, as the window is already
    // being destroyed; erasing the entry keeps a later window at the same address from inheriting
    // it.
    if (first) QObject::connect(window, &QObject::destroyed, [window] { SavedProcs().erase(window); });
    return old;
}

void RestoreChildWindowProc(ChildWindow* window) {
    if (!window) return;
    auto& saved = SavedProcs();
    auto it = saved.find(window);
    if (it == saved.end()) return;
    // This replaces whatever procedure is current, so hooks installed after SubclassChildWindow
    // must be removed first or they are dropped too.
    window->SetWindowProc(it->second);
}

}  // namespace quillon::mdi
