#include "platform/Locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace quillon::platform {
namespace {
char forced = '\0';
std::string translationsOverride;
// The Chinese catalogue while it is installed; owned by the application.
QPointer<QTranslator> installed;
}  // namespace

char LocaleDecimalSeparator() {
    if (forced) return forced;
    QString point = QLocale::system().decimalPoint();
    if (point == ",") return ',';
    return '.';
}

void SetLocaleDecimalSeparator(char separator) { forced = separator; }

std::string QtTranslationsFolder() {
    if (!translationsOverride.empty()) return translationsOverride;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
}

void SetQtTranslationsFolder(const std::string& folder) { translationsOverride = folder; }

void UseQtLanguage(bool chinese) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Switching removes the catalogue in use first, so that a failed load
    // leaves Qt's English texts and never a stale catalogue.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (!chinese) return;
    auto* catalogue = new QTranslator(app);
    if (catalogue->load(QStringLiteral("qtbase_zh_CN"), QString::fromStdString(QtTranslationsFolder())) &&
        QCoreApplication::installTranslator(catalogue)) {
        installed = catalogue;
        return;
    }
    delete catalogue;
}

}  // namespace quillon::platform
