#pragma once
// PersistentPicture: a picture of a wave window with a persistent image of
// its size in pixels, shown as it is. A new size keeps what fits of the
// image and fills the rest with the back colour. The windows' pictures add
// their mouse and what they draw over the image.
#include "platform/Surface.h"

#include <QWidget>

#include <memory>

class QPainter;

namespace quillon::mdi {

class PersistentPicture : public QWidget {
    Q_OBJECT
public:
    PersistentPicture(platform::Rgb backColour, QWidget* parent);
    ~PersistentPicture() override;
    // The image, at the picture's size.
    platform::Surface& Image();
    void SetBackColour(platform::Rgb colour);  // clears the image
    platform::Rgb BackColour() const { return back_; }

protected:
    // Drawn over the image on every paint, never into it.
    virtual void PaintOverImage(QPainter& painter) { (void)painter; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Sync();
    std::unique_ptr<platform::Surface> surface_;
    platform::Rgb back_;
};

}  // namespace quillon::mdi
