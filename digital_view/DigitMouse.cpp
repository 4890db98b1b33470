/*
 * Turns presses, moves, releases and double clicks in a digital window into changes of the slot's
 * DigitWaves record. A press decides what the gesture is and keeps that in flags, partly in the
 * record and partly in the caller's state struct; moves act on those flags and the release settles
 * the result. Press, move and release must therefore arrive in that order with the same state
 * object, and a double click works from the position its press stored. Pixels become dots through
 * DotPosition; list lines count from 1 at the top visible line, and 0 means no line.
 */
#include "digital_view/DigitMouse.h"

#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitWindowPort.h"
#include "digital_view/DigitViewOps.h"

#include <algorithm>
#include <cmath>

namespace quillon::digital_view {

using namespace digital;

namespace {
// A zoom of zero or below counts as 1, so callers can divide by the result.
double ZoomOf(const DigitWaveRecord& d) { return d.Zoom > 0 ? d.Zoom : 1.0; }

// The x of the right end of the last dot, as the drags hold it.
float LastDotEdge(const DigitWaveRecord& d) {
    // Inverse of DotPosition at MaxDots: converting the returned x back gives MaxDots again. The
    // count is widened to 64 bits before the multiplication so that a long document cannot
    // overflow it.
    const std::int64_t dots = static_cast<std::int64_t>(d.MaxDots) - d.FirstVisibleDot;
    return static_cast<float>(static_cast<double>(dots * DotPixels) / ZoomOf(d));
}

void Status() { RefreshDigitStatusBar(); }

void Redraw(int slot, bool frame, bool traces) { DigitWindow().RedrawDigitWave(slot, frame, traces); }

// The row on a model line and whether the line is the row's first line.
struct LineRow {
    bool found = false;
    int row = 0;
    bool firstLine = false;
    int member = -1;
};
LineRow RowOn(int slot, int line) {
    LineRow r;
    const auto row = RowAtListLine(slot, line);
    if (!row) return r;
    const DigitWaveRecord& d = DigitWaves[slot];
    r.found = true;
    r.row = *row;
    const int L = d.FirstVisibleLine + line - 1;
    r.firstLine = L == d.Rows[*row].FirstLine;
    if (!r.firstLine) r.member = L - d.Rows[*row].FirstLine - 1;
    return r;
}

// A bus member's line has its own selection flag, separate from the flag of the row's first line;
// members past MemberSlots count as not selected.
bool LineSelected(int slot, const LineRow& r) {
    if (!r.found) return false;
    const DigitEntryRecord& row = DigitWaves[slot].Rows[r.row];
    if (r.firstLine) return row.ListSelected;
    return r.member >= 0 && r.member < MemberSlots && row.MemberListSelected[r.member];
}

void ToggleBus(int slot, int row) {
    if (DigitWaves[slot].Rows[row].Expanded)
        CollapseBusRow(slot, row);
    else
        ExpandBusRow(slot, row);
}
}  // namespace

// ---------------------------------------------------------------------------
// Geometry

double DotPosition(int slot, double x) {
    const DigitWaveRecord& d = DigitWaves[slot];
    // Zoom is the number of dots per DotPixels pixels: at zoom 2 an x of 3 * DotPixels lies 6 dots
    // right of the first visible dot.
    return x / DotPixels * ZoomOf(d) + d.FirstVisibleDot;
}

std::int32_t DotAt(int slot, double x) { return MakeWhole(DotPosition(slot, x) - 0.5); }

float BandPressTop(float y, int n) {
    for (int k = 1; k <= n; ++k)
        if (y <= LineHeight * k) return k == 1 ? 3.0f : static_cast<float>(LineHeight * (k - 1) + 2);
    return y;
}

// Here a y exactly on a boundary belongs to the line below it, unlike in BandPressTop. More than
// 15 pixels into a line snaps to its lower edge, otherwise to its upper edge, so a line joins the
// band only once the pointer is well inside it.
float BandMoveEdge(float y, int n) {
    for (int i = 1; i <= n; ++i) {
        if (!(y < LineHeight * i)) continue;
        if (y > LineHeight * (i - 1) + 15) return i == 1 ? 33.0f : static_cast<float>(LineHeight * i + 2);
        return i == 1 ? 3.0f : static_cast<float>(LineHeight * (i - 1) + 2);
    }
    return y;
}

int BandFirstLine(float top, int n) {
    if (top < 32) return 1;
    if (top <= 33) return 2;
    for (int k = 2; k <= n; ++k)
        if (top <= LineHeight * k + 2) return k + 1;
    return n + 1;
}

int BandLastLine(float bottom, int n) {
    if (bottom <= 33) return 1;
    for (int k = 2; k <= n; ++k)
        if (bottom <= LineHeight * k + 2) return k;
    return n;
}

// ---------------------------------------------------------------------------
// The wave picture

MouseEffect WavePress(int slot, WaveMouseState& s, int button, float x, float y, int width, int height) {
    MouseEffect e;
    DigitWaveRecord& d = DigitWaves[slot];
    // Every press starts from a clean state, so a gesture whose release never arrived cannot
    // continue into this one.
    d.DraggingCursor = false;
    s.bandIdle = true;
    s.bandMoved = false;
    if (button == LeftButton) {
        // Stored before any early return, because WaveDoubleClick gets no coordinates and works
        // from PressY.
        d.PressX = x;
        d.PressY = y;
        const float lo = static_cast<float>(d.CursorX - 2), hi = static_cast<float>(d.CursorX + 2);
        // The time cursor can be grabbed within 2 pixels on either side. This test comes before
        // the others, so grabbing the cursor leaves an existing selection alone.
        if (x >= lo && x <= hi) {
            d.DraggingCursor = true;
            return e;
        }
        if (x < 0 || x > width || y < 0 || y > height) return e;
        // With a selection present, the press only clears it; a new band needs another press.
        if (d.HasSelection) {
            ClearDigitSelection(slot);
            return e;
        }
        const int n = d.ListLines.LineCount;
        // A band can start only left of the document's end and not below the last list line. The
        // top edge is snapped at once, but nothing is shown until WaveMove sets bandMoved.
        if (DotPosition(slot, x) < d.MaxDots && y <= n * LineHeight) {
            s.bandIdle = false;
            s.bandPressX = x;
            s.bandPressY = BandPressTop(y, n);
            s.bandMoveX = x;
            s.bandMoveY = s.bandPressY;
            s.shownX1 = s.shownX2 = x;
            s.shownY1 = s.shownY2 = s.bandPressY;
        }
    } else if (button == RightButton) {
        d.PopupX = x;
        d.PopupY = y;
        UpdateWavePopupMenu();
        e.popup = true;
    }
    return e;
}

MouseEffect WaveMove(int slot, WaveMouseState& s, int buttons, float x, float y, int width, int height) {
    (void)height;
    MouseEffect e;
    DigitWaveRecord& d = DigitWaves[slot];
    // Updated before the button checks, so the dot under the pointer is tracked during hovering
    // and dragging alike.
    d.PointerDot = DotAt(slot, x);
    if (buttons == NoButton) {
        const bool grab = x >= static_cast<float>(d.CursorX - 2) && x <= static_cast<float>(d.CursorX + 2);
        e.pointer = grab ? PointerSizeWE : PointerDefault;
        Status();
        return e;
    }
    // An exact comparison: with a second button held as well, the drag pauses instead of
    // continuing.
    if (buttons != LeftButton) return e;
    if (d.DraggingCursor) {
        if (x < 0)
            x = 0;
        else if (x >= width - 1)
            x = static_cast<float>(width - 1);
        // The cursor may not pass the last dot, even where the picture is wider than the rest of
        // the document.
        if (DotPosition(slot, x) > d.MaxDots) x = LastDotEdge(d);
        // CursorX follows the pointer freely during the drag; WaveRelease snaps it to a dot. The
        // record is written before the calls below, since they receive only the slot number.
        d.CursorX = x;
        d.CursorDot = std::max(DotAt(slot, x), d.FirstVisibleDot);
        ComputeValuesAtCursor(slot);
        RefreshValueColumn(slot);
        Redraw(slot, false, false);
        Status();
        return e;
    }
    if (s.bandIdle) return e;
    const int n = d.ListLines.LineCount;
    const float edge = BandMoveEdge(y, n);
    x = std::clamp(x, 0.0f, static_cast<float>(width));
    s.shownX1 = s.bandPressX;
    s.shownY1 = s.bandPressY;
    s.shownX2 = x;
    s.shownY2 = edge;
    s.bandMoveX = x;
    s.bandMoveY = edge;
    s.bandMoved = true;
    // The dots run from the press to the pointer, so a drag to the left leaves SelEndDot below
    // SelStartDot until WaveRelease stores the ordered range.
    d.SelStartDot = DotAt(slot, s.bandPressX);
    d.SelEndDot = MakeWhole(static_cast<float>(DotPosition(slot, s.bandMoveX)) - 0.5);
    d.HasSelection = true;
    Status();
    return e;
}

MouseEffect WaveRelease(int slot, WaveMouseState& s, int button, float x, float y, int width, int height) {
    (void)y;
    (void)height;
    MouseEffect e;
    if (button != LeftButton) return e;
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.DraggingCursor) {
        d.DraggingCursor = false;
        if (x < 0)
            x = 0;
        else if (x >= width - 1)
            x = static_cast<float>(width - 1);
        if (DotPosition(slot, x) > d.MaxDots) x = LastDotEdge(d);
        d.CursorDot = std::max(DotAt(slot, x), d.FirstVisibleDot);
        // Puts the cursor on the exact column of its dot. With FirstVisibleDot 100, CursorDot 104
        // and zoom 2, CursorX becomes 4 * DotPixels / 2, which is 2 * DotPixels.
        d.CursorX = static_cast<double>(static_cast<std::int64_t>(d.CursorDot - d.FirstVisibleDot) * DotPixels) /
                    ZoomOf(d);
        ComputeValuesAtCursor(slot);
        RefreshValueColumn(slot);
        Redraw(slot, false, false);
        Status();
        return e;
    }
    // A click without a move selects nothing; the next WavePress resets the flags.
    if (s.bandIdle || !s.bandMoved) return e;
    const int n = d.ListLines.LineCount;
    const float top = std::min(s.bandPressY, s.bandMoveY);
    // Below the last line BandMoveEdge returns the raw y, so the bottom is cut back to the end of
    // the list.
    const float bottom = std::min(std::max(s.bandPressY, s.bandMoveY), static_cast<float>(n * LineHeight));
    int first = BandFirstLine(top, n), last = BandLastLine(bottom, n);
    // A band whose edges meet (dragged along the upper half of the line it
    // was pressed in, or up to the boundary just above it) covers no line:
    // it takes the line it was pressed in, as a flat band on the first line
    // does.
    if (first > last) first = last = BandFirstLine(s.bandPressY, n);
    float left = std::min(s.bandPressX, s.bandMoveX), right = std::max(s.bandPressX, s.bandMoveX);
    if (DotPosition(slot, right) > d.MaxDots) right = LastDotEdge(d);
    const double dL = DotPosition(slot, left);
    const float dR = static_cast<float>(DotPosition(slot, right));
    // The range stays on the document's dots.
    const std::int32_t maxDot = std::max(d.MaxDots - 1, 0);
    // The stored dots are whole and clamped, while the draw positions below keep the fractional
    // edges of the band. With MaxDots 100, a band drawn to the end has dR 100 and b 99.
    const std::int32_t a = std::clamp(MakeWhole(dL - 0.5), 0, maxDot);
    const std::int32_t b = std::clamp(MakeWhole(dR - 0.5), 0, maxDot);
    // The next list line to be marked. It advances with each match, so one pass over the rows
    // suffices as long as they are stored in display order.
    int line = first;
    for (int r = 0; line <= last && r < d.RowCount; ++r) {
        DigitEntryRecord& row = d.Rows[r];
        if (row.FirstLine + 1 - d.FirstVisibleLine == line) {
            row.DataSelected = true;
            row.SelStart = a;
            row.SelEnd = b;
            row.SelDrawStart = static_cast<float>(dL);
            row.SelDrawEnd = dR;
            ++line;
        }
        if (line <= last && row.IsExpandedBus()) {
            // Member j lies one line further down than the bus head plus j. Members are tested
            // even if the head did not match, so a band can start inside a bus whose head is
            // scrolled out of view.
            for (int j = 0; j < row.Width && j < MaxChannels; ++j) {
                if (row.FirstLine + 2 + j - d.FirstVisibleLine != line) continue;
                row.MemberDataSelected[j] = true;
                row.MemberSelStart[j] = a;
                row.MemberSelEnd[j] = b;
                row.MemberSelDrawStart[j] = static_cast<float>(dL);
                row.MemberSelDrawEnd[j] = dR;
                ++line;
                if (line > last) break;
            }
        }
    }
    s.bandMoved = false;
    s.bandIdle = true;
    Redraw(slot, false, true);
    SetDataSelected(slot, true);
    SetWaveSelectMode(slot, true);
    // Replaces the range left by WaveMove with the ordered, clamped one that the rows received.
    d.SelStartDot = a;
    d.SelEndDot = b;
    Status();
    return e;
}

// Needs a preceding WavePress, which supplies PressY. The row is located before evaluate is
// returned, because the value dialog opens on the located target.
MouseEffect WaveDoubleClick(int slot, WaveMouseState& s) {
    (void)s;
    MouseEffect e;
    DigitWaveRecord& d = DigitWaves[slot];
    const int line = ListLineFromY(slot, d.PressY);
    if (line == 0) return e;
    SelectEntireFromWave(slot, d.PressY);
    Status();
    LocateRowAtLine(slot, line);
    e.evaluate = true;
    return e;
}

// ---------------------------------------------------------------------------
// The channel list

bool InExpanderZone(int slot, float x) {
    const int column = DigitWaves[slot].ListColumnWidths[1];
    // The zone is the name column's width but at most 20 pixels: a column of 12 gives 12, one of
    // 80 gives 20. The right edge belongs to the zone, x 0 does not.
    const float z = static_cast<float>(column < 21 ? column : 20);
    return x > 0 && x <= z;
}

MouseEffect ListPress(int slot, ListMouseState& s, int button, bool ctrlOnly, float x, float y) {
    MouseEffect e;
    DigitWaveRecord& d = DigitWaves[slot];
    s.dragArmed = false;
    if (button == RightButton) {
        d.PopupX = x;
        d.PopupY = y;
        UpdateListPopupMenu();
        e.popup = true;
        return e;
    }
    if (button != LeftButton) return e;
    // Kept for ListMove, which looks up lines with the x of the press, and for ListDoubleClick,
    // which gets no coordinates.
    s.lastX = x;
    s.lastY = y;
    const int line = ListLineAtY(slot, x, y);
    // A press below the last line (or in an empty list) selects nothing.
    if (line == 0) return e;
    // Looked up before any selection call, and the selected state is tested below before anything
    // is cleared; otherwise a press on a selected line could not be told from one on an unselected
    // line.
    const LineRow r = RowOn(slot, line);
    const bool zone = InExpanderZone(slot, x);
    const bool busHead = r.found && r.firstLine && d.Rows[r.row].IsBus;
    // With Ctrl the earlier selection is not cleared first, except on a bus expander, where the
    // bus becomes the sole choice. Ctrl never arms a row drag.
    if (ctrlOnly) {
        if (zone && busHead) {
            ClearRowSelection(slot);
            SelectRowAtLine(slot, line);
            ToggleBus(slot, r.row);
        } else {
            SelectRowAtLine(slot, line);
            DigitWindow().DrawDigitList(slot);
        }
        SetDataSelected(slot, true);
        SetListSelectMode(slot, true);
        Redraw(slot, false, true);
        Status();
        return e;
    }
    if (zone) {
        ClearRowSelection(slot);
        SelectRowAtLine(slot, line);
        if (busHead)
            ToggleBus(slot, r.row);
        else
            DigitWindow().DrawDigitList(slot);
        SetDataSelected(slot, true);
        SetListSelectMode(slot, true);
        Redraw(slot, true, true);
    } else if (LineSelected(slot, r)) {
        // A press on a selected line leaves the selection as it is, so that several selected rows
        // can be dragged together. The drop stays disallowed until ListMove finds a valid target.
        s.dragArmed = true;
        s.dropReady = false;
        s.dragLastY = s.lastY;
        e.pointer = PointerBusy;
    } else {
        ClearRowSelection(slot);
        SelectRowAtLine(slot, line);
        DigitWindow().DrawDigitList(slot);
        Redraw(slot, false, true);
        SetDataSelected(slot, true);
        SetListSelectMode(slot, true);
    }
    Status();
    return e;
}

MouseEffect ListMove(int slot, ListMouseState& s, int buttons, float x, float y) {
    (void)x;
    MouseEffect e;
    if (buttons != LeftButton || !s.dragArmed) return e;
    DigitWaveRecord& d = DigitWaves[slot];
    s.lastY = y;
    // The x of the press is used, so moving sideways out of the list does not end the drag.
    const int line = ListLineAtY(slot, s.lastX, y);
    if (line == 0) return e;
    const LineRow r = RowOn(slot, line);
    // True only if the pointer went down since the last move that hit a line; standing still
    // counts as not moving down.
    d.DragMovingDown = y > s.dragLastY;
    // Rows can be dropped only at the first line of a row that is not itself selected, and not at
    // an expanded bus with a selected member, since that would be a drop onto the dragged rows
    // themselves.
    bool valid = r.found && r.firstLine && !d.Rows[r.row].ListSelected;
    if (valid && d.Rows[r.row].IsExpandedBus()) valid = !d.Rows[r.row].AnyMemberListSelected();
    if (valid) {
        e.pointer = PointerBusy;
        d.DropLine = line;
        d.ShowDropMarker = true;
        s.dropReady = true;
        DigitWindow().DrawDigitList(slot);
    } else {
        e.pointer = PointerNoDrop;
    }
    s.dragLastY = y;
    return e;
}

MouseEffect ListRelease(int slot, ListMouseState& s, int button, float x, float y) {
    (void)x;
    MouseEffect e;
    if (button != LeftButton || !s.dragArmed) return e;
    DigitWaveRecord& d = DigitWaves[slot];
    s.lastY = y;
    e.pointer = PointerDefault;
    s.dragArmed = false;
    // The marker is switched off before the redraws below, which run even if no row was moved, so
    // that it disappears from the list.
    d.ShowDropMarker = false;
    const float bottom = static_cast<float>(LineHeight * d.ListLines.LineCount);
    if (s.lastY > bottom) s.lastY = bottom;
    if (s.lastY < 1) s.lastY = 0;
    if (s.dropReady) {
        s.dropReady = false;
        MoveDraggedRows(slot);
    }
    Redraw(slot, false, true);
    RefreshChannelList(slot, RefreshWhole, 0);
    return e;
}

// Works on the position stored by ListPress. On a bus head's expander it toggles the bus and
// returns without asking for the value dialog; on other lines it selects, locates the row and sets
// evaluate.
MouseEffect ListDoubleClick(int slot, ListMouseState& s) {
    MouseEffect e;
    const int line = ListLineAtY(slot, s.lastX, s.lastY);
    if (line == 0) return e;
    if (!InExpanderZone(slot, s.lastX)) {
        SelectRowAtLine(slot, line);
        DigitWindow().DrawDigitList(slot);
        SetDataSelected(slot, true);
        Redraw(slot, false, true);
    } else {
        const LineRow r = RowOn(slot, line);
        if (r.found && r.firstLine && DigitWaves[slot].Rows[r.row].IsBus) {
            ClearRowSelection(slot);
            SelectRowAtLine(slot, line);
            ToggleBus(slot, r.row);
            SetDataSelected(slot, true);
            SetListSelectMode(slot, true);
            Redraw(slot, false, true);
            Status();
            return e;
        }
        SelectRowAtLine(slot, line);
        DigitWindow().DrawDigitList(slot);
    }
    SetDataSelected(slot, true);
    SetListSelectMode(slot, true);
    LocateRowAtLine(slot, line);
    e.evaluate = true;
    return e;
}

int DragColumnSeparator(int slot, int left, int headerWidth) {
    // 15 twips make one pixel, so the separator stays at least 2 pixels from the left and 3 from
    // the right. With a header of 300 pixels, a left of 1500 gives columns of 100 and 200, and the
    // largest left is 4455.
    if (left >= 30)
        left = std::min(left, headerWidth * 15 - 45);
    else
        left = 30;
    DigitWaveRecord& d = DigitWaves[slot];
    d.ListColumnWidths[1] = MakeWhole(left / 15.0);
    d.ListColumnWidths[2] = MakeWhole(headerWidth - left / 15.0);
    RefreshChannelList(slot, RefreshWhole, 0);
    return left;
}

// ---------------------------------------------------------------------------
// The scroll thumbs

bool OverVerticalThumb(int slot, float x, float y) {
    const DigitWaveRecord& d = DigitWaves[slot];
    // The stored point is the middle of the thumb's right edge, so the hit box reaches 13 pixels
    // to the left and 6 up and down. A hidden scroll bar cannot be hit.
    return d.VScrollVisible && x >= d.VThumbX - 13 && x <= d.VThumbX && y >= d.VThumbY - 6 && y <= d.VThumbY + 6;
}

bool OverHorizontalThumb(int slot, float x, float y) {
    const DigitWaveRecord& d = DigitWaves[slot];
    // Here the stored point is the middle of the thumb's bottom edge.
    return x >= d.HThumbX - 6 && x <= d.HThumbX + 6 && y >= d.HThumbY - 13 && y <= d.HThumbY;
}

MouseEffect PanelPress(int slot, PanelMouseState& s, int button, float x, float y) {
    MouseEffect e;
    if (button != LeftButton) return e;
    DigitWaveRecord& d = DigitWaves[slot];
    if (OverVerticalThumb(slot, x, y)) {
        e.pointer = PointerHoldThumb;
        d.VThumbDragging = true;
        // VerticalThumbStep compares with this line and redraws only when the first line changes.
        d.DragFirstLine = d.FirstVisibleLine;
    } else if (OverHorizontalThumb(slot, x, y)) {
        e.pointer = PointerHoldThumb;
        d.HThumbDragging = true;
        // The number of visible dots is frozen for the whole drag, so every HorizontalThumbStep
        // works with the same thumb stop.
        d.DragVisibleDots = static_cast<float>(d.VisibleDots);
        s.thumbPressX = x;
    } else {
        e.pointer = PointerDefault;
    }
    return e;
}

MouseEffect PanelMove(int slot, PanelMouseState& s, int buttons, float x, float y, int width, int height) {
    MouseEffect e;
    DigitWaveRecord& d = DigitWaves[slot];
    if (!(buttons & LeftButton)) {
        const bool over = (OverVerticalThumb(slot, x, y) && !d.VThumbDragging) ||
                          (OverHorizontalThumb(slot, x, y) && !d.HThumbDragging);
        e.pointer = over ? PointerOverThumb : PointerDefault;
        return e;
    }
    // The vertical track starts at y 30, the same offset VerticalThumbStep subtracts; above it the
    // view stays put.
    if (y >= 30 && d.VThumbDragging)
        VerticalThumbStep(slot, y, height);
    else if (d.HThumbDragging)
        HorizontalThumbStep(slot, x, s.thumbPressX, width);
    return e;
}

MouseEffect PanelRelease(int slot, PanelMouseState& s, int button, float x, float y, int width) {
    (void)y;
    MouseEffect e;
    if (button != LeftButton) return e;
    DigitWaveRecord& d = DigitWaves[slot];
    // A vertical drag needs no closing step, while a horizontal one takes a last step at the
    // release position.
    if (d.VThumbDragging) {
        d.VThumbDragging = false;
        return e;
    }
    if (!d.HThumbDragging) return e;
    d.HThumbDragging = false;
    e.pointer = PointerOverThumb;
    HorizontalThumbStep(slot, x, s.thumbPressX, width);
    return e;
}

}  // namespace quillon::digital_view
