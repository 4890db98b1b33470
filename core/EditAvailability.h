#pragma once
// Keeps the Cut, Copy, Delete and Paste buttons and the insert commands of
// the main window in step with the selection and the free room of the
// active analog wave.

namespace quillon::core {

// Cut, Copy and Delete on or off, then the insert commands re-evaluated.
void SetClipboardButtonsEnabled(bool enabled);
// Ends the selection of the active analog window.
void ClearSelection();
// Offers the insert and paste commands when the active wave has free room
// or a selection, else withdraws them.
void RefreshInsertAvailability();
// Withdraws the insert and paste commands.
void DisableInsertCommands();
// The Paste button and its face.
void SetPasteAvailable(bool available);

// Bitmap resources of the Paste button's two faces.
constexpr int PasteFaceColour = 107;
constexpr int PasteFaceGrey = 108;

}  // namespace quillon::core
