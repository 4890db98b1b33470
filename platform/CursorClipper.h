#pragma once
// CCursor: the one object that keeps the mouse pointer inside a control or a
// form while the polyline tool draws, and lets it go again. CursorClipper()
// is the program's one instance, made at start-up (Hooks().CreateCursorClipper).
#include "platform/PointerConfiner.h"

#include <QPointF>

#include <memory>

class QWidget;

namespace quillon::platform {

class CCursor {
public:
    explicit CCursor(std::unique_ptr<PointerConfiner> confiner);

    // A control: the pointer stays in its client area; a form (a window):
    // in its frame; null (the screen): the pointer goes free. A confinement
    // the system refuses leaves the pointer free.
    void ClipTo(QWidget* target);

    // The position of an event of `widget` as the handlers take it: clamped
    // into the widget while the confinement is a plain mouse grab on it.
    QPointF Clamp(const QWidget* widget, QPointF position) const;

    PointerConfiner& Confiner() { return *confiner_; }

private:
    std::unique_ptr<PointerConfiner> confiner_;
};

// The program's instance; null until made.
CCursor* CursorClipper();
void SetCursorClipper(std::unique_ptr<CCursor> clipper);

}  // namespace quillon::platform
