#pragma once
// The commands that rewrite the levels of the active analog wave in place,
// without a dialog: Absolute, Invert, Mirror and Math Cut on the selection,
// and the Extend Cosine, Hamming and Raised Cosine windows over the whole
// wave. Each is one undoable edit: the undo copy, Undo on and Resume off,
// the new levels, the segment upkeep, the selection cleared and the window
// redrawn over its kept grid. A command whose precondition fails does
// nothing at all.
namespace quillon::analog_ops {

void AbsoluteCommand();       // needs a selection
void InvertCommand();         // needs a selection
void MirrorCommand();         // needs a selection
void MathCutCommand();        // needs a selection and fixed limit lines
void ExtendCosineCommand();
void HammingCommand();
void RaisedCosineCommand();

}  // namespace quillon::analog_ops
