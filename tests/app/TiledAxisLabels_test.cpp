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
#include "tests/support/AxisLabelRule.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;
using quillon::test::InkRun;
using quillon::test::InkRuns;

namespace {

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

    // A new window with a wave of `n` points of 2 V.
    int Open(int n = 4096) {
        NewAnalogWave();
        Settle();
        const int slot = CurrentAnalogWave;
        AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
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

// A window made as narrow as a plot of 240 pixels for 4096 points, or of 360
// pixels for 524288, and a pixel either way, and as low as 81 pixels (level
// lines 10 pixels apart) and a pixel either way, and the sizes below: its
// full redraw puts into
// the frame picture, around the plot, exactly the labels the rule keeps
// (worked out here, drawn in the label font), no two closer than its gap.
TEST_F(TiledAxisLabelsTest, ANarrowLowWindowDrawsTheLabelsTheRuleKeeps) {
    form->resize(1280, 960);
    Settle();
    struct Case {
        int points, width, height;
    };
    // With them sizes where a gap one pixel wider or narrower would keep
    // other labels: 299 and 300 pixels across 4096 points, 208 across
    // 524288; 109 and 57 pixels down (a row fewer or more between levels).
    const Case cases[] = {{4096, 240, 200},   {4096, 239, 200},   {4096, 241, 200},   {4096, 240, 81},
                          {4096, 240, 80},    {4096, 240, 82},    {4096, 299, 110},   {4096, 300, 109},
                          {524288, 360, 200}, {524288, 359, 200}, {524288, 361, 200}, {524288, 360, 81},
                          {524288, 208, 57}};
    int slot = -1, points = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, plot " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        if (c.points != points) {
            slot = Open(c.points);
            points = c.points;
        }
        analog_view::AnalogViewTarget* t = analog_view::AnalogViewTargetOf(slot);
        mdi::ChildWindow* window = mdi::ActiveChildWindow();
        ASSERT_TRUE(t && window);
        // The window's size changed until its plot has the size asked.
        for (int tries = 0; tries < 6; ++tries) {
            const platform::Surface* plot = t->PlotPicture();
            ASSERT_NE(plot, nullptr);
            if (plot->width() == c.width && plot->height() == c.height) break;
            QRect g = window->geometry();
            g.setSize(g.size() + QSize(c.width - plot->width(), c.height - plot->height()));
            window->setGeometry(g);
            Settle();
        }
        hooks::RedrawAnalogWave(slot, true);
        Settle();
        const platform::Surface* plot = t->PlotPicture();
        const platform::Surface* frame = t->FramePicture();
        ASSERT_TRUE(plot && frame);
        ASSERT_EQ(plot->width(), c.width);
        ASSERT_EQ(plot->height(), c.height);

        const int left = PlotMarginLeft, top = PlotMarginTop;
        const std::vector<test::RuleLabel> index = test::IndexLabelsByRule(c.width, c.height, left, top, 0, c.points - 1);
        const std::vector<test::RuleLabel> level = test::LevelLabelsByRule(c.width, c.height, left, top);
        for (std::size_t i = 1; i < index.size(); ++i) ASSERT_GE(index[i].from - index[i - 1].to, 6);
        for (std::size_t i = 1; i < level.size(); ++i) ASSERT_GE(level[i].from - level[i - 1].to, 1);
        const QImage want = test::DrawnByRule(frame->width(), frame->height(), {&index, &level}, 0xFFFFFF);
        // Every pixel of the frame outside the plot: ink exactly where the
        // labels of the rule have it.
        const platform::Rgb back = frame->pixel(1, 1);
        int differing = 0, inked = 0;
        for (int y = 0; y < frame->height(); ++y) {
            for (int x = 0; x < frame->width(); ++x) {
                if (x >= left && x < left + c.width && y >= top && y < top + c.height) continue;
                const bool drawn = frame->pixel(x, y) != back;
                const bool ruled = (want.pixel(x, y) & 0xFFFFFFu) != 0;
                differing += drawn != ruled;
                inked += drawn;
            }
        }
        EXPECT_GT(inked, 100);
        EXPECT_EQ(differing, 0) << "frame pixels unlike the labels of the rule (" << index.size() << " index, "
                                << level.size() << " level labels)";
        if (c.width == 240 && c.height == 200) {
            std::vector<std::string> texts;
            for (const test::RuleLabel& l : index) texts.push_back(l.text);
            EXPECT_EQ(texts, (std::vector<std::string>{"0", "820", "1640", "2460", "3280", "4095"}));
        }
        if (c.height == 81) {
            EXPECT_LT(level.size(), 9u);
        }
    }
}

}  // namespace
