/*
 * Draws a digital window's wave picture, wave panel and channel list as pixels on surfaces passed
 * in by the caller. RedrawDigitPictures leads the wave side: it fills the background, paints the
 * rows or copies them from TraceCache, lays the time cursor on top and then does the panel.
 * DrawDigitListPicture does the list. Both rest on the small pixel helpers, which clip to the
 * surface. Texts wait in one static list without a lock until FlushTexts paints them, so drawing
 * belongs on a single thread and a function that queues texts must flush them to its own surface.
 * Some functions also write to the record: thumb anchors, TraceCache and the highlight flags of
 * the list lines.
 */
#include "digital_view/DigitDrawing.h"

#include "corvex/CorvexBinding.h"
#include "digital/DigitSelection.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillon::digital_view {
using namespace corvex;

using namespace digital;

namespace {
constexpr Rgb Black = 0;
// The difference of two held coordinates is at most 2^30, so widths and distances still fit an
// int.
constexpr double Far = 1 << 29;  // coordinates are held within +-2^29

// The clamp comes before the cast because converting a double outside the int range is undefined.
// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Whole(double v) { return static_cast<int>(std::nearbyint(std::clamp(v, -Far, Far))); }

// A block of pixels clipped to the surface: set to the colour (copy) or
// combined with it as NOT(pixel XOR colour).
void Fill(Surface& s, int x, int y, int w, int h, Rgb c, bool notXor = false) {
    // Callers pass coordinates that may lie partly or wholly off the surface; the clipping here
    // keeps the row writes in bounds.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, s.width()), y1 = std::min(y + h, s.height());
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t pixel = 0xFF000000u | (c & 0xFFFFFFu);
    for (int yy = y0; yy < y1; ++yy) {
        std::uint32_t* row = s.row(yy);
        // Doing this twice with the same colour gives the first pixel back. A white pixel becomes
        // the colour itself and a black one its complement; the alpha byte stays opaque.
        if (notXor)
            for (int xx = x0; xx < x1; ++xx) row[xx] = 0xFF000000u | (~(row[xx] ^ c) & 0xFFFFFFu);
        else
            std::fill(row + x0, row + x1, pixel);
    }
}

// A horizontal line from x1 to x2 (x2 not drawn) on row y.
void HLine(Surface& s, int x1, int x2, int y, Rgb c) {
    if (x1 == x2) return;
    // The start pixel is drawn in both directions: from 10 to 13 covers 10, 11 and 12, while from
    // 10 to 7 covers 10, 9 and 8.
    if (x1 < x2)
        Fill(s, x1, y, x2 - x1, 1, c);
    else
        Fill(s, x2 + 1, y, x1 - x2, 1, c);
}
// A vertical line from y1 to y2 (y2 not drawn) on column x.
void VLine(Surface& s, int x, int y1, int y2, Rgb c) {
    if (y1 == y2) return;
    if (y1 < y2)
        Fill(s, x, y1, 1, y2 - y1, c);
    else
        Fill(s, x, y2 + 1, 1, y1 - y2, c);
}
// Any one-pixel solid line in copy mode, end point not drawn: the pixels a
// classic line walk sets.
void Line(Surface& s, double x1, double y1, double x2, double y2, Rgb c) {
    int a = Whole(x1), b = Whole(y1);
    const int e = Whole(x2), f = Whole(y2);
    // Straight lines go through Fill, which clips them in one go however long they are. A line
    // whose ends round to the same point also lands here and draws nothing.
    if (b == f) return HLine(s, a, e, b, c);
    if (a == e) return VLine(s, a, b, f, c);
    const int dx = std::abs(e - a), dy = -std::abs(f - b);
    const int sx = a < e ? 1 : -1, sy = b < f ? 1 : -1;
    const int w = s.width(), h = s.height();
    const std::uint32_t pixel = 0xFF000000u | (c & 0xFFFFFFu);
    // The error term decides whether a step moves in x, in y or in both. From (0, 0) to (4, 2) it
    // starts at 4 - 2 = 2 and the walk sets (0, 0), (1, 1), (2, 1) and (3, 2).
    int err = dx + dy;
    // Lines of the pictures are short; a long one is walked only while it can
    // still reach the picture.
    for (int steps = 0; !(a == e && b == f) && steps < 1 << 16; ++steps) {
        // Points outside the surface are passed over but still walked, so the part that is visible
        // keeps the same pixels wherever the line begins.
        if (a >= 0 && a < w && b >= 0 && b < h) s.row(b)[a] = pixel;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a += sx;
        }
        if (e2 <= dx) {
            err += dx;
            b += sy;
        }
    }
}
// A filled box from (x1, y1) to (x2, y2), both corners inside.
void Box(Surface& s, double x1, double y1, double x2, double y2, Rgb c) {
    // The corners are sorted and made whole first; the + 1 below turns the inclusive corners into
    // a width and a height.
    const int a = Whole(std::min(x1, x2)), b = Whole(std::min(y1, y2));
    const int e = Whole(std::max(x1, x2)), f = Whole(std::max(y1, y2));
    Fill(s, a, b, e - a + 1, f - b + 1, c);
}
// Texts with their top-left corner at (x, y), gathered and painted together
// with one painter (FlushTexts) before anything is drawn over them.
struct PendingText {
    int x, y;
    std::string text;
    Rgb colour;
    // Just the address is kept, so the font must live until FlushTexts. The callers here pass
    // fonts held in static variables.
    const QFont* font;
    int ascent;
};
std::vector<PendingText>& Pending() {
    static std::vector<PendingText> pending;
    return pending;
}
// The surface argument is not used: a text lands on whichever surface the next FlushTexts is
// given.
void Text(Surface&, int x, int y, const std::string& text, Rgb colour, const QFont& font, int ascent) {
    if (text.empty()) return;
    Pending().push_back({x, y, text, colour, &font, ascent});
}
void FlushTexts(Surface& s) {
    if (Pending().empty()) return;
    QPainter p(&s.image());
    const QFont* current = nullptr;
    for (const PendingText& t : Pending()) {
        // Fonts are compared by address, so a run of texts sharing one font object sets it once.
        if (t.font != current) {
            p.setFont(*t.font);
            current = t.font;
        }
        p.setPen(QColor::fromRgb(t.colour));
        // drawText takes the baseline, so the ascent is added to the top edge the text was queued
        // with.
        p.drawText(t.x, t.y + t.ascent, QString::fromStdString(t.text));
    }
    // Without this the same texts would appear again on the next surface that is flushed.
    Pending().clear();
}
const QFont& PictureFont(bool bold) {
    // Built once and kept, so the addresses stay valid for the queued texts. With antialiasing off
    // the glyphs keep one solid colour.
    static const QFont fonts[2] = {[] {
                                       QFont f(QStringLiteral("DejaVu Sans"));
                                       f.setPixelSize(11);
                                       f.setStyleStrategy(QFont::NoAntialias);
                                       return f;
                                   }(),
                                   [] {
                                       QFont f(QStringLiteral("DejaVu Sans"));
                                       f.setPixelSize(11);
                                       f.setBold(true);
                                       f.setStyleStrategy(QFont::NoAntialias);
                                       return f;
                                   }()};
    return fonts[bold ? 1 : 0];
}
int Ascent(const QFont& f) { return QFontMetrics(f).ascent(); }

// The count is capped before the cast, as a size_t may exceed what an int32 can hold.
std::int32_t StoredDots(const DigitWaveRecord& d) {
    return static_cast<std::int32_t>(std::min<std::size_t>(d.Samples.size(), INT32_MAX));
}
// Dots before 0, at or past `length`, or past the stored samples read as low, so callers may ask
// for dots that have no data. The mask keeps the bit number within 0 to 15.
int Level(const DigitWaveRecord& d, std::int32_t dot, int bit, std::int32_t length) {
    if (dot < 0 || dot >= length || dot >= StoredDots(d)) return 0;
    return (d.Samples[static_cast<std::size_t>(dot)] >> (bit & 15)) & 1;
}

// The visible band (1-based) of a document line, or 0.
int BandOf(const DigitWaveRecord& d, int line) {
    if (line < d.FirstVisibleLine || line > d.LastVisibleLine) return 0;
    return line - d.FirstVisibleLine + 1;
}

// One channel trace on a band.
void DrawChannel(const DigitWaveRecord& d, int bit, std::int32_t length, int band, std::int32_t start,
                 std::int32_t end, std::int32_t s, Rgb colour, Surface& pic) {
    const int t = (band - 1) * LineHeight;
    // y grows downwards, so the high level has the smaller value.
    const int high = t + 11, low = t + 26;
    const std::int32_t stored = std::min(d.MaxDots, StoredDots(d));
    int previous = 0;
    // Draws one column: a full stroke if the signal changes inside it, an edge if the level
    // differs from the column before, then the level up to the next column. The vertical strokes
    // stop one pixel short of their end; for an edge the horizontal line starts on that pixel and
    // closes the corner.
    auto column = [&](std::int64_t x, int level, bool activity) {
        const int xp = Whole(DotX(d, static_cast<double>(x)));
        if (activity) VLine(pic, xp, low, high, colour);
        if (previous != level) VLine(pic, xp, previous ? high : low, level ? high : low, colour);
        HLine(pic, xp, Whole(DotX(d, static_cast<double>(x + s))), level ? high : low, colour);
        previous = level;
    };
    // Walks the dots in steps of s and takes the level of the first dot of each column. The 64-bit
    // counter cannot wrap when `to` is near the int32 limit.
    auto realRun = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t x = from; x <= to; x += s) {
            const int level = Level(d, static_cast<std::int32_t>(x), bit, length);
            bool activity = false;
            // A column of one dot cannot hide a change. With s = 4 and levels 0, 1, 0, 0 the
            // column's own level is 0, and the stroke is what shows the pulse at the second dot.
            if (s > 1 && x < stored) {
                std::uint8_t flag = 0;
                const std::int32_t count = std::min<std::int32_t>(stored, length);
                if (CorvexGetLinkOnePixel(d.Samples.data(), static_cast<double>(x), static_cast<double>(x + s - 1),
                                          static_cast<std::int16_t>(bit & 15), count, flag)) {
                    activity = flag != 0;
                } else {
                    // Without the library: the same scan here.
                    bool set = false, clear = false;
                    const std::int64_t e = std::min<std::int64_t>(x + s - 1, count - 1);
                    // The scan stops as soon as both levels have been seen, since further dots
                    // cannot alter the answer.
                    for (std::int64_t i = x; i <= e && !(set && clear); ++i)
                        ((d.Samples[static_cast<std::size_t>(i)] >> (bit & 15)) & 1 ? set : clear) = true;
                    activity = set && clear;
                }
            }
            column(x, level, activity);
        }
    };
    // Three cases: the row's data reach the last dot drawn, end within the range, or end before it
    // begins. With start 0 and end 80, length 100 is the first case and length 50 the second: dots
    // 0 to 49 are read and the trace is low from 50 on.
    if (length - 1 >= end) {
        // Starting from the first dot's own level avoids a false edge at the left border.
        previous = Level(d, start, bit, length);
        realRun(start, end);
    } else if (length > start) {
        previous = Level(d, start, bit, length);
        realRun(start, length - 1);
        // The low part begins exactly at dot `length`, whatever the column step, so a trace whose
        // last column was high falls there.
        for (std::int64_t x = length; x <= end; x += s) column(x, 0, false);
    } else {
        previous = 0;
        for (std::int64_t x = start; x <= end; x += s) column(x, 0, false);
    }
}

void SelectionBox(const DigitWaveRecord& d, std::int32_t selStart, std::int32_t selEnd, float drawStart,
                  float drawEnd, int band, int w, Surface& pic) {
    double x1, x2;
    // A selection of the whole document spans its full width and ignores the stored drawing
    // positions.
    if (selStart == 0 && selEnd == d.MaxDots - 1) {
        x1 = 0;
        x2 = DotX(d, d.MaxDots);
    } else {
        x1 = DotX(d, drawStart);
        x2 = DotX(d, drawEnd);
    }
    if (x2 > w) x2 = w;
    const int a = Whole(x1), e = Whole(x2);
    if (e <= a) return;
    const int t = (band - 1) * LineHeight;
    // The box starts one row below the band's top, so it takes in the grid line at the band's
    // bottom and leaves the one above to the previous band.
    Fill(pic, a, t + 1, e - a, LineHeight, DigitSelectionColour, true);
}
}  // namespace

double DotX(const DigitWaveRecord& d, double dot) {
    // A zoom that is not positive counts as 1, which keeps the division valid. Zoom 2 halves the
    // distance between dots: with FirstVisibleDot 100, dot 104 lies 4 * DotPixels / 2 from the
    // left edge.
    const double zoom = d.Zoom > 0 ? d.Zoom : 1.0;
    return (dot - d.FirstVisibleDot) * DotPixels / zoom;
}

std::int32_t DotsPerColumn(std::int32_t first, std::int32_t last, int width) {
    if (width < 1) return 1;
    // The subtraction is done in double so that it cannot overflow an int32. 2000 dots over 500
    // pixels give 4; the lower bound of 1 below keeps loops that step by this value moving.
    const std::int32_t s = MakeWhole((static_cast<double>(last) - first + 1) / width);
    return std::max<std::int32_t>(s, 1);
}

std::uint32_t BusValueAt(const DigitWaveRecord& d, const DigitEntryRecord& row, std::int32_t dot) {
    if (dot < 0 || dot >= row.Length || dot >= StoredDots(d)) return 0;
    const std::uint32_t word = static_cast<std::uint32_t>(d.Samples[static_cast<std::size_t>(dot)]);
    std::uint32_t v = 0;
    const int width = std::clamp(row.Width, 0, MaxChannels);
    // Each member shifts the earlier ones up by one. With MemberBits 3 and 0 and a word with just
    // bit 3 set, v becomes 1 and then binary 10, which is 2.
    for (int j = 0; j < width; ++j) v = (v << 1) | ((word >> (row.MemberBits[j] & 15)) & 1u);
    return v;
}

std::string BusCellText(int radix, int width, std::uint32_t value) {
    const std::string text = RadixValueText(radix, width, value);
    // The first character is the radix letter. The length test is needed because substr(1) throws
    // on an empty string.
    return text.size() > 1 ? text.substr(1) : std::string();
}

// Splits the dots into runs of equal value and draws each as a six-sided cell, with the value
// inside if it fits.
void DrawBusValues(const DigitWaveRecord& d, const DigitEntryRecord& row, std::int32_t first,
                   std::int32_t last, Surface& pic) {
    const int band = BandOf(d, row.FirstLine);
    if (band == 0) return;
    const std::int32_t a = DotsPerColumn(first, last, pic.width());
    const Rgb c = d.PrintMode ? Black : DigitTraceColour;
    const int t = (band - 1) * LineHeight;
    const int width = std::clamp(row.Width, 1, MaxChannels);
    const QFont& font = PictureFont(false);
    const int ascent = Ascent(font);
    const std::int32_t length = std::min(row.Length, StoredDots(d));
    std::int64_t s = first;
    while (s <= last) {
        const std::uint32_t v = BusValueAt(d, row, static_cast<std::int32_t>(s));
        // With no samples to read every dot has the value 0, so this default end makes one cell
        // over the whole range.
        std::int64_t e = std::int64_t{last} + 1;
        if (length > 0) {
            // The run ends at the position the scan reports; its own end of
            // run is not trusted (it can stay where an earlier scan left it).
            double runEnd = 0;
            std::int32_t position = static_cast<std::int32_t>(e);
            if (CorvexGetBusDifPos(d.Samples.data(), length, static_cast<std::int32_t>(s + 1), last,
                                   static_cast<std::int32_t>(v), runEnd, position, width, row.MemberBits.data())) {
                // The lower bound s + 1 guarantees progress: whatever position comes back, the
                // loop moves on by at least one dot.
                e = std::clamp<std::int64_t>(position, s + 1, std::int64_t{last} + 1);
            } else {
                // Without the library: the same scan here.
                e = s + 1;
                while (e <= last && BusValueAt(d, row, static_cast<std::int32_t>(e)) == v) ++e;
            }
        }
        const double xp = DotX(d, static_cast<double>(s)), xq = DotX(d, static_cast<double>(e));
        // The cell comes to a point at half height on both sides, so neighbouring cells meet in a
        // cross when no dots are skipped between them.
        Line(pic, xp + 3, t + 8, xq - 3, t + 8, c);
        Line(pic, xp + 3, t + 26, xq - 3, t + 26, c);
        Line(pic, xp, t + 17, xp + 3, t + 8, c);
        Line(pic, xp, t + 17, xp + 3, t + 26, c);
        Line(pic, xq, t + 17, xq - 3, t + 8, c);
        Line(pic, xq, t + 17, xq - 3, t + 26, c);
        const std::string text = BusCellText(row.Radix, width, v);
        const double n = static_cast<double>(text.size());
        // Eight pixels per character are required of the whole run, not just its visible part: two
        // digits need 16.
        if (xq - xp >= 8 * n && xp < pic.width() && xq > 0) {
            // The text is centred on the visible part of the run.
            const double l = std::max(xp, 0.0), r = std::min(xq, static_cast<double>(pic.width()));
            // Half the text is taken as 3.5 pixels per character. A run from -40 to 60 shows 0 to
            // 60, so two digits start at 30 - 7 = 23.
            Text(pic, Whole(l + (r - l) / 2 - 3.5 * n), t + 11, text, c, font, ascent);
        }
        // The next run is looked for one column on, so changes closer than a pixel do not each get
        // a cell. With a = 4 and e = 20 it starts at 23; with a = 1 it starts at e itself.
        s = e + a - 1;
    }
    // The digits must be painted before the caller lays a selection box over the cell, so that the
    // box inverts them too.
    FlushTexts(pic);
}

void DrawDigitEntries(const DigitWaveRecord& d, Surface& pic) {
    const int w = pic.width();
    if (w < 1) return;
    pic.setRop(platform::RasterOp::Copy);
    const Rgb trace = d.PrintMode ? Black : DigitTraceColour;
    const std::int32_t start = d.FirstVisibleDot;
    const std::int32_t end = std::min(d.LastVisibleDot, d.MaxDots - 1);
    const std::int32_t s = DotsPerColumn(start, end, w);
    const int rows = std::min<int>(d.RowCount, static_cast<int>(d.Rows.size()));
    for (int r = 0; r < rows; ++r) {
        const DigitEntryRecord& row = d.Rows[r];
        // The head of an expanded bus may lie above the view while its members are still in it, so
        // such a row is kept and BandOf sorts out its lines one by one.
        if (!((row.FirstLine >= d.FirstVisibleLine || row.IsExpandedBus()) && row.FirstLine <= d.LastVisibleLine))
            continue;
        const int span = row.Span();
        if (!d.PrintMode)
            for (int k = 0; k < span; ++k)
                if (const int band = BandOf(d, row.FirstLine + k)) HLine(pic, 0, w, band * LineHeight, DigitRowGridColour);
        // The test follows the grid lines, so a document with no dots still shows its rows:
        // MaxDots 0 with start 0 gives -1 < 0.
        if (d.MaxDots - 1 < start) continue;
        const bool boxes = !d.PrintMode;
        if (!row.IsBus) {
            if (const int band = BandOf(d, row.FirstLine)) {
                DrawChannel(d, row.MemberBits[0], row.Length, band, start, end, s, trace, pic);
                // The box follows the trace because it combines with the pixels already there; a
                // trace drawn later would cover it in plain colour.
                if (boxes && row.DataSelected)
                    SelectionBox(d, row.SelStart, row.SelEnd, row.SelDrawStart, row.SelDrawEnd, band, w, pic);
            }
            continue;
        }
        if (const int band = BandOf(d, row.FirstLine)) {
            DrawBusValues(d, row, start, end, pic);
            if (boxes && row.DataSelected)
                SelectionBox(d, row.SelStart, row.SelEnd, row.SelDrawStart, row.SelDrawEnd, band, w, pic);
        }
        if (!row.Expanded) continue;
        const int width = std::clamp(row.Width, 0, MaxChannels);
        for (int j = 0; j < width; ++j) {
            const int band = BandOf(d, row.FirstLine + j + 1);
            if (!band) continue;
            DrawChannel(d, row.MemberBits[j], row.Length, band, start, end, s, trace, pic);
            if (boxes && row.MemberDataSelected[j])
                SelectionBox(d, row.MemberSelStart[j], row.MemberSelEnd[j], row.MemberSelDrawStart[j],
                             row.MemberSelDrawEnd[j], band, w, pic);
        }
    }
}

// Z dots take 60 pixels. The loop counts in half dots, so that ticks can also fall between two
// dots when zoomed in.
void DrawDigitTimeRuler(Surface& panel, int H, std::int32_t F, double Z, std::int32_t N) {
    const int W = panel.width();
    panel.setRop(platform::RasterOp::Copy);
    Box(panel, 3, 3, W - 4, H + 3, DigitRulerBackColour);
    Line(panel, 3, 3, W - 4, 3, DigitRulerBorderColour);
    Line(panel, 3, 3, 3, H + 3, DigitRulerBorderColour);
    Line(panel, 3, H + 3, W - 4, H + 3, DigitRulerBorderColour);
    Line(panel, W - 4, 3, W - 4, H + 4, DigitRulerBorderColour);
    Line(panel, 3, H + 4, W - 3, H + 4, platform::MakeRgb(162, 162, 162));
    Box(panel, 5, 5, W - 6, 14, DigitRulerBandColour);
    Line(panel, 4, H - 2, 4, H + 3, DigitRulerTickColour);
    // Written this way the test also catches a NaN; the ruler then keeps its frame but gets no
    // scale.
    if (!(Z > 0)) return;
    const double M = Z >= 1 ? 2 * Z : 2.0;
    const double m = Z >= 1 ? std::nearbyint(Z) : 1.0;
    // At Z = 4 the step is 2 half dots, the short period 4 and the label period 8. A half dot is
    // 7.5 pixels wide, so labels stand 60 pixels apart with a short tick midway.
    const std::int64_t step = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(m / 2)));
    // The number of dots that fit the ruler: a panel 610 wide at zoom 4 gives 600 / 60 * 4 = 40,
    // hence i runs to 80.
    const std::int64_t n = static_cast<std::int64_t>(std::nearbyint((W - 10) / 60.0 * Z));
    const std::int64_t labelPeriod = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(M)));
    const std::int64_t shortPeriod = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(m)));
    const QFont& font = PictureFont(true);
    const int ascent = Ascent(font);
    for (std::int64_t i = 0; i <= 2 * n; i += step) {
        const double position = F + i / 2.0;
        // The scale ends at the last dot, N - 1, even if the ruler is longer.
        if (position > N - 1.0) break;
        const double x = 3 + i * (60.0 / Z) / 2;
        if (x > W + 60) break;  // the rest lies beyond the ruler's end
        if (i % labelPeriod == 0) {
            Line(panel, x, H - 2, x, H + 3, DigitRulerTickColour);
            // The division is whole, so a label on an odd half dot shows the dot before it.
            const std::int64_t label = static_cast<std::int64_t>(F) + i / 2;
            Text(panel, Whole(x + 2), H - 14, std::to_string(label), DigitRulerTextColour, font, ascent);
        } else if (i % shortPeriod == 0) {
            Line(panel, x, H + 1, x, H + 3, DigitRulerTickColour);
        }
    }
    FlushTexts(panel);
}

void DrawDigitFrameBorder(Surface& pic, Rgb colour) {
    const int W = pic.width(), H = pic.height();
    pic.setRop(platform::RasterOp::Copy);
    Line(pic, 0, 0, W - 1, 0, colour);
    Line(pic, 0, 0, 0, H - 1, colour);
    Line(pic, 0, H - 1, W - 1, H - 1, colour);
    Line(pic, W - 1, 0, W - 1, H - 1, colour);
}

void DrawDigitCaliper(const DigitWaveRecord& d, Surface& pic) {
    const Rgb c = d.PrintMode ? Black : DigitCaliperColour;
    const double x = static_cast<float>(d.CursorX);
    // Without this a cursor far outside would be clamped by Whole instead of being left out.
    if (std::abs(x) > Far) return;
    const int H = pic.height();
    pic.setRop(platform::RasterOp::Copy);
    Line(pic, x, 8, x, 8 + H, c);
    // The head of the cursor: a tip at the top that widens to four pixels on each side and is
    // closed at row 7. The last line runs to x + 5 because its end pixel is not drawn.
    Line(pic, x, 0, x - 4, 4, c);
    Line(pic, x, 0, x + 4, 4, c);
    Line(pic, x - 4, 4, x - 4, 7, c);
    Line(pic, x + 4, 4, x + 4, 7, c);
    Line(pic, x - 4, 7, x + 5, 7, c);
}

float HThumbAnchorX(const DigitWaveRecord& d, int w) {
    const int th = MakeWhole(w - 80.0);
    if (th <= 0 || d.MaxDots <= 0) return 8.0f;
    // The division is done in double; whole numbers would give 0 for any dot inside the document.
    // For w = 480 the track is 400 long, so dot 250 of 1000 puts the thumb at 108.
    return static_cast<float>(static_cast<double>(d.FirstVisibleDot) / d.MaxDots * th + 8);
}

float VThumbAnchorY(const DigitWaveRecord& d, int h) {
    const int tv = MakeWhole(h - 63.5);
    // The lines that do not fit the view. With 30 lines and 10 visible the range is 20, so
    // FirstVisibleLine 5 puts the thumb a quarter of the way down the track.
    const int range = DocumentLineCount(d) - d.VisibleLines;
    if (tv <= 0 || range <= 0) return 30.0f;
    return static_cast<float>(static_cast<double>(d.FirstVisibleLine) / range * tv + 30);
}

void DrawDigitHScrollBar(DigitWaveRecord& d, Surface& panel) {
    const int W = panel.width(), H = panel.height();
    panel.setRop(platform::RasterOp::Copy);
    Line(panel, 0, H - 24, W, H - 24, DigitHScrollBorderColour);
    Box(panel, 0, H - 23, W, H, DigitHScrollFaceColour);
    const double x = HThumbAnchorX(d, W), y = H - 3;
    const Rgb c = DigitHThumbColour;
    // The thumb is a five-sided shape pointing up, with a line down its middle; the anchor is the
    // centre of its base.
    Line(panel, x - 6, y, x + 6, y, c);
    Line(panel, x + 6, y, x + 6, y - 13, c);
    Line(panel, x + 6, y - 13, x, y - 20, c);
    Line(panel, x, y - 20, x - 6, y - 13, c);
    Line(panel, x - 6, y - 13, x - 6, y, c);
    Line(panel, x, y - 20, x, y - 6, c);
    d.HThumbX = static_cast<float>(x);
    d.HThumbY = static_cast<float>(y);
    Line(panel, W - 65, H - 21, W - 65, H - 3, platform::MakeRgb(172, 168, 153));
    Line(panel, W - 64, H - 21, W - 64, H - 3, platform::MakeRgb(255, 255, 255));
}

void DrawDigitVScrollBar(DigitWaveRecord& d, Surface& panel) {
    // A hidden bar returns before the anchors are stored, so VThumbX and VThumbY keep their
    // earlier values.
    if (!d.VScrollVisible) return;
    const int W = panel.width(), H = panel.height();
    panel.setRop(platform::RasterOp::Copy);
    Line(panel, W - 25, 23, W - 25, H - 24, DigitVScrollBorderColour);
    Box(panel, W - 24, 23, W, H - 25, DigitVScrollFaceColour);
    const double x = W - 4, y = VThumbAnchorY(d, H);
    const Rgb c = DigitVThumbColour;
    // The same shape as the horizontal thumb, turned to point left; here the anchor is the middle
    // of its right side.
    Line(panel, x, y - 6, x, y + 6, c);
    Line(panel, x, y + 6, x - 13, y + 6, c);
    Line(panel, x - 13, y + 6, x - 20, y, c);
    Line(panel, x - 20, y, x - 13, y - 6, c);
    Line(panel, x - 13, y - 6, x, y - 6, c);
    Line(panel, x - 20, y, x - 6, y, c);
    d.VThumbX = static_cast<float>(x);
    d.VThumbY = static_cast<float>(y);
}

void RedrawDigitPictures(DigitWaveRecord& d, Surface& pic, Rgb back, Surface* panel, Rgb panelBack,
                         bool frame, bool traces) {
    pic.setRop(platform::RasterOp::Copy);
    const int W = pic.width(), H = pic.height();
    // The cache is used when it exists and matches the picture's size exactly. Nothing here
    // creates or resizes it.
    auto cacheFits = [&] { return d.TraceCache && d.TraceCache->width() == W && d.TraceCache->height() == H; };
    pic.image().fill(QColor::fromRgb(back));
    if (d.PrintMode) {
        DrawDigitFrameBorder(pic, Black);
        DrawDigitEntries(d, pic);
        if (cacheFits()) d.TraceCache->copyFrom(pic, 0, 0, W, H, 0, 0);
        DrawDigitCaliper(d, pic);
        return;
    }
    // With `traces` false the rows come from the cache, which is enough when just the cursor has
    // moved. A caller must pass true after the data, the view or the size has changed.
    if (traces) {
        DrawDigitEntries(d, pic);
        // The copy is taken before the cursor is drawn; otherwise each later redraw from the cache
        // would bring back the old cursor.
        if (cacheFits()) d.TraceCache->copyFrom(pic, 0, 0, W, H, 0, 0);
    } else if (cacheFits()) {
        pic.copyFrom(*d.TraceCache, 0, 0, W, H, 0, 0);
    }
    DrawDigitCaliper(d, pic);
    if (!frame || !panel) return;
    panel->image().fill(QColor::fromRgb(panelBack));
    DrawDigitTimeRuler(*panel, 18, d.FirstVisibleDot, d.Zoom, d.MaxDots);
    DrawDigitHScrollBar(d, *panel);
    DrawDigitVScrollBar(d, *panel);
}

// ---------------------------------------------------------------------------
// The channel list

QFont DigitListFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in step with the fixed line height, whatever the screen's
    // resolution.
    f.setPixelSize(12);
    return f;
}

int MeasureListText(const std::string& text) {
    // Built on the first call, which must come after the Qt application object exists, as fonts
    // depend on it.
    static const QFontMetrics metrics(DigitListFont());
    return metrics.horizontalAdvance(QString::fromStdString(text));
}

namespace {
// Starts at the smaller coordinate, so swapping the ends gives the same dots; the larger
// coordinate is left out.
void Dotted(Surface& s, int x1, int y1, int x2, int y2, Rgb c) {
    // Every other pixel of a horizontal or vertical run.
    if (y1 == y2)
        for (int x = std::min(x1, x2); x < std::max(x1, x2); x += 2) s.setPixel(x, y1, c);
    else
        for (int y = std::min(y1, y2); y < std::max(y1, y2); y += 2) s.setPixel(x1, y, c);
}

void Connector(Surface& s, int k, int kind, bool selected) {
    const Rgb box = selected ? DigitExpandBoxSelColour : DigitExpandBoxColour;
    const Rgb sign = selected ? DigitExpandSignSelColour : DigitExpandSignColour;
    // k counts list lines from 1. Column 8 is the axis shared by the box and the dotted lines, so
    // the pieces of neighbouring lines join up.
    const int top = LineHeight * (k - 1), mid = top + 15, cx = 8;
    switch (kind) {
    case LineCollapsedBus:
    case LineExpandedBusHead: {
        // The box is 9 by 9 pixels around the axis; the + 9 ends lie one past its edge because
        // lines stop before their last point.
        const int bx = cx - 4, by = mid - 4;
        HLine(s, bx, bx + 9, by, box);
        HLine(s, bx, bx + 9, by + 8, box);
        VLine(s, bx, by, by + 9, box);
        VLine(s, bx + 8, by, by + 9, box);
        HLine(s, cx - 2, cx + 3, mid, sign);
        // The horizontal stroke alone is a minus; a collapsed bus gets the second stroke that
        // makes it a plus. An expanded head instead sends a dotted line down to its members.
        if (kind == LineCollapsedBus) {
            VLine(s, cx, mid - 2, mid + 3, sign);
        } else {
            Dotted(s, cx, by + 10, cx, top + LineHeight, box);
        }
        break;
    }
    case LineBusMember:
        Dotted(s, cx, top, cx, top + LineHeight, box);
        Dotted(s, cx, mid, cx + 9, mid, box);
        break;
    // The vertical line stops at the branch, as no further member follows.
    case LineLastBusMember:
        Dotted(s, cx, top, cx, mid, box);
        Dotted(s, cx, mid, cx + 9, mid, box);
        break;
    default:
        break;
    }
}
}  // namespace

void DrawDigitListPicture(int slot, Surface& list) {
    if (!ValidDigitSlot(slot)) return;
    DigitWaveRecord& d = DigitWaves[slot];
    DigitListModel& m = d.ListLines;
    list.setRop(platform::RasterOp::Copy);
    list.image().fill(QColor::fromRgb(DigitListBackColour));
    const int W = list.width();
    // Lines are numbered from 1 and entry 0 is not used, so the last valid line is the size less
    // one.
    const int lines = std::clamp(m.LineCount, 0, static_cast<int>(m.LineKind.size()) - 1);
    // The highlight of each line from the rows, in the order the lines were built.
    int counter = 1;
    auto visible = [&](int line) { return line >= d.FirstVisibleLine && line <= d.LastVisibleLine; };
    auto mark = [&](bool on) {
        // The counter moves on even past the last line, where nothing is stored.
        if (counter <= lines) m.LineSelected[counter] = on;
        ++counter;
    };
    for (int r = 0; r < d.RowCount && r < static_cast<int>(d.Rows.size()); ++r) {
        const DigitEntryRecord& row = d.Rows[r];
        if (visible(row.FirstLine)) mark(row.ListSelected);
        if (row.IsExpandedBus())
            for (int j = 0; j < row.Width && j < MaxChannels; ++j)
                if (visible(row.FirstLine + j + 1)) mark(row.MemberListSelected[j]);
    }
    for (int k = 1; k <= lines; ++k) {
        HLine(list, 0, W, LineHeight * k, DigitListGridColour);
        // The highlight ends one pixel above the line's separator and leaves one free at each
        // side.
        if (m.LineSelected[k]) Box(list, 1, LineHeight * k - 29, W - 2, LineHeight * k - 1, DigitListSelColour);
    }
    // Drawn after the highlights, which would otherwise cover the column separator.
    VLine(list, d.ListColumnWidths[1], 0, LineHeight * lines, DigitListGridColour);
    static const QFont font = DigitListFont();
    static const int ascent = Ascent(font);
    for (int k = 1; k <= lines; ++k) {
        const bool selected = m.LineSelected[k];
        Connector(list, k, m.LineKind[k], selected);
        const Rgb text = selected ? DigitListSelTextColour : DigitListForeColour;
        const DigitListLineText& t = m.LineText[k];
        Text(list, 20, LineHeight * k - 20, t.ShownText[1], text, font, ascent);
        Text(list, d.ListColumnWidths[1] + 17, LineHeight * k - 20, t.ShownText[2], text, font, ascent);
    }
    // The texts are painted now so that the drop marker lies over them.
    FlushTexts(list);
    if (d.ShowDropMarker && d.DropLine >= 1) {
        int y;
        if (d.DragMovingDown) {
            y = d.DropLine * LineHeight;
            if (const auto r = RowAtListLine(slot, d.DropLine)) {
                const DigitEntryRecord& row = d.Rows[*r];
                if (row.IsExpandedBus()) y = (row.FirstLine + row.Width + 1 - d.FirstVisibleLine) * LineHeight;
            }
            // An expanded bus may run on below the view; the marker then stays at the bottom of
            // the last list line.
            y = std::min(y, LineHeight * lines);
        } else {
            y = (d.DropLine - 1) * LineHeight;
            // The marker is three pixels high and centred on y, so 2 keeps it wholly inside the
            // picture at the top.
            if (y < 3) y = 2;
        }
        Fill(list, 0, y - 1, W, 3, DigitListDragColour);
    }
}

}  // namespace quillon::digital_view
