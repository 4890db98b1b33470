/*
 * Adds push buttons to the title bars of child windows by replacing each window's procedure with
 * one that calls Dispatch. Dispatch shows chosen messages to Proc, passes those not handled to the
 * replaced procedure, and shows a few to Proc again afterwards. Proc keeps the frame painting off
 * the buttons, draws them after it, and follows a press through mouse moves to the release that
 * emits ButtonClick. Each enrolled window has an Entry held by value in a vector, so an Entry
 * pointer is good only until an entry is added or dropped. Button numbers start at 1, and 0 means
 * none.
 */
#include "mdi/CaptionButton.h"

#include <QPainter>

#include <algorithm>

namespace quillon::mdi {

namespace {
constexpr QRgb Face = qRgb(212, 208, 200);
constexpr QRgb Highlight = qRgb(255, 255, 255);
constexpr QRgb Light = qRgb(232, 230, 226);
constexpr QRgb Shadow = qRgb(128, 128, 128);
constexpr QRgb DarkShadow = qRgb(64, 64, 64);

// These messages reach Proc before the window's own procedure. A message added to Proc's switch
// must be listed here or in SeenAfter, or Proc does not see it.
bool SeenBefore(int id) {
    switch (id) {
    case MsgCancelMode: case MsgNcPaint: case MsgSetText: case MsgNcActivate:
    case MsgNcRightDown: case MsgNcLeftDown: case MsgNcLeftDblClk:
    case MsgMouseMove: case MsgLeftUp: case MsgRightUp:
        return true;
    default:
        return false;
    }
}
bool SeenAfter(int id) { return id == MsgNcPaint || id == MsgSetText || id == MsgNcActivate; }

void HLine(QImage& img, int x1, int x2, int y, QRgb c) {
    for (int x = x1; x <= x2; ++x)
        if (img.rect().contains(x, y)) img.setPixel(x, y, c);
}
void VLine(QImage& img, int x, int y1, int y2, QRgb c) {
    for (int y = y1; y <= y2; ++y)
        if (img.rect().contains(x, y)) img.setPixel(x, y, c);
}
}  // namespace

ucCaptionButton::ucCaptionButton(QObject* parent) : QObject(parent) {}

ucCaptionButton::~ucCaptionButton() {
    for (Entry& e : entries_) Unhook(e);
}

// The QPointer test rejects an entry whose window has been destroyed, so a new window at the same
// address does not inherit the old buttons. The result must not be kept across Caption_AddButton
// or Drop, which can move entries.
ucCaptionButton::Entry* ucCaptionButton::Find(const ChildWindow* window) {
    if (!window) return nullptr;
    for (Entry& e : entries_)
        if (e.key == window && e.window) return &e;
    return nullptr;
}

const ucCaptionButton::Entry* ucCaptionButton::Find(const ChildWindow* window) const {
    return const_cast<ucCaptionButton*>(this)->Find(window);
}

ucCaptionButton::Button* ucCaptionButton::ButtonOf(ChildWindow* window, int index) {
    Entry* e = Find(window);
    if (!e || index < 1 || index > static_cast<int>(e->buttons.size())) return nullptr;
    return &e->buttons[index - 1];
}

const ucCaptionButton::Button* ucCaptionButton::ButtonOf(ChildWindow* window, int index) const {
    return const_cast<ucCaptionButton*>(this)->ButtonOf(window, index);
}

int ucCaptionButton::Caption_AddButton(ChildWindow* window, int rightOffset, CaptionBitmap bitmap,
                                       QRgb maskColor, bool enabled) {
    if (!window) return 0;
    Entry* e = Find(window);
    const bool fresh = !e;
    if (fresh) {
        entries_.push_back(Entry{});
        e = &entries_.back();
        e->window = window;
        e->key = window;
    }
    e->buttons.push_back(Button{rightOffset, bitmap, maskColor, enabled, false});
    const int number = static_cast<int>(e->buttons.size());
    if (fresh) Hook(*e);
    return number;
}

// If the button being pressed is removed, its number no longer resolves and the release emits no
// click.
int ucCaptionButton::Caption_RemoveButton(ChildWindow* window) {
    Entry* e = Find(window);
    if (!e || e->buttons.empty()) return 0;
    e->buttons.pop_back();
    const int left = static_cast<int>(e->buttons.size());
    if (left == 0) Drop(static_cast<std::size_t>(e - entries_.data()));
    return left;
}

bool ucCaptionButton::Caption_SetText(ChildWindow* window, const QString& text) {
    if (!window) return false;
    ChildMessage m;
    m.id = MsgSetText;
    m.text = text;
    return window->Send(m) != 0;
}

void ucCaptionButton::Caption_Refresh(ChildWindow* window) {
    if (window) window->RefreshFrame();
}

int ucCaptionButton::Caption_ButtonCount(ChildWindow* window) const {
    const Entry* e = Find(window);
    return e ? static_cast<int>(e->buttons.size()) : 0;
}

bool ucCaptionButton::Caption_ButtonEnabled(ChildWindow* window, int index) const {
    const Button* b = ButtonOf(window, index);
    return b && b->enabled;
}

// This setter and those for picture and mask colour only store the value. The window shows it at
// its next paint, for example after Caption_Refresh.
void ucCaptionButton::SetCaption_ButtonEnabled(ChildWindow* window, int index, bool enabled) {
    if (Button* b = ButtonOf(window, index)) b->enabled = enabled;
}

CaptionBitmap ucCaptionButton::Caption_ButtonBitmap(ChildWindow* window, int index) const {
    const Button* b = ButtonOf(window, index);
    return b ? b->bitmap : nullptr;
}

void ucCaptionButton::SetCaption_ButtonBitmap(ChildWindow* window, int index, CaptionBitmap bitmap) {
    if (Button* b = ButtonOf(window, index)) b->bitmap = bitmap;
}

QRgb ucCaptionButton::Caption_ButtonMaskColor(ChildWindow* window, int index) const {
    const Button* b = ButtonOf(window, index);
    return b ? b->maskColor : 0;
}

void ucCaptionButton::SetCaption_ButtonMaskColor(ChildWindow* window, int index, QRgb color) {
    if (Button* b = ButtonOf(window, index)) b->maskColor = color;
}

bool ucCaptionButton::ButtonPressed(ChildWindow* window, int index) const {
    const Button* b = ButtonOf(window, index);
    return b && b->pressed;
}

// The number stays after a release or a cancel, so a nonzero result does not mean that a press is
// under way.
int ucCaptionButton::PressedIndex(ChildWindow* window) const {
    const Entry* e = Find(window);
    return e ? e->pressedIndex : 0;
}

bool ucCaptionButton::IsHooked(ChildWindow* window) const {
    const Entry* e = Find(window);
    return e && e->hooked;
}

// ---- Geometry ----

int ucCaptionButton::ReservedWidth(const ChildWindow& w) {
    const int frame = w.HasThickFrame() ? ChildWindow::FrameThickness : ChildWindow::FrameThickness - 1;
    int r = 0;
    if (w.IsToolWindow()) {
        const int b = ChildWindow::CaptionButtonWidth - 2;
        r = w.HasSysMenu() ? b + 2 : 0;
    } else {
        const int b = ChildWindow::CaptionButtonWidth - 2;
        // With a CaptionButtonWidth of 18, for example, b is 16: the system menu adds 18 and the
        // minimize and maximize pair 34, giving 52 before the frame. Context help counts only
        // without that pair.
        if (w.HasSysMenu()) r += b + 2;
        // The minimize and maximize part counts with or without a system menu.
        if (w.HasMinMaxBox()) r += 2 * b + 2;
        else if (w.HasContextHelp()) r += b + 2;
    }
    return r + frame;
}

// Buttons run from right to left, and a rightOffset also shifts every button with a higher number.
// With a window width of 300, a reserved width of 56, cx of 18 and no offsets, button 1 starts at
// 300 - 72 = 228 and button 2 at 212, touching it.
QRect ucCaptionButton::Caption_ButtonRect(ChildWindow* window, int index) const {
    const Entry* e = Find(window);
    if (!e || index < 1 || index > static_cast<int>(e->buttons.size())) return {};
    const int cx = ChildWindow::CaptionButtonWidth, cy = ChildWindow::CaptionButtonHeight;
    const int frame = window->HasThickFrame() ? ChildWindow::FrameThickness : ChildWindow::FrameThickness - 1;
    int extent = ReservedWidth(*window);
    for (int k = 1; k <= index; ++k) extent += e->buttons[k - 1].rightOffset + cx - 2;
    const int left = window->width() - extent;
    const int top = frame + 2;
    return QRect(left, top, cx - 2, cy - 4);
}

int ucCaptionButton::ButtonAt(const Entry& e, const ChildWindow& window, const QPoint& p,
                              int inflateY) const {
    for (int i = 1; i <= static_cast<int>(e.buttons.size()); ++i) {
        QRect r = Caption_ButtonRect(const_cast<ChildWindow*>(&window), i);
        r.adjust(0, -inflateY, 0, inflateY);
        if (r.contains(p)) return i;
    }
    return 0;
}

// ---- The hook ----

void ucCaptionButton::Hook(Entry& e) {
    ChildWindow* w = e.window;
    // A second hook would save this control's own procedure as savedProc, and Dispatch would then
    // call itself without end.
    if (!w || e.hooked) return;
    e.savedProc = w->WindowProc();
    e.hooked = true;
    // A copy of the procedure may be held elsewhere, such as by a hook placed later, and run after
    // this object has gone. The QPointer detects that.
    QPointer<ucCaptionButton> self(this);
    w->SetWindowProc([self](ChildWindow& win, ChildMessage& m) -> long {
        if (!self) return win.DefWindowProc(m);
        return self->Dispatch(win, m);
    });
}

void ucCaptionButton::Unhook(Entry& e) {
    if (!e.hooked) return;
    e.hooked = false;
    if (e.window) e.window->SetWindowProc(e.savedProc);
}

void ucCaptionButton::Drop(std::size_t n) {
    if (n >= entries_.size()) return;
    // Unhook reads savedProc from the entry, so it must come before the erase.
    Unhook(entries_[n]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n));
}

long ucCaptionButton::Dispatch(ChildWindow& window, ChildMessage& m) {
    Entry* e = Find(&window);
    if (!e) return window.DefWindowProc(m);
    // A ButtonClick listener may add or remove buttons during Proc, which can move or erase the
    // entry, hence the copy.
    const ChildWndProc saved = e->savedProc;  // stays alive for this dispatch
    bool handled = false;
    if (SeenBefore(m.id)) {
        Proc(true, handled, window, m);
        if (handled) return 0;
    }
    const long result = saved ? saved(window, m) : window.DefWindowProc(m);
    // The entry may have been dropped since the first lookup, so the window is looked up again.
    if (SeenAfter(m.id) && Find(&window)) Proc(false, handled, window, m);
    return result;
}

void ucCaptionButton::Proc(bool before, bool& handled, ChildWindow& w, ChildMessage& m) {
    Entry* e = Find(&w);
    if (!e) return;
    switch (m.id) {
    case MsgCancelMode:
        if (Button* b = ButtonOf(&w, e->pressedIndex)) b->pressed = false;
        e->pressing = false;
        break;
    case MsgNcPaint:
        if (before) {
            // The window's own frame painting covers everything but the buttons.
            if (m.region) {
                // Xor cuts out a rectangle that lies inside the region, so the frame painting
                // leaves those pixels to PaintButtons in the second pass.
                QRegion region(w.rect());
                for (int i = 1; i <= static_cast<int>(e->buttons.size()); ++i)
                    region = region.xored(QRegion(Caption_ButtonRect(&w, i)));
                *m.region = region;
            }
        } else if (m.painter) {
            PaintButtons(w, *m.painter);
        }
        break;
    case MsgSetText:
    case MsgNcActivate:
        // The caption text or activation changed: show the buttons again.
        if (!before) w.update();
        break;
    case MsgNcRightDown:
        if (m.wParam == HitCaption && ButtonAt(*e, w, m.pos, 0)) handled = true;
        break;
    case MsgNcLeftDown:
        if (m.wParam == HitCaption) {
            // The rectangle starts 2 pixels below the frame and is cy - 4 high, so 2 more above
            // and below make the press target the full cy. Disabled buttons are hit too.
            if (int i = ButtonAt(*e, w, m.pos, 2)) {
                if (e->buttons[i - 1].enabled) {
                    e->pressedIndex = i;
                    e->buttons[i - 1].pressed = true;
                    e->pressing = true;
                    w.update();
                }
                // The mouse stays with the window until the release; the
                // press is kept from the window's own caption handling,
                // which would take the release for a move of the window.
                handled = true;
            }
        }
        break;
    case MsgNcLeftDblClk:
        if (m.wParam == HitCaption && ButtonAt(*e, w, m.pos, 0)) handled = true;
        break;
    case MsgMouseMove:
        // Leaving the button during a press raises it and coming back sinks it again, with a
        // repaint only on a change.
        if (m.wParam != 0 && e->pressing) {
            Button* b = ButtonOf(&w, e->pressedIndex);
            const bool inside = Caption_ButtonRect(&w, e->pressedIndex).contains(m.pos);
            if (b && b->pressed != inside) {
                b->pressed = inside;
                w.update();
            }
        }
        break;
    case MsgLeftUp:
        if (e->pressing) {
            e->pressing = false;
            const int index = e->pressedIndex;
            if (Button* b = ButtonOf(&w, index)) b->pressed = false;
            w.update();
            const bool inside = Caption_ButtonRect(&w, index).contains(m.pos);
            // The signal comes last because a listener may remove buttons and invalidate e. The
            // window itself must survive it, since Dispatch still passes the release on to the
            // saved procedure.
            if (inside) emit ButtonClick(&w, index);
        }
        break;
    case MsgRightUp:
        if (e->pressing) handled = true;
        break;
    default:
        break;
    }
}

void ucCaptionButton::PaintButtons(ChildWindow& w, QPainter& painter) {
    Entry* e = Find(&w);
    if (!e || w.WindowState() == ChildWindow::Maximized) return;
    for (int i = 1; i <= static_cast<int>(e->buttons.size()); ++i) {
        const Button& b = e->buttons[i - 1];
        const QRect r = Caption_ButtonRect(&w, i);
        painter.drawImage(r.topLeft(), RenderButton(r.size(), b.bitmap, b.maskColor, b.enabled, b.pressed));
    }
}

QImage ucCaptionButton::RenderButton(const QSize& size, CaptionBitmap bitmap, QRgb maskColor,
                                     bool enabled, bool pressed) {
    const int w = size.width(), h = size.height();
    // One spare row and column, cut off again by the final copy.
    QImage img(w + 1, h + 1, QImage::Format_RGB32);
    img.fill(Face);
    // The push-button frame.
    const QRgb outerTL = pressed ? DarkShadow : Highlight;
    const QRgb innerTL = pressed ? Shadow : Light;
    const QRgb outerBR = pressed ? Highlight : DarkShadow;
    const QRgb innerBR = pressed ? Light : Shadow;
    // The top and left edges stop one pixel short, so the shared corners take the bottom-right
    // colour. At a width of 16 the bottom covers x 0 to 15, the top 0 to 14.
    HLine(img, 0, w - 1, h - 1, outerBR);
    VLine(img, w - 1, 0, h - 1, outerBR);
    HLine(img, 0, w - 2, 0, outerTL);
    VLine(img, 0, 0, h - 2, outerTL);
    HLine(img, 1, w - 2, h - 2, innerBR);
    VLine(img, w - 2, 1, h - 2, innerBR);
    HLine(img, 1, w - 3, 1, innerTL);
    VLine(img, 1, 1, h - 3, innerTL);
    // The face, clipped to the button less two pixels on every side.
    if (bitmap && !bitmap->isNull()) {
        const QRect clip(2, 2, w - 4, h - 4);
        const int shift = pressed ? 1 : 0;
        // The picture may be larger than the button: 18 pixels centred in a width of 16 start at
        // -1, or at 0 while pressed, and clip keeps columns 2 to 13.
        const int x0 = (w - bitmap->width()) / 2 + shift;
        const int y0 = (h - bitmap->height()) / 2 + shift;
        const QRgb mask = maskColor & 0xFFFFFF;
        auto put = [&](int x, int y, QRgb c) {
            if (clip.contains(x, y)) img.setPixel(x, y, c);
        };
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = 0; x < bitmap->width(); ++x) {
                const QRgb c = bitmap->pixel(x, y) & 0xFFFFFF;
                // An enabled picture draws every colour but the mask. A disabled one goes by
                // brightness: black, with a grey value of 0, is ink, and white, at 255, is not.
                if (enabled) {
                    if (c != mask) put(x0 + x, y0 + y, qRgb(qRed(c), qGreen(c), qBlue(c)));
                } else if (qGray(c) < 128) {
                    // The embossed disabled look: the ink in white, one
                    // pixel down and right, under the ink in grey.
                    put(x0 + x + 1, y0 + y + 1, Highlight);
                }
            }
        // A second pass lets grey win over a neighbour's white. Ink at (0, 0) puts white on (1,
        // 1), and if (1, 1) is ink as well, it is then covered in grey.
        if (!enabled)
            for (int y = 0; y < bitmap->height(); ++y)
                for (int x = 0; x < bitmap->width(); ++x)
                    if (qGray(bitmap->pixel(x, y)) < 128) put(x0 + x, y0 + y, Shadow);
    }
    return img.copy(0, 0, w, h);
}

}  // namespace quillon::mdi
