/*
 * Moves and scales the part of a digital document that its window shows: refitting, paging, thumb
 * drags and zooming. Each operation changes the first visible dot or line in the slot's record,
 * derives the last one from it, and only then refreshes list, values and picture, because those
 * calls receive just the slot number. When dots shift or the zoom changes, the time cursor keeps
 * its pixel column and gets a new dot.
 */
#include "digital_view/DigitViewOps.h"

#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>
#include <cmath>

namespace quillon::digital_view {
using namespace core;

using namespace digital;

namespace {
// The cursor keeps its pixel column: the dot under it, not left of the view.
void KeepCursorColumn(DigitWaveRecord& d) {
    const double zoom = d.Zoom > 0 ? d.Zoom : 1.0;
    // With CursorX at 3 * DotPixels, zoom 2 and first dot 10, the cursor lands on dot 16.
    d.CursorDot = std::max(MakeWhole(d.CursorX / DotPixels * zoom + d.FirstVisibleDot), d.FirstVisibleDot);
}

void AfterScroll(int slot) {
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
    RefreshDigitStatusBar();
    DigitWindow().RedrawDigitWave(slot, true, true);
}
}  // namespace

// Recomputes how many dots and lines fit, then compares the line count with the previous one to
// decide on the scroll bar and the kind of list refresh. A full refresh with the change in lines
// is requested only in the cases below; otherwise the list is just fitted.
void RefitDigitView(int slot) {
    if (!ValidDigitSlot(slot)) return;
    DigitWaveRecord& d = DigitWaves[slot];
    int mode = RefreshFitWindow, row = 0;
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    d.VisibleDots = MakeWhole(VisibleDotCount(slot, d.Zoom));
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    if (d.RowCount == 0) {
        ComputeVisibleLines(slot);
    } else {
        const int before = d.VisibleLines;
        ComputeVisibleLines(slot);
        const int now = d.VisibleLines;
        if (now != before) {
            const int total = DocumentLineCount(d);
            // With 20 lines in the document, growing from 10 to 25 visible lines removes the
            // scroll bar and returns to the top.
            if (now >= total && before < total) {
                SetVerticalScrollVisible(slot, false);
                if (d.FirstVisibleLine != 0) {
                    mode = RefreshWhole;
                    row = now - before;
                    d.FirstVisibleLine = 0;
                }
            } else if (now < total && now > before) {
                const int remembered = d.FirstVisibleLine;
                ScrollLinesUp(slot, now - before);
                if (d.FirstVisibleLine != remembered && remembered > 0) {
                    mode = RefreshWhole;
                    row = now - before;
                }
            } else if (now < total && now < before && !d.VScrollVisible) {
                SetVerticalScrollVisible(slot, true);
                if (d.FirstVisibleLine != 0) {
                    mode = RefreshWhole;
                    row = now - before;
                }
            }
        }
        d.LastVisibleLine = d.FirstVisibleLine + d.VisibleLines - 1;
        RefreshChannelList(slot, mode, row);
    }
    // The buffers are renewed after the new extents are stored and before the redraw.
    ReleaseDigitBuffers(slot);
    CreateDigitBuffers(slot);
    DigitWindow().RedrawDigitWave(slot, true, true);
}

// Steps by a full page, and the last page may be shorter. With 120 dots and 50 visible, the first
// dot goes 0, 50, 100, where the last dot is cut to 119 and further calls do nothing.
void NextDigitPage(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.LastVisibleDot >= d.MaxDots - 1) return;
    d.FirstVisibleDot += d.VisibleDots;
    d.LastVisibleDot = std::min(d.FirstVisibleDot + d.VisibleDots, d.MaxDots - 1);
    KeepCursorColumn(d);
    AfterScroll(slot);
}

void PrevDigitPage(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.FirstVisibleDot <= 0) return;
    d.FirstVisibleDot = std::max(0, d.FirstVisibleDot - d.VisibleDots);
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    KeepCursorColumn(d);
    AfterScroll(slot);
}

// The repeat speeds up while it lasts: up to 20 ticks give 200, 21 to 40 give 100, and more give
// 50.
int PageRepeatInterval(int ticks) { return ticks > 40 ? 50 : ticks > 20 ? 100 : 200; }

void HorizontalThumbStep(int slot, float x, float pressX, int panelWidth) {
    DigitWaveRecord& d = DigitWaves[slot];
    // At either end of the document, a pull further outward from the press point is ignored.
    if (x <= pressX && d.FirstVisibleDot == 0) return;
    if (x >= pressX && d.LastVisibleDot >= d.MaxDots - 1) return;
    const int th = MakeWhole(panelWidth - 80.0);
    if (th <= 0 || d.MaxDots <= 0) return;
    float hx = x;
    if (hx >= 8) {
        // The thumb stops where the last page begins. With a track of 400, 1000 dots and 200
        // visible, the stop is 408 - 80 = 328, which gives first dot 800 and last dot 999.
        const float stop = static_cast<float>(th + 8 - static_cast<double>(d.DragVisibleDots) / d.MaxDots * th);
        hx = std::min(hx, stop);
    } else {
        hx = 8;
    }
    d.HThumbX = hx;
    d.FirstVisibleDot = std::max(0, MakeWhole((hx - 8.0) / th * d.MaxDots));
    d.LastVisibleDot = std::min(MakeWhole(d.DragVisibleDots + static_cast<double>(d.FirstVisibleDot)), d.MaxDots - 1);
    KeepCursorColumn(d);
    AfterScroll(slot);
}

void VerticalThumbStep(int slot, float y, int panelHeight) {
    DigitWaveRecord& d = DigitWaves[slot];
    const int tv = MakeWhole(panelHeight - 63.5);
    const int range = DocumentLineCount(d) - d.VisibleLines;
    if (tv <= 0 || range <= 0) return;
    d.FirstVisibleLine = std::clamp(MakeWhole((y - 30.0) / tv * range), 0, range);
    d.LastVisibleLine = d.FirstVisibleLine + d.VisibleLines - 1;
    // Moves within the same line cause no refresh, which spares redraws during the drag.
    if (d.FirstVisibleLine != d.DragFirstLine) {
        RefreshChannelList(slot, RefreshWhole, 0);
        DigitWindow().RedrawDigitWave(slot, true, true);
    }
    d.DragFirstLine = d.FirstVisibleLine;
}

// Finds the dot under the cursor's pixel; the zoom must be above zero. When a dot spans at least
// one pixel, the part of the column beyond the dot's left edge is taken off first: at 4 pixels per
// dot, cursor 10 loses 2 and lands on dot 2 from the first.
std::int32_t CursorDotAfterZoom(double cursorX, double zoom, std::int32_t first) {
    const float k = static_cast<float>(DotPixels / zoom);
    double r = 0;
    if (k >= 1) {
        const double nk = std::nearbyint(k);
        const std::int64_t whole = static_cast<std::int64_t>(std::nearbyint(cursorX));
        if (k == nk) {
            r = static_cast<double>(whole % static_cast<std::int64_t>(nk));
        } else {
            const double q = std::nearbyint(cursorX / k);
            // For a fractional dot width, a cursor already on a dot's rounded column loses
            // nothing: at 2.5 pixels per dot, column 5 is exactly dot 2.
            r = cursorX == std::nearbyint(k * q) ? 0.0 : static_cast<double>(whole % static_cast<std::int64_t>(nk));
        }
    }
    const std::int32_t dot = MakeWhole((cursorX - r) / k + first);
    return std::max(dot, first);
}

namespace {
void AfterZoom(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    d.CursorDot = CursorDotAfterZoom(d.CursorX, d.Zoom, d.FirstVisibleDot);
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
    DigitWindow().RedrawDigitWave(slot, true, true);
}
}  // namespace

void DigitZoomIn(int slot) {
    if (!ValidDigitSlot(slot)) return;
    DigitWaveRecord& d = DigitWaves[slot];
    if (!Ui().Enabled("ZoomOutAresBtn")) Ui().SetEnabled("ZoomOutAresBtn", true);
    d.Zoom /= 2;
    // Halving 0.125 gives 0.0625, whose inverse 16 exceeds 8, so the constant takes its place.
    // Assigning the constant itself makes the exact comparison below reliable.
    if (d.Zoom < 1 && 1 / d.Zoom > 8) d.Zoom = SmallestZoom;
    if (d.Zoom == SmallestZoom) Ui().SetEnabled("ZoomInAresBtn", false);
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    AfterZoom(slot);
    RefreshDigitStatusBar();
}

void DigitZoomOut(int slot) {
    if (!ValidDigitSlot(slot)) return;
    DigitWaveRecord& d = DigitWaves[slot];
    // Nothing to do when the whole document is already in view.
    if (d.LastVisibleDot >= d.MaxDots - 1 && d.FirstVisibleDot <= 0) return;
    if (!Ui().Enabled("ZoomInAresBtn")) Ui().SetEnabled("ZoomInAresBtn", true);
    d.Zoom *= 2;
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    // If the view ran past the end, it moves left so that the last page stays filled, but not
    // before dot 0.
    if (d.LastVisibleDot > d.MaxDots - 1) d.FirstVisibleDot = std::max(0, d.MaxDots - 1 - d.VisibleDots);
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    AfterZoom(slot);
    if (d.LastVisibleDot >= d.MaxDots - 1 && d.FirstVisibleDot == 0) Ui().SetEnabled("ZoomOutAresBtn", false);
    RefreshDigitStatusBar();
}

// Returns to zoom 1 whatever the current zoom is, enables both zoom buttons and also makes the
// slot the current document.
void DigitZoomDisable(int slot) {
    if (!ValidDigitSlot(slot)) return;
    CurrentDigitWave = slot;
    DigitWaveRecord& d = DigitWaves[slot];
    if (!Ui().Enabled("ZoomOutAresBtn")) Ui().SetEnabled("ZoomOutAresBtn", true);
    if (!Ui().Enabled("ZoomInAresBtn")) Ui().SetEnabled("ZoomInAresBtn", true);
    d.Zoom = 1.0;
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    AfterZoom(slot);
    RefreshDigitStatusBar();
}

}  // namespace quillon::digital_view
