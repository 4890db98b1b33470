/*
 * Derives what the user may click from two facts about the active analog wave, its selection and
 * its free room, and passes the result to the toolbar and menus. A change of the clipboard buttons
 * ends in a fresh check of the insert commands, so callers must update the record's flags before
 * calling in. That check also makes the active slot the current wave.
 */
#include "core/EditAvailability.h"

#include "core/AnalogWave.h"
#include "core/Ports.h"

namespace quillon::core {

namespace {
// The slot of the active analog child, made the current wave; -1 when the
// active child is no analog window.
int TakeActiveSlot() {
    int slot = ActiveAnalogSlot();
    if (slot >= 0) CurrentAnalogWave = slot;
    return slot;
}
}  // namespace

void SetClipboardButtonsEnabled(bool enabled) {
    Ui().SetEnabled("CutAresBtn", enabled);
    Ui().SetEnabled("CopyAresBtn", enabled);
    Ui().SetEnabled("DeletAresBtn", enabled);
    RefreshInsertAvailability();
}

void ClearSelection() {
    int slot = ActiveAnalogSlot();
    if (slot >= 0) {
        // Both flags go before the button update, because its insert check reads HasSelection: on
        // a full wave a flag still set would leave the insert tools on.
        AnalogWaves[slot].HasSelection = false;
        AnalogWaves[slot].SelectAll = false;
    }
    SetClipboardButtonsEnabled(false);
}

void RefreshInsertAvailability() {
    int slot = TakeActiveSlot();
    if (slot < 0) {
        // No analog window is active: nothing can be inserted.
        DisableInsertCommands();
        return;
    }
    const AnalogWaveRecord& w = AnalogWaves[slot];
    if (w.DataDots < w.MaxDots || w.HasSelection)
        hooks::EnableInsertTools();
    else
        DisableInsertCommands();
}

void DisableInsertCommands() {
    Ui().SetEnabled("MnuDraw_InsertStandardWave", false);
    Ui().SetEnabled("MnuEdit_Paste", false);
    Ui().SetEnabled("MnuIdle_Insert", false);
    for (int i = 0; i <= 8; ++i) Ui().SetEnabled(Indexed("WaveAresBtn", i), false);
}

void SetPasteAvailable(bool available) {
    int slot = TakeActiveSlot();
    if (slot >= 0 && AnalogWaves[slot].DataDots > AnalogWaves[slot].MaxDots) return;
    Ui().SetEnabled("PasteAresBtn", available);
    Ui().SetFace("PasteAresBtn", available ? PasteFaceColour : PasteFaceGrey);
}

}  // namespace quillon::core
