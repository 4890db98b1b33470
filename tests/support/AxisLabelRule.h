#pragma once
// The axis labels of a wave plot as the rule places and thins them, for the
// tests of the grid layout and of the program's wave windows: where each
// label stands, which are kept so that none comes closer than the gap the
// rule keeps, and a picture of them drawn in the label font.
#include "analog_view/GridLayout.h"
#include "core/NumberText.h"
#include "platform/Surface.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quillon::test {

// A label as the rule places it: its box along the axis (from .. to, the
// end excluded), its top-left corner and its text.
struct RuleLabel {
    int from = 0, to = 0;
    int x = 0, y = 0;
    std::string text;
};

inline int HalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Labels 0 .. last along an axis, thinned by the rule: the labels at every
// stride-th place (stride 1, 2, 4, ...: the smallest for which each stands
// at least `gap` pixels after the one before), then the last label, the
// kept labels before it that would come closer than `gap` to it left out,
// the first kept in any case; when even the first and the last come that
// close, the first alone.
inline std::vector<RuleLabel> Thinned(const std::vector<RuleLabel>& all, int gap) {
    const std::size_t last = all.size() - 1;
    auto apart = [&](std::size_t a, std::size_t b) { return all[b].from - all[a].to >= gap; };
    std::vector<std::size_t> kept;
    for (std::size_t stride = 1;; stride *= 2) {
        kept.clear();
        for (std::size_t i = 0; i < last; i += stride) kept.push_back(i);
        bool fits = true;
        for (std::size_t i = 1; i < kept.size(); ++i) fits = fits && apart(kept[i - 1], kept[i]);
        if (fits || stride >= all.size()) break;
    }
    while (kept.size() > 1 && !apart(kept.back(), last)) kept.pop_back();
    if (apart(kept.back(), last)) kept.push_back(last);
    std::vector<RuleLabel> out;
    for (std::size_t i : kept) out.push_back(all[i]);
    return out;
}

// The index labels of a view of S..E (at least 1000 points: ten even
// divisions of nearest(n / 10) points) across a plot W wide at (left, top),
// H high: centred on their lines at 6 pixels a character, the end label
// centred on the right edge; a character's width kept free between two.
inline std::vector<RuleLabel> IndexLabelsByRule(int W, int H, int left, int top, std::int64_t S, std::int64_t E) {
    const std::int64_t n = E - S;
    const std::int64_t step = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(n) / 10.0));
    std::vector<RuleLabel> all;
    auto add = [&](double column, std::string text) {
        const double len = static_cast<double>(text.size());
        const int x = HalfEven(column + left - 3.0 * len);
        all.push_back({x, x + 6 * static_cast<int>(text.size()), x, top + H + 5, std::move(text)});
    };
    for (int k = 0; k < 10; ++k) add(static_cast<double>(W) / 10.0 * k, std::to_string(S + k * step));
    add(W, std::to_string(E));
    return Thinned(all, 6);
}

// The nine level labels of a plot H high at (left, top) showing the levels
// +1 to -1 of a 2 V wave (so +1 V down to -1 V in steps of 250 mV): the top
// one hangs from the top edge, the bottom one sits on the bottom edge, the
// others are centred on their line, 9 pixels high; a pixel row kept free
// between two.
inline std::vector<RuleLabel> LevelLabelsByRule(int W, int H, int left, int top) {
    std::vector<RuleLabel> all;
    for (int k = 0; k <= 8; ++k) {
        const int row = HalfEven(k * (H - 1) / 8.0);
        const double shift = k == 0 ? 0.0 : k == 8 ? 9.0 : 4.5;
        const int y = HalfEven(top - 2.0 + row - shift);
        all.push_back({y, y + 9, left + W + 5, y, core::FormatVoltage(1.0 - 0.25 * k)});
    }
    return Thinned(all, 1);
}

// The labels drawn at their places in the label font, in `ink` on black.
inline QImage DrawnByRule(int width, int height, std::initializer_list<const std::vector<RuleLabel>*> axes,
                          platform::Rgb ink) {
    QFont font(QString::fromLatin1(analog_view::LabelFontFamily));
    font.setPixelSize(analog_view::LabelFontPixels);
    font.setStyleStrategy(QFont::NoAntialias);
    const int ascent = QFontMetrics(font).ascent();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0, 0, 0));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor::fromRgb(ink));
    for (const std::vector<RuleLabel>* axis : axes)
        for (const RuleLabel& label : *axis) p.drawText(label.x, label.y + ascent, QString::fromStdString(label.text));
    return image;
}

struct InkRun {
    int from = 0, to = 0;  // first and last inked row or column
};

// Runs of inked lines along one axis of a region of the frame; blank gaps
// narrower than `mergeBelow` lie inside one label.
inline std::vector<InkRun> InkRuns(const quillon::platform::Surface& frame, quillon::platform::Rgb back, QRect region,
                                    bool rows, int mergeBelow) {
    std::vector<InkRun> runs;
    const int first = rows ? region.top() : region.left();
    const int last = rows ? region.bottom() : region.right();
    int blank = 0;
    for (int a = first; a <= last; ++a) {
        bool ink = false;
        const int b0 = rows ? region.left() : region.top();
        const int b1 = rows ? region.right() : region.bottom();
        for (int b = b0; b <= b1 && !ink; ++b)
            ink = (rows ? frame.pixel(b, a) : frame.pixel(a, b)) != back;
        if (!ink) {
            ++blank;
            continue;
        }
        if (!runs.empty() && blank < mergeBelow)
            runs.back().to = a;
        else
            runs.push_back({a, a});
        blank = 0;
    }
    return runs;
}

}  // namespace quillon::test
