/*
 * Applies the window style, strip and caption buttons through the CaptionedWindowView interface,
 * keeping no state of its own. LayOutStyleAndCaptionButtons is the entry for a new window; the
 * smaller functions are its steps and can also be called singly.
 */
#include "layout/CaptionedWindowLayout.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "layout/ChildRestore.h"

#include <cmath>

namespace quillon::layout {
using namespace core;

// Rounds to the nearest pixel: 307 twips give 20, 308 give 21.
int TwipsToPixels(int twips) { return static_cast<int>(std::lrint(twips / static_cast<double>(ChildTwipsPerPixel))); }

double StripButtonLeft(int k, int widthTwips) {
    return static_cast<float>(widthTwips / static_cast<float>(ChildTwipsPerPixel) - 16 * k - 10);
}

void PlaceStripButtons(CaptionedWindowView& w) {
    const int width = w.WindowWidth();
    for (int k = 1; k <= 3; ++k) w.PlaceStripButton(k, StripButtonLeft(k, width), StripButtonTop);
}

namespace {
// The previous child is restored before this window is maximized. The buttons come last because
// their places depend on the window's width, which is read after the state change.
void ShowInOwnMaximizedStyle(CaptionedWindowView& w, int previousSlot) {
    if (previousSlot >= 0) {
        // The child active until now, of the kind its tag names.
        const int activeTag = Ui().ActiveChildTag();
        const int kind = activeTag >= 10 ? 1 : activeTag >= 0 ? 0 : EditorMode;
        RestoreChildLayout(previousSlot, kind);
    }
    w.SetWindowState(2);
    w.SetStripVisible(true);
    w.SetStripHeight(CaptionStripHeight);
    PlaceStripButtons(w);
}
}  // namespace

void SetNormalSize(CaptionedWindowView& w) {
    w.SetWindowState(0);
    w.SetWindowSize(ChildNormalWidth, ChildNormalHeight);
}

void HideStrip(CaptionedWindowView& w) {
    w.SetStripVisible(false);
    w.SetStripHeight(CaptionStripHeight);
}

void ShowNormalFaces(CaptionedWindowView& w) {
    w.SetCaptionButtonFace(3, 3);
    w.SetCaptionButtonFace(2, 2);
}

void LayOutStyleAndCaptionButtons(CaptionedWindowView& w, int previousSlot, bool maximized,
                                  NormalStyleOrder order) {
    if (maximized) {
        ShowInOwnMaximizedStyle(w, previousSlot);
    } else if (order == NormalStyleOrder::SizeFirst) {
        SetNormalSize(w);
        HideStrip(w);
    } else {
        HideStrip(w);
        SetNormalSize(w);
    }
    // The order matters: ShowNormalFaces addresses maximize as button 2 and minimize as button 3.
    w.AddCaptionButton(-33, 1);
    w.AddCaptionButton(1, 2);
    w.AddCaptionButton(1, 3);
    w.RefreshCaption();
}

}  // namespace quillon::layout
