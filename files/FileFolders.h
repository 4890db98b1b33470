#pragma once
// The folder the waveform file dialogs start in: "temp" beside the program,
// made when missing; where the program's folder cannot take it, "temp" in
// the user's data folder.
#include <string>

namespace quillon::files {

std::string FileDialogStartFolder();

// Points the program's folder and the user's data folder elsewhere (tests);
// empty texts restore them.
void SetFileFolders(const std::string& programFolder, const std::string& userDataFolder);

}  // namespace quillon::files
