#pragma once
#include <string>

namespace platform {

// The user's decimal separator as one character ("." or ","), from the locale.
char LocaleDecimalSeparator();

// Test seam: forces a separator; '\0' returns to the locale's own.
void SetLocaleDecimalSeparator(char separator);

}  // namespace platform
