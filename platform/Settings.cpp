#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

QString FileFor(const std::string& app) {
    QString dir = QString::fromStdString(SettingsFolder());
    QDir().mkpath(dir);
    return dir + "/" + QString::fromStdString(app) + ".ini";
}

QString KeyFor(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}
}  // namespace

std::string SettingsFolder() {
    if (!FolderOverride().empty()) return FolderOverride();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return (base + "/Quillon").toStdString();
}

void SetSettingsFolder(const std::string& folder) { FolderOverride() = folder; }

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    QSettings store(FileFor(app), QSettings::IniFormat);
    QVariant value = store.value(KeyFor(section, key));
    if (!value.isValid()) return defaultValue;
    return value.toString().toStdString();
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    QSettings store(FileFor(app), QSettings::IniFormat);
    store.setValue(KeyFor(section, key), QString::fromStdString(value));
    store.sync();
}

long long GetSettingInt(const std::string& app, const std::string& section, const std::string& key,
                        long long defaultValue) {
    std::string text = GetSetting(app, section, key, "");
    bool ok = false;
    long long value = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok ? value : defaultValue;
}

double GetSettingDouble(const std::string& app, const std::string& section, const std::string& key,
                        double defaultValue) {
    std::string text = GetSetting(app, section, key, "");
    bool ok = false;
    double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

}  // namespace platform
