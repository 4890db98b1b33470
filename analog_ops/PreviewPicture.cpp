/*
 * Paints a dialog's small plot into an off-screen surface, which paintEvent copies to the widget.
 * The drawing calls change the surface and then ask for a repaint, so a plot stays until the next
 * of them. The grid switch and the dot linking come from the active analog wave at drawing time.
 */
#include "analog_ops/PreviewPicture.h"

#include "analog_view/GridLayout.h"
#include "analog_view/MathPreview.h"
#include "core/Globals.h"

#include <QPainter>

#include <algorithm>

namespace quillon::analog_ops {
using namespace core;

namespace {
const AnalogWaveRecord* ActiveWave() {
    const int slot = ActiveAnalogSlot();
    return slot >= 0 ? &AnalogWaves[static_cast<std::size_t>(slot)] : nullptr;
}
}  // namespace

// The surface gets its size here, at least 1 x 1 pixel, and does not follow a later resize of the
// widget.
PreviewPicture::PreviewPicture(QWidget* parent, const char* name, QRect where)
    : QWidget(parent), surface_(std::max(1, where.width()), std::max(1, where.height()), PlotBackColour) {
    setObjectName(name);
    setGeometry(where);
    setFocusPolicy(Qt::NoFocus);
}

void PreviewPicture::Clear() {
    surface_.fill(PlotBackColour);
    update();
}

void PreviewPicture::DrawPoints(const WavePoint* points, std::int32_t count, std::int32_t last) {
    const AnalogWaveRecord* w = ActiveWave();
    // The span is at least 1, so that a single point does not give an axis from 0 to 0.
    last = std::max(last, 1);
    analog_view::GridRequest req;
    req.g = analog_view::MakeGeometry(surface_.width(), surface_.height(), 0, last, 1.0, -1.0);
    req.showGrid = w ? w->ShowGrid : true;
    req.gridColour = GridColour;
    req.backColour = PlotBackColour;
    req.labelColour = AxisLabelColour;
    analog_view::DrawGridAndLabels(req, surface_, nullptr);
    if (points && count > 0)
        analog_view::DrawCurve(surface_, nullptr, CurveColour, CurvePen, 0, last, 1.0, -1.0, points, count,
                               (w ? w->DotLink : true) && count > 1, scratch_);
    update();
}

void PreviewPicture::DrawMath(const double* levels, std::int32_t n) {
    if (n < 1 || !levels) {
        Clear();
        return;
    }
    analog_view::DrawMathPreviewForActiveWave(surface_, levels, n);
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, surface_.image());
}

}  // namespace quillon::analog_ops
