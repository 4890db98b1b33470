#pragma once
// Keeping the mouse pointer inside a rectangle of the screen, and letting it
// go. On X11 an active pointer grab confined to the rectangle; elsewhere
// (offscreen, Wayland) a mouse grab on the widget, whose events are then
// clamped into it by the caller (ClampToConfinement).
#include <QPointF>
#include <QRect>

#include <memory>

class QWidget;

namespace quillon::platform {

class PointerConfiner {
public:
    virtual ~PointerConfiner() = default;
    // Keeps the pointer inside `screenRect` (global coordinates) on behalf
    // of `widget`; false when the system refused (the pointer is then free).
    virtual bool Confine(QWidget* widget, const QRect& screenRect) = 0;
    // Lets the pointer go; nothing when it is free.
    virtual void Release() = 0;
    // The widget the pointer is kept in, or null.
    virtual QWidget* ConfinedTo() const = 0;
    // True when the events of the confining widget must be clamped into it
    // (the system itself does not hold the pointer back).
    virtual bool ClampsEvents() const { return false; }
};

// The confiner of the running platform: the X11 grab on xcb, the mouse grab
// anywhere else.
std::unique_ptr<PointerConfiner> MakePlatformConfiner();
// The mouse-grab confiner, also used where X11 is not available.
std::unique_ptr<PointerConfiner> MakeGrabConfiner();

}  // namespace quillon::platform
