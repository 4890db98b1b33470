// vitrine_demo: a frameless window cut to its own picture by one Vitrine.
// Left drag moves it, a right click pops the window menu, Space switches the
// shape off and on.
#include "vitrine/Vitrine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using namespace quillon;

namespace {

constexpr QRgb kMask = vitrine::Vitrine::DefaultMaskColor;

// The window's artwork: a dark instrument-like body with a knob, a round hole
// and a wave on its screen, on the light-grey mask colour.
QImage MakeArtwork() {
    QImage image(460, 300, QImage::Format_RGB32);
    image.fill(kMask);
    QPainter p(&image);

    // The silhouette is drawn without anti-aliasing, so its edge pixels are
    // either body or mask colour and the cut is clean.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath body;
    body.addRoundedRect(QRectF(10, 40, 440, 250), 44, 44);
    QPainterPath knob;
    knob.addEllipse(QPointF(390, 46), 40, 40);
    const QPainterPath outline = body.united(knob);
    QLinearGradient shade(0, 0, 0, 300);
    shade.setColorAt(0, QColor(40, 70, 110));
    shade.setColorAt(1, QColor(14, 28, 52));
    p.fillPath(outline, shade);

    p.setRenderHint(QPainter::Antialiasing, true);
    // Knob.
    p.setPen(QPen(QColor(150, 190, 230), 3));
    p.setBrush(QColor(28, 50, 84));
    p.drawEllipse(QPointF(390, 46), 26, 26);
    p.drawLine(QPointF(390, 46), QPointF(405, 30));

    // Screen with a wave.
    const QRectF screen(40, 90, 300, 150);
    p.setPen(QPen(QColor(90, 130, 170), 2));
    p.setBrush(QColor(6, 20, 16));
    p.drawRoundedRect(screen, 10, 10);
    QPainterPath wave;
    for (int i = 0; i <= 280; ++i) {
        const double t = i / 280.0;
        const double y = std::sin(t * 4 * std::numbers::pi) * std::exp(-1.2 * t);
        const QPointF point(screen.left() + 10 + i, screen.center().y() - 55 * y);
        if (i == 0)
            wave.moveTo(point);
        else
            wave.lineTo(point);
    }
    p.setPen(QPen(QColor(80, 240, 140), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);

    // Title and hint.
    QFont title = p.font();
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(220, 232, 245));
    p.drawText(QRectF(40, 48, 300, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vitrine"));
    QFont small = p.font();
    small.setPixelSize(12);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(170, 190, 215));
    p.drawText(QRectF(40, 246, 400, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Drag to move \u00b7 right-click for the menu \u00b7 Space: shape off/on"));

    // A round hole through the body, ringed.
    p.setPen(QPen(QColor(150, 190, 230), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(395, 165), 34, 34);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kMask));
    p.drawEllipse(QPointF(395, 165), 30, 30);
    return image;
}

class DemoWindow : public QWidget {
public:
    DemoWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("Vitrine demo"));
        // Where the window system shapes only the input (Wayland), the cut-out
        // picture on a translucent window gives the visible shape.
        setAttribute(Qt::WA_TranslucentBackground);
        picture_ = MakeArtwork();
        setProperty("Picture", picture_);
        resize(picture_.size());
        vitrine_ = new vitrine::Vitrine(this);
        vitrine_->ReadProperties({});
        cutOut_ = vitrine_->TransparentPicture();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const bool shaped = vitrine_->Transparent() && !vitrine_->Disabled();
        p.drawImage(0, 0, shaped ? cutOut_ : picture_);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            const QPoint at = event->position().toPoint();
            vitrine_->PopupSysMenu(0, at.x(), at.y());
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space) {
            vitrine_->SetTransparent(!vitrine_->Transparent());
            update();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QImage picture_;
    QImage cutOut_;
    vitrine::Vitrine* vitrine_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DemoWindow window;
    window.show();
    return app.exec();
}
