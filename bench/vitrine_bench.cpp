// Vitrine: the region of a host's picture, scanned afresh and reused on activation.
#include "vitrine/Vitrine.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace quillon;

namespace {

// A picture like a shaped window's: an ellipse-and-knob body with a hole, on the
// mask colour, drawn without anti-aliasing.
QImage ShapedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(vitrine::Vitrine::DefaultMaskColor);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 100));
    p.drawEllipse(QRect(0, height / 10, width, height * 9 / 10));
    p.drawEllipse(QPoint(width * 4 / 5, height / 8), width / 10, height / 8);
    p.setBrush(QColor::fromRgb(vitrine::Vitrine::DefaultMaskColor));
    p.drawEllipse(QPoint(width / 3, height / 2), width / 12, height / 12);
    return image;
}

void BM_RegionOfPicture(benchmark::State& state) {
    const QImage picture = ShapedPicture(int(state.range(0)), int(state.range(1)));
    const QColor mask = QColor::fromRgb(vitrine::Vitrine::DefaultMaskColor);
    for (auto _ : state) benchmark::DoNotOptimize(vitrine::Vitrine::RegionOf(picture, mask));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_RegionOfPicture)->Args({800, 600})->Args({1024, 1024})->Unit(benchmark::kMillisecond);

// Refresh with a picture that alternates between two images: every run scans.
void BM_RefreshNewPicture(benchmark::State& state) {
    QWidget host(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // Two pictures that differ (a host property set to an equal image keeps the old one).
    QImage other = ShapedPicture(800, 600);
    other.setPixel(400, 300, qRgb(255, 255, 0));
    const QImage pictures[] = {ShapedPicture(800, 600), other};
    auto* control = new vitrine::Vitrine(&host);
    control->ReadProperties({});
    int i = 0;
    for (auto _ : state) {
        host.setProperty("Picture", pictures[i++ & 1]);
        control->Refresh();
    }
}
BENCHMARK(BM_RefreshNewPicture)->Unit(benchmark::kMillisecond);

// Activation with the same picture and colour: the region is reused, no scan.
void BM_ActivationSamePicture(benchmark::State& state) {
    QWidget host(nullptr, Qt::Window | Qt::FramelessWindowHint);
    host.setProperty("Picture", ShapedPicture(800, 600));
    auto* control = new vitrine::Vitrine(&host);
    control->ReadProperties({});
    for (auto _ : state) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&host, &activate);
    }
}
BENCHMARK(BM_ActivationSamePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
