#pragma once
// The folder the waveform file dialogs start in: "temp" beside the program,
// made when missing; where the program's folder cannot take it, "temp" in
// the user's data folder.
#include <string>

std::string FileDialogStartFolder();

// The program's folder and the user's data folder ("Quillon" under the
// platform's data location); tests point them elsewhere, empty restores.
std::string ProgramFolder();
std::string UserDataFolder();
void SetFileFolders(const std::string& programFolder, const std::string& userDataFolder);
