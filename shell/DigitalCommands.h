#pragma once
// The digital File > New command and the main window's digital find and
// point-edit panel.
namespace quillon::shell {

class MainForm;

// NewDigitWaveAresBtn_MouseClick (also File > New > Digital Waveform): at ten
// digital windows the limit message; otherwise the property dialog for a new
// document and, on its OK, the new document's window.
void NewDigitWaveCommand();

// Connects the digital New button and menu item and the controls of the
// find and point-edit panel (picDigitFind_Edit) to their handlers.
void WireDigitalCommands(MainForm& form);

}  // namespace quillon::shell
