#pragma once
// The analog commands of the File and Edit menus and the toolbar, as the
// handlers run them: window limits, tool-set dispatch and the routine of the
// owning subsystem.

namespace quillon::shell {

// New analog waveform: refuses an eleventh window, asks for the properties
// and builds the window on OK.
void NewAnalogWaveCommand();
// Open analog waveform: refuses an eleventh window, else the file Open.
void OpenAnalogWaveCommand();
// The digital Open button and menu item: refuses an eleventh digital window.
void OpenDigitWaveCommand();
// Save and Save As of the active analog wave (analog tool set).
void SaveCommand();
void SaveAsCommand();
// Rework > Property: the property dialog on the active wave.
void PropertyCommand();

// The limit message: true (and the message shown) when one more window of
// the kind would pass ten.
bool RefuseAtWindowLimit(int openCount);

// ---- Edit buttons (shared by both tool sets) and the Edit, Idle, Select
// and Rework items ----
enum class EditButton { Undo, Resume, Cut, Copy, Paste, Delete };
// The toolbar button: the digital routine in the digital tool set, else the
// analog one.
void EditButtonCommand(EditButton button);
// Rework > Resize and Select > Resize: the resize dialog on a selection.
void ResizeCommand();
// Draw, Idle and Select > Insert Standard Wave.
void InsertStandardWaveCommand();

// ---- Draw modes ----
// Hand or line drawing: the zoom modes, cursor tracking and point edit off,
// the mode toggled, the selection dropped, the window redrawn.
void HandDrawCommand();
void LineDrawCommand();
// The point-edit button: digital point edit in the digital tool set.
void EditPointButtonCommand();
void PointEditCommand();

// ---- View ----
void GridCommand();
void CursorTrackCommand();

// ---- Zoom modes ----
enum class ZoomMode { X, Y, Region, Centre };
void ZoomModeCommand(ZoomMode mode);
// Expand to suit from the toolbar (select mode on, selection dropped) or
// the View menu (both kept).
void ExpandToSuitCommand(bool fromToolbar);
void ZoomUndoCommand();
// The Zoom Disable button: the digital one in the digital tool set.
void ZoomNotButtonCommand();
void ZoomDisableCommand();

// ---- Typed panels ----
// The zoom OK of the active wave's zoom mode (the index is not used).
void ZoomAresBtn_MouseClick(int index);
// The point OK and the line OK.
void AresButton1_MouseClick();
void OkAresBtn_MouseClick();
// A key on the line OK button: Enter (13) runs it.
void OkAresBtn_KeyPress(int keyAscii);
// The volts and millivolts buttons of level box i (0..6).
void VAresBtn_MouseClick(int index);
void mVAresBtn_MouseClick(int index);

// ---- Side bar ----
void SideBarToolClick(int tool);
void WaveAresBtn_MouseClick(int index);
// Print View (the toolbar Print button and File > Print View) and File >
// Print of the active window's wave, by tool set; the analog window is
// redrawn in screen colours afterwards. Nothing happens without an active
// window of the tool set's kind.
void PrintViewCommand();
void PrintCommand();
// File > Printer Setup: the printer dialog; a cancel changes nothing.
void PrinterSetupCommand();

}  // namespace quillon::shell
