#include "layout/AnalogWindowLayout.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"

#include <algorithm>

namespace quillon::layout {
using namespace core;

namespace {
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

void PlaceAnalogPictures(AnalogWindowView& w, int slot) {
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
    LayOutStyleAndCaptionButtons(*w, previousSlot, maximized, NormalStyleOrder::SizeFirst);
    w->SetPicturesBlack();
    PlaceAnalogPictures(*w, slot);
}

}  // namespace quillon::layout
