// The axis labels of the wired program's wave windows, read from the pixels
// of their frame pictures: three windows tiled horizontally or vertically in
// the main window at its first-start size leave out the labels that would
// meet, so that every label drawn stands apart, the first and the last among
// them; a window with room shows every label.
#include "analog_view/GridLayout.h"
#include "analog_view/ViewTarget.h"
#include "analog_view/WaveFrm.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "platform/DrawnMenu.h"
#include "platform/Surface.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

struct InkRun {
    int from = 0, to = 0;  // first and last inked row or column
};

// Runs of inked lines along one axis of a region of the frame; blank gaps
// narrower than `mergeBelow` lie inside one label.
std::vector<InkRun> InkRuns(const platform::Surface& frame, platform::Rgb back, QRect region, bool rows,
                         int mergeBelow) {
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

// The inked extent of a text drawn alone in the label font.
QRect InkOf(const std::string& text) {
    QFont font(QString::fromLatin1(analog_view::LabelFontFamily));
    font.setPixelSize(analog_view::LabelFontPixels);
    font.setStyleStrategy(QFont::NoAntialias);
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(10, 30, QString::fromStdString(text));
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) ink |= QRect(x, y, 1, 1);
    return ink;
}

class TiledAxisLabelsTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        StartProgram();
        LanguageIndex = LanguageEnglish;
        form->show();
        Settle();
    }
    void TearDown() override {
        StopProgram();
        WiredProgramTest::TearDown();
    }

    // A new window with a wave of 4096 points of 2 V.
    int Open() {
        NewAnalogWave();
        Settle();
        const int slot = CurrentAnalogWave;
        AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        const int n = 4096;
        w.MaxDots = w.DataDots = n;
        w.LastIndex = n - 1;
        w.Points.assign(n + 1, WavePoint{});
        for (int i = 0; i < n; ++i) w.Points[static_cast<std::size_t>(i)] = WavePoint{double(i), 0.0};
        w.BackupPoints.assign(n + 1, WavePoint{});
        w.Vpp = 2.0;
        w.Period = 1e-3;
        w.ViewStart = 0, w.ViewEnd = n - 1, w.ViewTop = 1.0, w.ViewBottom = -1.0;
        hooks::RedrawAnalogWave(slot, true);
        Settle();
        return slot;
    }

    struct Labels {
        std::vector<InkRun> level, index;
        int plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
    };
    Labels Read(int slot) {
        Labels out;
        analog_view::AnalogViewTarget* t = analog_view::AnalogViewTargetOf(slot);
        const platform::Surface* frame = t ? t->FramePicture() : nullptr;
        const platform::Surface* plot = t ? t->PlotPicture() : nullptr;
        EXPECT_TRUE(frame && plot);
        if (!frame || !plot) return out;
        out.plotLeft = PlotMarginLeft, out.plotTop = PlotMarginTop;
        out.plotWidth = plot->width(), out.plotHeight = plot->height();
        const platform::Rgb back = frame->pixel(1, 1);
        // Right of the plot: the level labels, one above another.
        const QRect right(out.plotLeft + out.plotWidth + 1, 0,
                          frame->width() - out.plotLeft - out.plotWidth - 1, out.plotTop + out.plotHeight + 4);
        out.level = InkRuns(*frame, back, right, true, 1);
        // Under the plot: the index labels, side by side (digits stand at
        // most a few pixels apart).
        const QRect under(0, out.plotTop + out.plotHeight + 2, frame->width(), 16);
        out.index = InkRuns(*frame, back, under, false, 5);
        return out;
    }

    // Every run is one label: no taller (level) or wider (index) than the
    // largest label alone; the first and the last are there.
    void ExpectApart(const Labels& l, const std::string& when) {
        SCOPED_TRACE(when);
        const int labelHeight = InkOf("-1.00V").height();
        const int labelWidth = InkOf("4095").width();
        ASSERT_GE(l.level.size(), 2u);
        for (const InkRun& r : l.level) EXPECT_LE(r.to - r.from + 1, labelHeight) << "rows " << r.from << ".." << r.to;
        // The top label hangs from the top edge, the bottom one sits on the
        // bottom edge.
        EXPECT_LE(std::abs(l.level.front().from - l.plotTop), labelHeight);
        EXPECT_LE(std::abs(l.level.back().to - (l.plotTop + l.plotHeight - 1)), labelHeight);
        ASSERT_GE(l.index.size(), 2u);
        for (const InkRun& r : l.index) EXPECT_LE(r.to - r.from + 1, labelWidth) << "columns " << r.from << ".." << r.to;
        // "0" under the left edge, "4095" centred on the right edge.
        EXPECT_LE(std::abs(l.index.front().from - l.plotLeft), 6);
        EXPECT_LE(std::abs((l.index.back().from + l.index.back().to) / 2 - (l.plotLeft + l.plotWidth)), 6);
    }
};

TEST_F(TiledAxisLabelsTest, ThreeTiledWindowsKeepTheirLabelsApart) {
    ASSERT_EQ(form->size(), QSize(805, 600));  // the first-start size
    const int opened[] = {Open(), Open(), Open()};

    form->OwnMenus()->trigger("Mnuwin_Horizon");
    Settle();
    for (int slot : opened) {
        const Labels l = Read(slot);
        // Short and wide: too low for nine level labels.
        ASSERT_LT(l.plotHeight, 9 * 10);
        ExpectApart(l, "horizontally, slot " + std::to_string(slot));
        EXPECT_LT(l.level.size(), 9u);
    }

    form->OwnMenus()->trigger("Mnuwin_Vertical");
    Settle();
    for (int slot : opened) {
        const Labels l = Read(slot);
        // Tall and narrow: too narrow for eleven index labels.
        ASSERT_LT(l.plotWidth, 11 * 30);
        ExpectApart(l, "vertically, slot " + std::to_string(slot));
        EXPECT_LT(l.index.size(), 11u);
        EXPECT_EQ(l.level.size(), 9u);  // room enough for every level label
    }
}

TEST_F(TiledAxisLabelsTest, AWindowWithRoomShowsEveryLabel) {
    form->resize(1280, 960);
    Settle();
    const int slot = Open();
    const Labels l = Read(slot);
    ExpectApart(l, "one window");
    EXPECT_EQ(l.level.size(), 9u);
    EXPECT_EQ(l.index.size(), 11u);  // 0, 410, ..., 3690 and 4095
}

}  // namespace
