/*
 * Copies, cuts, deletes and pastes points of analog waves through one shared list of levels. Each
 * command makes the active window's slot current and checks its preconditions before touching the
 * clipboard or the wave. Edits change the points first and the segment table second, so that both
 * describe the same range again. Only levels are carried, since X is just the index, and a paste
 * goes to the end of the wave whatever is selected.
 */
#include "core/Clipboard.h"

#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/SegmentTable.h"
#include "core/SegmentUpkeep.h"
#include "core/Selection.h"
#include "core/Undo.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace quillon::core {

namespace {
// The active analog slot made the current wave; -1 when there is none.
int TakeActiveSlot() {
    int slot = ActiveAnalogSlot();
    if (slot >= 0) CurrentAnalogWave = slot;
    return slot;
}

// The points the clipboard can add to the wave.
std::int32_t PasteRoom(const AnalogWaveRecord& w) {
    // With MaxDots 1000, at least 1000 stored points, DataDots 990 and 25 levels held, the result
    // is 10. A wave at or over capacity gives 0, not a negative count.
    const std::int64_t capacity = std::min<std::int64_t>(w.MaxDots, static_cast<std::int64_t>(w.Points.size()));
    const std::int64_t room = std::max<std::int64_t>(capacity - w.DataDots, 0);
    const std::int64_t held = std::min<std::int64_t>(std::max(ClipPointCount, 0), static_cast<std::int64_t>(ClipPoints.size()));
    return static_cast<std::int32_t>(std::min(held, room));
}

// Cut and Delete: the selection is resolved first (a Select All takes the
// whole wave), then the selected points are removed, exactly SelStart..SelEnd.
void RemoveSelection(bool toClipboard) {
    const int slot = TakeActiveSlot();
    if (slot < 0) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    if (!w.HasSelection) return;
    if (!ResolveSelection(w.SelPixel1, w.SelPixel2) || !SelectionUsable(w)) return;
    if (toClipboard) SetPasteAvailable(true);
    // SelStart and SelEnd are still read below, so ClearSelection must leave these two indices in
    // place.
    ClearSelection();
    BeginPointEdit();
    // The levels have to be copied before ClosePointGap overwrites them.
    if (toClipboard) {
        ClipPointCount = w.SelEnd - w.SelStart + 1;
        CopySelectionToClipboard(w);
    }
    ClosePointGap(w);
    RemoveRangeFromSegments(w);
    FinishPointEdit({.clearSelection = false,
                     .fullRedraw = false,
                     .updateViewButtons = true,
                     .refreshInsertAvailability = true});
}
}  // namespace

void CopySelection() {
    const int slot = TakeActiveSlot();
    if (slot < 0) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    if (!w.HasSelection) return;
    if (!ResolveSelection(w.SelPixel1, w.SelPixel2) || !SelectionUsable(w)) return;
    SetPasteAvailable(true);
    // Set before the call, because CopySelectionToClipboard takes the number of points from this
    // global.
    ClipPointCount = w.SelEnd - w.SelStart + 1;
    CopySelectionToClipboard(w);
}

void CutSelection() { RemoveSelection(true); }

void DeleteSelection() { RemoveSelection(false); }

void PasteClipboardPoints() {
    const int slot = TakeActiveSlot();
    if (slot < 0) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    if (ClipPointCount <= 0) return;
    // Refusal begins one point below capacity: with MaxDots 1000, a wave of 999 points takes no
    // paste.
    if (w.DataDots >= w.MaxDots - 1) {
        platform::ShowMessage(LanguageIndex == LanguageChinese ? "波形点数达到上限" : "Waveform Dots up limit",
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
        return;
    }
    ClearSelection();
    BeginPointEdit();
    AppendClipboardPoints(w);
    AddPastedSegment(w);
    hooks::UpdateViewButtons();
    hooks::RedrawAnalogWave(slot, false);
    RefreshInsertAvailability();
}

void CopySelectionToClipboard(const AnalogWaveRecord& w) {
    const std::int64_t available = static_cast<std::int64_t>(w.Points.size()) - w.SelStart;
    // A range outside the stored points empties the clipboard, so older contents do not survive a
    // failed copy.
    if (ClipPointCount <= 0 || w.SelStart < 0 || ClipPointCount > available) {
        ClipPoints.clear();
        ClipPointCount = 0;
        return;
    }
    ClipPoints.resize(static_cast<std::size_t>(ClipPointCount));
    const WavePoint* source = w.Points.data() + w.SelStart;
    for (std::int32_t i = 0; i < ClipPointCount; ++i) ClipPoints[i] = source[i].Y;
}

void ClosePointGap(AnalogWaveRecord& w) {
    const std::int32_t n = w.SelEnd - w.SelStart + 1;
    if (n <= 0 || w.SelStart < 0 || w.SelEnd >= w.DataDots) return;
    // Removing 2..4 from ten points moves levels 5..9 to 2..6 and leaves DataDots 7. The vector
    // keeps its size, which leaves room for a later paste.
    for (std::int32_t from = w.SelEnd + 1, to = w.SelStart; from < w.DataDots; ++from, ++to)
        w.Points[to].Y = w.Points[from].Y;
    w.DataDots -= n;
    w.LastIndex = w.DataDots - 1;
}

void AppendClipboardPoints(AnalogWaveRecord& w) {
    // DataDots is not raised here. AddPastedSegment works out the same room from the unchanged
    // count and raises it, so it must run second.
    const std::int32_t c = PasteRoom(w);
    WavePoint* target = w.Points.data() + w.DataDots;
    for (std::int32_t i = 0; i < c; ++i)
        target[i] = WavePoint{static_cast<double>(w.DataDots + i), ClipPoints[i]};
}

void AddPastedSegment(AnalogWaveRecord& w) {
    const std::int32_t c = PasteRoom(w);
    if (c <= 0) return;
    segtable::EnsureTiles(w, w.DataDots);
    const std::int32_t n = w.SegmentCount;
    // Storage grows before the reference to the last segment is taken, as a reallocation would
    // leave that reference dangling.
    segtable::EnsureStorage(w, n + 1);
    if (n == 0) {
        SegmentRecord e{};
        e.Kind = SegmentFree;
        e.EndIndex = c - 1;
        e.Length = c;
        w.Segments[0] = e;
        w.SegmentCount = 1;
    } else if (SegmentRecord& last = w.Segments[n - 1]; last.Kind == SegmentFree) {
        // A free segment 900..989 that takes 10 points becomes 900..999 with Length 100; after a
        // standard segment a new free one starts instead.
        last.EndIndex += c;
        last.Length = last.EndIndex - last.FirstIndex + 1;
    } else {
        SegmentRecord e{};
        e.Kind = SegmentFree;
        e.StartIndex = e.FirstIndex = last.EndIndex + 1;
        e.EndIndex = last.EndIndex + c;
        e.Length = c;
        w.Segments[n] = e;
        w.SegmentCount = n + 1;
    }
    w.DataDots += c;
    w.LastIndex = w.DataDots - 1;
}

}  // namespace quillon::core
