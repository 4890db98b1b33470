#pragma once
// Where the program lives and where it may keep the user's own files.
#include <string>

namespace quillon::platform {

// The folder of the running executable, whatever the seams below say (the
// libraries the program loads lie beside it).
std::string ExecutableFolder();
// The folder of the program's own files (help, "temp"): the executable's
// folder unless a test points it elsewhere.
std::string ProgramFolder();
// "Quillon" under the user's data location.
std::string UserDataFolder();

// Test seams: point the folders elsewhere; an empty text restores them.
void SetProgramFolder(const std::string& folder);
void SetUserDataFolder(const std::string& folder);

}  // namespace quillon::platform
