/*
 * Changes the row list of one document slot and keeps what depends on it in step: lengths, line
 * numbers, scroll bar and view. Expanding or collapsing one bus shifts the rows below it in place.
 * Sorting, assembling, splitting and dragging first call BeginDigitEdit, then build a new vector
 * of rows and hand it to WriteRows, which sets RowCount and renumbers. Apart from dragging and the
 * length functions, the operations end by redrawing the traces and refreshing the channel list.
 */
#include "digital/DigitRows.h"

#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitSelection.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>
#include <vector>

namespace quillon::digital {
namespace {

// Holds one word more than the length, so dots 0 to length can be indexed: length 100 gives 101
// words. A negative length counts as 0 and still leaves one word.
void ResizeSamples(DigitWaveRecord& d, std::int32_t length) {
    ResizeWords(d.Samples, static_cast<std::size_t>(std::max(length, 0)) + 1);
}

// A row takes part in assembling, splitting and dragging: list-selected, or
// an expanded bus with a selected member line.
bool IsPicked(const DigitEntryRecord& r) {
    return r.ListSelected || (r.IsExpandedBus() && r.AnyMemberListSelected());
}

void ClearSelectionFields(DigitEntryRecord& r) {
    r.DataSelected = false;
    r.ListSelected = false;
    r.SelDrawStart = r.SelDrawEnd = 0.0f;
    r.SelStart = r.SelEnd = 0;
    r.MemberDataSelected.fill(false);
    r.MemberListSelected.fill(false);
    r.MemberSelDrawStart.fill(0.0f);
    r.MemberSelDrawEnd.fill(0.0f);
    r.MemberSelStart.fill(0);
    r.MemberSelEnd.fill(0);
}

// Writes a new row list back from index 0 with the chain of first lines.
void WriteRows(DigitWaveRecord& d, std::vector<DigitEntryRecord>& rows) {
    // Rows keeps at least one element beyond the list and is not cut when the list shrinks, so
    // RowCount, not Rows.size(), tells how many rows are in use. The passed rows are moved from.
    if (d.Rows.size() < rows.size() + 1) d.Rows.resize(rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) d.Rows[i] = std::move(rows[i]);
    d.RowCount = static_cast<int>(rows.size());
    RenumberLines(d);
}

// After a collapse or an assembly: a window that shows no line while lines
// remain moves up so that the last lines fill it.
void KeepLinesInView(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const int lines = DocumentLineCount(d);
    if (lines > 0 && d.FirstVisibleLine >= lines) {
        d.FirstVisibleLine = std::max(0, lines - d.VisibleLines);
        d.LastVisibleLine = d.FirstVisibleLine + d.VisibleLines - 1;
    }
}

// The bar for the present lines; true when its state changed.
bool FitBar(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const bool need = DocumentLineCount(d) > d.VisibleLines;
    if (need == d.VScrollVisible) return false;
    SetVerticalScrollVisible(slot, need);
    return true;
}

}  // namespace

void UpdateWaveLength(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    std::int32_t longest = 0;
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        // A row's own selection takes precedence over its members'. SelEnd is inclusive, hence the
        // + 1: SelEnd 99 on a row of length 80 makes it 100.
        if (r.DataSelected) {
            if (r.Length < r.SelEnd + 1) r.Length = r.SelEnd + 1;
        } else if (r.IsExpandedBus() && r.AnyMemberDataSelected()) {
            std::int32_t m = -1;
            bool any = false;
            for (int j = 0; j < r.Width; ++j)
                if (r.MemberDataSelected[j] && (!any || r.MemberSelEnd[j] > m)) {
                    m = r.MemberSelEnd[j];
                    any = true;
                }
            if (r.Length < m + 1) r.Length = m + 1;
        }
        longest = std::max(longest, r.Length);
    }
    d.SampleLength = longest;
    ResizeSamples(d, d.SampleLength);
}

void EnsureRowLength(int slot, int row, std::int32_t lastDot) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (row < 0 || row >= d.RowCount) return;
    if (d.Rows[row].Length < lastDot + 1) d.Rows[row].Length = lastDot + 1;
    // Checked apart from the row, as another row may already be long enough. Samples has its own
    // test because RecomputeWaveLength can lower SampleLength and leave a longer buffer, which
    // must not be cut here.
    if (d.SampleLength < lastDot + 1) {
        d.SampleLength = lastDot + 1;
        if (d.Samples.size() < static_cast<std::size_t>(d.SampleLength) + 1)
            ResizeSamples(d, d.SampleLength);
    }
}

void RecomputeWaveLength(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    std::int32_t longest = 0;
    for (int i = 0; i < d.RowCount; ++i) longest = std::max(longest, d.Rows[i].Length);
    d.SampleLength = longest;
}

void ExpandBusRow(int slot, int row) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (row < 0 || row >= d.RowCount || !d.Rows[row].IsBus || d.Rows[row].Expanded) return;
    for (int k = row + 1; k < d.RowCount; ++k) d.Rows[k].FirstLine += d.Rows[row].Width;
    d.Rows[row].Expanded = true;
    const int lines = DocumentLineCount(d);
    int mode = RefreshFromRowExpanded;
    if (lines > d.VisibleLines) {
        SetVerticalScrollVisible(slot, true);
    } else {
        // Everything fits, so a scrolled window returns to the top. That also moves the lines
        // above the bus, so the whole list needs a refresh.
        if (d.FirstVisibleLine > 0) {
            d.FirstVisibleLine = 0;
            d.LastVisibleLine = d.VisibleLines - 1;
            mode = RefreshWhole;
        }
        SetVerticalScrollVisible(slot, false);
    }
    DigitWindow().RedrawDigitWave(slot, true, true);
    RefreshChannelList(slot, mode, row);
}

void CollapseBusRow(int slot, int row) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (row < 0 || row >= d.RowCount || !d.Rows[row].IsExpandedBus()) return;
    int mode = RefreshFromRowCollapsed;
    // Undoes the shift made by ExpandBusRow. The guard above matters: a second collapse would
    // subtract Width again and make line numbers overlap.
    for (int k = row + 1; k < d.RowCount; ++k) d.Rows[k].FirstLine -= d.Rows[row].Width;
    d.Rows[row].Expanded = false;
    const int lines = DocumentLineCount(d);
    if (d.FirstVisibleLine > 0) {
        ScrollLinesUp(slot, d.Rows[row].Width);
        mode = RefreshWhole;
    }
    if (lines <= d.VisibleLines) {
        SetVerticalScrollVisible(slot, false);
        d.FirstVisibleLine = 0;
        d.LastVisibleLine = d.VisibleLines - 1;
    } else {
        KeepLinesInView(slot);
    }
    DigitWindow().RedrawDigitWave(slot, true, true);
    RefreshChannelList(slot, mode, row);
}

void ExpandAllBuses(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    for (int i = 0; i < d.RowCount; ++i)
        if (d.Rows[i].IsBus) d.Rows[i].Expanded = true;
    RenumberLines(d);
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    const bool frame = FitBar(slot);
    DigitWindow().RedrawDigitWave(slot, frame, true);
    RefreshChannelList(slot, RefreshWhole, 0);
}

void CloseAllBuses(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    for (int i = 0; i < d.RowCount; ++i) {
        // With every bus closed each row takes exactly one line, so its index is its line number.
        d.Rows[i].FirstLine = i;
        d.Rows[i].Expanded = false;
    }
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    const bool frame = FitBar(slot);
    if (d.VScrollVisible) KeepLinesInView(slot);
    DigitWindow().RedrawDigitWave(slot, frame, true);
    RefreshChannelList(slot, RefreshWhole, 0);
}

// Character codes decide, not numeric value: "D10" against "D2" gives 0 because '1' is below '2',
// so D10 sorts first. "D10" against "D1" gives 1, as b runs out.
int CompareNames(const std::string& a, const std::string& b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= a.size()) return 0;  // a ran out first: a sorts before
        if (i >= b.size()) return 1;
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca > cb) return 1;
        if (ca < cb) return 0;
    }
    return 0;
}

void SortChannels(int slot, int direction) {
    BeginDigitEdit(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    // Ascending swaps on 1, strictly after. Descending swaps on 0, which also covers equal names,
    // so do not rely on rows of the same name keeping their order.
    const int want = direction == 1 ? 1 : 0;
    std::vector<int> order(static_cast<std::size_t>(d.RowCount));
    for (int i = 0; i < d.RowCount; ++i) order[i] = i;
    for (int i = 0; i < d.RowCount; ++i) {
        // Only indexes are swapped while d.Rows stays put, so this pointer remains valid; it
        // follows each swap to the name now at position i.
        const std::string* cur = &d.Rows[order[i]].Name;
        for (int k = i + 1; k < d.RowCount; ++k) {
            if (CompareNames(*cur, d.Rows[order[k]].Name) == want) {
                cur = &d.Rows[order[k]].Name;
                std::swap(order[i], order[k]);
            }
        }
    }
    std::vector<DigitEntryRecord> rows;
    rows.reserve(order.size());
    for (int i : order) rows.push_back(d.Rows[i]);
    WriteRows(d, rows);
    DigitWindow().RedrawDigitWave(slot, false, true);
    RefreshChannelList(slot, RefreshWhole, 0);
}

void AssembleBus(int slot, const std::string& name, int radix, int startNumber) {
    BeginDigitEdit(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    DigitEntryRecord bus;
    bus.Radix = radix;
    bus.IsBus = true;
    bus.Name = name;
    bus.StartNumber = startNumber;
    int picked = 0;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (!IsPicked(r)) continue;
        // A row picked through a single member line still gives all its members. A one-channel row
        // and an 8-member bus make a bus of width 9; members past MaxChannels are left out.
        for (int j = 0; j < r.Width && bus.Width < MaxChannels; ++j)
            bus.MemberBits[bus.Width++] = r.MemberBits[j];
        bus.Length = std::max(bus.Length, r.Length);
        ++picked;
    }
    // With fewer than two source rows the row list stays, but the selection is dropped and the
    // view refreshed.
    if (picked <= 1) {
        ClearRowSelection(slot);
        SetDataSelected(slot, false);
        DigitWindow().RedrawDigitWave(slot, false, true);
        RefreshChannelList(slot, RefreshWhole, 0);
        return;
    }
    std::vector<DigitEntryRecord> rows;
    bool placed = false;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (IsPicked(r)) {
            if (!placed) rows.push_back(bus);
            placed = true;
        } else {
            rows.push_back(r);
            ClearSelectionFields(rows.back());
        }
    }
    ClearRowSelection(slot);
    WriteRows(d, rows);
    const int lines = DocumentLineCount(d);
    if (lines <= d.VisibleLines && d.VScrollVisible) {
        SetVerticalScrollVisible(slot, false);
        DigitWindow().RedrawDigitWave(slot, true, true);
    } else {
        KeepLinesInView(slot);
        DigitWindow().RedrawDigitWave(slot, false, true);
    }
    SetDataSelected(slot, false);
    ComputeValuesAtCursor(slot);
    RefreshChannelList(slot, RefreshWhole, 0);
}

void SplitBus(int slot) {
    BeginDigitEdit(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    std::vector<DigitEntryRecord> rows;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (!IsPicked(r)) {
            rows.push_back(r);
            ClearSelectionFields(rows.back());
            continue;
        }
        for (int j = 0; j < r.Width; ++j) {
            DigitEntryRecord c;
            c.Radix = r.Radix;
            c.IsBus = false;
            c.Width = 1;
            c.Expanded = false;
            // A plain row keeps its own name; only a bus names its members one by one. Each
            // channel takes the radix and full length of its source row.
            c.Name = r.IsBus ? r.MemberName(j) : r.Name;
            c.StartNumber = 0;
            c.MemberBits[0] = r.MemberBits[j];
            c.Length = r.Length;
            c.ValueText = r.ValueText;
            c.MemberValues[0] = r.MemberValues[j];
            rows.push_back(std::move(c));
        }
    }
    // Refills the store with default rows, so nothing of the old list remains past the new
    // RowCount. This must wait until the loop ends, as r refers into d.Rows.
    d.Rows.assign(rows.size() + 1, DigitEntryRecord{});
    WriteRows(d, rows);
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    const bool frame = FitBar(slot);
    DigitWindow().RedrawDigitWave(slot, frame, true);
    ComputeValuesAtCursor(slot);
    RefreshChannelList(slot, RefreshWhole, 0);
}

void MoveDraggedRows(int slot) {
    BeginDigitEdit(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    const std::optional<int> target = RowAtListLine(slot, d.DropLine);
    // A member line resolves to its bus, so a drop there counts as a drop on the whole bus.
    if (!target || IsPicked(d.Rows[*target])) return;  // no valid target: order kept
    const int t = *target;
    std::vector<DigitEntryRecord> rows;
    rows.reserve(static_cast<std::size_t>(d.RowCount));
    // Dragged rows keep their selection flags, whereas appendCleared wipes those of the others, so
    // the block is still selected after the move.
    auto appendDragged = [&] {
        for (int k = 0; k < d.RowCount; ++k)
            if (IsPicked(d.Rows[k])) rows.push_back(d.Rows[k]);
    };
    auto appendCleared = [&](int i) {
        rows.push_back(d.Rows[i]);
        ClearSelectionFields(rows.back());
    };
    for (int i = 0; i < d.RowCount; ++i) {
        if (i == t) {
            // Rows A B C D with A and C dragged onto D become B D A C when moving down and B A C D
            // otherwise. The block is added once, at the target; picked rows are skipped
            // elsewhere.
            if (!d.DragMovingDown) {
                appendDragged();
                appendCleared(t);
            } else {
                appendCleared(t);
                appendDragged();
            }
        } else if (!IsPicked(d.Rows[i])) {
            appendCleared(i);
        }
    }
    WriteRows(d, rows);
}

}  // namespace quillon::digital
