#include "analog_view/PlotMouse.h"

#include "analog_view/DrawAnalogWave.h"
#include "analog_view/Overlays.h"
#include "analog_view/ViewGeometry.h"
#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/Selection.h"
#include "core/WaveBuffers.h"
#include "core/Smoothing.h"
#include "core/InfoPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillon::analog_view {
using namespace core;

namespace {

constexpr platform::Rgb CrossColour = platform::MakeRgb(255, 0, 0);

// What every handler of the plot takes before it looks at a mode: the
// document, the picture and the view in the handlers' own precision. `ok` is
// false when the view cannot be converted (no picture size, no index span,
// no level span); the steps that convert then change nothing.
struct Context {
    int slot = -1;
    AnalogWaveRecord* rec = nullptr;
    platform::Surface* pic = nullptr;
    ViewGeometry g;
    MouseSetup m;
    bool ok = false;

    // The real index under column x: x * N / W + S (the press's form) and
    // x / W * N + S (the move's form).
    double PressIndex(double x) const { return x * m.N / m.W + m.S; }
    double MoveIndex(double x) const { return x / m.W * m.N + m.S; }
    // The level at row y, T and L held in single precision.
    double Level(double y) const { return m.T - y / m.H * m.L; }
    // The column a gesture stores for an index at the press (integer
    // product first) and at a move.
    int PressColumn(std::int32_t i) const { return Nearest(GestureColumn(g, i)); }
    int Column(double i) const { return MarkColumn(g, i); }
    // The row of a level for a marker on the curve, not rounded.
    float MarkerRowOf(double level) const {
        return static_cast<float>((m.T - level) / m.L * m.H);
    }
    // A point of the curve when `i` is a defined point.
    bool DefinedPoint(std::int32_t i) const {
        return i >= 0 && i < rec->DataDots && static_cast<std::size_t>(i) < rec->Points.size();
    }
};

bool TakeContext(PlotWindowPort& w, Context& c) {
    c.slot = AnalogSlotOfTag(w.Tag());
    if (c.slot < 0) return false;
    c.rec = &AnalogWaves[static_cast<std::size_t>(c.slot)];
    c.pic = w.PlotSurface();
    if (!c.pic) return false;
    c.g = GeometryOf(*c.rec, c.pic->width(), c.pic->height());
    c.m = MakeMouseSetup(c.g);
    WaveBlitWidth = c.m.blitWidth;
    WaveBlitHeight = c.m.blitHeight;
    c.ok = c.g.Drawable();
    return true;
}

platform::Surface* Overlay(const Context& c) { return OverlayBufferOf(c.slot); }

// Block copies of WaveBlitWidth x WaveBlitHeight from (0, 0); the copy is
// clipped to both pictures.
void SaveToOverlay(const Context& c) {
    if (platform::Surface* o = Overlay(c)) o->copyFrom(*c.pic, 0, 0, WaveBlitWidth, WaveBlitHeight, 0, 0);
}
void RestoreFromOverlay(const Context& c) {
    if (platform::Surface* o = Overlay(c)) c.pic->copyFrom(*o, 0, 0, WaveBlitWidth, WaveBlitHeight, 0, 0);
}
void RestoreFromPlotBuffer(const Context& c) {
    if (platform::Surface* p = c.rec->PlotBuffer.get())
        c.pic->copyFrom(*p, 0, 0, WaveBlitWidth, WaveBlitHeight, 0, 0);
}

void Band(const Context& c, int a, int b) {
    BandLayout band;
    band.x1 = a;
    band.x2 = b;
    PaintSelectionBand(*c.pic, band, SelectionColour);
}

void Redraw(int slot, bool full) { RedrawAnalogView(slot, full); }

bool AnyZoomMode(const AnalogWaveRecord& r) {
    return r.ZoomXMode || r.ZoomYMode || r.ZoomRegionMode || r.ZoomCenterMode;
}

// Near a limit line at p: p - 2 <= v <= p + 2, the bounds in single precision.
bool Near(float p, float v) { return p - 2.0f <= v && v <= p + 2.0f; }

bool NearXLine(const AnalogWaveRecord& r, float x) {
    return Near(r.LimitX1, x) || Near(r.LimitX2, x);
}
bool NearYLine(const AnalogWaveRecord& r, float y) {
    return Near(r.LimitY1, y) || Near(r.LimitY2, y);
}

void ClearLimitDrags(AnalogWaveRecord& r) { r.DragX1 = r.DragX2 = r.DragY1 = r.DragY2 = false; }

void SaveView(AnalogWaveRecord& r) {
    r.SavedViewStart = r.ViewStart;
    r.SavedViewEnd = r.ViewEnd;
    r.SavedViewTop = r.ViewTop;
    r.SavedViewBottom = r.ViewBottom;
    r.ZoomUndoAvailable = true;
    hooks::UpdateZoomUndoButton();
}

// ---------------------------------------------------------------------------
// Zoom gestures

// Index and box zooms: the anchor column, on the last defined point when the
// press lies right of it. Returns true when the press lies over the data.
bool AnchorZoomColumn(const Context& c, float x) {
    AnalogWaveRecord& r = *c.rec;
    const double u = c.PressIndex(x);
    if (u > r.LastIndex || u < c.m.S) {
        r.SelPixel1 = c.PressColumn(r.LastIndex);
        return false;
    }
    r.SelPixel1 = Nearest(x);
    return true;
}

void ZoomXPress(const Context& c, float x, float y) {
    if (!c.ok) return;
    AnalogWaveRecord& r = *c.rec;
    AnchorZoomColumn(c, x);
    r.ZoomAnchorY = y;
    PaintCross(*c.pic, static_cast<float>(r.SelPixel1), r.ZoomAnchorY, 3, 10);
    SaveToOverlay(c);
}

void ZoomYPress(const Context& c, float x, float y) {
    if (!c.ok) return;
    AnalogWaveRecord& r = *c.rec;
    r.ZoomAnchorX = std::clamp(x, 0.0f, static_cast<float>(c.m.W));
    r.ZoomAnchorY = std::clamp(y, 0.0f, static_cast<float>(c.m.H));
    PaintCross(*c.pic, r.ZoomAnchorX, r.ZoomAnchorY, 10, 3);
    SaveToOverlay(c);
}

void ZoomBoxPress(const Context& c, float x, float y) {
    if (!c.ok) return;
    AnalogWaveRecord& r = *c.rec;
    const bool overData = AnchorZoomColumn(c, x);
    r.ZoomAnchorY = y;
    PaintCross(*c.pic, static_cast<float>(r.SelPixel1), r.ZoomAnchorY, overData ? 3 : 10, 10);
    SaveToOverlay(c);
}

// False when the press lies at or outside the ends of the defined points.
bool ZoomCenterPress(const Context& c, float x) {
    if (!c.ok) return false;
    AnalogWaveRecord& r = *c.rec;
    const double v = c.PressIndex(x);
    if (v >= r.LastIndex || v <= 0) return false;
    const std::int32_t centre = Nearest(x / static_cast<double>(c.m.W) * c.m.N + c.m.S);
    if (!c.DefinedPoint(centre)) return false;
    r.ZoomAnchorX = x;
    r.ZoomIndex1 = centre;
    r.ZoomAnchorY = c.MarkerRowOf(r.Points[static_cast<std::size_t>(centre)].Y);
    PaintCross(*c.pic, r.ZoomAnchorX, r.ZoomAnchorY, 10, 10);
    SaveToOverlay(c);
    return true;
}

// The index and box zooms' move: the chosen range from the anchor column to
// the pointer. Returns false when the pointer lies outside the data.
bool ZoomRangeMove(const Context& c, float x, float y, bool box) {
    AnalogWaveRecord& r = *c.rec;
    const double v = c.MoveIndex(x);
    if (v < c.m.S || v >= r.LastIndex) return false;
    RestoreFromOverlay(c);
    const std::int32_t E = c.g.E;
    if (x >= static_cast<float>(r.SelPixel1)) {
        r.SelPixel2 = Nearest(x);
        r.ZoomIndex1 = Nearest(c.MoveIndex(r.SelPixel1));
        r.ZoomIndex2 = std::min(Nearest(c.MoveIndex(r.SelPixel2)), E);
        r.ZoomValue1 = c.Level(r.ZoomAnchorY);
        r.ZoomValue2 = c.Level(y);
        r.SelPixel1 = c.Column(r.ZoomIndex1);
        r.SelPixel2 = c.Column(r.ZoomIndex2);
        if (!box) PaintDottedLine(*c.pic, r.SelPixel1, r.ZoomAnchorY, r.SelPixel2, r.ZoomAnchorY);
    } else {
        if (box) r.SelPixel2 = Nearest(x);
        r.ZoomIndex1 = Nearest(v);
        r.ZoomIndex2 = std::min(Nearest(c.MoveIndex(r.SelPixel1)), E);
        r.ZoomValue1 = c.Level(y);
        r.ZoomValue2 = c.Level(r.ZoomAnchorY);
        if (!box) PaintDottedLine(*c.pic, x, r.ZoomAnchorY, r.SelPixel1, r.ZoomAnchorY);
    }
    if (box) {
        const float p1 = static_cast<float>(r.SelPixel1), p2 = static_cast<float>(r.SelPixel2);
        const float ay = r.ZoomAnchorY;
        PaintDottedLine(*c.pic, p1, ay, p2, ay);
        PaintDottedLine(*c.pic, p1, ay, p1, y);
        PaintDottedLine(*c.pic, p2, ay, p2, y);
        PaintDottedLine(*c.pic, p1, y, p2, y);
        PaintCross(*c.pic, x, y, 10, 10);
    } else {
        PaintCross(*c.pic, x, r.ZoomAnchorY, 3, 10);
    }
    r.SelPixel2 = Nearest(x);
    return true;
}

void ZoomYMove(const Context& c, float y) {
    AnalogWaveRecord& r = *c.rec;
    RestoreFromOverlay(c);
    r.ZoomDragY = std::clamp(y, 0.0f, static_cast<float>(c.m.H));
    if (r.ZoomDragY == r.ZoomAnchorY) return;
    if (r.ZoomDragY > r.ZoomAnchorY) {
        r.ZoomValue1 = c.Level(r.ZoomAnchorY);
        r.ZoomValue2 = c.Level(r.ZoomDragY);
    } else {
        r.ZoomValue1 = c.Level(r.ZoomDragY);
        r.ZoomValue2 = c.Level(r.ZoomAnchorY);
    }
    PaintDottedLine(*c.pic, r.ZoomAnchorX, r.ZoomAnchorY, r.ZoomAnchorX, r.ZoomDragY);
    PaintCross(*c.pic, r.ZoomAnchorX, r.ZoomDragY, 10, 3);
}

// An index range the view can take: inside the wave and at least one index
// wide.
bool IndexRangeUsable(const AnalogWaveRecord& r) {
    return r.ZoomIndex2 - r.ZoomIndex1 >= 1 && r.ZoomIndex1 >= 0 && r.ZoomIndex2 <= r.MaxDots - 1;
}
bool LevelRangeUsable(const AnalogWaveRecord& r) {
    return std::fabs(r.ZoomValue2 - r.ZoomValue1) >= 0.001;
}

// The zoom releases; false when the range is refused, which ends the release.
bool ZoomXRelease(const Context& c) {
    AnalogWaveRecord& r = *c.rec;
    if (!IndexRangeUsable(r)) {
        Redraw(c.slot, true);
        return false;
    }
    SaveView(r);
    r.ViewStart = r.ZoomIndex1;
    r.ViewEnd = r.ZoomIndex2;
    r.XZoomed = true;
    hooks::UpdateZoomNotButton();
    Redraw(c.slot, true);
    return true;
}

bool ZoomYRelease(const Context& c) {
    AnalogWaveRecord& r = *c.rec;
    if (!LevelRangeUsable(r)) {
        Redraw(c.slot, true);
        return false;
    }
    SaveView(r);
    r.ViewTop = r.ZoomValue1;
    r.ViewBottom = r.ZoomValue2;
    r.YZoomed = true;
    hooks::UpdateZoomNotButton();
    Redraw(c.slot, true);
    return true;
}

bool ZoomBoxRelease(const Context& c) {
    AnalogWaveRecord& r = *c.rec;
    if (!IndexRangeUsable(r) || !LevelRangeUsable(r)) {
        Redraw(c.slot, true);
        return false;
    }
    SaveView(r);
    r.ViewStart = r.ZoomIndex1;
    r.ViewEnd = r.ZoomIndex2;
    r.ViewTop = std::max(r.ZoomValue1, r.ZoomValue2);
    r.ViewBottom = std::min(r.ZoomValue1, r.ZoomValue2);
    r.YZoomed = true;
    r.XZoomed = true;
    hooks::UpdateZoomNotButton();
    Redraw(c.slot, true);
    return true;
}

// A centre at either end of the wave would leave a view of a single index;
// such a release keeps the view.
bool ZoomCenterRelease(const Context& c) {
    AnalogWaveRecord& r = *c.rec;
    if (r.ZoomIndex1 < 1 || r.ZoomIndex1 > r.MaxDots - 2) {
        Redraw(c.slot, true);
        return false;
    }
    SaveView(r);
    ComputeCenterZoomRange(c.slot, r.ZoomIndex1, r.ViewStart, r.ViewEnd, 2, r);
    r.XZoomed = true;
    hooks::UpdateZoomNotButton();
    Redraw(c.slot, true);
    return true;
}

// ---------------------------------------------------------------------------
// Cursor tracking

// Places and draws the cross on the point under column x; false when x lies
// outside the defined points.
bool PlaceCursor(const Context& c, float x) {
    AnalogWaveRecord& r = *c.rec;
    const double v = c.PressIndex(x);
    if (v > r.LastIndex || v < 0) return false;
    const std::int32_t index = Nearest(x / static_cast<double>(c.m.W) * c.m.N + c.m.S);
    if (!c.DefinedPoint(index)) return false;
    r.CursorX = x;
    r.CursorIndex = index;
    r.CursorY = c.MarkerRowOf(r.Points[static_cast<std::size_t>(index)].Y);
    PaintCross(*c.pic, r.CursorX, r.CursorY, 10, 10);
    return true;
}

// ---------------------------------------------------------------------------
// Limit lines

void GrabLimitLine(AnalogWaveRecord& r, float x, float y) {
    if (r.XLimitOn) {
        if (Near(r.LimitX1, x)) {
            r.DragX1 = true;
            return;
        }
        if (Near(r.LimitX2, x)) {
            r.DragX2 = true;
            return;
        }
    }
    if (r.YLimitOn) {
        if (Near(r.LimitY1, y))
            r.DragY1 = true;
        else if (Near(r.LimitY2, y))
            r.DragY2 = true;
    }
}

float KeepInside(float v, int size) {
    const float last = static_cast<float>(size - 1);
    if (v >= last) return last;
    return v > 0.0f ? v : 0.0f;
}

void DragLimitLine(const Context& c, float x, float y) {
    AnalogWaveRecord& r = *c.rec;
    if (r.DragX1 || r.DragX2) {
        if (c.m.W > 0) {
            (r.DragX1 ? r.LimitX1 : r.LimitX2) = KeepInside(x, c.m.W);
            r.MouseX = Nearest(x);
        }
    } else if (c.m.H > 0) {
        (r.DragY1 ? r.LimitY1 : r.LimitY2) = KeepInside(y, c.m.H);
        r.MouseY = Nearest(y);
    }
    UpdateInfoPanel(c.slot);
    Redraw(c.slot, false);
}

// ---------------------------------------------------------------------------
// Selection

// The press of select mode; false when it ends the press handler.
bool SelectionPress(PlotWindowPort& w, const Context& c, float x) {
    AnalogWaveRecord& r = *c.rec;
    w.SelectButtonDown() = true;
    if (r.HasSelection) {
        r.SelRestart = true;
        if (r.DataDots == r.MaxDots) DisableInsertCommands();
        r.HasSelection = false;
        r.SelectAll = false;
        SetClipboardButtonsEnabled(false);
        UpdateInfoPanel(c.slot);
        if (r.SelStart >= r.ViewEnd || r.SelEnd <= r.ViewStart) return false;
        if (c.ok) {
            // Drawn once more over the band on screen, it gives the plot back.
            const BandLayout b = ComputeSelectionBand(r.SelStart, r.SelEnd, r.SelPixel1, r.SelPixel2, c.g);
            Band(c, b.x1, b.x2);
        }
        return true;
    }
    if (!c.ok) return true;
    const double u = c.m.S + x * c.m.N / c.m.W;
    if (u > r.LastIndex) {
        r.AnchorPastEnd = true;
        r.SelPixel1 = c.Column(r.LastIndex);
    } else {
        r.AnchorPastEnd = false;
        r.SelPixel1 = c.Column(Nearest(u));
    }
    r.SelRestart = false;
    SaveToOverlay(c);
    return true;
}

void SelectionDrag(PlotWindowPort& w, const Context& c, float x) {
    AnalogWaveRecord& r = *c.rec;
    auto readOut = [&] { UpdateInfoPanel(c.slot); };
    if (r.SelRestart) return readOut();
    if (r.SegmentPicked) return;
    if (!c.ok) return readOut();
    const int lastPix = c.Column(r.LastIndex);
    if (x == static_cast<float>(r.SelPixel1) || !w.SelectButtonDown()) return readOut();
    const double S = c.m.S, R = c.m.N, W = c.m.W;
    const double u = S + x / W * R;
    // The indices of a band come from its columns through the mapping that
    // Cut, Copy and Delete use as well, so the panel shows what they take.
    const auto take = [&](int left, int right) {
        const BandIndices b = SelectionBandIndices(r.ViewStart, r.ViewEnd, c.m.W, r.LastIndex, left, right);
        r.SelStart = b.start;
        r.SelEnd = b.end;
    };
    // The edit buttons and insert tools follow the selection once, when the
    // drag makes it appear; later moves of the same drag leave them set.
    const bool appeared = !r.HasSelection;
    if (u >= r.LastIndex) {
        if (!r.AnchorPastEnd) {
            r.HasSelection = true;
            if (appeared) SetClipboardButtonsEnabled(true);
            RestoreFromOverlay(c);
            if (x >= static_cast<float>(r.SelPixel1)) {
                take(r.SelPixel1, lastPix);
                r.SelPixel1 = c.Column(r.SelStart);
                Band(c, r.SelPixel1, lastPix);
            } else {
                take(lastPix, r.SelPixel1);
                Band(c, lastPix, r.SelPixel1);
            }
            r.SelPixel2 = lastPix;
        }
    } else {
        r.HasSelection = true;
        if (appeared) SetClipboardButtonsEnabled(true);
        RestoreFromOverlay(c);
        const int p = Nearest(x);
        if (x > static_cast<float>(r.SelPixel1)) {
            take(r.SelPixel1, p);
            r.SelPixel1 = c.Column(r.SelStart);
            Band(c, r.SelPixel1, c.Column(r.SelEnd));
            r.SelPixel2 = p;
        } else {
            // An anchor put on the last point past the data stands for that
            // point itself, whose column the mapping takes to that point.
            take(p, r.AnchorPastEnd ? lastPix : r.SelPixel1);
            const int left = c.Column(r.SelStart);
            r.SelPixel1 = c.Column(r.SelEnd);
            Band(c, left, r.SelPixel1);
            r.SelPixel2 = left;
        }
    }
    if (appeared && r.HasSelection) hooks::EnableInsertTools();
    readOut();
}

void SelectionRelease(const Context& c) {
    AnalogWaveRecord& r = *c.rec;
    if (!c.ok) return;
    const BandLayout b = ComputeSelectionBand(r.SelStart, r.SelEnd, r.SelPixel1, r.SelPixel2, c.g);
    r.SelPixel1 = b.x1;
    r.SelPixel2 = b.x2;
    RestoreFromPlotBuffer(c);
    Band(c, b.x1, b.x2);
}

// ---------------------------------------------------------------------------
// Segment pick

std::size_t TableSize(const AnalogWaveRecord& r) {
    return std::min(r.Segments.size(), static_cast<std::size_t>(std::max<std::int32_t>(r.SegmentCount, 0)));
}

void TakePickedSegment(AnalogWaveRecord& r, std::size_t i) {
    const SegmentRecord& s = r.Segments[i];
    r.SelLength = s.Length;
    r.PickedSegment = static_cast<std::int32_t>(i);
    r.SelStart = s.StartIndex;
    r.SelEnd = s.EndIndex;
}

// A press on a segment's end mark in rows 1 to 5 picks the segment.
void PickByMark(const Context& c, float x, float y) {
    if (!(0.0f < y && y <= 5.0f) || !c.ok) return;
    AnalogWaveRecord& r = *c.rec;
    const std::size_t n = TableSize(r);
    const double S = c.m.S, R = c.m.N, W = c.m.W;
    for (std::size_t i = 0; i < n; ++i) {
        const double e = (r.Segments[i].EndIndex - S) / R * W;
        if (!(static_cast<float>(e - 4) <= x && x <= static_cast<float>(e + 4))) continue;
        r.HasSelection = true;
        r.SegmentPicked = true;
        SetClipboardButtonsEnabled(true);
        hooks::EnableInsertTools();
        SaveToOverlay(c);
        r.SelPixel1 = std::max(c.Column(r.Segments[i].FirstIndex), 0);
        r.SelPixel2 = c.Column(r.Segments[i].EndIndex);
        Band(c, r.SelPixel1, r.SelPixel2);
        TakePickedSegment(r, i);
        return;
    }
}

void ShowContextMenu(PlotWindowPort& w, const Context& c, float x, float y) {
    AnalogWaveRecord& r = *c.rec;
    // Without a selection an open polyline takes the right button for its
    // end.
    if (!r.HasSelection && r.LineInProgress) return;
    // No menu command may meet a table that lacks the drawn points.
    EndOpenDrawing(c.slot, c.g, w);
    w.PopupMenu(r.HasSelection, x, y);
}

}  // namespace

// ---------------------------------------------------------------------------
// Feedback

void PaintCross(platform::Surface& s, float x, float y, int a, int b) {
    s.setRop(platform::RasterOp::Copy);
    s.setPen({CrossColour, 1, platform::PenStyle::Solid});
    const int cx = Nearest(x), cy = Nearest(y);
    s.moveTo(cx - a, cy);
    s.lineTo(cx + a, cy);
    s.moveTo(cx, cy - b);
    s.lineTo(cx, cy + b);
}

void PaintDottedLine(platform::Surface& s, float x1, float y1, float x2, float y2) {
    ZoomBandColour = platform::MakeRgb(0, 255, 0);
    s.setRop(platform::RasterOp::Copy);
    s.setPen({ZoomBandColour, 1, platform::PenStyle::Dot});
    s.moveTo(Nearest(x1), Nearest(y1));
    s.lineTo(Nearest(x2), Nearest(y2));
}

// ---------------------------------------------------------------------------
// The plot's handlers

void WavePic_MouseDown(PlotWindowPort& w, int button, float x, float y) {
    Context c;
    if (!TakeContext(w, c)) return;
    AnalogWaveRecord& r = *c.rec;
    r.AnchorPastEnd = true;
    if (button == RightButton) {
        ShowContextMenu(w, c, x, y);
        return;
    }
    if (button != LeftButton) return;

    r.SegmentPicked = false;
    if (r.ZoomXMode) ZoomXPress(c, x, y);
    if (r.ZoomYMode) ZoomYPress(c, x, y);
    if (r.ZoomRegionMode) ZoomBoxPress(c, x, y);
    if (r.ZoomCenterMode && !ZoomCenterPress(c, x)) {
        w.RepaintPlot();
        return;
    }
    if (r.CursorTrack) {
        SaveToOverlay(c);
        const bool placed = c.ok && PlaceCursor(c, x);
        w.RepaintPlot();
        if (!placed) return;
    }
    // Hand and line drawing take the whole press.
    if (r.HandDraw) {
        HandDrawPress(c.slot, c.g, x, y);
        w.RepaintPlot();
        return;
    }
    if (r.LineDraw) {
        LineDrawPress(c.slot, c.g, w, x, y);
        w.RepaintPlot();
        return;
    }
    if (!r.LimitFixed) GrabLimitLine(r, x, y);
    LastClickX = Nearest(x);
    if (r.SelectMode && !SelectionPress(w, c, x)) {
        w.RepaintPlot();
        return;
    }
    PickByMark(c, x, y);
    w.RepaintPlot();
}

void WavePic_MouseMove(PlotWindowPort& w, int buttons, float rawX, float rawY) {
    Context c;
    if (!TakeContext(w, c)) return;
    AnalogWaveRecord& r = *c.rec;
    const PointerPos p = ClampMovePointer(rawX, rawY, c.m.W);
    const float x = p.x, y = p.y;

    if (buttons == LeftButton) {
        if (r.HandDraw) {
            HandDrawMove(c.slot, c.g, x, y);
            w.RepaintPlot();
            return;
        }
        if (r.LineDraw) {
            LineDrawMove(c.slot, c.g, x);
            return;
        }
        if (r.DragX1 || r.DragX2 || r.DragY1 || r.DragY2) {
            DragLimitLine(c, x, y);
            return;
        }
        if (r.ZoomXMode || r.ZoomYMode || r.ZoomRegionMode) {
            if (!c.ok) return;
            if (r.ZoomXMode)
                ZoomRangeMove(c, x, y, false);
            else if (r.ZoomYMode)
                ZoomYMove(c, y);
            else
                ZoomRangeMove(c, x, y, true);
            w.RepaintPlot();
            return;
        }
        if (r.ZoomCenterMode) return;
        if (r.CursorTrack) {
            RestoreFromOverlay(c);
            const bool placed = c.ok && PlaceCursor(c, x);
            w.RepaintPlot();
            if (placed) UpdateInfoPanel(c.slot);
            return;
        }
        if (r.SelectMode) {
            SelectionDrag(w, c, x);
            w.RepaintPlot();
        }
        return;
    }
    if (buttons != NoButton) return;

    // Hover: the pointer over the limit lines, then the position read-out.
    if (!r.HandDraw && !r.LineDraw) {
        PlotPointer pointer = PlotPointer::Arrow;
        if (NearXLine(r, x) && !r.LimitFixed && r.XLimitOn)
            pointer = PlotPointer::SizeWE;
        else if (NearYLine(r, y) && !r.LimitFixed && r.YLimitOn)
            pointer = PlotPointer::SizeNS;
        w.SetPlotPointer(pointer);
    }
    if (r.PointEdit && !(r.LineDraw && r.LineInProgress)) return;
    if (AnyZoomMode(r)) return;
    r.MouseX = Nearest(x);
    r.MouseY = Nearest(y);
    UpdateInfoPanel(c.slot);
}

void WavePic_MouseUp(PlotWindowPort& w, int button, float x, float y) {
    // The button and the position serve the drawing gestures' endings.
    (void)button;
    (void)x;
    (void)y;
    w.SelectButtonDown() = false;
    Context c;
    if (!TakeContext(w, c)) return;
    AnalogWaveRecord& r = *c.rec;

    // A refused zoom range ends the release; a line grabbed by the same
    // press is let go all the same.
    bool refused = false;
    if (r.ZoomXMode && !ZoomXRelease(c)) refused = true;
    if (!refused && r.ZoomYMode && !ZoomYRelease(c)) refused = true;
    if (!refused && r.ZoomRegionMode && !ZoomBoxRelease(c)) refused = true;
    if (!refused && r.ZoomCenterMode && !ZoomCenterRelease(c)) refused = true;
    if (refused) {
        ClearLimitDrags(r);
        return;
    }

    if (r.CursorTrack) Redraw(c.slot, false);
    if (!r.HandDraw && !r.LineDraw) w.SetPlotPointer(PlotPointer::Arrow);
    // The end of a stroke (left release) and of a polyline (right release).
    if (r.HandDraw && button == LeftButton) {
        HandDrawRelease(c.slot, c.g, x);
        w.RepaintPlot();
    } else if (r.LineDraw && button == RightButton && r.LineInProgress) {
        LineDrawEnd(c.slot, c.g, w, x);
        w.RepaintPlot();
    } else if (r.LineDraw && button == LeftButton) {
        LineDrawLeftRelease(c.slot, w);
    }
    ClearLimitDrags(r);
    r.AnchorPastEnd = true;
    if (r.SelPixel1 > r.SelPixel2) std::swap(r.SelPixel1, r.SelPixel2);
    if (r.SelectMode && r.HasSelection) {
        SelectionRelease(c);
        w.RepaintPlot();
    }
}

void WavePic_DblClick(PlotWindowPort& w) {
    Context c;
    if (!TakeContext(w, c)) return;
    AnalogWaveRecord& r = *c.rec;
    if (AnyZoomMode(r) || r.CursorTrack || r.HandDraw || r.LineDraw) return;
    if (r.HasSelection || !c.ok) return;
    const double S = c.m.S, R = c.m.N, W = c.m.W;
    const std::int32_t index = Nearest(S + R * (LastClickX / W));
    const std::size_t n = TableSize(r);
    std::size_t i = 0;
    while (i < n && !(index < r.Segments[i].EndIndex)) ++i;
    if (i == n) return;

    r.HasSelection = true;
    r.SegmentPicked = true;
    SetClipboardButtonsEnabled(true);
    // The band goes over the finished plot: the overlay may still hold an
    // older picture of the wave.
    RestoreFromPlotBuffer(c);
    const SegmentRecord& s = r.Segments[i];
    r.SelPixel1 = Nearest((s.FirstIndex - S) * W / R);
    r.SelPixel2 = Nearest((s.EndIndex - S) * W / R);
    Band(c, r.SelPixel1, r.SelPixel2);
    TakePickedSegment(r, i);
    hooks::EnableInsertTools();
    w.RepaintPlot();
    if (s.Kind == SegmentStandard) {
        EditSegmentMode = true;
        StandardWaveType = s.WaveType;
        w.ShowStandardWaveDialog();
    } else {
        w.ShowResizeDialog();
    }
}

// ---------------------------------------------------------------------------
// The scroll thumbs

namespace {

struct ThumbContext {
    int slot = -1;
    AnalogWaveRecord* rec = nullptr;
    int W = 0, H = 0;  // the plot picture
};

bool TakeThumbContext(PlotWindowPort& w, ThumbContext& t) {
    t.slot = AnalogSlotOfTag(w.Tag());
    if (t.slot < 0) return false;
    t.rec = &AnalogWaves[static_cast<std::size_t>(t.slot)];
    if (platform::Surface* plot = w.PlotSurface()) {
        t.W = plot->width();
        t.H = plot->height();
    }
    return true;
}

bool OnVThumb(const AnalogWaveRecord& r, float x, float y) {
    return r.VThumbX <= x && x <= r.VThumbX + 13 && r.VThumbY - 6 <= y && y <= r.VThumbY + 6;
}
bool OnHThumb(const AnalogWaveRecord& r, float x, float y) {
    return r.HThumbY <= y && y <= r.HThumbY + 13 && r.HThumbX - 6 <= x && x <= r.HThumbX + 6;
}

// The level view from the vertical thumb at row y, kept between its stops.
void PanLevels(const ThumbContext& t, float y) {
    if (t.H <= 0) return;
    AnalogWaveRecord& r = *t.rec;
    const float top = static_cast<float>(PlotMarginTop);
    r.VThumbY = y;
    const float limit = static_cast<float>(t.H) + top - r.VThumbSpan / 2.0f * static_cast<float>(t.H);
    if (r.VThumbY < top)
        r.VThumbY = top;
    else if (r.VThumbY > limit)
        r.VThumbY = limit;
    r.ViewTop = 1.0 - (r.VThumbY - static_cast<double>(PlotMarginTop)) / t.H * 2.0;
    r.ViewBottom = r.ViewTop - r.VThumbSpan;
    if (r.ViewBottom < -1.0) r.ViewBottom = -1.0;
}

// The index view from the horizontal thumb at column x, kept between its
// stops; the right stop cuts the view at the last point of the wave.
void PanIndices(const ThumbContext& t, float x) {
    AnalogWaveRecord& r = *t.rec;
    if (t.W <= 0 || r.MaxDots <= 0) return;
    const float left = static_cast<float>(PlotMarginLeft);
    r.HThumbX = x;
    const float limit = static_cast<float>(t.W) + left -
                        r.HThumbSpan / static_cast<float>(r.MaxDots) * static_cast<float>(t.W);
    if (r.HThumbX < left)
        r.HThumbX = left;
    else if (r.HThumbX > limit)
        r.HThumbX = limit;
    r.ViewStart = Nearest((r.HThumbX - static_cast<double>(PlotMarginLeft)) / t.W * r.MaxDots);
    r.ViewEnd = Nearest(static_cast<double>(r.HThumbSpan) + r.ViewStart);
    if (r.ViewEnd > r.MaxDots - 1) r.ViewEnd = r.MaxDots - 1;
    // A view keeps at least one index of span.
    if (r.ViewEnd <= r.ViewStart) r.ViewStart = std::max(0, r.ViewEnd - 1);
}

}  // namespace

void WaveBackPic_MouseDown(PlotWindowPort& w, int button, float x, float y) {
    if (button != LeftButton) return;
    ThumbContext t;
    if (!TakeThumbContext(w, t)) return;
    AnalogWaveRecord& r = *t.rec;
    const bool onV = OnVThumb(r, x, y), onH = OnHThumb(r, x, y);
    w.SetFramePointer((r.YZoomed && onV) || (r.XZoomed && onH) ? FramePointer::ClosedHand
                                                                : FramePointer::Arrow);
    if (r.YZoomed) {
        r.VThumbDrag = onV;
        if (onV) r.VThumbSpan = static_cast<float>(r.ViewTop - r.ViewBottom);
    }
    if (r.XZoomed) {
        r.HThumbDrag = onH;
        if (onH) r.HThumbSpan = static_cast<float>(r.ViewEnd - r.ViewStart);
    }
}

void WaveBackPic_MouseMove(PlotWindowPort& w, int buttons, float x, float y) {
    (void)buttons;
    ThumbContext t;
    if (!TakeThumbContext(w, t)) return;
    AnalogWaveRecord& r = *t.rec;
    const bool vHeld = r.YZoomed && r.VThumbDrag, hHeld = r.XZoomed && r.HThumbDrag;
    if (OnVThumb(r, x, y)) {
        if (!r.YZoomed)
            w.SetFramePointer(FramePointer::Arrow);
        else if (!r.VThumbDrag)
            w.SetFramePointer(FramePointer::OpenHand);
    } else if (OnHThumb(r, x, y)) {
        if (!r.XZoomed)
            w.SetFramePointer(FramePointer::Arrow);
        else if (!r.HThumbDrag)
            w.SetFramePointer(FramePointer::OpenHand);
    } else {
        w.SetFramePointer(vHeld || hHeld ? FramePointer::ClosedHand : FramePointer::Arrow);
    }
    if (vHeld) {
        PanLevels(t, y);
        Redraw(t.slot, true);
        w.RepaintFrameNow();
    }
    if (hHeld) {
        PanIndices(t, x);
        Redraw(t.slot, true);
        w.RepaintFrameNow();
    }
}

void WaveBackPic_MouseUp(PlotWindowPort& w, int button, float x, float y) {
    (void)button;
    ThumbContext t;
    if (!TakeThumbContext(w, t)) return;
    AnalogWaveRecord& r = *t.rec;
    if (r.YZoomed && r.VThumbDrag) {
        r.VThumbDrag = false;
        w.SetFramePointer(FramePointer::OpenHand);
        PanLevels(t, y);
        Redraw(t.slot, true);
    }
    if (r.XZoomed && r.HThumbDrag) {
        r.HThumbDrag = false;
        w.SetFramePointer(FramePointer::OpenHand);
        PanIndices(t, x);
        Redraw(t.slot, true);
    }
}

}  // namespace quillon::analog_view
