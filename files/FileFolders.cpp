/*
 * Tries two "temp" folders in turn, creating each and testing it for access; both roots are asked
 * from platform on each call and nothing is kept here.
 */
#include "files/FileFolders.h"

#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace quillon::files {

namespace fs = std::filesystem;

namespace {
// The folder exists (made when missing) and files can be made in it.
bool UsableFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

void SetFileFolders(const std::string& programFolder, const std::string& userDataFolder) {
    platform::SetProgramFolder(programFolder);
    platform::SetUserDataFolder(userDataFolder);
}

std::string FileDialogStartFolder() {
    const fs::path beside = fs::path(platform::ProgramFolder()) / "temp";
    if (UsableFolder(beside)) return beside.string();
    const fs::path own = fs::path(platform::UserDataFolder()) / "temp";
    if (UsableFolder(own)) return own.string();
    // Neither folder is usable: the path is still returned, so a caller cannot take the result as
    // existing or writable.
    return beside.string();
}

}  // namespace quillon::files
