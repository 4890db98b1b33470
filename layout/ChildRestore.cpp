/*
 * Returns a child window to the normal style. A kind other than 0 goes to the installed callback,
 * or is ignored when there is none; kind 0 is handled here.
 */
#include "layout/ChildRestore.h"

#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "layout/AnalogWindowLayout.h"

namespace quillon::layout {
using namespace core;

namespace {
std::function<void(int)>& DigitalRestore() {
    static std::function<void(int)> restore;
    return restore;
}
}  // namespace

void SetDigitalChildRestore(std::function<void(int digitSlot)> restore) {
    DigitalRestore() = std::move(restore);
}

void RestoreChildLayout(int slot, int kind) {
    if (kind != 0) {
        if (DigitalRestore()) DigitalRestore()(slot);
        return;
    }
    AnalogWindowView* w = AnalogWindowOf(slot, false);
    // The lookup creates no window, and one whose tag differs from the slot is left alone.
    if (!w || w->Tag() != slot) return;
    w->SetWindowState(0);
    w->SetWindowSize(ChildNormalWidth, ChildNormalHeight);
    w->SetStripVisible(false);
    w->SetStripHeight(CaptionStripHeight);
    w->SetTitleLabel(w->Caption());
    w->SetCaptionButtonFace(3, 3);
    w->SetCaptionButtonFace(2, 2);
    // Stores the new plot size before the buffers are remade and the wave is redrawn.
    PlaceAnalogPictures(*w, slot);
    ReleaseWaveBuffers(slot);
    CreateWaveBuffers(slot);
    hooks::RedrawAnalogWave(slot, true);
}

}  // namespace quillon::layout
