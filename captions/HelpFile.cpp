#include "captions/HelpFile.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"

#include <filesystem>
#include <system_error>

// The desktop's default handler (HelpViewerQt.cpp).
bool OpenFileWithDesktopHandler(const std::string& path);

namespace {
std::string programFolderOverride;
std::string currentHelpFile;
HelpViewer viewer;

std::string OwnFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}
}  // namespace

std::string HelpFileName(int language) {
    return language == LanguageEnglish ? "Quillon_EN.chm" : "Quillon_CN.chm";
}

std::string ProgramFolder() {
    return programFolderOverride.empty() ? OwnFolder() : programFolderOverride;
}

void SetProgramFolder(const std::string& folder) { programFolderOverride = folder; }

std::string CurrentHelpFile() { return currentHelpFile; }

void SetHelpFileForLanguage(int language) {
    currentHelpFile = (std::filesystem::path(ProgramFolder()) / HelpFileName(language)).string();
}

HelpViewer SetHelpViewer(HelpViewer replacement) {
    HelpViewer previous = viewer;
    viewer = std::move(replacement);
    return previous;
}

void ShowHelp() {
    std::string path = currentHelpFile;
    if (path.empty())
        path = (std::filesystem::path(ProgramFolder()) / HelpFileName(LanguageIndex)).string();
    const bool english = LanguageIndex == LanguageEnglish;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        platform::ShowMessage(english ? "The help file \"" + path + "\" was not found."
                                      : "找不到帮助文件“" + path + "”。",
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    const bool opened = viewer ? viewer(path) : OpenFileWithDesktopHandler(path);
    if (!opened) {
        platform::ShowMessage(
            english ? "No program to show the help file \"" + path +
                          "\" is set up on this computer. Install a viewer for .chm files."
                    : "本机没有可以打开帮助文件“" + path + "”的程序，请安装 .chm 文件查看器。",
            "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    }
}
