/*
 * Composes a wave window in layers: grid, limit lines over a copy of the grid, then marks and
 * curve, with `base` naming the surface that holds the layers finished so far. Each layer uses its
 * own buffer when one of the picture's size exists and otherwise goes straight into the plot
 * picture. The slot's scratch outlives a redraw; its grid generation and limit stamp decide
 * whether the limit layer can be reused. On screen the thumbs and the selection band follow the
 * composition, in that order, because they read the view it was drawn with and must not end up in
 * the plot buffer.
 */
#include "analog_view/DrawAnalogWave.h"

#include "analog_view/PrintWave.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "core/InfoPanel.h"

#include <algorithm>
#include <array>

namespace quillon::analog_view {
using namespace core;

namespace {

// One entry per slot, reached through ScratchOf, so that vectors keep their capacity and the limit
// stamp survives from one redraw to the next.
std::array<ViewScratch, AnalogSlotCount> scratches;

struct Palette {
    platform::Rgb grid, back, label, marks, curve;
    platform::Pen curvePen;
    LimitPens limitPens;
};

Palette ScreenPalette() {
    return {GridColour, PlotBackColour, AxisLabelColour, SegmentMarkColour,
            CurveColour, CurvePen,     ScreenLimitPens()};
}

Palette PrintPalette() {
    return {BlackColour, WhiteColour, BlackColour, BlackColour,
            BlackColour, BlackPen,    PrintLimitPens()};
}

// A buffer the drawing can use in place of its picture: present and of the
// picture's size. Buffers of another size belong to an older layout.
platform::Surface* Usable(const SurfacePtr& buffer, const platform::Surface& like) {
    // A null result is a normal outcome: the callers then draw the layer directly on the picture
    // or frame.
    if (!buffer) return nullptr;
    if (buffer->width() != like.width() || buffer->height() != like.height()) return nullptr;
    return buffer.get();
}

void CopyAll(platform::Surface& to, const platform::Surface& from) {
    to.copyFrom(from, 0, 0, from.width(), from.height(), 0, 0);
}

// Grid, limit lines, segment marks and curve, leaving the finished plot in the
// picture and in the plot buffer.
void ComposePlot(AnalogWaveRecord& rec, platform::Surface& pic, platform::Surface* frame,
                 bool full, bool print, ViewScratch& scratch) {
    // Buffers are checked against the picture on each call, so after a resize the layers fall back
    // to the picture until buffers of the new size are in place.
    const Palette pal = print ? PrintPalette() : ScreenPalette();
    const int W = pic.width(), H = pic.height();
    const ViewGeometry g = GeometryOf(rec, W, H);
    pic.setRop(platform::RasterOp::Copy);
    platform::Surface* gridBuf = Usable(rec.GridBuffer, pic);
    platform::Surface* limitBuf = Usable(rec.LimitBuffer, pic);
    platform::Surface* plotBuf = Usable(rec.PlotBuffer, pic);

    if (!g.Drawable()) {
        // No size or no span: only the backgrounds.
        pic.fill(pal.back);
        if (plotBuf) plotBuf->fill(pal.back);
        if (full) {
            if (gridBuf) {
                gridBuf->fill(pal.back);
                // The fill replaces the cached grid, so the generation must move on; otherwise a
                // limit buffer drawn over the old grid would still count as current.
                ++scratch.gridGeneration;
            }
            if (frame) frame->fill(pal.back);
        }
        return;
    }

    // Grid: drawn anew on a full redraw, else taken from the grid cache.
    platform::Surface* base = nullptr;
    if (full) {
        GridRequest req = GridRequestFor(rec, W, H, true, rec.ShowGrid);
        req.plot = {PlotMarginLeft, PlotMarginTop, W, H, true};
        req.gridColour = pal.grid;
        req.backColour = pal.back;
        req.labelColour = pal.label;
        // With a grid buffer the grid is drawn there and reaches the picture through the later
        // copies; without one the picture itself becomes the base. The labels go to the frame in
        // the same call.
        platform::Surface& target = gridBuf ? *gridBuf : pic;
        DrawGridAndLabels(req, target, frame);
        if (gridBuf) ++scratch.gridGeneration;
        base = &target;
    } else if (gridBuf) {
        base = gridBuf;
    } else {
        // A partial redraw without a grid cache has no grid to copy, so the layers start from a
        // plain background.
        pic.fill(pal.back);
        base = &pic;
    }

    // Limit lines over a copy of the grid. The limit buffer is rebuilt only
    // when its grid or its lines changed since it was last drawn.
    if (rec.XLimitOn || rec.YLimitOn) {
        const LimitLineInputs lines = LimitInputsOf(rec);
        ViewScratch::LimitStamp& stamp = scratch.limitStamp;
        // The stamp holds only while the limit buffer was drawn over this very grid: same two
        // surfaces, same generation, same lines and same palette. For example, a grid redrawn from
        // generation 4 to 5 forces a rebuild even when no line moved.
        const bool current = limitBuf && base == gridBuf && stamp.valid &&
                             stamp.limitBuffer == limitBuf && stamp.gridBuffer == gridBuf &&
                             stamp.gridGeneration == scratch.gridGeneration &&
                             stamp.lines == lines && stamp.print == print;
        if (!current) {
            platform::Surface& target = limitBuf ? *limitBuf : pic;
            if (&target != base) CopyAll(target, *base);
            target.setRop(platform::RasterOp::Copy);
            PaintLimitLines(target, ComputeLimitLines(lines, W, H), pal.limitPens);
            // The stamp is cleared first and filled in only when both buffers took part. Limit
            // lines drawn into the picture are overwritten by later redraws, so they can't be
            // reused.
            stamp = {};
            if (limitBuf && base == gridBuf)
                stamp = {true, limitBuf, gridBuf, scratch.gridGeneration, lines, print};
        }
        base = limitBuf ? limitBuf : &pic;
    }

    // Segment marks and the curve in the plot buffer.
    platform::Surface& plot = plotBuf ? *plotBuf : pic;
    // When both are the picture, the layers are already in place and a copy would be pointless.
    if (&plot != base) CopyAll(plot, *base);
    plot.setRop(platform::RasterOp::Copy);
    if (rec.ShowSegmentMarks) {
        ComputeSegmentMarks(rec.Segments, rec.SegmentCount, g, scratch.marks);
        PaintSegmentMarks(plot, scratch.marks, pal.marks);
    }
    // The curve reads no further than the points really stored, even if the record's count is
    // larger than its vector.
    const std::int32_t count = static_cast<std::int32_t>(
        std::min<std::int64_t>(rec.DataDots, static_cast<std::int64_t>(rec.Points.size())));
    PlotCurve(plot, rec.Points.data(), count, g, rec.DotLink, pal.curve, pal.curvePen,
              scratch.curve);
    if (&plot != &pic) CopyAll(pic, plot);
}

// One thumb, composed in its buffer when it has one: the part of the frame
// under the thumb goes into the buffer, the thumb is drawn there and the box
// comes back over the frame.
void DrawThumb(platform::Surface& frame, const SurfacePtr& buffer, const ThumbLayout& t,
               bool horizontal) {
    const bool drawn = horizontal ? t.hDrawn : t.vDrawn;
    if (!drawn) return;
    platform::Surface* buf = Usable(buffer, frame);
    if (!buf) {
        frame.setRop(platform::RasterOp::Copy);
        if (horizontal)
            PaintHorizontalThumb(frame, t, HThumbPen);
        else
            PaintVerticalThumb(frame, t, VThumbPen);
        return;
    }
    // The box is the outline's bounding rectangle with both edges included, hence the +1: columns
    // 10 to 24 give a width of 15.
    const auto& outline = horizontal ? t.hOutline : t.vOutline;
    int x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
    for (const Vertex& v : outline) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // The buffer may still show an earlier thumb, so the frame's pixels under the box are fetched
    // before painting. Copying the box back then changes nothing around the thumb's outline.
    buf->copyFrom(frame, x0, y0, w, h, x0, y0);
    buf->setRop(platform::RasterOp::Copy);
    if (horizontal)
        PaintHorizontalThumb(*buf, t, HThumbPen);
    else
        PaintVerticalThumb(*buf, t, VThumbPen);
    frame.copyFrom(*buf, x0, y0, w, h, x0, y0);
}

void DrawScrollThumbs(AnalogWaveRecord& rec, platform::Surface& pic, platform::Surface* frame) {
    const ViewGeometry g = GeometryOf(rec, pic.width(), pic.height());
    if (!g.Drawable()) return;
    const ThumbLayout t = ComputeScrollThumbs(rec, pic.width(), pic.height());
    // Positions are stored before the frame is checked, so the record has them even for a window
    // without a frame picture. With no drawable view the previous positions stay.
    StoreThumbPositions(rec, t);
    if (!frame) return;
    KeepThumbBuffers(rec, frame->width(), frame->height(), t.hDrawn, t.vDrawn);
    DrawThumb(*frame, rec.HThumbBuffer, t, true);
    DrawThumb(*frame, rec.VThumbBuffer, t, false);
}

void DrawSelectionBand(AnalogWaveRecord& rec, platform::Surface& pic) {
    if (!rec.HasSelection) return;
    const ViewGeometry g = GeometryOf(rec, pic.width(), pic.height());
    if (!g.Drawable()) return;
    const BandLayout band =
        ComputeSelectionBand(rec.SelStart, rec.SelEnd, rec.SelPixel1, rec.SelPixel2, g);
    // The layout's columns go back into the record, where the next redraw passes them in again.
    rec.SelPixel1 = band.x1;
    rec.SelPixel2 = band.x2;
    PaintSelectionBand(pic, band, SelectionColour);
}

}  // namespace

// An index outside the range is clamped to the nearest slot, so -1 yields the scratch of slot 0
// rather than an invalid reference.
ViewScratch& ScratchOf(int slot) {
    return scratches[static_cast<std::size_t>(std::clamp(slot, 0, AnalogSlotCount - 1))];
}

void RedrawAnalogWave(int slot, bool& fullRedraw) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    AnalogViewTarget* target = AnalogViewTargetOf(slot);
    if (!target) return;
    platform::Surface* pic = target->PlotPicture();
    if (!pic) return;
    platform::Surface* frame = target->FramePicture();
    AnalogWaveRecord& rec = AnalogWaves[slot];
    ViewScratch& scratch = ScratchOf(slot);
    // The stamp compares surface addresses, and a new buffer could get the address of an old one.
    // A reported buffer change therefore drops the stamp outright.
    if (KeepLimitBuffer(slot, rec.XLimitOn || rec.YLimitOn)) scratch.limitStamp = {};

    if (rec.Printing) {
        // Printing leaves before the view can be refitted. Its full redraw also puts the print
        // grid into the grid buffer, where it stays until the next full redraw.
        ComposePlot(rec, *pic, frame, true, true, scratch);
        if (frame)
            frame->copyFrom(*pic, PlotMarginLeft, PlotMarginTop, pic->width(), pic->height(), 0,
                            0);
        return;
    }

    // A single point would give a view from 0 to 0, which has no span, so refitting needs two.
    // With 1000 points the view becomes 0 to 999. The flag must be set before composing, because
    // the cached grid and labels belong to the old view.
    if (rec.ExpandToSuit && rec.DataDots > 1) {
        rec.ViewStart = 0;
        rec.ViewEnd = rec.DataDots - 1;
        fullRedraw = true;
    }
    ComposePlot(rec, *pic, frame, fullRedraw, false, scratch);
    DrawScrollThumbs(rec, *pic, frame);
    DrawSelectionBand(rec, *pic);
    target->RequestRepaint();
    // Every command that changes a mode or the selection redraws the window:
    // the status strip follows the active window's mode and selection.
    if (slot == ActiveAnalogSlot()) UpdateInfoPanel(slot);
}

// The flag arrives by value, so a refit changes only this local copy.
void RedrawAnalogView(int slot, bool fullRedraw) { RedrawAnalogWave(slot, fullRedraw); }

void AnalogPlotSize(int slot, int& width, int& height) {
    AnalogViewTarget* target = AnalogViewTargetOf(slot);
    platform::Surface* plot = target ? target->PlotPicture() : nullptr;
    width = plot ? plot->width() : 0;
    height = plot ? plot->height() : 0;
}

void InstallAnalogViewHooks() {
    Hooks().RedrawAnalogWave = [](int slot, bool& fullRedraw) {
        RedrawAnalogWave(slot, fullRedraw);
    };
    Hooks().CreateWaveBuffers = [](int slot) { CreateWaveBuffers(slot); };
    Hooks().ReleaseWaveBuffers = [](int slot) { ReleaseWaveBuffers(slot); };
    Hooks().AnalogPlotSize = [](int slot, int& width, int& height) {
        AnalogPlotSize(slot, width, height);
    };
    // Sizes are given only when both pictures exist; a window with just one of them reports none.
    SetWavePictureSizeSource([](int slot) -> std::optional<WavePictureSizes> {
        AnalogViewTarget* target = AnalogViewTargetOf(slot);
        if (!target) return std::nullopt;
        platform::Surface* plot = target->PlotPicture();
        platform::Surface* frame = target->FramePicture();
        if (!plot || !frame) return std::nullopt;
        return WavePictureSizes{plot->width(), plot->height(), frame->width(), frame->height()};
    });
}

}  // namespace quillon::analog_view
