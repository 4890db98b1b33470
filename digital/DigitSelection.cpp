/*
 * Maps list pixels to model lines and those to rows or bus members, and writes the selection flags
 * and dot ranges on the rows. Lookups from line to row go through TargetOfLine, so selecting,
 * dropping and evaluating agree on what a line shows. The select-entire functions clear the old
 * selection first, since SelectRowAtLine only adds. Order matters there: SetDataSelected with off
 * also resets both modes, so a mode is set after that call.
 */
#include "digital/DigitSelection.h"

#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "digital/DigitWindowPort.h"

namespace quillon::digital {
using namespace core;
namespace {

// What lies on a document line: a row's head line, or member j of an
// expanded bus.
struct LineTarget {
    int row = -1;
    bool isMember = false;
    int member = 0;
};

std::optional<LineTarget> TargetOfLine(const DigitWaveRecord& d, int line) {
    if (line <= 0) return std::nullopt;
    const int L = d.FirstVisibleLine + line - 1;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (r.FirstLine == L) return LineTarget{i, false, 0};
        if (r.IsExpandedBus() && r.FirstLine < L && L <= r.FirstLine + r.Width)
            return LineTarget{i, true, L - r.FirstLine - 1};
    }
    return std::nullopt;
}

}  // namespace

int ListLineFromY(int slot, float y) {
    const DigitWaveRecord& d = DigitWaves[slot];
    for (int k = 1; k <= d.ListLines.LineCount; ++k)
        if (y <= static_cast<float>(LineHeight * k)) return k;
    return 0;
}

std::optional<int> RowAtListLine(int slot, int line) {
    std::optional<LineTarget> t = TargetOfLine(DigitWaves[slot], line);
    if (!t) return std::nullopt;
    return t->row;
}

int ListLineOfRow(int slot, int row) {
    const DigitWaveRecord& d = DigitWaves[slot];
    return d.Rows[row].FirstLine - d.FirstVisibleLine + 1;
}

void LocateRowAtLine(int slot, int line) {
    std::optional<LineTarget> t = TargetOfLine(DigitWaves[slot], line);
    if (!t) return;
    EvaluateRow = t->row;
    EvaluateIsMember = t->isMember;
    // On a head line EvaluateMember keeps its former value, so it has meaning only while
    // EvaluateIsMember is set.
    if (t->isMember) EvaluateMember = t->member;
}

void SelectRowAtLine(int slot, int line) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (std::optional<LineTarget> t = TargetOfLine(d, line)) {
        DigitEntryRecord& r = d.Rows[t->row];
        if (!t->isMember) {
            r.ListSelected = true;
            r.DataSelected = true;
            r.SelStart = 0;
            r.SelEnd = d.MaxDots - 1;
        } else {
            r.MemberListSelected[t->member] = true;
            r.MemberDataSelected[t->member] = true;
            r.MemberSelStart[t->member] = 0;
            r.MemberSelEnd[t->member] = d.MaxDots - 1;
        }
    }
    d.SelStartDot = 0;
    d.SelEndDot = d.MaxDots - 1;
    int count = 0;
    bool bus = false;
    // Rescans the rows because earlier calls may have selected others. It stops once a bus and two
    // rows are found, as both buttons are then settled.
    for (int i = 0; i < d.RowCount && !(bus && count > 1); ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (r.ListSelected) {
            ++count;
            if (!bus) bus = r.IsBus;
        } else if (r.IsExpandedBus() && r.AnyMemberListSelected()) {
            // However many of its member lines are selected, a bus counts as one row.
            ++count;
            bus = true;
        }
    }
    SetBranchToBusEnabled(slot, count > 1);
    SetBusToBranchEnabled(slot, bus);
}

void ClearRowSelection(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        r.ListSelected = false;
        r.DataSelected = false;
        for (int j = 0; j < r.Width && j < MemberSlots; ++j) {
            r.MemberListSelected[j] = false;
            r.MemberDataSelected[j] = false;
        }
    }
    SetBranchToBusEnabled(slot, false);
    SetBusToBranchEnabled(slot, false);
}

void ClearDigitSelection(int slot) {
    ClearRowSelection(slot);
    SetListSelectMode(slot, false);
    SetWaveSelectMode(slot, false);
    SetDataSelected(slot, false);
    DigitWindow().DrawDigitList(slot);
    DigitWindow().RedrawDigitWave(slot, false, true);
}

void SetDataSelected(int slot, bool on) {
    DigitWaveRecord& d = DigitWaves[slot];
    for (const char* b : {"CutAresBtn", "CopyAresBtn", "DeletAresBtn"}) Ui().SetEnabled(b, on);
    d.HasSelection = on;
    // Switching on leaves both modes alone, so callers may set their mode before or after it.
    if (!on) {
        RefreshDigitStatusBar();
        d.ListSelectMode = false;
        d.WaveSelectMode = false;
    }
}

void SetWaveSelectMode(int slot, bool on) { DigitWaves[slot].WaveSelectMode = on; }

void SetListSelectMode(int slot, bool on) { DigitWaves[slot].ListSelectMode = on; }

void SetBranchToBusEnabled(int slot, bool on) {
    Ui().SetEnabled("BranchToBusAresBtn", on);
    DigitWaves[slot].BranchToBusEnabled = on;
}

void SetBusToBranchEnabled(int slot, bool on) {
    Ui().SetEnabled("BusToBranchAresBtn", on);
    DigitWaves[slot].BusToBranchEnabled = on;
}

void SelectEntireFromList(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const int line = ListLineFromY(slot, d.PopupY);
    // The old selection goes even when the click hits no line, so a click on empty space
    // deselects.
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    if (line <= 0) {
        // No line under the click: nothing is selected.
        DigitWindow().DrawDigitList(slot);
        DigitWindow().RedrawDigitWave(slot, false, true);
        return;
    }
    SelectRowAtLine(slot, line);
    DigitWindow().DrawDigitList(slot);
    DigitWindow().RedrawDigitWave(slot, false, true);
    SetListSelectMode(slot, true);
    SetDataSelected(slot, true);
}

void SelectEntireFromWave(int slot, float y) {
    DigitWaveRecord& d = DigitWaves[slot];
    const int line = ListLineFromY(slot, y);
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    std::optional<LineTarget> t = TargetOfLine(d, line);
    if (!t) {
        DigitWindow().DrawDigitList(slot);
        DigitWindow().RedrawDigitWave(slot, false, true);
        return;
    }
    DigitEntryRecord& r = d.Rows[t->row];
    const float last = static_cast<float>(d.MaxDots - 1);
    // Only data flags are set, so the list selection stays empty. Unlike SelectRowAtLine, this
    // also sets the drawn range.
    if (!t->isMember) {
        r.DataSelected = true;
        r.SelStart = 0;
        r.SelEnd = d.MaxDots - 1;
        r.SelDrawStart = 0.0f;
        r.SelDrawEnd = last;
    } else {
        const int j = t->member;
        r.MemberDataSelected[j] = true;
        r.MemberSelStart[j] = 0;
        r.MemberSelEnd[j] = d.MaxDots - 1;
        r.MemberSelDrawStart[j] = 0.0f;
        r.MemberSelDrawEnd[j] = last;
    }
    d.SelStartDot = 0;
    d.SelEndDot = d.MaxDots - 1;
    SetWaveSelectMode(slot, true);
    DigitWindow().DrawDigitList(slot);
    SetDataSelected(slot, true);
    DigitWindow().RedrawDigitWave(slot, false, true);
}

void SelectAllDigit(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const std::int32_t last = d.MaxDots - 1;
    // Needs no clearing first, since flags and ranges are overwritten. Members are marked even in
    // a collapsed bus, so they are already selected if ExpandBusRow opens it.
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        r.ListSelected = r.DataSelected = true;
        r.SelStart = 0;
        r.SelEnd = last;
        r.SelDrawStart = 0.0f;
        r.SelDrawEnd = static_cast<float>(last);
        for (int j = 0; j < r.Width && j < MemberSlots; ++j) {
            r.MemberListSelected[j] = r.MemberDataSelected[j] = true;
            r.MemberSelStart[j] = 0;
            r.MemberSelEnd[j] = last;
            r.MemberSelDrawStart[j] = 0.0f;
            r.MemberSelDrawEnd[j] = static_cast<float>(last);
        }
    }
    d.SelStartDot = 0;
    d.SelEndDot = last;
    // Wave mode is switched off explicitly, because SetDataSelected with on does not reset the
    // modes.
    SetWaveSelectMode(slot, false);
    DigitWindow().DrawDigitList(slot);
    SetDataSelected(slot, true);
    SetListSelectMode(slot, true);
    DigitWindow().RedrawDigitWave(slot, false, true);
    RefreshDigitStatusBar();
}

}  // namespace quillon::digital
