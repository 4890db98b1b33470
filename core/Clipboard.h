#pragma once
// The point clipboard commands of the analog editor: Cut, Copy, Paste and
// Delete on the active analog window. The clipboard (ClipPoints,
// ClipPointCount in AnalogWave.h) holds normalised levels only and is shared
// by all analog windows.
#include "core/AnalogWave.h"

namespace quillon::core {

// Copies the levels of the selected points into the clipboard and turns the
// Paste button on. Nothing when no point is selected.
void CopySelection();
// Copies, then removes the selected points and closes the gap, as one
// undoable edit. Nothing when no point is selected.
void CutSelection();
// Removes the selected points as one undoable edit; the clipboard stays.
void DeleteSelection();
// Appends the clipboard's levels after the last defined point as free points,
// as far as the wave has room. Refused with a message when the wave has at
// most one free point; nothing with an empty clipboard.
void PasteClipboardPoints();

// The steps of the commands, on the given wave.
// Fills the clipboard with ClipPointCount levels from SelStart.
void CopySelectionToClipboard(const AnalogWaveRecord& w);
// Removes points SelStart..SelEnd: the later levels move down.
void ClosePointGap(AnalogWaveRecord& w);
// Writes the clipboard's levels after the last defined point (as many as fit).
void AppendClipboardPoints(AnalogWaveRecord& w);
// The table after a paste (the pasted points join a free last entry or form a
// new one), then DataDots and LastIndex grow by the points appended.
void AddPastedSegment(AnalogWaveRecord& w);

}  // namespace quillon::core
