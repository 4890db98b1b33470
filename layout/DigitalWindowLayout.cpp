/*
 * Lays out digital wave windows obtained from an installed provider. LayoutDigitalWindow lets the
 * provider create the window, sets its state and size, computes the geometry from the size the
 * window then reports, and passes the list-column widths to the sink. RestoreDigitalChild goes
 * back to the normal style and ends in RebuildAndRedraw instead of computing a geometry. Without a
 * provider no window is found and both return at once.
 */
#include "layout/DigitalWindowLayout.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "layout/AnalogWindowLayout.h"
#include "layout/ChildRestore.h"

#include <cmath>

namespace quillon::layout {
using namespace core;

namespace {
constexpr double Tw = ChildTwipsPerPixel;

// Twips to whole pixels, halves to even.
int Px(double twips) { return static_cast<int>(std::nearbyint(twips / Tw)); }

DigitalWindowProvider& Provider() {
    static DigitalWindowProvider provider;
    return provider;
}
std::function<void(int, int, int)>& ColumnSink() {
    static std::function<void(int, int, int)> sink;
    return sink;
}
}  // namespace

void SetDigitalWindowProvider(DigitalWindowProvider provider) { Provider() = std::move(provider); }
void SetDigitColumnSink(std::function<void(int, int, int)> sink) { ColumnSink() = std::move(sink); }

// Null for a slot outside 0 to 9 or without a provider; the provider's own answer may be null too,
// so callers check it.
DigitalWindowView* DigitalWindowOf(int slot, bool create) {
    if (slot < 0 || slot >= 10 || !Provider()) return nullptr;
    return Provider()(slot, create);
}

// Steps leftwards from the right edge, 16 px a button: 10500 twips are 700 px, so k 1, 2 and 3
// give 674, 658 and 642.
double DigitStripButtonLeft(int k, int widthTwips) {
    return static_cast<float>(widthTwips / static_cast<float>(Tw) - 16 * k - 10);
}

DigitWindowGeometry DigitGeometryFor(int W, int H, bool strip, int stripHeight, bool vscroll) {
    DigitWindowGeometry g;
    const int top = strip ? stripHeight + DigitTopMargin : DigitTopMargin;
    const int panelH = H - DigitHeightAllowance - (strip ? stripHeight : 0);
    g.listPanel = {Px(DigitPanelLeft), Px(top), Px(DigitPanelWidth), std::max(1, Px(panelH))};

    // The header and the list inside the panel (designed in twips).
    const double tw = DigitPanelWidth - 90.0;
    // With tw at 2325 the separator lies at 1062.5 twips, so the columns become 71 and 84 px,
    // together the header's 155.
    const double sepLeft = tw / 2 - 100;
    g.header = {Px(45), Px(45), Px(tw), Px(CaptionStripHeight)};
    g.separator = {Px(sepLeft), Px(15), 2, 16};
    g.nameCaption = {Px(15), Px(15), Px(tw / 2 - 150), Px(240)};
    g.valueCaption = {Px(tw / 2 + 45 - 100), Px(30), Px(tw / 2 + 150), Px(240)};
    g.nameColumn = static_cast<int>(std::nearbyint(sepLeft / Tw));
    g.valueColumn = static_cast<int>(std::nearbyint(tw / Tw - sepLeft / Tw));
    g.listPicture = {Px(60), Px(CaptionStripHeight) + 1, Px(DigitPanelWidth - 90), 0};

    // The wave panel right of it, the picture and the page buttons inside.
    const int waveLeft = DigitPanelLeft + DigitPanelWidth + DigitPanelGap;
    const int waveW = W - waveLeft - DigitRightMargin;
    // A window of 10500 x 6000 twips without strip or scroll bar gives a wave panel of 515 x 357
    // px and a picture of 509 x 310. In a very small window these sizes stop at 1 instead of going
    // negative.
    g.wavePanel = {Px(waveLeft), Px(top), std::max(1, Px(waveW)), std::max(1, Px(panelH))};
    const int bw = g.wavePanel.w, bh = g.wavePanel.h;
    g.wavePicture = {3, 23, std::max(1, bw - 3 - (vscroll ? 25 : 3)), std::max(1, bh - 23 - 24)};
    g.frontPage = {bw - 55, bh - 21, 19, 17};
    g.nextPage = {bw - 55 + 25, bh - 21, 19, 17};
    return g;
}

void LayoutDigitalWindow(int slot, int previousSlot, bool maximized) {
    DigitalWindowView* w = DigitalWindowOf(slot, true);
    if (!w) return;
    if (maximized) {
        // The slot number alone does not tell analog from digital, so the kind comes from the
        // active child's tag: 10 and up digital, 0 to 9 analog, and EditorMode decides when the
        // tag is negative.
        if (previousSlot >= 0) {
            // The child active until now, of the kind its tag names.
            const int activeTag = Ui().ActiveChildTag();
            const int kind = activeTag >= 10 ? 1 : activeTag >= 0 ? 0 : EditorMode;
            RestoreChildLayout(previousSlot, kind);
        }
        // The state is set before the width is read, because the strip buttons are placed from the
        // right edge of the maximized window.
        w->SetWindowState(2);
        w->SetStripVisible(true);
        w->SetStripHeight(CaptionStripHeight);
        const int width = w->WindowWidth();
        for (int k = 1; k <= 3; ++k) w->PlaceStripButton(k, DigitStripButtonLeft(k, width), StripButtonTop);
    } else {
        w->SetStripVisible(false);
        w->SetStripHeight(CaptionStripHeight);
        w->SetWindowState(0);
        w->SetWindowSize(ChildNormalWidth, ChildNormalHeight);
    }
    w->AddCaptionButton(-33, 1);
    w->AddCaptionButton(1, 2);
    w->AddCaptionButton(1, 3);
    w->RefreshCaption();
    w->ApplyDigitColours();
    // A new window starts without the vertical scroll bar.
    const DigitWindowGeometry g =
        DigitGeometryFor(w->WindowWidth(), w->WindowHeight(), maximized, w->StripHeight(), false);
    w->ApplyGeometry(g);
    if (ColumnSink()) ColumnSink()(slot, g.nameColumn, g.valueColumn);
}

void RestoreDigitalChild(int slot) {
    // Passes false for create, so that restoring an empty slot does not ask for a new window.
    DigitalWindowView* w = DigitalWindowOf(slot, false);
    if (!w) return;
    w->SetWindowState(0);
    w->SetWindowSize(ChildNormalWidth, ChildNormalHeight);
    w->SetStripVisible(false);
    w->SetStripHeight(CaptionStripHeight);
    w->SetCaptionButtonFace(3, 3);
    w->SetCaptionButtonFace(2, 2);
    w->RebuildAndRedraw();
}

void InstallDigitalRestore() {
    SetDigitalChildRestore([](int slot) { RestoreDigitalChild(slot); });
}

}  // namespace quillon::layout
