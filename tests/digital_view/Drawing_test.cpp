// The pictures of a digital window drawn on real surfaces: channel traces
// and their edges, decimation, bus cells and their texts, selection boxes,
// print mode, scrolled lines, the ruler's ticks, the thumbs and the cursor.
#include "digital_view/DigitDrawing.h"
#include "tests/digital/DigitFixture.h"

#include <QGuiApplication>

#include <cmath>

using namespace quillon;

namespace {

using namespace digital;
using digital_view::DotsPerColumn;
using platform::MakeRgb;
using platform::Rgb;
using platform::Surface;

constexpr Rgb White = 0xFFFFFF;

class DrawingTest : public DigitTest {
protected:
    // A picture as the window's redraw clears it.
    Surface Picture(int w = 600, int h = 300) { return Surface(w, h, White); }
    // The rows drawn on a fresh picture.
    Surface Rows(int w = 600, int h = 300) {
        Surface s = Picture(w, h);
        digital_view::DrawDigitEntries(Doc(), s);
        return s;
    }
    static int CountColour(const Surface& s, int x0, int x1, int y0, int y1, Rgb c) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += s.pixel(x, y) == c;
        return n;
    }
};

TEST_F(DrawingTest, ChannelTraceShowsLevelsAndEdgesAtTheDotBorders) {
    DocBuilder().Dots(10).Channel("A", 0).Words({1, 0, 0, 1, 1, 1, 0, 0, 0, 0}).Build();
    const Surface s = Rows();
    const Rgb trace = DigitTraceColour;
    // High over dot 0 (y 11), low over dots 1 and 2 (y 26), high again from dot 3.
    EXPECT_EQ(s.pixel(30, 11), trace);
    EXPECT_EQ(s.pixel(30, 26), White);
    EXPECT_EQ(s.pixel(120, 26), trace);
    EXPECT_EQ(s.pixel(200, 11), trace);
    // The falling edge at x 60 and the rising edge at x 180, none between.
    for (int y = 12; y < 26; ++y) {
        EXPECT_EQ(s.pixel(60, y), trace) << y;
        EXPECT_EQ(s.pixel(180, y), trace) << y;
        EXPECT_EQ(s.pixel(120, y), White) << y;
        EXPECT_EQ(s.pixel(0, y), White) << "no edge before the first visible dot";
    }
    // The grid line under the band.
    EXPECT_EQ(s.pixel(300, 30), DigitRowGridColour);
}

// The words past a row's Length hold its bit set (a longer row keeps them):
// the row still falls to low at its Length and stays there.
TEST_F(DrawingTest, RowShorterThanTheViewFallsToLowAtItsLength) {
    DocBuilder().Dots(10).Channel("A", 0).Length(2).Channel("L", 1).Fill([](int) { return 0b11; }).Build();
    ASSERT_GE(Doc().Samples.size(), 10u);
    const Surface s = Rows();
    EXPECT_EQ(s.pixel(90, 11), DigitTraceColour);
    EXPECT_EQ(s.pixel(120, 18), DigitTraceColour) << "falling edge at dot Length";
    for (int x = 121; x < 600; ++x) {
        EXPECT_EQ(s.pixel(x, 26), DigitTraceColour) << x;
        EXPECT_EQ(s.pixel(x, 11), White) << x;
        EXPECT_EQ(s.pixel(x, 18), White) << x;
    }
}

// Likewise a bus: its value is 0 from its Length on, one cell to the end.
TEST_F(DrawingTest, BusShorterThanTheViewReadsZeroFromItsLength) {
    DocBuilder().Dots(10).Bus("B", {0, 1, 2, 3}).Length(3).Channel("L", 4).Fill([](int) { return 0x1F; }).Build();
    const Surface s = Rows();
    EXPECT_EQ(s.pixel(180, 17), DigitTraceColour) << "the cells meet at dot Length";
    for (int x : {60, 120, 240, 300, 360, 420, 480, 540})
        EXPECT_EQ(s.pixel(x, 17), White) << "no cell border at " << x;
    EXPECT_EQ(s.pixel(300, 8), DigitTraceColour);
    EXPECT_EQ(s.pixel(300, 26), DigitTraceColour);
}

TEST_F(DrawingTest, DecimatedColumnsMarkActivity) {
    // 1200 dots at zoom 128 (60/128 px a dot), drawn two dots a column: the
    // column of dot 2k sits at x = 2k * 60 / 128. Dots alternate below 600
    // (every column swings: a full-height bar), stay high over 600..899 and
    // low from 900 (no bar, a level line).
    DocBuilder().Dots(1200).Channel("A", 0)
        .Fill([](int d) { return d < 600 ? d & 1 : d < 900 ? 1 : 0; }).Build();
    Doc().Zoom = 128;
    Doc().LastVisibleDot = 1199;
    ASSERT_EQ(DotsPerColumn(0, 1199, 600), 2);
    const Surface s = Rows();
    auto columnX = [](int dot) { return static_cast<int>(std::nearbyint(dot * 60.0 / 128)); };
    const Rgb trace = DigitTraceColour;
    // Columns are less than a pixel apart: every pixel up to the last
    // swinging column (dot 598) carries a bar from the low to the high line.
    for (int x = 0; x <= columnX(598); ++x)
        for (int y = 12; y <= 26; ++y) ASSERT_EQ(s.pixel(x, y), trace) << x << "," << y;
    // The rising edge at dot 600, then the high line without bars.
    for (int y = 12; y <= 26; ++y) EXPECT_EQ(s.pixel(columnX(600), y), trace) << y;
    for (int x = columnX(600) + 1; x < columnX(900); ++x) {
        EXPECT_EQ(s.pixel(x, 11), trace) << x;
        EXPECT_EQ(s.pixel(x, 18), White) << x;
        EXPECT_EQ(s.pixel(x, 26), White) << x;
    }
    // The falling edge at dot 900, then the low line without bars.
    for (int y = 12; y <= 26; ++y) EXPECT_EQ(s.pixel(columnX(900), y), trace) << y;
    for (int x = columnX(900) + 1; x < columnX(1198); ++x) {
        EXPECT_EQ(s.pixel(x, 26), trace) << x;
        EXPECT_EQ(s.pixel(x, 18), White) << x;
        EXPECT_EQ(s.pixel(x, 11), White) << x;
    }
    // Nothing past the last dot.
    EXPECT_EQ(CountColour(s, columnX(1200) + 1, 599, 0, 29, trace), 0);
}

struct Decimation {
    std::int32_t first, last;
    int width;
    std::int32_t dots;
};
TEST(DotsPerColumn, HalvesGoToEvenAndNeverBelowOne) {
    const Decimation cases[] = {{0, 2499, 1000, 2}, {0, 3499, 1000, 4}, {0, 1499, 1000, 2},
                                {0, 99, 600, 1},    {5, 5, 600, 1},     {0, 1048575, 1000, 1049},
                                {0, 99, 0, 1}};
    for (const Decimation& c : cases)
        EXPECT_EQ(DotsPerColumn(c.first, c.last, c.width), c.dots) << c.last << " over " << c.width;
}

struct CellText {
    int radix, width;
    std::uint32_t value;
    const char* text;
};
TEST(BusCellText, DigitsOfEachRadixWithoutTheLetter) {
    const CellText cases[] = {{RadixBinary, 8, 5, "00000101"}, {RadixHex, 8, 5, "05"},
                              {RadixOctal, 8, 5, "005"},      {RadixDecimal, 8, 5, "5"},
                              {RadixHex, 16, 65535, "FFFF"},   {RadixOctal, 16, 65535, "177777"},
                              {RadixBinary, 4, 0, "0000"},     {RadixHex, 4, 0, "0"},
                              {RadixOctal, 4, 0, "00"},        {RadixDecimal, 4, 0, "0"}};
    for (const CellText& c : cases) EXPECT_EQ(digital_view::BusCellText(c.radix, c.width, c.value), c.text);
}

TEST_F(DrawingTest, BusCellTextShowsOnlyWhereItFits) {
    // A one-dot run at zoom 1 is 60 px: room for 7 characters.
    for (const int radix : {RadixBinary, RadixHex}) {
        DocBuilder().Dots(10).Bus("B", {0, 1, 2, 3, 4, 5, 6, 7}).Radix(radix)
            .Fill([](int d) { return d & 1 ? 0xFF : 0x00; }).Build();
        const Surface s = Rows();
        // Inside the cell of dot 1 (x 60..120), between its sides.
        const int ink = CountColour(s, 66, 114, 10, 24, DigitTraceColour);
        if (radix == RadixBinary)
            EXPECT_EQ(ink, 0) << "eight binary digits do not fit 60 px";
        else
            EXPECT_GT(ink, 0) << "two hex digits fit";
        // The cells' sides and the X where two cells meet.
        EXPECT_EQ(s.pixel(90, 8), DigitTraceColour);
        EXPECT_EQ(s.pixel(90, 26), DigitTraceColour);
        EXPECT_EQ(s.pixel(60, 17), DigitTraceColour);
    }
}

TEST_F(DrawingTest, BusOfNoLengthIsOneZeroCell) {
    DocBuilder().Dots(10).Bus("B", {0, 1, 2, 3}).Length(0).Build();
    const Surface s = Rows();
    EXPECT_EQ(s.pixel(3, 17), White);
    EXPECT_EQ(s.pixel(0, 17), DigitTraceColour) << "left point of the one cell";
    EXPECT_EQ(s.pixel(300, 8), DigitTraceColour);
    EXPECT_GT(CountColour(s, 200, 400, 10, 24, DigitTraceColour), 0) << "its text 0000";
}

TEST_F(DrawingTest, SelectionBoxTintsBackgroundTraceAndGrid) {
    DocBuilder().Dots(10).Channel("A", 0).Words({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}).Build();
    SelectData(0, 0, 9);
    const Surface s = Rows();
    EXPECT_EQ(s.pixel(100, 5), MakeRgb(220, 220, 220));
    EXPECT_EQ(s.pixel(100, 11), MakeRgb(71, 71, 220));
    EXPECT_EQ(s.pixel(100, 30), MakeRgb(195, 195, 195));
    EXPECT_EQ(s.pixel(100, 0), White) << "the box starts one pixel below the band's top";
    EXPECT_EQ(s.pixel(100, 40), White);
}

TEST_F(DrawingTest, PartialSelectionUsesItsDrawnEdges) {
    DocBuilder().Dots(10).Channel("A", 0).Build();
    SelectData(0, 2, 3);
    Doc().Rows[0].SelDrawStart = 2.5f;
    Doc().Rows[0].SelDrawEnd = 4.0f;
    const Surface s = Rows();
    EXPECT_EQ(s.pixel(149, 5), White);
    EXPECT_EQ(s.pixel(150, 5), MakeRgb(220, 220, 220));
    EXPECT_EQ(s.pixel(239, 5), MakeRgb(220, 220, 220));
    EXPECT_EQ(s.pixel(240, 5), White);
}

TEST_F(DrawingTest, PrintModeIsBlackWithoutGridOrBoxes) {
    DocBuilder().Dots(10).Channel("A", 0).Words({1, 0, 1, 0}).Bus("B", {1, 2}).Build();
    SelectData(0, 0, 9);
    Doc().PrintMode = true;
    Doc().CursorX = 90;
    Surface s = Picture();
    digital_view::RedrawDigitPictures(Doc(), s, White, nullptr, White, true, true);
    EXPECT_EQ(s.pixel(30, 11), 0u);
    EXPECT_EQ(s.pixel(60, 18), 0u);
    EXPECT_EQ(s.pixel(300, 30), White) << "no grid";
    EXPECT_EQ(s.pixel(30, 5), White) << "no selection box";
    EXPECT_EQ(s.pixel(300, 38), 0u) << "bus cell in black";
    EXPECT_EQ(s.pixel(90, 100), 0u) << "black cursor";
    EXPECT_EQ(s.pixel(0, 150), 0u) << "black frame";
    EXPECT_EQ(s.pixel(599, 150), 0u);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; x += 7) {
            const Rgb p = s.pixel(x, y);
            ASSERT_TRUE(p == 0u || p == White) << x << "," << y;
        }
}

TEST_F(DrawingTest, MemberLinesShowUnderAScrolledOffHead) {
    DocBuilder().Dots(10).Channel("A", 0).Expanded("B", {1, 2, 3}).Fill([](int) { return 0xE; }).Build();
    // Lines: A 0, B head 1, members 2..4; the view starts at line 2.
    Doc().FirstVisibleLine = 2;
    Doc().LastVisibleLine = 2 + Doc().VisibleLines - 1;
    const Surface s = Rows();
    for (int band = 1; band <= 3; ++band) {
        const int t = (band - 1) * 30;
        EXPECT_EQ(s.pixel(300, t + 11), DigitTraceColour) << "member high in band " << band;
        EXPECT_EQ(s.pixel(300, t + 8), White) << "no cell side in band " << band;
        EXPECT_EQ(s.pixel(300, band * 30), DigitRowGridColour);
    }
    EXPECT_EQ(s.pixel(300, 4 * 30), White) << "nothing below the last member";
}

TEST_F(DrawingTest, ViewPastTheEndDrawsGridOnly) {
    DocBuilder().Dots(10).Channel("A", 0).Words({1}).Build();
    SelectData(0, 0, 9);
    Doc().FirstVisibleDot = 20;
    Doc().LastVisibleDot = 30;
    const Surface s = Rows();
    EXPECT_EQ(CountColour(s, 0, 599, 0, 29, DigitTraceColour), 0);
    EXPECT_EQ(s.pixel(10, 5), White);
    EXPECT_EQ(s.pixel(10, 30), DigitRowGridColour);
}

TEST_F(DrawingTest, PictureWithoutWidthDrawsNothing) {
    DocBuilder().Dots(10).Channel("A", 0).Build();
    Surface empty(0, 0, White);
    digital_view::DrawDigitEntries(Doc(), empty);
    SUCCEED();
}

struct RulerCase {
    double zoom;
    std::vector<int> labelled, shortTicks, none;
};
TEST_F(DrawingTest, RulerTicksFollowTheZoom) {
    const Rgb tick = DigitRulerTickColour;
    const RulerCase cases[] = {{0.125, {3, 483}, {243}, {123}},
                               {1, {3, 63, 123}, {33, 93}, {48}},
                               {4, {3, 63}, {33}, {18, 48}}};
    for (const RulerCase& c : cases) {
        Surface panel(600, 200, White);
        digital_view::DrawDigitTimeRuler(panel, 18, 0, c.zoom, 1000);
        for (int x : c.labelled) EXPECT_EQ(panel.pixel(x, 17), tick) << "zoom " << c.zoom << " labelled " << x;
        for (int x : c.shortTicks) {
            EXPECT_EQ(panel.pixel(x, 20), tick) << "zoom " << c.zoom << " short " << x;
            EXPECT_NE(panel.pixel(x, 17), tick) << "zoom " << c.zoom << " short " << x;
        }
        for (int x : c.none) EXPECT_NE(panel.pixel(x, 20), tick) << "zoom " << c.zoom << " none " << x;
    }
}

TEST_F(DrawingTest, RulerStopsAtTheLastDot) {
    Surface panel(600, 200, White);
    digital_view::DrawDigitTimeRuler(panel, 18, 0, 1, 3);  // dots 0..2
    EXPECT_EQ(panel.pixel(123, 17), DigitRulerTickColour);
    EXPECT_NE(panel.pixel(153, 20), DigitRulerTickColour) << "no half-dot tick after the last dot";
    EXPECT_NE(panel.pixel(183, 17), DigitRulerTickColour);
    Surface past(600, 200, White);
    digital_view::DrawDigitTimeRuler(past, 18, 10, 1, 3);
    EXPECT_EQ(past.pixel(4, 17), DigitRulerTickColour) << "the start tick";
    EXPECT_NE(past.pixel(63, 17), DigitRulerTickColour);
}

TEST_F(DrawingTest, ThumbAnchorsAndTheirStartForEmptyTracks) {
    DocBuilder().Dots(1000).Channel("A", 0).Build();
    DigitWaveRecord& d = Doc();
    EXPECT_FLOAT_EQ(digital_view::HThumbAnchorX(d, 600), 8.0f);
    d.FirstVisibleDot = 500;
    EXPECT_FLOAT_EQ(digital_view::HThumbAnchorX(d, 600), 8.0f + 260.0f);
    EXPECT_FLOAT_EQ(digital_view::HThumbAnchorX(d, 60), 8.0f) << "a track without length";
    d.MaxDots = 0;
    EXPECT_FLOAT_EQ(digital_view::HThumbAnchorX(d, 600), 8.0f) << "no dots";

    // 20 lines (a bus of 15 members, four channels), 8 visible, first line 6,
    // panel 200 px high: TV 136, anchor 6 / 12 x 136 + 30.
    DocBuilder().Dots(10).Expanded("B", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}).Build();
    DigitWaveRecord& e = Doc();
    for (int k = 0; k < 4; ++k) {
        e.Rows.push_back(e.Rows[0]);
        e.Rows[1 + k].IsBus = false;
        e.Rows[1 + k].Width = 1;
        e.Rows[1 + k].FirstLine = 16 + k;
    }
    e.RowCount = 5;
    ASSERT_EQ(DocumentLineCount(e), 20);
    e.VisibleLines = 8;
    e.FirstVisibleLine = 6;
    EXPECT_FLOAT_EQ(digital_view::VThumbAnchorY(e, 200), 98.0f);
    e.VisibleLines = 20;
    EXPECT_FLOAT_EQ(digital_view::VThumbAnchorY(e, 200), 30.0f) << "the list fits";
}

TEST_F(DrawingTest, CaliperAtTheLeftEdgeIsCutInHalf) {
    DocBuilder().Dots(10).Channel("A", 0).Build();
    Doc().CursorX = 0;
    Surface s = Picture();
    digital_view::DrawDigitCaliper(Doc(), s);
    EXPECT_EQ(s.pixel(0, 0), DigitCaliperColour);
    EXPECT_EQ(s.pixel(3, 3), DigitCaliperColour);
    EXPECT_EQ(s.pixel(0, 100), DigitCaliperColour);
    EXPECT_EQ(s.pixel(0, 6), White) << "the line starts below the marker";
}

TEST_F(DrawingTest, RedrawFromTheCacheKeepsRowsAndMovesTheCursor) {
    DocBuilder().Dots(10).Channel("A", 0).Words({1, 0, 0, 1}).Build();
    CreateDigitBuffers(0);
    Doc().CursorX = 90;
    Surface s = Picture();
    Surface panel(606, 350, White);
    digital_view::RedrawDigitPictures(Doc(), s, White, &panel, White, true, true);
    EXPECT_EQ(s.pixel(90, 100), DigitCaliperColour);
    EXPECT_EQ(panel.pixel(100, 12), DigitRulerBandColour) << "ruler drawn with the frame";
    Doc().CursorX = 150;
    Surface panel2(606, 350, White);
    digital_view::RedrawDigitPictures(Doc(), s, White, &panel2, White, false, false);
    EXPECT_EQ(s.pixel(90, 100), White) << "the old cursor is gone";
    EXPECT_EQ(s.pixel(150, 100), DigitCaliperColour);
    EXPECT_EQ(s.pixel(60, 18), DigitTraceColour) << "rows from the cache";
    EXPECT_EQ(panel2.pixel(100, 12), White) << "the panel is left alone";
}

}  // namespace
