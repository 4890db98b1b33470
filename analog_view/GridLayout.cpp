/*
 * Decides where the grid lines of a wave plot run and what its axis labels say, then paints both.
 * ComputeGridLayout draws nothing: it splits the index span into divisions, collects lines and
 * labels in drawing order, and thins the labels of each axis separately so that they do not meet.
 * PaintGrid then needs that layout together with its request, because the colours and the label
 * switch are only in the request. DrawGridAndLabels runs the two in a row.
 */
#include "analog_view/GridLayout.h"

#include "analog_view/FastRaster.h"
#include "core/AnalogWave.h"
#include "core/NumberText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <cmath>

namespace quillon::analog_view {
using namespace core;

// The plot rectangle and the three colours keep their defaults here, so the caller fills them in
// before painting. The rectangle matters only when labels are on.
GridRequest GridRequestFor(const AnalogWaveRecord& rec, int plotWidth, int plotHeight,
                           bool labels, bool showGrid) {
    GridRequest req;
    req.g = GeometryOf(rec, plotWidth, plotHeight);
    req.labels = labels;
    req.showGrid = showGrid;
    req.showTime = rec.ShowTime;
    req.period = rec.Period;
    req.maxDots = rec.MaxDots;
    req.vpp = rec.Vpp;
    return req;
}

namespace {

// A span cut into d steps of s points. With Even the lines share out the picture width and s only
// feeds the label numbers; with Stepped s also sets the columns, and a shorter rest remains after
// the last line.
struct Divisions {
    int d = 0;
    std::int32_t s = 0;
    Spacing spacing = Spacing::Even;
};

Divisions DivisionsOf(std::int64_t n) {
    Divisions v;
    if (n >= 1000) {
        v = {10, Nearest(n / 10.0), Spacing::Even};
    } else if (n >= 100) {
        // 250 points give 10 even steps of 25. 123 points give 9 steps of 12, so the last line
        // stands at point 108 and the remaining 15 points stay open.
        if (n % 10 == 0)
            v = {10, Nearest(n / 10.0), Spacing::Even};
        else
            v = {9, Nearest(n / 10.0 + 0.1), Spacing::Stepped};
    } else if (n > 10) {
        if (n % 10 == 0) {
            v = {static_cast<int>(n / 10), 10, Spacing::Even};
        } else {
            int d = static_cast<int>(n / 10);
            if (10 - (n - 10 * (n / 10)) > 5) --d;
            v = {d, 10, Spacing::Stepped};
        }
    } else {
        v = {static_cast<int>(n), 1, Spacing::Even};
    }
    return v;
}

std::string IndexText(double index, const GridRequest& req, double secondsPerPoint) {
    // Without a record length secondsPerPoint is 0, so every time label then shows time zero.
    if (req.showTime) return FormatTime(index * secondsPerPoint);
    return std::to_string(static_cast<std::int64_t>(index));
}

// The label boxes the layout centres its labels with: 6 pixels a character
// across, 9 pixels high.
constexpr int LabelCharWidth = 6;
constexpr int LabelHeight = 9;
// What must stay free between two labels: a character's width between two
// index labels (so that their numbers do not run together), a pixel row
// between two level labels.
constexpr int IndexLabelGap = LabelCharWidth;
constexpr int LevelLabelGap = 1;

// Ten labels at the lines plus the one for the end of the span are the most an index axis gets;
// the level axis has nine.
constexpr std::size_t MaxAxisLabels = 11;
using AxisLabels = FixedList<GridLabel, MaxAxisLabels>;

// Where a label begins and ends along its axis.
struct Extent {
    int from = 0, to = 0;
};
Extent IndexExtent(const GridLabel& l) {
    return {l.x, l.x + LabelCharWidth * static_cast<int>(l.text.size())};
}
Extent LevelExtent(const GridLabel& l) { return {l.y, l.y + LabelHeight}; }

// The labels of one axis, in order along it, into `out`: all of them when
// they stand apart; otherwise every second, every fourth, ... label, always
// the first and the last, so that no two kept labels come closer than
// `gap`. (When not even the first and the last stand apart, the first
// alone.)
void AddThinned(const AxisLabels& labels, Extent (*extent)(const GridLabel&), int gap,
                FixedList<GridLabel, 24>& out) {
    const std::size_t n = labels.size();
    if (n == 0) return;
    if (n == 1) {
        out.push_back(labels[0]);
        return;
    }
    // Expects a to come before b along the axis. Each label's own extent counts, since index texts
    // differ in length.
    auto apart = [&](std::size_t a, std::size_t b) {
        return extent(labels[b]).from >= extent(labels[a]).to + gap;
    };
    const std::size_t last = n - 1;
    FixedList<std::size_t, MaxAxisLabels> kept;
    // The last label is left out of this loop and fitted in afterwards. With 11 labels, stride 4
    // tries 0, 4 and 8; if label 8 would then meet label 10, it goes and 0, 4 and 10 remain. The
    // loop ends at the latest when only label 0 is tried, as one label always fits.
    for (std::size_t stride = 1;; stride *= 2) {
        kept.clear();
        bool fits = true;
        for (std::size_t i = 0; i < last; i += stride) {
            if (!kept.empty() && !apart(kept.back(), i)) fits = false;
            kept.push_back(i);
        }
        if (fits || stride >= n) break;
    }
    // The last label stays; the kept labels just before it that it would
    // meet go (the first stays in any case).
    std::size_t count = kept.size();
    while (count > 1 && !apart(kept[count - 1], last)) --count;
    for (std::size_t i = 0; i < count; ++i) out.push_back(labels[kept[i]]);
    if (apart(kept[count - 1], last)) out.push_back(labels[last]);
}

}  // namespace

GridLayout ComputeGridLayout(const GridRequest& req) {
    GridLayout out;
    const ViewGeometry& g = req.g;
    if (!g.Drawable()) return out;
    out.drawable = true;

    // Time between two points; 0 for a wave without length, which avoids the division by zero.
    const double p = req.maxDots != 0 ? req.period / req.maxDots : 0.0;
    const int W = g.W, H = g.H;
    // Widened before subtracting, so that a span between distant 32-bit ends cannot overflow.
    const std::int64_t n = static_cast<std::int64_t>(g.E) - g.S;
    const Divisions div = DivisionsOf(n);
    out.divisions = div.d;
    out.step = div.s;
    out.spacing = div.spacing;

    const PlotRect& pr = req.plot;
    const int labelTop = Nearest(pr.top + pr.height + 5.0);

    // Edge lines that the grid would otherwise supply.
    if (!req.showGrid) {
        out.lines.push_back({0, 0, 0, H - 1});
        out.lines.push_back({0, 0, W, 0});
    }

    AxisLabels indexLabels;
    for (int k = 0; k <= div.d; ++k) {
        double xk = div.spacing == Spacing::Even
                        ? static_cast<double>(W) / div.d * k
                        : Nearest(static_cast<double>(W) / n * div.s * k);
        out.indexX.push_back(xk);
        const int col = Nearest(xk);
        if (req.showGrid) out.lines.push_back({col, 0, col, H - 1});
        const bool labelled = div.spacing == Spacing::Stepped || k < div.d;
        if (req.labels && labelled) {
            std::string text =
                IndexText(static_cast<double>(g.S) + static_cast<double>(k) * div.s, req, p);
            const double len = static_cast<double>(text.size());
            // Centres the text on its line at six pixels a character, so three characters start 9
            // pixels to the left. The factors here and in the end label have to agree with
            // LabelCharWidth, which the thinning measures with.
            indexLabels.push_back(
                {Nearest(xk + pr.left - (5.0 * len + len) / 2.0), labelTop, std::move(text)});
        }
    }
    if (req.labels) {
        std::string text = IndexText(static_cast<double>(g.E), req, p);
        const double len = static_cast<double>(text.size());
        indexLabels.push_back({Nearest(W + pr.left - 3.0 * len), labelTop, std::move(text)});
        AddThinned(indexLabels, IndexExtent, IndexLabelGap, out.labels);
    }

    AxisLabels levelLabels;
    for (int k = 0; k <= 8; ++k) {
        const double yk = k * static_cast<double>(H - 1) / 8.0;
        out.levelY.push_back(yk);
        const int row = Nearest(yk);
        if (req.showGrid) out.lines.push_back({0, row, W, row});
        if (req.labels) {
            // Level 1 stands for half of vpp: with vpp 5 and a view from 1 to -1 the labels run
            // from 2.5 through 0 to -2.5.
            const double volts = (g.T - (g.T - g.B) / 8.0 * k) * req.vpp / 2.0;
            // The top label begins two pixels above its line, the middle ones move up by half the
            // label height and the bottom one by all of it, so the outer labels stay beside the
            // plot.
            double top = pr.top - 2.0 + row;
            if (k == 8)
                top -= 9.0;
            else if (k > 0)
                top -= 4.5;
            levelLabels.push_back({pr.left + pr.width + 5, Nearest(top), FormatVoltage(volts)});
        }
    }
    if (req.labels) AddThinned(levelLabels, LevelExtent, LevelLabelGap, out.labels);

    // End pixels are not drawn, so the vertical lines stop short of row H - 1. The bottom line
    // fills that row, corners included, because it runs on to column W.
    out.lines.push_back({W - 1, 0, W - 1, H - 1});
    out.lines.push_back({0, H - 1, W, H - 1});
    return out;
}

void PaintGrid(const GridLayout& layout, const GridRequest& req, platform::Surface& plot,
               platform::Surface* frame) {
    // Copy mode stays set on the plot after the call.
    plot.setRop(platform::RasterOp::Copy);
    plot.fill(req.backColour);
    for (const GridLine& l : layout.lines) FastLine(plot, l.x0, l.y0, l.x1, l.y1, req.gridColour);

    if (!req.labels || frame == nullptr) return;
    // Cleared even when the layout has no labels, so that old ones do not remain in the frame.
    frame->fill(req.backColour);
    if (layout.labels.empty()) return;
    QFont font(QString::fromLatin1(LabelFontFamily));
    // Set in pixels, not points, because the label boxes are measured in pixels.
    font.setPixelSize(LabelFontPixels);
    font.setBold(false);
    font.setStyleStrategy(QFont::NoAntialias);
    // drawText takes the baseline, whereas a label stores its top edge; the ascent makes up the
    // difference.
    const int ascent = QFontMetrics(font).ascent();
    QPainter painter(&frame->image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(req.labelColour));
    for (const GridLabel& label : layout.labels)
        painter.drawText(label.x, label.y + ascent, QString::fromStdString(label.text));
}

void DrawGridAndLabels(const GridRequest& req, platform::Surface& plot,
                       platform::Surface* frame) {
    PaintGrid(ComputeGridLayout(req), req, plot, frame);
}

}  // namespace quillon::analog_view
