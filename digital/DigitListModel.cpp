/*
 * Keeps the text lines of the channel list in step with the rows that lie in the document's
 * visible window. RefreshChannelList is the entry point: depending on its mode it rebuilds
 * everything, appends a row or replaces the tail, then sets the picture height and draws. Rows
 * become lines through EmitRow, which appends at the end, so they must be emitted in row order.
 * Lines count from 1, and LineCount, not the size of the arrays, tells how many are valid.
 */
#include "digital/DigitListModel.h"

#include "digital/DigitRecords.h"
#include "digital/DigitSelection.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>

namespace quillon::digital {
namespace {

// One entry more than the number of lines, as index 0 is unused. The arrays never shrink, so they
// can hold leftovers of deleted lines beyond LineCount.
void GrowTo(DigitListModel& m, int lines) {
    const std::size_t need = static_cast<std::size_t>(lines) + 1;
    if (m.LineKind.size() < need) m.LineKind.resize(need, 0);
    if (m.LineSelected.size() < need) m.LineSelected.resize(need, false);
    if (m.LineText.size() < need) m.LineText.resize(need);
}

bool InWindow(const DigitWaveRecord& d, int line) {
    return d.FirstVisibleLine <= line && line <= d.LastVisibleLine;
}

void AddLine(int slot, int kind, const std::string& name, const std::string& value) {
    AddDigitListLine(slot);
    SetLastListLineKind(slot, kind);
    const int last = DigitWaves[slot].ListLines.LineCount;
    SetDigitListText(slot, last, 1, name);
    SetDigitListText(slot, last, 2, value);
}

void EmitRow(int slot, int i) {
    const DigitWaveRecord& d = DigitWaves[slot];
    const DigitEntryRecord& r = d.Rows[i];
    if (r.IsExpandedBus()) {
        if (InWindow(d, r.FirstLine)) AddLine(slot, LineExpandedBusHead, r.Name, r.ValueText);
        for (int j = 0; j < r.Width; ++j) {
            if (!InWindow(d, r.FirstLine + j + 1)) continue;
            AddLine(slot, j == r.Width - 1 ? LineLastBusMember : LineBusMember,
                    "   " + r.MemberName(j), "B" + std::to_string(r.MemberValues[j]));
        }
    } else if (InWindow(d, r.FirstLine)) {
        AddLine(slot, r.IsBus ? LineCollapsedBus : LineSingleChannel, r.Name, r.ValueText);
    }
}

void RemoveLastLines(int slot, int n) {
    // LineCount is read anew each time because every deletion lowers it; taking the last line also
    // means nothing has to be shifted.
    for (int k = 0; k < n; ++k) DeleteDigitListLine(slot, DigitWaves[slot].ListLines.LineCount);
}

void SetHeight(int slot) {
    const double h = (DigitWaves[slot].ListLines.LineCount + 0.02) * LineHeight;
    DigitWindow().SetListPictureHeight(slot, static_cast<float>(h));
}

void RebuildWhole(int slot) {
    RemoveLastLines(slot, DigitWaves[slot].ListLines.LineCount);
    for (int i = 0; i < DigitWaves[slot].RowCount; ++i) EmitRow(slot, i);
    SetHeight(slot);
}

}  // namespace

void AddDigitListLine(int slot) {
    DigitListModel& m = DigitWaves[slot].ListLines;
    ++m.LineCount;
    GrowTo(m, m.LineCount);
    // Reset by hand, since the slot may still hold a line deleted earlier.
    m.LineKind[m.LineCount] = 0;
    m.LineSelected[m.LineCount] = false;
    m.LineText[m.LineCount] = DigitListLineText{};
}

void SetLastListLineKind(int slot, int kind) {
    DigitListModel& m = DigitWaves[slot].ListLines;
    if (m.LineCount > 0) m.LineKind[m.LineCount] = kind;
}

void SetDigitListText(int slot, int line, int column, const std::string& text) {
    DigitWaveRecord& d = DigitWaves[slot];
    DigitListModel& m = d.ListLines;
    if (line < 1 || line > m.LineCount || column < 1 || column > 2) return;
    // Each column loses a fixed margin from its width before any text is measured against it.
    const int room = d.ListColumnWidths[column] - (column == 1 ? 20 : 17);
    auto fits = [&](const std::string& candidate) {
        return DigitWindow().MeasureListText(slot, candidate) <= room;
    };
    std::string shown;
    bool found = false;
    if (fits(text)) {
        shown = text;
        found = true;
    }
    if (!found) {
        // The longest beginning that fits with "..." after it. A longer
        // beginning is never narrower, so the number of characters kept is
        // searched by halving: a long name costs a few dozen measurements,
        // not one a character.
        auto shortened = [&text](std::size_t keep) { return text.substr(0, keep) + "..."; };
        // Kept lengths: `fitting` fits; `tooLong` and beyond are left out
        // (the whole text is the longest and did not fit).
        std::size_t fitting = 0, tooLong = text.size();
        if (fits(shortened(0))) {
            // For 10 characters of which 6 fit, the tries are 5 (fits), 7 (too long) and 6 (fits);
            // the bounds are then 1 apart and 6 are kept.
            while (tooLong - fitting > 1) {
                const std::size_t middle = fitting + (tooLong - fitting) / 2;
                if (fits(shortened(middle)))
                    fitting = middle;
                else
                    tooLong = middle;
            }
            shown = shortened(fitting);
            found = true;
        }
    }
    // Reached without a result only when even "..." is too wide, so fewer dots are tried. If none
    // fit, the shown text is empty while FullText still keeps the whole.
    for (const char* dots : {"...", "..", "."}) {
        if (found) break;
        if (fits(dots)) {
            shown = dots;
            found = true;
        }
    }
    m.LineText[line].FullText[column] = text;
    m.LineText[line].ShownText[column] = found ? shown : std::string();
}

void DeleteDigitListLine(int slot, int line) {
    DigitListModel& m = DigitWaves[slot].ListLines;
    if (line < 1 || line > m.LineCount) return;
    // Later lines move down by one, so a line number held by a caller may mean another line
    // afterwards.
    for (int k = line; k < m.LineCount; ++k) {
        m.LineKind[k] = m.LineKind[k + 1];
        m.LineSelected[k] = m.LineSelected[k + 1];
        m.LineText[k] = m.LineText[k + 1];
    }
    m.LineSelected[m.LineCount] = false;
    --m.LineCount;
}

int ListLineAtY(int slot, float x, float y) {
    (void)x;
    const DigitListModel& m = DigitWaves[slot].ListLines;
    // Both edges count as inside, and the search runs from the top, so a y exactly on a border
    // gives the upper line. Outside all lines the result is 0.
    for (int k = 1; k <= m.LineCount; ++k)
        if (static_cast<float>(LineHeight * (k - 1)) <= y && y <= static_cast<float>(LineHeight * k))
            return k;
    return 0;
}

void RefreshChannelList(int slot, int mode, int row) {
    CurrentDigitWave = slot;
    DigitWaveRecord& d = DigitWaves[slot];
    switch (mode) {
    case RefreshWhole:
        RebuildWhole(slot);
        break;
    case RefreshAppendRow:
        if (row >= 0 && row < d.RowCount) EmitRow(slot, row);
        SetHeight(slot);
        break;
    case RefreshFromRowExpanded:
    case RefreshFromRowCollapsed: {
        if (row < 0 || row >= d.RowCount) break;
        const DigitEntryRecord& r = d.Rows[row];
        if ((r.FirstLine < d.FirstVisibleLine && !r.IsExpandedBus()) ||
            r.FirstLine > d.LastVisibleLine)
            return;  // nothing of the row is shown: the list stays as drawn
        if (r.FirstLine < d.FirstVisibleLine) {
            // The head lies above the window: the lines above the row cannot
            // be kept by counting, so the whole list is built again.
            RebuildWhole(slot);
            break;
        }
        // Everything from the row's first line on is replaced, because a change in its span moves
        // all rows below it. With 10 lines and s = 7, 4 lines are removed.
        const int s = ListLineOfRow(slot, row);
        const int n = d.ListLines.LineCount;
        if (s <= n) RemoveLastLines(slot, n - s + 1);
        for (int i = row; i < d.RowCount; ++i) EmitRow(slot, i);
        SetHeight(slot);
        break;
    }
    case RefreshFitWindow: {
        if (d.RowCount <= 0) break;
        // When the list is longer than the window, cutting the tail is enough. Otherwise more rows
        // may now fit, so it is emptied and refilled, unless the window starts beyond the last
        // document line.
        if (d.ListLines.LineCount > d.VisibleLines) {
            RemoveLastLines(slot, d.ListLines.LineCount - d.VisibleLines);
            DigitWindow().SetListPictureHeight(
                slot, static_cast<float>((d.VisibleLines + 0.02) * LineHeight));
        } else {
            RemoveLastLines(slot, d.ListLines.LineCount);
            if (d.FirstVisibleLine < DocumentLineCount(d)) {
                for (int i = 0; i < d.RowCount; ++i) EmitRow(slot, i);
                SetHeight(slot);
            }
        }
        break;
    }
    default:
        break;
    }
    DigitWindow().DrawDigitList(slot);
}

}  // namespace quillon::digital
