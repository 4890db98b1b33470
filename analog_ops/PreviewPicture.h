#pragma once
// A dialog's small plot: a picture that shows an off-screen surface, drawn
// with the wave window's grid and curve code over the full level range.
#include "analog_view/CurvePlot.h"
#include "core/AnalogWave.h"
#include "platform/Surface.h"

#include <QWidget>

#include <cstdint>

namespace quillon::analog_ops {

class PreviewPicture : public QWidget {
public:
    PreviewPicture(QWidget* parent, const char* name, QRect where);
    platform::Surface& Surface() { return surface_; }
    // Grid of the index span 0..last and the curve of `count` points over it
    // (+1 on the top row, -1 on the bottom), in the active wave's grid and
    // dot-link style.
    void DrawPoints(const core::WavePoint* points, std::int32_t count, std::int32_t last);
    // The wave math style: grid of 0..n, curve of the n levels over 0..n-1.
    void DrawMath(const double* levels, std::int32_t n);
    // Background only.
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Surface surface_;
    analog_view::CurveScratch scratch_;
};

}  // namespace quillon::analog_ops
