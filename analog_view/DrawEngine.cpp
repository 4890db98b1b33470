/*
 * Turns pen positions into stored points for two tools, the freehand stroke and the polyline. For
 * each, one step first finds the columns the pen may work in (DrawLeft to DrawRight) from the
 * segment table, and another converts columns and rows to indices and levels and interpolates from
 * the previous position to the new one. The record carries the state between calls: Drawing, the
 * range, and the last position, which is updated after a line is written because the line starts
 * from it. Points are written through a PointWriter, standard entries are generally stepped
 * around, and StoreCount finally settles the wave's length.
 */
#include "analog_view/DrawEngine.h"

#include "core/SegmentTable.h"

#include <cmath>

namespace quillon::analog_view {
using namespace core;

// An index outside the capacity is dropped silently, so callers may pass ranges that run past the
// end. The before_ callback runs once, ahead of the first accepted write, and so still finds the
// points as they were. Writes to 7 and then 3 leave first_ at 3 and last_ at 7; repeated writes to
// one point each add to writes_.
void PointWriter::Set(std::int64_t k, double level) {
    if (k < 0 || k >= Capacity()) return;
    if (!wrote_) {
        if (before_) before_();
        wrote_ = true;
        first_ = last_ = static_cast<std::int32_t>(k);
    }
    ++writes_;
    WavePoint& p = r_.Points[static_cast<std::size_t>(k)];
    p.X = static_cast<double>(k);
    p.Y = level;
    first_ = std::min(first_, static_cast<std::int32_t>(k));
    last_ = std::max(last_, static_cast<std::int32_t>(k));
}

// Both bounds matter: MaxDots limits the wave, the vector's size limits the memory. A negative
// MaxDots counts as 0.
std::int64_t PointWriter::Capacity() const {
    return std::min<std::int64_t>(std::max(r_.MaxDots, std::int32_t{0}),
                                  static_cast<std::int64_t>(r_.Points.size()));
}

namespace {

// The conversions of the drawing tools.
struct Forms {
    // Held by reference, so a Forms must not outlive the geometry it was made from. The methods
    // divide by W or N, which is why the tools check Drawable first.
    const ViewGeometry& g;
    // i(x): the index a column stores.
    std::int32_t Index(double x) const { return Nearest(x * g.N / g.W + g.S); }
    // u(x): the real index under a column.
    double U(double x) const { return x / g.W * g.N + g.S; }
    // p(k): a gesture's column of an index (integer product first).
    int P(std::int32_t k) const { return Nearest(GestureColumn(g, k)); }
    // The marks' column of an index, and the same unrounded.
    int P2(double k) const { return MarkColumn(g, k); }
    // The inverse of U: with S = 100, N = 1000 and W = 500, column 50 gives index 200, and index
    // 200 gives (200 - 100) / 1000 * 500 = 50.
    double C(double k) const { return (k - g.S) / g.N * g.W; }
    // v(y): the level of a row.
    double V(double y) const { return RowToLevel(g, y); }
};

// Clamped to the table's real size, so every index below this count can be used on Segments
// directly.
std::int32_t Count(const AnalogWaveRecord& r) {
    return std::clamp<std::int32_t>(r.SegmentCount, 0, static_cast<std::int32_t>(r.Segments.size()));
}

// The stored level of a defined point; 0 for any other index.
double Level(const AnalogWaveRecord& r, std::int64_t k) {
    const std::int64_t n = std::min<std::int64_t>(r.DataDots, static_cast<std::int64_t>(r.Points.size()));
    return k >= 0 && k < n ? r.Points[static_cast<std::size_t>(k)].Y : 0.0;
}

void StoreCount(AnalogWaveRecord& r, std::int64_t count, DrawStep& step) {
    // With MaxDots 1000 a count of 1200 is stored as 1000, with LastIndex 999 and filledWave set.
    // An empty wave gets LastIndex -1. The flag is only ever set here, not cleared.
    count = std::clamp<std::int64_t>(count, 0, std::max(r.MaxDots, std::int32_t{0}));
    r.DataDots = static_cast<std::int32_t>(count);
    r.LastIndex = r.DataDots - 1;
    if (count >= r.MaxDots) step.filledWave = true;
}

// Points a..b, leaving the points of standard entries alone.
template <typename Level>
void RunSkippingStandard(const AnalogWaveRecord& r, PointWriter& out, std::int64_t a, std::int64_t b,
                         Level level) {
    if (a > b) return;
    const std::int32_t c = Count(r);
    // Walks the entries from the one that holds `a`, moving `a` past each entry's end; what
    // remains after the table is written as well. With a free entry 0..99 and a standard one
    // 100..199, the range 50..250 writes 50..99 and 200..250.
    std::int32_t j = segtable::FirstEndingAtOrAfter(r, static_cast<double>(a));
    for (; j < c && a <= b; ++j) {
        const SegmentRecord& e = r.Segments[static_cast<std::size_t>(j)];
        const std::int64_t to = std::min<std::int64_t>(b, e.EndIndex);
        if (e.Kind != SegmentStandard) out.Run(a, to, level);
        a = std::max<std::int64_t>(a, std::int64_t{e.EndIndex} + 1);
    }
    out.Run(a, b, level);
}

void HandLimitBox(AnalogWaveRecord& r, float& x, float& y) {
    if (!r.LimitFixed) return;
    if (r.XLimitOn) {
        const float lo = std::min(r.LimitX1, r.LimitX2), hi = std::max(r.LimitX1, r.LimitX2);
        // Pulling the pen to the left edge moves LastDrawX there too, so a drag that goes on from
        // it starts and ends on that edge. The right edge moves only x.
        if (x < lo) {
            x = lo;
            r.LastDrawX = Nearest(x);
        } else if (x > hi) {
            x = hi;
        }
    }
    if (r.YLimitOn) {
        const float low = std::min(r.LimitY1, r.LimitY2), high = std::max(r.LimitY1, r.LimitY2);
        if (y > high)
            y = high;
        else if (y < low)
            y = low;
    }
}

// The result for a step that may not go on; the refusing branches return it before writing any
// point.
DrawStep Refused() {
    DrawStep s;
    s.proceed = false;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Freehand stroke

DrawStep HandDrawPressRange(AnalogWaveRecord& r, const ViewGeometry& g, float x) {
    if (!g.Drawable()) return Refused();
    const Forms f{g};
    const std::int32_t c = Count(r);
    DrawStep step;
    // Without segments the whole plot width is open.
    if (c == 0) {
        r.Drawing = true;
        r.DrawLeft = 0;
        r.DrawRight = g.W;
        return step;
    }
    const std::int32_t k = segtable::FirstEndingAtOrAfter(r, f.Index(x));
    if (k < c) {
        const SegmentRecord& e = r.Segments[static_cast<std::size_t>(k)];
        if (e.Kind == SegmentStandard) {
            r.Drawing = false;
            return Refused();
        }
        // The stroke stays between the columns of the free entry under the pen. The last entry is
        // open to the right, up to the plot's edge, so that the wave can grow from it.
        r.Drawing = true;
        r.DrawLeft = f.P(e.FirstIndex);
        r.DrawRight = k == c - 1 ? g.W : f.P(e.EndIndex);
        return step;
    }
    r.DrawLeft = f.P(r.Segments[static_cast<std::size_t>(c - 1)].EndIndex);
    // A stroke already under way keeps its last position; only a new one starts at the end of the
    // table.
    if (!r.Drawing) r.LastDrawX = r.DrawLeft;
    r.Drawing = true;
    r.DrawRight = g.W;
    return step;
}

DrawStep HandDrawSetPoint(AnalogWaveRecord& r, const ViewGeometry& g, PointWriter& out, float& x,
                          float& y) {
    if (!g.Drawable()) return Refused();
    const Forms f{g};
    DrawStep step;
    // A press outside the range writes nothing but isn't refused: the caller still gets the
    // default step.
    if (x < r.DrawLeft || x > r.DrawRight) return step;
    HandLimitBox(r, x, y);
    r.LastDrawX = Nearest(x);
    r.LastDrawY = y;
    if (y > g.H) y = static_cast<float>(g.H);
    const std::int64_t n = f.Index(x);
    const double level = f.V(y);
    const std::int64_t d = r.DataDots;
    if (n >= d) {
        // The wave grows on the line from its last point (level 0 before an
        // empty wave) to the pressed one.
        const double from = d > 0 ? Level(r, d - 1) : 0.0;
        // The line is anchored on index d - 1, which for an empty wave is -1 at level 0. With d =
        // 10, a last level of 0 and a press at n = 14 with level 5, the span is 5 and points 10 to
        // 13 get 1, 2, 3 and 4, then n gets 5.
        const std::int64_t span = n - d + 1;
        out.Run(d, n - 1, [&](std::int64_t k) {
            return from + (level - from) * static_cast<double>(k - (d - 1)) / static_cast<double>(span);
        });
        out.Set(n, level);
        // Called after the writes, because Level depends on DataDots. A press beyond the capacity
        // writes no point at n, and the count is clamped to match.
        StoreCount(r, n + 1, step);
    } else {
        // The limit box may have moved the press over a standard entry:
        // its points are left alone, as every other write of a stroke does.
        const std::int32_t k = segtable::FirstEndingAtOrAfter(r, static_cast<double>(n));
        if (k >= Count(r) || r.Segments[static_cast<std::size_t>(k)].Kind != SegmentStandard)
            out.Set(n, level);
    }
    return step;
}

DrawStep HandDrawDragRange(AnalogWaveRecord& r, const ViewGeometry& g, float x) {
    if (!g.Drawable()) return Refused();
    const Forms f{g};
    const std::int32_t c = Count(r);
    DrawStep step;
    if (c == 0) {
        r.Drawing = true;
        r.DrawLeft = 0;
        r.DrawRight = g.W;
        return step;
    }
    const SegmentRecord& last = r.Segments[static_cast<std::size_t>(c - 1)];
    if (x < f.P2(last.EndIndex)) {
        const std::int32_t k = segtable::FirstEndingAtOrAfter(r, f.Index(x));
        if (k < c) {
            const SegmentRecord& e = r.Segments[static_cast<std::size_t>(k)];
            if (e.Kind == SegmentStandard) {
                // Drawing turns false while the pen is over a standard entry. The next step on
                // writable ground sees this and restarts from an edge instead of drawing a line
                // across the entry.
                r.Drawing = false;
                return Refused();
            }
            r.DrawLeft = f.P(e.FirstIndex);
            r.DrawRight = k == c - 1 ? g.W : f.P(e.EndIndex);
            // Coming back from a standard entry: the next step starts on the
            // edge by which the pen entered.
            if (!r.Drawing && x >= r.DrawLeft)
                r.LastDrawX = x - r.DrawLeft < r.DrawRight - x ? r.DrawLeft : r.DrawRight;
            r.Drawing = true;
        } else {
            // The column test above and the rounded index can disagree near the last end: the
            // pen's column is still left of it while its index is already past it. The range then
            // starts at that end.
            r.Drawing = true;
            r.DrawLeft = f.P(last.EndIndex);
            r.DrawRight = g.W;
        }
        return step;
    }
    r.DrawLeft = f.P(last.EndIndex + 1);
    r.DrawRight = g.W;
    if (!r.Drawing) r.LastDrawX = r.DrawLeft;
    r.Drawing = true;
    return step;
}

// Joins the last position (index s, level `from`) to the new one (index t, `level`). The range
// step has to run first, since DrawLeft and Drawing are used here. x and y are changed in place
// when the limit box or the bottom row holds them back.
DrawStep HandDrawDragFill(AnalogWaveRecord& r, const ViewGeometry& g, PointWriter& out, float& x,
                          float& y) {
    if (!g.Drawable()) return Refused();
    const Forms f{g};
    const std::int64_t d = r.DataDots;
    const std::int32_t c = Count(r);
    DrawStep step;
    HandLimitBox(r, x, y);

    std::int32_t P = 0, Q = 0, K = -1;
    int z = 0;
    if (c > 0) {
        const double lx = static_cast<double>(r.LastDrawX);
        const double left = x < lx ? x : lx, right = x < lx ? lx : x;
        // P is the entry under the left end and Q the one under the right end, whichever way the
        // pen moves. An end past the table is assigned to the last entry.
        P = std::min(segtable::FirstEndingAtOrAfter(r, f.U(left)), c - 1);
        Q = std::min(segtable::FirstEndingAtOrAfter(r, f.U(right)), c - 1);
        const auto b = r.Segments.begin();
        // The first entry whose end column reaches DrawLeft. The search relies on the entries
        // being ordered by EndIndex.
        const std::int32_t k = static_cast<std::int32_t>(
            std::partition_point(b, b + c, [&](const SegmentRecord& e) {
                return f.P2(e.EndIndex) < r.DrawLeft;
            }) - b);
        if (k < c) K = k;
        z = f.P2(r.Segments[static_cast<std::size_t>(c - 1)].EndIndex);
    }
    if (y > g.H) y = static_cast<float>(g.H);
    const std::int64_t t = f.Index(x);
    const double level = f.V(y);
    const std::int64_t s = f.Index(r.LastDrawX);
    const double from = f.V(r.LastDrawY);
    if (!(x > z) && !r.Drawing) return step;

    const auto constant = [level](std::int64_t) { return level; };
    // One column can cover several points, so an entry may end in the same column where the range
    // begins. The points between that end and the range's first index lie before the ramp and take
    // the new level here.
    if (c > 0 && x >= r.LastDrawX && r.LastDrawX == r.DrawLeft && K >= 0)
        out.Run(std::int64_t{r.Segments[static_cast<std::size_t>(K)].EndIndex} + 1, f.Index(r.DrawLeft),
                constant);
    if (c > 0) {
        const SegmentRecord& q = r.Segments[static_cast<std::size_t>(Q)];
        // Near a free entry's end the pen can hardly hit the last index, so from less than two
        // columns before it the rest of the entry takes the new level. With the end at column 300,
        // x = 299 does this and x = 298 does not.
        if (q.Kind == SegmentFree && x > f.P2(q.EndIndex) - 2) out.Run(t + 1, q.EndIndex, constant);
    }

    // The ramp stops one step short of the new level; point t takes it.
    const double divisor = static_cast<double>(std::llabs(t - s) + 1);
    const auto ramp = [&](std::int64_t k) {
        return from + (level - from) * static_cast<double>(std::llabs(k - s)) / divisor;
    };
    std::int64_t count = d;
    const auto between = [&] { out.Run(std::min(s, t) + 1, std::max(s, t) - 1, ramp); };
    if (t > d - 1) {
        // Growth. A ramp that starts after the defined points first brings
        // every point up to its start to the start's level.
        if (s >= d) out.Run(d, s, [from](std::int64_t) { return from; });
        RunSkippingStandard(r, out, s + 1, t - 1, ramp);
        out.Set(t, level);
        count = t + 1;
    } else if (c > 0 && P == Q) {
        // Both ends lie in one entry, so its kind alone decides; on a standard entry no point
        // changes, though the last position still moves on.
        if (r.Segments[static_cast<std::size_t>(P)].Kind == SegmentFree) {
            between();
            out.Set(t, level);
        }
    } else if (c > 0) {
        const SegmentRecord& p = r.Segments[static_cast<std::size_t>(P)];
        const SegmentRecord& q = r.Segments[static_cast<std::size_t>(Q)];
        // Only the two entries at the ends are written; those the pen jumped over keep their
        // levels. Moving right, t lies in q and s in p; moving left it is the other way round, so
        // the point at t depends on the kind of p.
        const bool pFree = p.Kind == SegmentFree, qFree = q.Kind == SegmentFree;
        if (x > r.LastDrawX) {
            if (pFree) out.Run(s, p.EndIndex, ramp);
            if (qFree) {
                out.Run(q.FirstIndex, t - 1, ramp);
                out.Set(t, level);
            }
        } else {
            if (pFree) out.Run(t + 1, p.EndIndex, ramp);
            if (qFree) out.Run(q.FirstIndex, s, ramp);
            if (pFree) out.Set(t, level);
        }
    } else {
        between();
        out.Set(t, level);
    }
    // Updated last, because everything above still needs the previous position.
    r.LastDrawX = Nearest(x);
    r.LastDrawY = y;
    StoreCount(r, count, step);
    return step;
}

// ---------------------------------------------------------------------------
// Polyline

void LineDrawPressSetup(AnalogWaveRecord& r, const ViewGeometry& g, float x) {
    if (!g.Drawable()) return;
    const Forms f{g};
    const std::int32_t c = Count(r);
    // The rounded index decides the entry. FirstEndingAfter is strict, so a vertex on an entry's
    // last index belongs to the next entry, and one on the last entry's end counts as being past
    // the table.
    const std::int64_t n = Nearest(f.U(x));
    std::int32_t k = c;
    std::int32_t lastEnd = 0;
    if (c > 0) {
        lastEnd = r.Segments[static_cast<std::size_t>(c - 1)].EndIndex;
        if (n >= lastEnd) r.DrawLeft = f.P2(lastEnd);
        k = segtable::FirstEndingAfter(r, static_cast<double>(n));
        if (k < c) {
            const SegmentRecord& e = r.Segments[static_cast<std::size_t>(k)];
            if (e.Kind == SegmentStandard) {
                r.DrawLeft = k >= 2 ? f.P2(r.Segments[static_cast<std::size_t>(k - 1)].EndIndex) : 0;
            } else {
                // An entry that starts before the view would give a column left of the plot, so
                // the range begins at 0 instead.
                r.DrawLeft = e.FirstIndex >= g.S ? f.P(e.FirstIndex) : 0;
                r.DrawRight = k != c - 1 ? f.P(e.EndIndex) : g.W;
            }
        }
    }
    if (r.Drawing) return;  // the chain goes on from its last vertex
    r.Drawing = true;
    if (c == 0) {
        r.DrawLeft = 0;
        r.DrawRight = g.W;
        // With no table the first line starts at column 0, on the left edge, which
        // LineDrawAddVertex takes as level 0.
        r.LastDrawX = 0;
        r.PrevVertexX = 0;
        return;
    }
    if (k < c) {
        const SegmentRecord& e = r.Segments[static_cast<std::size_t>(k)];
        if (e.Kind == SegmentStandard) {
            r.DrawLeft = f.P2(lastEnd);
        } else {
            r.DrawLeft = e.FirstIndex > g.S ? f.P(e.FirstIndex) : 0;
            r.DrawRight = k != c - 1 ? f.P(e.EndIndex) : f.P(r.MaxDots);
        }
        // A chain begun inside an entry starts at the pressed column.
        r.LastDrawX = Nearest(x);
        r.PrevVertexX = r.LastDrawX;
    }
    if (n >= lastEnd) {
        r.DrawLeft = f.P2(lastEnd);
        r.DrawRight = f.P(r.MaxDots);
        // Past the table the chain starts at the last entry's end, not under the pen. Being equal
        // to DrawLeft, this position makes the first line take its level from the stored point
        // there. DrawRight may lie beyond the visible width, as it is the column of MaxDots.
        r.LastDrawX = r.DrawLeft;
        r.PrevVertexX = r.LastDrawX;
    }
}

DrawStep LineDrawAddVertex(AnalogWaveRecord& r, const ViewGeometry& g, PointWriter& out, float& x,
                           float& y) {
    if (!g.Drawable()) return Refused();
    const Forms f{g};
    DrawStep step;
    const std::int64_t d = r.DataDots;
    const std::int32_t c = Count(r);
    const bool table = c > 0;

    // The index a previous vertex at column `col` stands for: one on the
    // column of the last defined point counts as that point.
    const auto startIndex = [&](int col) -> std::int64_t {
        const std::int64_t i = table && f.P2(static_cast<double>(d - 1)) == col ? d - 1 : f.Index(col);
        return std::max<std::int64_t>(i, 0);
    };
    // Both are taken before the limit box below can move LastDrawX; comparing afterwards shows
    // whether the chain's start was shifted.
    const int chainStart = r.LastDrawX;
    const bool onLeftEdge = r.LastDrawX == r.DrawLeft;

    // Limit box: the new vertex and the previous one.
    if (r.LimitFixed) {
        if (r.XLimitOn) {
            const float lo = std::min(r.LimitX1, r.LimitX2), hi = std::max(r.LimitX1, r.LimitX2);
            if (x < lo)
                x = lo;
            else if (x > hi)
                x = hi;
            if (r.LastDrawX < lo)
                r.LastDrawX = Nearest(lo);
            else if (r.LastDrawX > hi)
                r.LastDrawX = Nearest(hi);
        }
        if (r.YLimitOn) {
            const float low = std::min(r.LimitY1, r.LimitY2), high = std::max(r.LimitY1, r.LimitY2);
            if (y > high)
                y = high;
            else if (y < low)
                y = low;
            if (r.LastDrawY > high)
                r.LastDrawY = high;
            else if (r.LastDrawY < low)
                r.LastDrawY = low;
        }
    }
    // A chain start that the box moved keeps the level of the point it
    // started on.
    const bool startMoved = onLeftEdge && r.LastDrawX != chainStart;
    const double startLevel = Level(r, startIndex(chainStart));

    std::int64_t i2 = f.Index(x);
    std::int64_t i1 = startIndex(r.LastDrawX);
    if (table && r.LimitFixed && r.XLimitOn) {
        // Rounding to an index can land just outside the box, so the index steps back inside. With
        // S = 0, N = 10, W = 100 and limits 24 and 76, x = 24 rounds to index 2 at column 20 and
        // becomes 3; x = 76 rounds to 8 at column 80 and becomes 7.
        const auto nudge = [&](std::int64_t& i) {
            if (f.C(static_cast<double>(i)) < r.LimitX1)
                ++i;
            else if (f.C(static_cast<double>(i)) > r.LimitX2)
                --i;
        };
        nudge(i1);
        nudge(i2);
    }

    // The entries at the two ends of the line.
    std::int32_t s = 0, e = 0;
    bool eMissing = false;
    const bool rightward = x >= r.LastDrawX;
    if (table) {
        const std::int64_t lo = rightward ? i1 : i2, hi = rightward ? i2 : i1;
        const std::int32_t sf = segtable::FirstEndingAtOrAfter(r, static_cast<double>(lo));
        if (sf < c) {
            s = sf;
            // A line going right from an entry's end column leaves that entry at once, so the
            // following entry counts as its start.
            if (rightward && r.LastDrawX == f.P2(r.Segments[static_cast<std::size_t>(s)].EndIndex) &&
                s + 1 < c)
                ++s;
        }
        // If only the right end is past the table, e is the last entry and eMissing adds the tail
        // later. If both ends are past it, s and e stay 0 and the single-entry case handles the
        // line as lying wholly after entry 0.
        const std::int32_t ef = segtable::FirstEndingAtOrAfter(r, static_cast<double>(hi));
        if (ef < c) {
            e = ef;
        } else if (sf < c) {
            e = c - 1;
            eMissing = true;
        }
    }
    // The bottom rows are hard to hit exactly, so with H = 300 a vertex at y = 298.5 is put on row
    // 300.
    if (table && y > g.H - 2) y = static_cast<float>(g.H);

    const double level = f.V(y);
    double from;
    if (r.LastDrawX == r.DrawLeft)
        from = table ? Level(r, i1) : 0.0;
    else if (startMoved)
        from = startLevel;
    else
        from = f.V(r.LastDrawY);

    // Run only after the line is written, since the branches below still compare with LastDrawX as
    // the start of the line.
    const auto finish = [&] {
        r.PrevVertexX = r.LastDrawX;
        r.LastDrawX = Nearest(x);
        r.LastDrawY = y;
    };
    const SegmentRecord* seg = table ? &r.Segments[static_cast<std::size_t>(s)] : nullptr;
    const std::int64_t lastEnd = table ? r.Segments[static_cast<std::size_t>(c - 1)].EndIndex : 0;

    // Handled apart because the slope would divide by 0. The wave doesn't grow here, and a
    // standard entry keeps its point.
    if (i2 == i1) {
        // Only the point itself, when it is writable and defined.
        if ((!table || seg->Kind == SegmentFree || i2 > lastEnd) && i2 < d) out.Set(i2, level);
        finish();
        return step;
    }

    if (table && i2 > i1 && r.LastDrawX == r.DrawLeft) {
        // A chain starting on the left edge of a range starts from a stored
        // level, brought forward to its start.
        if (i1 >= lastEnd && i2 >= lastEnd) {
            from = Level(r, lastEnd);
            out.Run(lastEnd + 1, i1, [from](std::int64_t) { return from; });
        } else if (i1 >= seg->FirstIndex && seg->Kind == SegmentFree) {
            from = Level(r, seg->FirstIndex);
            out.Run(seg->FirstIndex, i1, [from](std::int64_t) { return from; });
        }
    }

    // Distances are counted from i1 in either direction and the line reaches the new level exactly
    // at i2. From 0 at i1 = 10 to 8 at i2 = 14 the slope is 2 and point 12 gets 4. It must come
    // after the block above, which can replace `from`.
    const double slope = (level - from) / static_cast<double>(std::llabs(i2 - i1));
    const auto line = [&](std::int64_t k) { return from + slope * static_cast<double>(std::llabs(k - i1)); };
    const auto seg_ = [&](std::int32_t k) -> const SegmentRecord& {
        return r.Segments[static_cast<std::size_t>(k)];
    };
    // A line that starts after the defined points first brings the points
    // up to its start to the start's level.
    const auto fillGap = [&] {
        if (i1 > d) out.Run(d, i1 - 1, [from](std::int64_t) { return from; });
    };
    std::int64_t count = d;

    if (table) {
        if (i2 > d - 1) {
            fillGap();
            // The line leaves its first entry and runs past the defined points, so each entry from
            // s on is visited: free ones take their share and standard ones are left out. Only the
            // last entry's branch goes on beyond the table's end.
            if (i1 <= seg->EndIndex && seg->EndIndex < i2) {
                for (std::int32_t k = s; k < c; ++k) {
                    const SegmentRecord& ek = seg_(k);
                    const bool free = ek.Kind == SegmentFree;
                    if (k == c - 1) {
                        if (!free)
                            out.Run(std::int64_t{ek.EndIndex} + 1, i2, line);
                        else if (k == s)
                            out.Run(i1, i2, line);
                        else
                            out.Run(ek.FirstIndex, i2 - 1, line);
                    } else if (free) {
                        out.Run(k == s ? i1 : std::int64_t{ek.FirstIndex}, ek.EndIndex, line);
                    }
                }
            } else {
                out.Run(i1, i2, line);
            }
            // Some of the runs above stop at i2 - 1, so the end point is set separately.
            out.Set(i2, level);
            count = i2 + 1;
        } else if (s == e) {
            const bool sFree = seg->Kind == SegmentFree;
            const std::int64_t end = seg->EndIndex;
            // Either both ends lie in the same free entry or both lie after it. Otherwise the line
            // crosses the entry's end, and for a standard entry only the points after that end are
            // written.
            const bool inside = (i1 <= end && i2 <= end && sFree) || (i1 > end && i2 > end);
            if (rightward) {
                if (inside) {
                    if (i1 <= i2)
                        out.Run(i1, i2, line);
                    else
                        out.Run(i2, i1 - 1, line);
                    out.Set(i2, level);
                } else if (i1 <= end && end < i2) {
                    if (sFree) {
                        out.Run(i1, i2, line);
                        out.Set(i2, level);
                    } else {
                        out.Run(end + 1, i2, line);
                    }
                }
            } else {
                if (inside) {
                    out.Run(i2, i1 - 1, line);
                } else if (i2 <= end && end < i1) {
                    if (sFree) {
                        out.Run(i2, i1 - 1, line);
                        out.Set(i2, level);
                    } else {
                        out.Run(end + 1, i1 - 1, line);
                    }
                }
            }
        } else {
            // Free entries between the ends are written whole; the first and last only as far as
            // the line reaches. The test of x against LastDrawX picks whichever index is on the
            // right.
            for (std::int32_t k = s; k <= e; ++k) {
                const SegmentRecord& ek = seg_(k);
                if (ek.Kind != SegmentFree) continue;
                if (k == e)
                    out.Run(ek.FirstIndex, i2 >= i1 ? i2 : i1, line);
                else if (k == s)
                    out.Run(i2 >= i1 ? i1 : i2, ek.EndIndex, line);
                else
                    out.Run(ek.FirstIndex, ek.EndIndex, line);
            }
            if (eMissing) out.Run(std::int64_t{seg_(e).EndIndex} + 1, x > r.LastDrawX ? i2 : i1, line);
        }
    } else if (d == 0) {
        out.Run(std::min(i1, i2), std::max(i1, i2), line);
        // An empty wave has nothing before the line, so the points ahead of it are set to 0 and
        // the stored count covers only written points.
        out.Run(0, std::min(i1, i2) - 1, [](std::int64_t) { return 0.0; });
        count = std::max(i1, i2) + 1;
    } else if (i2 > d - 1) {
        if (i1 >= d) out.Run(d, i1, [from](std::int64_t) { return from; });
        out.Run(i1 + 1, i2, line);
        count = i2 + 1;
    } else {
        // Point i1 was set by the previous vertex and is left out in both directions.
        if (i2 < i1)
            out.Run(i2, i1 - 1, line);
        else
            out.Run(i1 + 1, i2, line);
        out.Set(i2, level);
    }
    finish();
    StoreCount(r, count, step);
    return step;
}

}  // namespace quillon::analog_view
