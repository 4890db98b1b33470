#include "platform/PointerConfiner.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef QUILLON_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace quillon::platform {

namespace {

// A mouse grab on the widget: every mouse event reaches it, and its
// positions are clamped into it by CCursor::Clamp.
class GrabConfiner final : public PointerConfiner {
public:
    ~GrabConfiner() override { Release(); }
    bool Confine(QWidget* widget, const QRect&) override {
        Release();
        if (!widget) return false;
        widget->grabMouse();
        widget_ = widget;
        return true;
    }
    void Release() override {
        if (widget_ && QWidget::mouseGrabber() == widget_) widget_->releaseMouse();
        widget_ = nullptr;
    }
    QWidget* ConfinedTo() const override { return widget_.data(); }
    bool ClampsEvents() const override { return true; }

private:
    QPointer<QWidget> widget_;
};

#ifdef QUILLON_HAVE_XCB
// An active pointer grab of the widget's top-level window, confined to an
// input-only window over the rectangle kept at the bottom of the stack
// (viewable, so the server accepts it as the confinement, and below every
// window, so it takes no input). While a button of a press is still down the
// toolkit's own grab makes the server refuse (AlreadyGrabbed); the caller
// confines again when the button has come up.
class X11Confiner final : public PointerConfiner {
public:
    explicit X11Confiner(xcb_connection_t* c) : c_(c) {}
    ~X11Confiner() override { Release(); }

    bool Confine(QWidget* widget, const QRect& rect) override {
        Release();
        if (!widget || !widget->window()) return false;
        QWindow* top = widget->window()->windowHandle();
        if (!top) return false;
        const qreal ratio = top->devicePixelRatio();
        const int x = static_cast<int>(rect.x() * ratio), y = static_cast<int>(rect.y() * ratio);
        const int w = std::max(1, static_cast<int>(rect.width() * ratio));
        const int h = std::max(1, static_cast<int>(rect.height() * ratio));
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        if (!screen) return false;

        box_ = xcb_generate_id(c_);
        const uint32_t attributes[] = {1};  // override-redirect
        xcb_create_window(c_, 0, box_, screen->root, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                          attributes);
        const uint32_t below[] = {XCB_STACK_MODE_BELOW};
        xcb_configure_window(c_, box_, XCB_CONFIG_WINDOW_STACK_MODE, below);
        xcb_map_window(c_, box_);

        const uint16_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                              XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                              XCB_EVENT_MASK_LEAVE_WINDOW;
        const xcb_grab_pointer_cookie_t cookie =
            xcb_grab_pointer(c_, 1, static_cast<xcb_window_t>(top->winId()), mask, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC, box_, XCB_NONE, XCB_CURRENT_TIME);
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(c_, cookie, nullptr);
        const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (!ok) {
            Release();
            return false;
        }
        grabbed_ = true;
        widget_ = widget;
        return true;
    }

    void Release() override {
        if (grabbed_) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        if (box_) xcb_destroy_window(c_, box_);
        if (grabbed_ || box_) xcb_flush(c_);
        grabbed_ = false;
        box_ = 0;
        widget_ = nullptr;
    }
    QWidget* ConfinedTo() const override { return widget_.data(); }

private:
    xcb_connection_t* c_;
    xcb_window_t box_ = 0;
    bool grabbed_ = false;
    QPointer<QWidget> widget_;
};
#endif

}  // namespace

std::unique_ptr<PointerConfiner> MakeGrabConfiner() { return std::make_unique<GrabConfiner>(); }

std::unique_ptr<PointerConfiner> MakePlatformConfiner() {
#ifdef QUILLON_HAVE_XCB
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t* c = x11->connection()) return std::make_unique<X11Confiner>(c);
#endif
    return MakeGrabConfiner();
}

}  // namespace quillon::platform
