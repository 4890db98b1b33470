/*
 * Checks, searches and rewrites a wave's segment table in place. Rewrites come down to two steps:
 * SetEnd moves an entry's end, and CloseUp moves the entries behind a gap down and shifts their
 * indices. ReplaceRun builds on these, collapsing or dropping a run and then merging free
 * neighbours. SegmentCount alone marks where the table ends, so shortening it leaves old entries
 * in the storage.
 */
#include "core/SegmentTable.h"

#include <algorithm>

namespace quillon::core {

namespace segtable {

namespace {
void SetEnd(SegmentRecord& e, std::int32_t end) {
    e.EndIndex = end;
    e.Length = end - e.FirstIndex + 1;
}
}  // namespace

bool Tiles(const AnalogWaveRecord& w, std::int64_t pointCount) {
    if (pointCount < 0 || w.SegmentCount < 0) return false;
    if (static_cast<std::size_t>(w.SegmentCount) > w.Segments.size()) return false;
    if (pointCount == 0) return w.SegmentCount == 0;
    // Kept in 64 bits, since one past an EndIndex at the 32-bit limit would overflow.
    std::int64_t next = 0;
    for (std::int32_t i = 0; i < w.SegmentCount; ++i) {
        const SegmentRecord& e = w.Segments[i];
        if (e.Kind != SegmentFree && e.Kind != SegmentStandard) return false;
        if (e.FirstIndex != next || e.StartIndex != e.FirstIndex) return false;
        if (e.EndIndex < e.FirstIndex) return false;
        if (static_cast<std::int64_t>(e.Length) != std::int64_t{e.EndIndex} - e.FirstIndex + 1) return false;
        next = std::int64_t{e.EndIndex} + 1;
    }
    return next == pointCount;
}

bool TilesPrefix(const AnalogWaveRecord& w, std::int64_t pointCount) {
    if (w.SegmentCount < 0 || static_cast<std::size_t>(w.SegmentCount) > w.Segments.size()) return false;
    if (w.SegmentCount == 0) return true;
    // The table's own last end sets the count to test: with a last end of 79 and 100 points, it
    // must tile 80.
    const std::int64_t end = std::int64_t{w.Segments[w.SegmentCount - 1].EndIndex} + 1;
    return end <= pointCount && Tiles(w, end);
}

namespace {
template <typename Before>
std::int32_t FirstNot(const AnalogWaveRecord& w, Before before) {
    // The clamp keeps the search inside the storage even when SegmentCount claims more entries.
    const std::int32_t n = std::clamp<std::int32_t>(
        w.SegmentCount, 0, static_cast<std::int32_t>(w.Segments.size()));
    const auto b = w.Segments.begin();
    return static_cast<std::int32_t>(std::partition_point(b, b + n, before) - b);
}
}  // namespace

std::int32_t FirstEndingAtOrAfter(const AnalogWaveRecord& w, double index) {
    // NaN compares false with every EndIndex, so the search below would stop at entry 0; this
    // predicate gives the entry count, meaning none.
    if (index != index) return FirstNot(w, [](const SegmentRecord&) { return true; });
    return FirstNot(w, [index](const SegmentRecord& e) { return e.EndIndex < index; });
}

std::int32_t FirstEndingAfter(const AnalogWaveRecord& w, double index) {
    if (index != index) return FirstNot(w, [](const SegmentRecord&) { return true; });
    return FirstNot(w, [index](const SegmentRecord& e) { return !(index < e.EndIndex); });
}

void EnsureStorage(AnalogWaveRecord& w, std::int32_t entries) {
    if (entries > 0 && w.Segments.size() < static_cast<std::size_t>(entries)) w.Segments.resize(entries);
}

void ResetToOneFree(AnalogWaveRecord& w, std::int32_t pointCount, bool zeroOtherFields) {
    if (pointCount <= 0) {
        w.SegmentCount = 0;
        return;
    }
    EnsureStorage(w, 1);
    SegmentRecord& e = w.Segments[0];
    if (zeroOtherFields) e = SegmentRecord{};
    e.Kind = SegmentFree;
    e.StartIndex = e.FirstIndex = 0;
    SetEnd(e, pointCount - 1);
    w.SegmentCount = 1;
}

bool EnsureTiles(AnalogWaveRecord& w, std::int32_t pointCount) {
    if (Tiles(w, pointCount)) return false;
    ResetToOneFree(w, pointCount);
    return true;
}

void CloseUp(AnalogWaveRecord& w, std::int32_t dest, std::int32_t source, std::int32_t d) {
    const std::int32_t count = w.SegmentCount;
    if (dest == source && d == 0) return;  // nothing moves
    // Copying upwards in place works because dest never exceeds source, so no entry is overwritten
    // before it is read. When source is already past the end, nothing moves and the table is cut
    // at dest.
    for (std::int32_t s = source; s < count; ++s, ++dest) {
        SegmentRecord e = w.Segments[s];
        e.StartIndex += d;
        e.FirstIndex += d;
        e.EndIndex += d;
        w.Segments[dest] = e;
    }
    w.SegmentCount = std::max(dest, std::int32_t{0});
}

void CollapseRun(AnalogWaveRecord& w, std::int32_t f, std::int32_t l, std::int32_t d) {
    // Taken before CloseUp, which may overwrite entry l.
    const std::int32_t end = w.Segments[l].EndIndex + d;
    SegmentRecord& e = w.Segments[f];
    e.Kind = SegmentFree;
    SetEnd(e, end);
    CloseUp(w, f + 1, l + 1, d);
}

void DropRun(AnalogWaveRecord& w, std::int32_t f, std::int32_t l, std::int32_t d) {
    CloseUp(w, f, l + 1, d);
}

bool MergeFreePair(AnalogWaveRecord& w, std::int32_t i) {
    if (i < 0 || i + 1 >= w.SegmentCount) return false;
    SegmentRecord& a = w.Segments[i];
    const SegmentRecord& b = w.Segments[i + 1];
    if (a.Kind != SegmentFree || b.Kind != SegmentFree) return false;
    SetEnd(a, b.EndIndex);
    CloseUp(w, i + 1, i + 2, 0);
    return true;
}

std::int32_t MergeFreeNeighbours(AnalogWaveRecord& w, std::int32_t f) {
    // The later neighbour goes first, while f is still the entry's index; merging into f - 1
    // removes slot f.
    MergeFreePair(w, f);
    if (f > 0 && MergeFreePair(w, f - 1)) return f - 1;
    return f;
}

std::int32_t ReplaceRun(AnalogWaveRecord& w, std::int32_t f, std::int32_t l, std::int32_t d) {
    // With free 0..9, standard 10..19 and free 20..29, replacing entry 1 with d = -10 ends it at
    // 9, before its start, so it is dropped and the rest merges to 0..19. With d = -4 it becomes
    // 10..15 and merges with both sides to 0..25.
    if (std::int64_t{w.Segments[l].EndIndex} + d < w.Segments[f].FirstIndex) {
        DropRun(w, f, l, d);
        MergeFreePair(w, f - 1);
        return -1;
    }
    CollapseRun(w, f, l, d);
    return MergeFreeNeighbours(w, f);
}

}  // namespace segtable

}  // namespace quillon::core
