#pragma once
// The Save, Save As and Open commands of digital documents and the search
// for a free digital slot.
#include <functional>
#include <optional>
#include <string>

namespace quillon::files {

// Saves the document of a digital slot (0..9) to its own file, asking for a
// name first (and before replacing an existing file) while it has none. True
// when the file was written: the document is then named after the file, no
// longer marked modified, and its window shows the path. A failure is told
// and changes nothing, the file on disk included.
bool SaveDigitWave(int slot);

// Writes a copy of a digital slot's document to a newly chosen file; the
// document and its window stay exactly as they were. True when written.
bool SaveDigitWaveAs(int slot);

// Asks for a pattern file, reads it and, only when the whole file is sound,
// opens it in a new digital window in the lowest free slot. Without a free
// slot, on Cancel or for a refused file nothing changes.
void OpenDigitWave();

// The lowest digital slot 0..9 not in use, or nothing when all are taken.
std::optional<int> FindFreeDigitWindow();

// What the commands need of the digital windows, installed by the window
// side; tests install fakes. Unset entries do nothing.
struct DigitFileWindowHooks {
    // Builds, lays out, shows and draws the window of a document just read
    // into `slot` (slot flag and window count already taken); `previous` is
    // the slot or tag of the window that was active, -1 for none.
    std::function<void(int slot, int previous, const std::string& path)> ShowOpenedDigitWave;
    // Sets the caption of the slot's window to a saved document's path.
    std::function<void(int slot, const std::string& path)> SetDigitWindowCaption;
};
DigitFileWindowHooks& DigitFileWindows();

// The message shown when all ten digital windows are open.
std::string DigitWindowLimitText();

}  // namespace quillon::files
