#pragma once
// The analog commands of the File and Edit menus and the toolbar, as the
// handlers run them: window limits, tool-set dispatch and the routine of the
// owning subsystem.

// New analog waveform: refuses an eleventh window, asks for the properties
// and builds the window on OK.
void NewAnalogWaveCommand();
// Open analog waveform: refuses an eleventh window, else the file Open.
void OpenAnalogWaveCommand();
// Save and Save As of the active analog wave (analog tool set).
void SaveCommand();
void SaveAsCommand();
// Rework > Property: the property dialog on the active wave.
void PropertyCommand();

// The limit message: true (and the message shown) when one more window of
// the kind would pass ten.
bool RefuseAtWindowLimit(int openCount);
