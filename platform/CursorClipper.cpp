/*
 * Confines the pointer to a widget through a replaceable confiner, corrects event positions to
 * match, and holds the one shared instance.
 */
#include "platform/CursorClipper.h"

#include <QWidget>

#include <algorithm>

namespace quillon::platform {

CCursor::CCursor(std::unique_ptr<PointerConfiner> confiner) : confiner_(std::move(confiner)) {
    if (!confiner_) confiner_ = MakeGrabConfiner();
}

void CCursor::ClipTo(QWidget* target) {
    if (!target) {
        confiner_->Release();
        return;
    }
    // The confiner takes screen coordinates, so a child's rectangle is mapped to them; a window's
    // frame geometry already uses them.
    const QRect rect = target->isWindow()
                           ? target->frameGeometry()
                           : QRect(target->mapToGlobal(QPoint(0, 0)), target->size());
    if (rect.isEmpty() || !target->isVisible() || !confiner_->Confine(target, rect))
        confiner_->Release();
}

QPointF CCursor::Clamp(const QWidget* widget, QPointF p) const {
    if (!widget || !confiner_->ClampsEvents() || confiner_->ConfinedTo() != widget) return p;
    // The last pixel is width - 1, so at width 100 an x of 130 becomes 99. The max keeps the upper
    // bound from falling below 0, which std::clamp requires.
    const double right = std::max(0, widget->width() - 1), bottom = std::max(0, widget->height() - 1);
    return {std::clamp(p.x(), 0.0, right), std::clamp(p.y(), 0.0, bottom)};
}

namespace {
std::unique_ptr<CCursor>& Instance() {
    static std::unique_ptr<CCursor> clipper;
    return clipper;
}
}  // namespace

CCursor* CursorClipper() { return Instance().get(); }

void SetCursorClipper(std::unique_ptr<CCursor> clipper) {
    // Frees the pointer before the old instance is destroyed.
    if (Instance()) Instance()->ClipTo(nullptr);
    Instance() = std::move(clipper);
}

}  // namespace quillon::platform
