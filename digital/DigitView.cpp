/*
 * Turns a window's picture size, the zoom and the document length into the visible dots, visible
 * lines and page count kept in the slot's DigitWaves record. The last visible dot or line is
 * derived from the first one already in the record, so a change of the first needs the last
 * written again. Showing or hiding the vertical bar changes the picture width, which horizontal
 * paging then reads back through the window port. A reset clears the view state first and builds
 * the start layout afterwards.
 */
#include "digital/DigitView.h"

#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>

namespace quillon::digital {

// A 600 px picture at zoom 1 fits 10 dots, so 100 dots give (100 - 10) / 10 = 9 steps and 10
// pages.
std::int32_t ComputeHorizontalPaging(int slot, std::int32_t dots, double zoom) {
    DigitWaveRecord& d = DigitWaves[slot];
    const double w = MakeWhole(DigitWindow().WavePictureWidth(slot));
    const std::int32_t fit = MakeWhole(w / DotPixels * zoom);
    // The step is a divisor below and so must be at least 1; VisibleDots still takes the unraised
    // fit, which is 0 for a picture without width.
    const std::int32_t step = std::max<std::int32_t>(fit, 1);
    d.ScrollStep = step;
    std::int32_t pages = MakeWhole(static_cast<double>(dots - step) / d.ScrollStep);
    if (pages < 1) pages = 1;
    std::int32_t result;
    if (pages < 32767) {
        // Rounding can leave dots beyond the last step. With 104 dots and a step of 10, 4 remain;
        // 0.4 of a step rounds to 0 and the count stays 10.
        if (static_cast<std::int64_t>(pages) * d.ScrollStep + step < dots - 1) {
            std::int32_t r = MakeWhole(
                static_cast<double>(static_cast<std::int64_t>(dots) -
                                    static_cast<std::int64_t>(pages) * d.ScrollStep - step) /
                d.ScrollStep);
            result = pages + 1 + static_cast<std::int16_t>(r);
        } else {
            result = pages + 1;
        }
    } else if (pages == 32767) {
        result = 32767;
    } else {
        // Only ScrollStep grows here; the first page keeps its original size. With 1000000 dots
        // and a step of 10, 99999 steps are too many; at 31 the quotient falls to 32258, which
        // ends the loop.
        std::int32_t s = d.ScrollStep;
        do {
            ++s;
            pages = MakeWhole(static_cast<double>(dots - step) / s);
        } while (pages > 32767);
        d.ScrollStep = s;
        result = MakeWhole(static_cast<double>(dots - step) / s);
    }
    d.VisibleDots = fit;
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    return result;
}

void ComputeVisibleLines(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const double h = MakeWhole(DigitWindow().WavePictureHeight(slot));
    d.VisibleLines = MakeWhole(h / LineHeight);
    d.LastVisibleLine = d.FirstVisibleLine + d.VisibleLines - 1;
}

double VisibleDotCount(int slot, double zoom) {
    return DigitWindow().WavePictureWidth(slot) / static_cast<double>(DotPixels) * zoom;
}

void LayOutDigitView(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    ComputeVisibleLines(slot);
    d.VisibleDots = MakeWhole(VisibleDotCount(slot, d.Zoom));
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
}

// The new width reaches ScrollStep and VisibleDots only when the paging is next computed, not
// here.
void SetVerticalScrollVisible(int slot, bool on) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.VScrollVisible == on) return;
    d.VScrollVisible = on;
    const int panel = DigitWindow().WavePanelWidth(slot);
    if (on) {
        DigitWindow().SetWavePictureWidth(slot, panel - 3 - 25);
    } else {
        DigitWindow().SetWavePictureWidth(slot, panel - 3 - 3);
        d.FirstVisibleLine = 0;
        d.LastVisibleLine = d.VisibleLines - 1;
    }
}

void ScrollLinesUp(int slot, int n) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.FirstVisibleLine == 0) return;
    d.FirstVisibleLine = std::max(0, d.FirstVisibleLine - n);
    d.LastVisibleLine = d.FirstVisibleLine + d.VisibleLines - 1;
}

// Needs a current VisibleLines, so ComputeVisibleLines comes first after a change of height. With
// 12 lines and room for 10, the first line is held to 0..2, which also pulls the view back after
// lines were removed.
void ApplyVerticalBarRule(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const int lines = DocumentLineCount(d);
    SetVerticalScrollVisible(slot, lines > d.VisibleLines);
    if (d.VScrollVisible)
        d.FirstVisibleLine = std::clamp(d.FirstVisibleLine, 0, std::max(0, lines - d.VisibleLines));
    else
        d.FirstVisibleLine = 0;
    d.LastVisibleLine = d.FirstVisibleLine + d.VisibleLines - 1;
}

void CreateDigitBuffers(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    const int w = DigitWindow().WavePictureWidth(slot);
    const int h = DigitWindow().WavePictureHeight(slot);
    if (w <= 0 || h <= 0) {
        // Dropping the old surface keeps traces of a former size from outliving the picture.
        d.TraceCache.reset();
        return;
    }
    d.TraceCache = std::make_unique<platform::Surface>(w, h, platform::MakeRgb(255, 255, 255));
    d.TraceCache->setBackColour(platform::MakeRgb(255, 255, 255));
}

void ReleaseDigitBuffers(int slot) { DigitWaves[slot].TraceCache.reset(); }

void ResetDigitWaveView(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    SetDataSelected(slot, false);
    d.PrintMode = false;
    d.CanUndo = false;
    d.CanResume = false;
    d.PointEditMode = false;
    d.FindMode = false;
    d.BranchToBusEnabled = false;
    d.BusToBranchEnabled = false;
    // Removes from the bottom up; the line to delete is read from the model again on each pass,
    // while the separate counter bounds the number of passes.
    for (int n = d.ListLines.LineCount; n > 0; --n)
        DeleteDigitListLine(slot, d.ListLines.LineCount);
}

void InitDigitWaveRecord(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    d.Zoom = 1.0;
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    ComputeVisibleLines(slot);
    d.VisibleDots = MakeWhole(VisibleDotCount(slot, d.Zoom));
    d.CursorDot = d.Position;
    // With 10 visible dots, a cursor at dot 9 leaves the view at 0, while one at dot 10 starts the
    // view there and puts CursorX at 0.
    d.FirstVisibleDot = d.CursorDot > d.VisibleDots - 1 ? d.CursorDot : 0;
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    d.CursorX = static_cast<double>(static_cast<std::int64_t>(d.CursorDot - d.FirstVisibleDot) *
                                    DotPixels) /
                d.Zoom;
    d.ChannelCount = 0;
    d.RowCount = 0;
    d.SampleLength = 0;
    d.ChannelMask = 0;
    // Keeps one entry present even though SampleLength is 0; a buffer that already has entries is
    // left as it is.
    if (d.Samples.empty()) d.Samples.resize(1, 0);
    SetVerticalScrollVisible(slot, false);
    // Set here as well because the call above returns early when the bar is already hidden.
    d.FirstVisibleLine = 0;
    d.LastVisibleLine = d.VisibleLines - 1;
}

void ResetDigitWave(int slot) {
    ResetDigitWaveView(slot);
    InitDigitWaveRecord(slot);
}

void ResetDigitWaveAndToolbar(int slot) {
    ResetDigitWave(slot);
    UpdateDigitToolbar();
}

}  // namespace quillon::digital
