/*
 * Draws on small in-memory surfaces and reads the pixels back, so expected values follow from the
 * coordinates in each test. A test starts from one background colour, sets a pen, raster or copy
 * mode or text colour, draws, and then checks single pixels, counts a colour or compares whole
 * images. The rules covered include line ends, clipping, dotted pens, reversible inversion and an
 * exact round trip through a saved file.
 */
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <unistd.h>

using namespace quillon;

using platform::MakeRgb;
using platform::Pen;
using platform::PenStyle;
using platform::RasterOp;
using platform::Surface;

namespace {
constexpr platform::Rgb kBlack = 0;
constexpr platform::Rgb kYellow = MakeRgb(255, 255, 0);

int CountColour(const Surface& s, platform::Rgb c) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == c;
    return n;
}
}  // namespace

TEST(Surface, LinesLeaveTheirEndPixelUndrawn) {
    struct Case { int x0, y0, x1, y1, drawn; };
    // The drawn count is the longer of the two coordinate distances. From 2,5 to 12,5 that is 10:
    // x runs from 2 to 11 and the pixel at 12 stays black.
    const Case cases[] = {
        {2, 5, 12, 5, 10},   // horizontal, left to right
        {12, 5, 2, 5, 10},   // horizontal, right to left
        {4, 1, 4, 9, 8},     // vertical, down
        {4, 9, 4, 1, 8},     // vertical, up
        {0, 0, 6, 6, 6},     // diagonal
        {3, 3, 3, 3, 0},     // zero length draws nothing
    };
    for (const Case& c : cases) {
        Surface s(20, 12, kBlack);
        s.setPen(Pen{kYellow, 1, PenStyle::Solid});
        s.moveTo(c.x0, c.y0);
        s.lineTo(c.x1, c.y1);
        EXPECT_EQ(CountColour(s, kYellow), c.drawn) << c.x0 << "," << c.y0 << "->" << c.x1 << "," << c.y1;
        EXPECT_EQ(s.pixel(c.x1, c.y1), kBlack);
        // A zero-length line starts on its own end pixel, which was just checked to be black.
        if (c.drawn) {
            EXPECT_EQ(s.pixel(c.x0, c.y0), kYellow);
        }
        // The position moves onto the undrawn end pixel, so a following lineTo begins there and
        // joined lines leave no gap.
        EXPECT_EQ(s.currentX(), c.x1);
        EXPECT_EQ(s.currentY(), c.y1);
    }
}

TEST(Surface, ClipsAtTheEdgesWithoutFault) {
    Surface s(10, 10, kBlack);
    s.setPen(Pen{kYellow, 4, PenStyle::Solid});
    s.moveTo(-50, -50);
    s.lineTo(60, 60);
    s.setPixel(-1, 3, kYellow);
    s.setPixel(10, 3, kYellow);
    s.fillRect(-5, -5, 8, 8, kYellow);
    EXPECT_EQ(s.pixel(0, 0), kYellow);
    EXPECT_EQ(s.pixel(-1, 3), 0u);
}

// Drawing that reaches past an edge changes exactly the pixels inside: a
// clip that wraps a row, or shifts the part inside, shows here.
TEST(Surface, ClippedDrawingChangesExactlyThePixelsInside) {
    const struct {
        const char* what;
        std::function<void(Surface&)> draw;
        // Worked out from the drawn ranges: a fill from -5 with width 8 covers -5 to 2, hence x <
        // 3. The row line leaves its end at 5 undrawn, hence x < 5.
        std::function<bool(int x, int y)> inside;  // the pixels that must turn yellow
    } cases[] = {
        {"pixel left of a row", [](Surface& s) { s.setPixel(-1, 3, kYellow); }, [](int, int) { return false; }},
        {"pixel right of a row", [](Surface& s) { s.setPixel(10, 3, kYellow); }, [](int, int) { return false; }},
        {"pixel above and below",
         [](Surface& s) {
             s.setPixel(3, -1, kYellow);
             s.setPixel(3, 10, kYellow);
         },
         [](int, int) { return false; }},
        {"fill over the top-left corner", [](Surface& s) { s.fillRect(-5, -5, 8, 8, kYellow); },
         [](int x, int y) { return x < 3 && y < 3; }},
        {"fill over the bottom-right corner", [](Surface& s) { s.fillRect(8, 7, 5, 5, kYellow); },
         [](int x, int y) { return x >= 8 && y >= 7; }},
        {"fill over the right edge", [](Surface& s) { s.fillRect(7, 2, 10, 2, kYellow); },
         [](int x, int y) { return x >= 7 && (y == 2 || y == 3); }},
        {"line across the whole surface",
         [](Surface& s) {
             s.setPen(Pen{kYellow, 1, PenStyle::Solid});
             s.moveTo(-50, -50);
             s.lineTo(60, 60);
         },
         [](int x, int y) { return x == y; }},
        {"line along a row from outside",
         [](Surface& s) {
             s.setPen(Pen{kYellow, 1, PenStyle::Solid});
             s.moveTo(-20, 4);
             s.lineTo(5, 4);
         },
         [](int x, int y) { return y == 4 && x < 5; }},
    };
    for (const auto& c : cases) {
        Surface s(10, 10, kBlack);
        c.draw(s);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(s.pixel(x, y), c.inside(x, y) ? kYellow : kBlack) << c.what << " at " << x << "," << y;
    }
}

TEST(Surface, DotPenDrawsEveryOtherPixel) {
    Surface s(20, 3, kBlack);
    s.setPen(Pen{kYellow, 1, PenStyle::Dot});
    s.moveTo(0, 1);
    s.lineTo(10, 1);
    // The dot pattern begins with a drawn pixel at the line's start, so 0, 2, 4, 6 and 8 are
    // yellow.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(s.pixel(x, 1), x % 2 == 0 ? kYellow : kBlack) << x;
}

TEST(Surface, NotXorTwiceRestoresThePicture) {
    Surface band(4, 4, MakeRgb(50, 50, 50));
    Surface s(8, 8, kBlack);
    s.setPixel(1, 1, kYellow);
    // copy() makes a deep copy, so later drawing on the surface cannot change the reference
    // picture.
    QImage before = s.image().copy();
    s.copyFrom(band, 0, 0, 4, 4, 0, 0, Surface::CopyMode::NotXor);
    // not (50 xor 0) = 205 on each channel.
    EXPECT_EQ(s.pixel(0, 0), MakeRgb(205, 205, 205));
    EXPECT_EQ(s.pixel(5, 5), kBlack);
    // The same band a second time undoes the first: not (50 xor 205) = not 255 = 0, the black that
    // was there.
    s.copyFrom(band, 0, 0, 4, 4, 0, 0, Surface::CopyMode::NotXor);
    EXPECT_EQ(s.image(), before);

    s.setRop(RasterOp::NotXor);
    s.setPen(Pen{MakeRgb(50, 50, 50), 1, PenStyle::Solid});
    // A pen in NotXor mode must undo itself in the same way. Both passes have to touch the same
    // pixels, columns 0 to 7 of row 7.
    s.moveTo(0, 7);
    s.lineTo(8, 7);
    s.moveTo(0, 7);
    s.lineTo(8, 7);
    EXPECT_EQ(s.image(), before);
}

TEST(Surface, CopyIsClippedToBothSurfaces) {
    Surface src(5, 5, kYellow);
    Surface dst(6, 6, kBlack);
    // The 5x5 copy placed at 3,3 would reach column 7, but dst ends at 5, so only 3 to 5 change.
    dst.copyFrom(src, 3, 3, 5, 5, 0, 0);
    EXPECT_EQ(dst.pixel(5, 5), kYellow);
    EXPECT_EQ(dst.pixel(2, 2), kBlack);
    // Columns -2 to 2 are the target: 0 to 2 turn yellow and 3 stays black.
    dst.copyFrom(src, -2, 0, 5, 1, 0, 0);
    EXPECT_EQ(dst.pixel(0, 0), kYellow);
    EXPECT_EQ(dst.pixel(3, 0), kBlack);
}

TEST(Surface, SavesAnExactBitmap) {
    Surface s(7, 5, MakeRgb(1, 2, 3));
    s.setPixel(6, 4, MakeRgb(200, 100, 50));
    auto path = (std::filesystem::temp_directory_path() /
                 ("quillon-surface-" + std::to_string(::getpid()) + ".bmp")).string();
    ASSERT_TRUE(s.saveBmp(path));
    QImage back(QString::fromStdString(path));
    // Removed before the checks below, because a failed ASSERT leaves the test at once and the
    // file would stay behind.
    std::remove(path.c_str());
    ASSERT_EQ(back.size(), QSize(7, 5));
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, MakeRgb(1, 2, 3));
    EXPECT_EQ(back.pixel(6, 4) & 0xFFFFFF, MakeRgb(200, 100, 50));
}

TEST(Surface, TextIsDrawnInTheTextColourOnly) {
    Surface s(60, 20, kBlack);
    s.setTextColour(MakeRgb(128, 128, 255));
    s.textOut(2, 2, "123");
    int text = CountColour(s, MakeRgb(128, 128, 255));
    EXPECT_GT(text, 5);
    // Text and background pixels must add up to all 1200; a blended shade would be in neither
    // count.
    EXPECT_EQ(text + CountColour(s, kBlack), 60 * 20) << "no antialiased shades";
}
