/*
 * Gives an analog wave window its first layout and places its two pictures. Windows are reached
 * through one installed provider function, which AnalogWindowOf calls after checking the slot.
 * LayoutAnalogWindow settles the window's state and size first and calls PlaceAnalogPictures last,
 * because the pictures are measured from the window; the resulting plot size goes into the slot's
 * AnalogWaves record.
 */
#include "layout/AnalogWindowLayout.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "layout/ChildRestore.h"

#include <algorithm>

namespace quillon::layout {
using namespace core;

namespace {
// A local static is built on first use, so a provider can be installed even during static
// initialisation elsewhere.
AnalogWindowProvider& Provider() {
    static AnalogWindowProvider provider;
    return provider;
}
}  // namespace

void SetAnalogWindowProvider(AnalogWindowProvider provider) { Provider() = std::move(provider); }

AnalogWindowView* AnalogWindowOf(int slot, bool create) {
    if (slot < 0 || slot >= MaxAnalogWindows || !Provider()) return nullptr;
    return Provider()(slot, create);
}

// A width of 10500 twips is 700 pixels, which puts ExtBtn at 674, MaxBtn at 658 and MinBtn at 642.
double StripButtonLeft(AnalogWindowView::StripButton button, int widthTwips) {
    const int k = button == AnalogWindowView::ExtBtn ? 1 : button == AnalogWindowView::MaxBtn ? 2 : 3;
    return static_cast<float>(widthTwips / static_cast<float>(ChildTwipsPerPixel) - 16 * k - 10);
}

void PlaceAnalogPictures(AnalogWindowView& w, int slot) {
    // Must come first: the frame's inner size, read next, follows from this placement.
    w.PlaceFramePicture(0, 0, w.WindowWidth(), w.WindowHeight());
    const double bw = w.FrameScaleWidth(), bh = w.FrameScaleHeight();
    // A window too small for the margins keeps a plot of one pixel.
    const double pw = std::max(1.0, bw - PlotMarginLeft - PlotMarginRight);
    const double ph = std::max(1.0, bh - PlotMarginTop - PlotMarginBottom);
    w.PlacePlotPicture(PlotMarginLeft, PlotMarginTop, static_cast<float>(pw), static_cast<float>(ph));
    if (slot >= 0 && slot < AnalogSlotCount) {
        AnalogWaves[slot].PlotWidth = w.PlotScaleWidth();
        AnalogWaves[slot].PlotHeight = w.PlotScaleHeight();
    }
}

void LayoutAnalogWindow(int slot, int previousSlot, bool maximized) {
    AnalogWindowView* w = AnalogWindowOf(slot, true);
    if (!w) return;
    if (maximized) {
        if (previousSlot >= 0) {
            // The child active until now, of the kind its tag names.
            const int activeTag = Ui().ActiveChildTag();
            // The active child's tag gives the kind: 12 gives 1, 3 gives 0, and a negative tag
            // falls back to EditorMode.
            const int kind = activeTag >= 10 ? 1 : activeTag >= 0 ? 0 : EditorMode;
            RestoreChildLayout(previousSlot, kind);
        }
        w->SetWindowState(2);
        w->SetStripVisible(true);
        w->SetStripHeight(CaptionStripHeight);
        const int width = w->WindowWidth();
        for (auto b : {AnalogWindowView::ExtBtn, AnalogWindowView::MaxBtn, AnalogWindowView::MinBtn})
            w->PlaceStripButton(b, StripButtonLeft(b, width), StripButtonTop);
    } else {
        w->SetWindowState(0);
        w->SetWindowSize(ChildNormalWidth, ChildNormalHeight);
        w->SetStripVisible(false);
        w->SetStripHeight(CaptionStripHeight);
    }
    w->AddCaptionButton(-33, 1);
    w->AddCaptionButton(1, 2);
    w->AddCaptionButton(1, 3);
    w->RefreshCaption();
    w->SetPicturesBlack();
    PlaceAnalogPictures(*w, slot);
}

}  // namespace quillon::layout
