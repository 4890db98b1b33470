/*
 * Keeps settings as text in one INI file per application, opened through QSettings anew for each
 * read that reaches the disk and for each write. A save goes straight to the file unless a batch
 * is open; then the value is held in memory, and a read looks there before it opens the file. When
 * the outermost batch ends, the held values are written, one application after another. The folder
 * override, the batch depth and the held values are shared by the whole process without a lock, so
 * calls must not overlap between threads.
 */
#include "platform/Settings.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace quillon::platform {
namespace {
// Empty while no override is set. A function-local static is built at its first use, so a call
// made during static initialisation finds it ready.
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

// Makes the folder as well, so even a read can create it. With the folder /tmp/s, the application
// "Chart" gives /tmp/s/Chart.ini.
QString FileFor(const std::string& app) {
    QString dir = QString::fromStdString(SettingsFolder());
    QDir().mkpath(dir);
    return dir + "/" + QString::fromStdString(app) + ".ini";
}

// A settings file must be a regular file (or not yet exist): QSettings would
// wait forever on a pipe and read a device. Anything else is left alone, its
// application runs on its defaults and saves nothing there, and this is said
// once a file on the standard error stream.
bool UsableFile(const QString& file) {
    const std::string path = file.toStdString();
    if (IsRegularFileOrMissing(path)) return true;
    static std::set<std::string> told;
    if (told.insert(path).second)
        std::fprintf(stderr,
                     "Quillon: the settings file %s is not a regular file; it is not read, the "
                     "defaults are used and no setting is saved to it.\n",
                     path.c_str());
    return false;
}

// QSettings takes the slash as the border between group and key: "View" and "Zoom" give
// "View/Zoom", stored as Zoom under [View].
QString KeyFor(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

// The open batches and what they hold: by application, the keys in the
// order they were first saved with their last values.
int batchDepth = 0;
using HeldValues = std::vector<std::pair<QString, QString>>;
std::map<std::string, HeldValues>& Held() {
    static std::map<std::string, HeldValues> held;
    return held;
}

void Hold(const std::string& app, const QString& key, const QString& value) {
    HeldValues& values = Held()[app];
    for (auto& entry : values)
        if (entry.first == key) {
            // Saving a=1, b=2, a=3 leaves a=3, b=2: the entry keeps its place, and one key is
            // never held twice.
            entry.second = value;
            return;
        }
    values.emplace_back(key, value);
}

const QString* HeldValue(const std::string& app, const QString& key) {
    // Looked up with find, since operator[] would add an empty entry for an application that is
    // only read, and the batch's end would then open its file for nothing. The pointer returned
    // holds only until the next Hold or the end of the batch.
    auto it = Held().find(app);
    if (it == Held().end()) return nullptr;
    for (const auto& entry : it->second)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// One write of the file: every value stored, then synced once.
void Write(const std::string& app, const HeldValues& values) {
    const QString file = FileFor(app);
    if (!UsableFile(file)) return;
    QSettings store(file, QSettings::IniFormat);
    for (const auto& [key, value] : values) store.setValue(key, value);
    store.sync();
}
}  // namespace

SettingsBatch::SettingsBatch() { ++batchDepth; }

SettingsBatch::~SettingsBatch() {
    if (--batchDepth > 0) return;
    // Taken out before the writing, so the next batch starts with nothing held.
    std::map<std::string, HeldValues> held = std::exchange(Held(), {});
    for (const auto& [app, values] : held) Write(app, values);
}

std::string SettingsFolder() {
    if (!FolderOverride().empty()) return FolderOverride();
    // This location carries no organisation or application name, so the program's own folder is
    // added below.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return (base + "/Quillon").toStdString();
}

void SetSettingsFolder(const std::string& folder) { FolderOverride() = folder; }

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    if (const QString* held = HeldValue(app, KeyFor(section, key))) return held->toStdString();
    const QString file = FileFor(app);
    if (!UsableFile(file)) return defaultValue;
    QSettings store(file, QSettings::IniFormat);
    QVariant value = store.value(KeyFor(section, key));
    // An invalid value means that the key is absent; a key stored with an empty text is valid and
    // gives that text, not the default.
    if (!value.isValid()) return defaultValue;
    return value.toString().toStdString();
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    if (batchDepth > 0) {
        Hold(app, KeyFor(section, key), QString::fromStdString(value));
        return;
    }
    Write(app, {{KeyFor(section, key), QString::fromStdString(value)}});
}

long long GetSettingInt(const std::string& app, const std::string& section, const std::string& key,
                        long long defaultValue) {
    std::string text = GetSetting(app, section, key, "");
    bool ok = false;
    // " 12 " gives 12, while "12.5" or a number too large for long long leaves ok false and gives
    // the default.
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

}  // namespace quillon::platform
