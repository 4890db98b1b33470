#pragma once
// The segment-table engine: the few rules by which every upkeep of an analog
// wave's segment table rewrites it. Entries 0..SegmentCount - 1 of Segments
// tile the defined points in order; the storage is never shrunk, and entries
// from SegmentCount on are stale and no part of the table.
//
// Every routine here expects a table that tiles its points and indices that
// name entries of it; the upkeeps check that before they call in.
#include "core/AnalogWave.h"

#include <cstdint>

namespace quillon::core {

namespace segtable {

// True when entries 0..SegmentCount - 1 tile points 0..pointCount - 1 in
// order: entry 0 starts at 0, each further entry starts one after the
// previous end, StartIndex = FirstIndex, Length matches, Kind is -1 or 0, and
// the last entry ends at pointCount - 1. No points: no entries.
bool Tiles(const AnalogWaveRecord& w, std::int64_t pointCount);

// True when entries 0..SegmentCount - 1 tile the points 0..q of their own last
// entry (q its EndIndex) with q <= pointCount - 1: a table that may lag behind
// points appended after it. No entries tile nothing.
bool TilesPrefix(const AnalogWaveRecord& w, std::int64_t pointCount);

// Lookups on a table whose EndIndex values increase (any tiling table), each
// a binary search equal to the scan in table order: the first entry i of
// 0..SegmentCount - 1 with EndIndex >= index, respectively EndIndex > index;
// SegmentCount when there is none.
std::int32_t FirstEndingAtOrAfter(const AnalogWaveRecord& w, double index);
std::int32_t FirstEndingAfter(const AnalogWaveRecord& w, double index);

// Makes the storage hold at least `entries` entries (new ones are zeroed).
void EnsureStorage(AnalogWaveRecord& w, std::int32_t entries);

// The whole-table reset: one free entry 0..pointCount - 1 (no entry at all
// for no points). Entry 0 keeps its other fields, or has them zeroed when
// `zeroOtherFields` is set.
void ResetToOneFree(AnalogWaveRecord& w, std::int32_t pointCount, bool zeroOtherFields = false);

// Rebuilds the table as one free entry when it does not tile pointCount
// points. Returns true when it had to.
bool EnsureTiles(AnalogWaveRecord& w, std::int32_t pointCount);

// Entries from `source` on move to `dest` on (dest <= source), whole, their
// three indices shifted by d; the table ends after the last moved entry.
void CloseUp(AnalogWaveRecord& w, std::int32_t dest, std::int32_t source, std::int32_t d);

// Collapses entries f..l into one free entry at f that ends at (EndIndex of l)
// + d and keeps its StartIndex, FirstIndex, WaveType and parameters; the
// entries after l close up behind it, shifted by d.
void CollapseRun(AnalogWaveRecord& w, std::int32_t f, std::int32_t l, std::int32_t d);

// Drops entries f..l; the entries after l close up, shifted by d.
void DropRun(AnalogWaveRecord& w, std::int32_t f, std::int32_t l, std::int32_t d);

// When entries i and i + 1 are both free, i absorbs i + 1 and the entries
// behind move down one slot. Returns true when they merged.
bool MergeFreePair(AnalogWaveRecord& w, std::int32_t i);

// The free entry f absorbs a free entry after it, then a free entry before it
// absorbs f. Returns the index of the free entry that holds f's points.
std::int32_t MergeFreeNeighbours(AnalogWaveRecord& w, std::int32_t f);

// Replaces entries f..l, whose points end d later than before, by one free
// entry over what is left of them, merged with free neighbours; when nothing
// is left of them they are dropped and the free entries on both sides of the
// gap merge. Returns the index of the free entry, or -1 when none is left.
std::int32_t ReplaceRun(AnalogWaveRecord& w, std::int32_t f, std::int32_t l, std::int32_t d);

}  // namespace segtable

}  // namespace quillon::core
