#pragma once
// The language of the user interface: switching the main window and every
// menu between English and Chinese, the saved choice and the help file.
// LanguageIndex itself lives with the other selectors (core/Globals.h):
// 0 Chinese, 1 English, English at every start.

namespace quillon::captions {

// Applies the captions of a language (1 English, 0 Chinese) to the main
// window, its menus and the side-bar band, then refreshes the status panel
// of the active window and the list headers of the open digital windows.
// Any other language sets no caption but still refreshes the status panel.
void ApplyMainWindowLanguage(int language);

// Writes LanguageIndex to the settings store ("Quillon", "Quillon_Language",
// "Language"). Nothing reads it back: every start is in English.
void SaveLanguageSetting();

// Start-up: LanguageIndex := 1, the English captions, the English help file.
void StartInEnglish();

// The language items of the Help menu: LanguageIndex := language (0 or 1),
// the captions, the saved choice and the help file of that language. Any
// other value changes nothing.
void SwitchLanguage(int language);

}  // namespace quillon::captions
