#include "files/FileFolders.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string& ProgramOverride() {
    static std::string folder;
    return folder;
}
std::string& DataOverride() {
    static std::string folder;
    return folder;
}

// The folder exists (made when missing) and files can be made in it.
bool UsableFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

std::string ProgramFolder() {
    if (!ProgramOverride().empty()) return ProgramOverride();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string UserDataFolder() {
    if (!DataOverride().empty()) return DataOverride();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        const char* home = std::getenv("HOME");
        base = QString::fromUtf8(home ? home : ".") + "/.local/share";
    }
    return (base + "/Quillon").toStdString();
}

void SetFileFolders(const std::string& programFolder, const std::string& userDataFolder) {
    ProgramOverride() = programFolder;
    DataOverride() = userDataFolder;
}

std::string FileDialogStartFolder() {
    const fs::path beside = fs::path(ProgramFolder()) / "temp";
    if (UsableFolder(beside)) return beside.string();
    const fs::path own = fs::path(UserDataFolder()) / "temp";
    if (UsableFolder(own)) return own.string();
    return beside.string();
}
