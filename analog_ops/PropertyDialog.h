#pragma once
// The entry through which the command layer opens the waveform properties
// dialog: File > New > Analog and the New toolbar button (New mode), and
// Rework > Property... (Modify mode).
#include <functional>

namespace quillon::analog_ops {

class PropertyModel;

// Sets PropertyModifyMode to `modifyMode` (and, for New, PropertyDialogOk to
// 0), loads the dialog and shows it modally; on return PropertyModifyMode is
// 0 again.
// - New: returns PropertyDialogOk, true only when OK prepared the record of
//   the first free slot; the caller then calls NewAnalogWave() and
//   UpdateInfoPanel(CurrentAnalogWave). False when no slot is free
//   or the dialog was cancelled; CurrentAnalogWave is then as it was.
// - Modify: true when OK changed the active analog wave in place (already
//   redrawn); false when cancelled or when the active window is not analog.
bool RunPropertyDialog(bool modifyMode);

// Replaces the modal form by `show`, which receives the loaded dialog model
// and plays the user on it (for tests of the callers); an empty function
// restores the form.
using PropertyDialogShow = std::function<void(analog_ops::PropertyModel&)>;
void SetPropertyDialogShow(PropertyDialogShow show);

}  // namespace quillon::analog_ops
