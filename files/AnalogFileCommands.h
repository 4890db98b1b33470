#pragma once
// The Save, Save As and Open commands of analog waveforms.
#include "core/AnalogWave.h"
#include "platform/SafeWrite.h"

#include <string>

namespace quillon::files {

// Saves the document of an analog slot to its own file, asking for a name
// (and before replacing an existing file) when it has none. True when the
// file was written; the document is then named after the file and no longer
// marked modified. A failure is told to the user and leaves the document as
// it was.
bool SaveAnalogWave(int slot);

// Writes a copy of the active analog document to a newly chosen file; the
// document itself keeps its file, name and modified mark. True when written.
bool SaveAnalogWaveAs();

// Asks for an analog waveform file, reads it and, only when the whole file
// is valid, opens it in a new analog window in the first free slot.
void OpenAnalogWave();

// Writes a document as a file of the kind its name ends in, safely
// (platform::SaveFileSafely); false with the reason (empty when already
// told) otherwise.
bool WriteAnalogWaveFile(const core::AnalogWaveRecord& wave, const std::string& path,
                         std::string& reason);
// The same, telling also what a failure did to the file there.
bool WriteAnalogWaveFile(const core::AnalogWaveRecord& wave, const std::string& path,
                         platform::SaveOutcome& outcome);

// Installs the file commands the window side calls through the window hooks
// (the close question's save).
void InstallAnalogFileHooks();

}  // namespace quillon::files
