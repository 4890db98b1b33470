#pragma once
// The help file that F1 opens: "Quillon_EN.chm" or "Quillon_CN.chm" beside
// the program, chosen by the language, opened with the desktop's default
// viewer behind a seam that tests replace.
#include <functional>
#include <string>

namespace quillon::captions {

// "Quillon_EN.chm" for language 1, "Quillon_CN.chm" for any other.
std::string HelpFileName(int language);

// The help file F1 opens now; empty until a language has set it.
std::string CurrentHelpFile();
// Makes the help file of the language, in the program's folder, current.
void SetHelpFileForLanguage(int language);

// Opens a file with the desktop's default handler; false when none could be
// started.
using HelpViewer = std::function<bool(const std::string& path)>;
// Replaces the viewer (null restores the desktop's); returns the previous one.
HelpViewer SetHelpViewer(HelpViewer viewer);

// F1 and the Help commands: opens the current help file (the one of
// LanguageIndex when none is set yet). A missing file, or a desktop without
// a viewer for it, is reported in a message box in the current language.
void ShowHelp();

}  // namespace quillon::captions
