/*
 * Works out each folder afresh at every call, from an override held here or else from the system,
 * and creates none of them.
 */
#include "platform/Paths.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillon::platform {
namespace {
std::string programOverride;
std::string dataOverride;
}  // namespace

std::string ProgramFolder() {
    if (!programOverride.empty()) return programOverride;
    return ExecutableFolder();
}

std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Passing ec again keeps current_path from throwing; if that fails too, the result is an empty
    // string.
    if (ec || !exe.has_parent_path()) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string UserDataFolder() {
    // An override is the whole folder: "/Quillon" is not added to it.
    if (!dataOverride.empty()) return dataOverride;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        const char* home = std::getenv("HOME");
        // With HOME unset the result is relative to the working directory:
        // "./.local/share/Quillon".
        base = QString::fromUtf8(home ? home : ".") + "/.local/share";
    }
    return (base + "/Quillon").toStdString();
}

void SetProgramFolder(const std::string& folder) { programOverride = folder; }
void SetUserDataFolder(const std::string& folder) { dataOverride = folder; }

}  // namespace quillon::platform
