#pragma once
#include <string>

namespace quillon::platform {

// The user's decimal separator as one character ("." or ","), from the locale.
char LocaleDecimalSeparator();

// Test seam: forces a separator; '\0' returns to the locale's own.
void SetLocaleDecimalSeparator(char separator);

// Qt's own texts (the standard buttons of message boxes and dialogs: Yes,
// No, Cancel, OK, ...) in the program's language: Qt's Chinese catalogue
// (qtbase_zh_CN.qm) while `chinese`, Qt's built-in English otherwise. When
// the catalogue cannot be read they stay in English, without a message.
// Does nothing before the application object exists.
void UseQtLanguage(bool chinese);

// The folder Qt's catalogues are read from: Qt's own translations folder
// unless a test points it elsewhere (an empty text restores it).
std::string QtTranslationsFolder();
void SetQtTranslationsFolder(const std::string& folder);

}  // namespace quillon::platform
