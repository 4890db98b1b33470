/*
 * Reads and writes the logic levels of rows and bus members, where each sample word holds one dot
 * and MemberBits gives the bit that belongs to each member. The selection commands go through
 * ValueOperation or follow the same course: open an undo step, write, clear the selection, then
 * renew the values at the cursor and the list column. Point edit and find look a row up by name
 * instead and scroll to the dot. ComputeValuesAtCursor must run before RefreshValueColumn, which
 * only prints the values already stored in the rows.
 */
#include "digital/DigitValues.h"

#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitWindowPort.h"
#include "digital/Radix.h"
#include "digital/SampleOps.h"

#include <algorithm>
#include <vector>

namespace quillon::digital {
using namespace core;
namespace {

constexpr int PointEditOffFace = 124, PointEditOnFace = 125;
constexpr int FindOffFace = 160, FindOnFace = 162;

// Width 4 gives 15. Width 32 or more is handled apart because shifting a 32-bit value by 32 is
// undefined, and a negative width counts as 0 and gives 0.
std::uint32_t LargestOfWidth(int width) {
    return width >= 32 ? 0xFFFFFFFFu : ((1u << std::max(width, 0)) - 1u);
}

// Calls `member(row, j, first, count)` for every selected target, rows in
// order and members 0..Width-1.
template <typename F>
void ForEachTarget(DigitWaveRecord& d, F member) {
    // A selected row is reported once for each member with the same range, and its members' own
    // selections are then ignored. Members count separately only in an expanded bus. Both ends are
    // included, so 10 to 14 gives a count of 5.
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        if (r.DataSelected) {
            for (int j = 0; j < r.Width; ++j) member(r, j, true, r.SelStart, r.SelEnd - r.SelStart + 1);
        } else if (r.IsExpandedBus()) {
            for (int j = 0; j < r.Width; ++j)
                if (r.MemberDataSelected[j])
                    member(r, j, false, r.MemberSelStart[j],
                           r.MemberSelEnd[j] - r.MemberSelStart[j] + 1);
        }
    }
}

template <typename F>
void ValueOperation(int slot, F write) {
    // The step opens before UpdateWaveLength so that the undo copy holds the document from before
    // any change. It ends when this function returns, after the refreshes, and is withdrawn if
    // nothing changed.
    DigitEditStep step(slot);
    UpdateWaveLength(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    ForEachTarget(d, [&](DigitEntryRecord& r, int j, bool wholeRow, std::int32_t first,
                         std::int32_t count) {
        // Each range is announced to the step; a write outside the announced words would escape
        // the comparison and could lose its undo.
        step.MayWrite(first, first + count - 1);
        write(d, r, j, wholeRow, first, count);
    });
    // Only now can the selection go, since the loop above takes its targets from it.
    ClearDigitSelection(slot);
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
}

// The value of a row or member at a dot (0 at or beyond its Length).
std::uint32_t ValueAt(const DigitWaveRecord& d, const NamedTarget& t, std::int32_t dot) {
    const DigitEntryRecord& r = d.Rows[t.row];
    if (dot > r.Length - 1 || dot < 0) return 0;
    if (t.isMember) return static_cast<std::uint32_t>(samples::LevelAt(d, dot, r.MemberBits[t.member]));
    std::uint32_t value = 0;
    for (int j = 0; j < r.Width; ++j)
        value = (value << 1) | static_cast<std::uint32_t>(samples::LevelAt(d, dot, r.MemberBits[j]));
    return value;
}

// After point edit and find: the dot becomes the first shown, the cursor
// keeps its place on screen, and the value column follows.
void ScrollToDot(int slot, std::int32_t dot) {
    DigitWaveRecord& d = DigitWaves[slot];
    d.FirstVisibleDot = dot;
    d.LastVisibleDot = dot + d.VisibleDots;
    DigitWindow().RedrawDigitWave(slot, true, true);
    // The cursor's dot is derived from its screen place and the new first dot: with CursorX three
    // DotPixels from the left, Zoom 2 and first dot 100, it becomes 106. It must be set before the
    // values at the cursor are computed.
    d.CursorDot = MakeWhole(d.CursorX / DotPixels * d.Zoom + d.FirstVisibleDot);
    if (d.CursorDot < d.FirstVisibleDot) d.CursorDot = d.FirstVisibleDot;
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
}

}  // namespace

void ComputeValuesAtCursor(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const std::int32_t dot = d.CursorDot;
    // Guards the array access below; a cursor before the first word or past the last one reads as
    // level 0 in every row.
    const bool inArray = dot >= 0 && static_cast<std::size_t>(dot) < d.Samples.size();
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        std::uint32_t value = 0;
        // Each row has its own Length, so a row that ends before the cursor shows 0 even where the
        // shared word has bits set.
        if (dot > r.Length - 1 || !inArray) {
            for (int j = 0; j < r.Width; ++j) r.MemberValues[j] = 0;
        } else {
            const auto word = static_cast<std::uint32_t>(d.Samples[static_cast<std::size_t>(dot)]);
            for (int j = 0; j < r.Width; ++j) {
                // With MemberBits 5 and 2 and a word in which only bit 5 is set, the levels are 1
                // and 0 and the value is 2.
                const std::uint32_t level = (word >> r.MemberBits[j]) & 1u;
                value = (value << 1) | level;
                r.MemberValues[j] = static_cast<std::uint8_t>(level);
            }
        }
        r.ValueText = RadixValueText(r.Radix, r.Width, value);
    }
}

void RefreshValueColumn(int slot) {
    const DigitWaveRecord& d = DigitWaves[slot];
    auto shown = [&](int line) { return d.FirstVisibleLine <= line && line <= d.LastVisibleLine; };
    int n = 1;
    auto write = [&](const std::string& text) {
        if (n <= d.ListLines.LineCount) SetDigitListText(slot, n, 2, text);
        ++n;
    };
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (shown(r.FirstLine)) write(r.ValueText);
        if (!r.IsExpandedBus()) continue;
        for (int j = 0; j < r.Width; ++j)
            if (shown(r.FirstLine + j + 1)) write("B" + std::to_string(r.MemberValues[j]));
    }
    DigitWindow().DrawDigitList(slot);
}

void SetSelectionLow(int slot) {
    ValueOperation(slot, [](DigitWaveRecord& d, DigitEntryRecord& r, int j, bool, std::int32_t first,
                            std::int32_t count) { samples::SetLevel(d, first, count, r.MemberBits[j], 0); });
}

void SetSelectionHigh(int slot) {
    ValueOperation(slot, [](DigitWaveRecord& d, DigitEntryRecord& r, int j, bool, std::int32_t first,
                            std::int32_t count) { samples::SetLevel(d, first, count, r.MemberBits[j], 1); });
}

void InvertSelection(int slot) {
    ValueOperation(slot, [](DigitWaveRecord& d, DigitEntryRecord& r, int j, bool, std::int32_t first,
                            std::int32_t count) { samples::Invert(d, first, count, r.MemberBits[j]); });
}

void ClockSelection(int slot) {
    ValueOperation(slot, [](DigitWaveRecord& d, DigitEntryRecord& r, int j, bool, std::int32_t first,
                            std::int32_t count) { samples::Clock(d, first, count, r.MemberBits[j]); });
}

void SetSelectionArbitrary(int slot, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    ValueOperation(slot, [v](DigitWaveRecord& d, DigitEntryRecord& r, int j, bool wholeRow,
                             std::int32_t first, std::int32_t count) {
        // A whole row spreads the value over its members from the top bit down: 10 in a row of
        // width 4 writes 1, 0, 1, 0. A member selected alone takes bit 0. A shift of 32 or more
        // would be undefined, so those members get 0.
        const int shift = wholeRow ? r.Width - 1 - j : 0;
        const int level = shift < 32 ? static_cast<int>((v >> shift) & 1u) : 0;
        samples::SetLevel(d, first, count, r.MemberBits[j], level);
    });
}

void CountSelection(int slot, std::int32_t start, std::int32_t maximum, std::int32_t increment,
                    std::int32_t firstDot, std::int32_t lastDot, std::int32_t hold) {
    DigitEditStep step(slot);
    // The dots come from the arguments, not from the stored selection ranges, so one announcement
    // covers all targets.
    step.MayWrite(firstDot, lastDot);
    DigitWaveRecord& d = DigitWaves[slot];
    const std::int32_t count = lastDot - firstDot + 1;
    std::vector<std::int32_t> bits;
    bits.reserve(MaxChannels);
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        if (r.DataSelected) {
            bits.clear();
            for (int j = 0; j < r.Width; ++j) bits.push_back(r.MemberBits[j]);
            // The row is extended to lastDot before the count is written into it. The bits passed
            // on keep member order.
            EnsureRowLength(slot, i, lastDot);
            samples::Count(d, firstDot, count, start, maximum, increment, hold, bits);
        } else if (r.IsExpandedBus()) {
            for (int j = 0; j < r.Width; ++j) {
                if (!r.MemberDataSelected[j]) continue;
                // A member selected alone counts by itself on a single bit, starting afresh from
                // the same start value.
                bits.assign(1, r.MemberBits[j]);
                EnsureRowLength(slot, i, lastDot);
                samples::Count(d, firstDot, count, start, maximum, increment, hold, bits);
            }
        }
    }
    ClearDigitSelection(slot);
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
}

// The first match in row order wins, and a bus name is tested before its members. Members are
// searched even while the bus is collapsed. Callers recognise a failed search by a negative row.
NamedTarget FindRowByName(int slot, const std::string& name) {
    const DigitWaveRecord& d = DigitWaves[slot];
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (r.Name == name) return NamedTarget{i, false, 0};
        if (!r.IsBus) continue;
        for (int j = 0; j < r.Width; ++j)
            if (r.MemberName(j) == name) return NamedTarget{i, true, j};
    }
    return NamedTarget{};
}

std::optional<std::int32_t> LargestValueFor(int slot, const std::string& name) {
    const NamedTarget t = FindRowByName(slot, name);
    if (t.row < 0) return std::nullopt;
    if (t.isMember) return 1;
    return static_cast<std::int32_t>(LargestOfWidth(DigitWaves[slot].Rows[t.row].Width));
}

bool EditPointValue(int slot, const std::string& name, std::int32_t dot, std::int32_t value) {
    const NamedTarget t = FindRowByName(slot, name);
    // Refused before the edit opens, so a wrong name or a negative dot leaves the undo copy and
    // the changed flag alone.
    if (t.row < 0 || dot < 0) return false;
    // Opens the edit without a DigitEditStep, so writing the value already there still counts as
    // an edit.
    BeginDigitEdit(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    // A dot past the end lengthens the document: dot 99 gives SampleLength 100 and 101 words, the
    // last one spare. The words must exist before SetLevel writes to them.
    if (d.SampleLength < dot + 1) {
        d.SampleLength = dot + 1;
        ResizeWords(d.Samples, static_cast<std::size_t>(dot) + 2);
    }
    DigitEntryRecord& r = d.Rows[t.row];
    if (r.Length < dot + 1) r.Length = dot + 1;
    const std::uint32_t cap = t.isMember ? 1u : LargestOfWidth(r.Width);
    // The value is limited rather than refused: 20 in a row of width 4 becomes 15, a negative
    // value becomes 0, and a member takes at most 1.
    const std::uint32_t v = std::min(static_cast<std::uint32_t>(std::max(value, 0)), cap);
    if (t.isMember) {
        samples::SetLevel(d, dot, 1, r.MemberBits[t.member], static_cast<int>(v));
    } else {
        for (int j = 0; j < r.Width; ++j)
            samples::SetLevel(d, dot, 1, r.MemberBits[j], static_cast<int>((v >> (r.Width - 1 - j)) & 1u));
    }
    ScrollToDot(slot, dot);
    return true;
}

void FindDotValue(int slot, const std::string& name, std::int32_t dot, std::string& valueText) {
    const NamedTarget t = FindRowByName(slot, name);
    // An unknown name leaves valueText and the view untouched. A dot at or past the row's Length
    // still scrolls and reports 0.
    if (t.row < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    const DigitEntryRecord& r = d.Rows[t.row];
    const std::uint32_t value = ValueAt(d, t, dot);
    valueText = t.isMember ? "B" + std::to_string(value) : RadixValueText(r.Radix, r.Width, value);
    ScrollToDot(slot, dot);
}

void ToggleDigitPointEditMode() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.PointEditMode) {
        d.PointEditMode = false;
        Ui().SetFace("EditPointAresBtn", PointEditOffFace);
    } else {
        d.PointEditMode = true;
        Ui().SetFace("EditPointAresBtn", PointEditOnFace);
        // Entering the mode discards the last entry; the status bar sees -1 and the missing value
        // and empties its fields. Find uses the same EditDot and EditName, so entering either mode
        // resets them for both.
        d.EditDot = -1;
        d.EditValue.reset();
        d.EditName.clear();
    }
    RefreshDigitStatusBar();
}

void ToggleFindMode() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.FindMode) {
        d.FindMode = false;
        Ui().SetFace("FindAresBtn", FindOffFace);
    } else {
        d.FindMode = true;
        Ui().SetFace("FindAresBtn", FindOnFace);
        d.EditDot = -1;
        d.FoundValueText.clear();
        d.EditName.clear();
    }
    // Comes last because the panel is chosen from the flag just changed. While point edit is on,
    // its panel still takes precedence.
    RefreshDigitStatusBar();
}

void FillChannelNameList() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    const DigitWaveRecord& d = DigitWaves[slot];
    std::vector<std::string> items;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        items.push_back(r.Name);
        if (r.IsBus)
            for (int j = 0; j < r.Width; ++j) items.push_back("  " + r.MemberName(j));
    }
    // The first entry equal to EditName is selected; -1 is passed when none matches, as when the
    // list is empty.
    int selected = -1;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k] == d.EditName) {
            selected = static_cast<int>(k);
            break;
        }
    Ui().SetListItems("cmbName", items, selected);
}

}  // namespace quillon::digital
