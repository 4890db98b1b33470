#include "mdi/PersistentPicture.h"

#include <QPainter>

#include <algorithm>

namespace quillon::mdi {

PersistentPicture::PersistentPicture(platform::Rgb backColour, QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<platform::Surface>(1, 1, backColour)), back_(backColour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PersistentPicture::~PersistentPicture() = default;

platform::Surface& PersistentPicture::Image() {
    Sync();
    return *surface_;
}

void PersistentPicture::SetBackColour(platform::Rgb colour) {
    back_ = colour;
    surface_->fill(colour);
    update();
}

void PersistentPicture::Sync() {
    // The image follows the picture's size at once, also while the picture
    // is hidden (its resize event then comes only when it is shown).
    const int w = std::max(1, width()), h = std::max(1, height());
    if (surface_->width() == w && surface_->height() == h) return;
    auto fresh = std::make_unique<platform::Surface>(w, h, back_);
    fresh->copyFrom(*surface_, 0, 0, surface_->width(), surface_->height(), 0, 0);
    surface_ = std::move(fresh);
}

void PersistentPicture::resizeEvent(QResizeEvent*) { Sync(); }

void PersistentPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Image().image());
    PaintOverImage(p);
}

}  // namespace quillon::mdi
