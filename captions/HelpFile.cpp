/*
 * Remembers which help file is current and opens it on request. SetHelpFileForLanguage stores a
 * path; ShowHelp reads it, checks that the file exists and hands it to the installed viewer or,
 * when none is set, to the desktop handler. The stored path and the viewer are file-local state
 * shared by these functions.
 */
#include "captions/HelpFile.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace quillon::captions {
using namespace core;

// The desktop's default handler (HelpViewerQt.cpp).
bool OpenFileWithDesktopHandler(const std::string& path);

namespace {
std::string currentHelpFile;
HelpViewer viewer;

}  // namespace

std::string HelpFileName(int language) {
    return language == LanguageEnglish ? "Quillon_EN.chm" : "Quillon_CN.chm";
}

std::string CurrentHelpFile() { return currentHelpFile; }

void SetHelpFileForLanguage(int language) {
    currentHelpFile = (std::filesystem::path(platform::ProgramFolder()) / HelpFileName(language)).string();
}

HelpViewer SetHelpViewer(HelpViewer replacement) {
    HelpViewer previous = viewer;
    viewer = std::move(replacement);
    return previous;
}

void ShowHelp() {
    std::string path = currentHelpFile;
    // The fallback path serves this call alone and is not stored, so CurrentHelpFile still returns
    // empty afterwards.
    if (path.empty())
        path = (std::filesystem::path(platform::ProgramFolder()) / HelpFileName(LanguageIndex)).string();
    const bool english = LanguageIndex == LanguageEnglish;
    std::error_code ec;
    // With ec the check returns false instead of throwing, so a failed lookup also ends in the
    // not-found message.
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

}  // namespace quillon::captions
