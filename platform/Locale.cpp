#include "platform/Locale.h"

#include <QLocale>

namespace platform {
namespace {
char forced = '\0';
}

char LocaleDecimalSeparator() {
    if (forced) return forced;
    QString point = QLocale::system().decimalPoint();
    if (point == ",") return ',';
    return '.';
}

void SetLocaleDecimalSeparator(char separator) { forced = separator; }

}  // namespace platform
