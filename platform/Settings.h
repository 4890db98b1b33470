#pragma once
// Per-user settings as strings by application, section and key; one INI file
// per application under the user's configuration folder.
#include <optional>
#include <string>

namespace quillon::platform {

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue = "");
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);

// Typed reads: a stored value that cannot be read as the type gives the default.
long long GetSettingInt(const std::string& app, const std::string& section, const std::string& key,
                        long long defaultValue);
double GetSettingDouble(const std::string& app, const std::string& section, const std::string& key,
                        double defaultValue);

// Holds the settings saved while it lives and writes each INI file they
// touch once, when the outermost batch ends: a dialog's OK that saves a
// dozen keys writes its file one time. Reads inside the batch see the held
// values. Batches nest; only the outermost one writes.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

// The folder that holds the INI files; tests point it at a temporary folder.
// An empty folder restores the user's configuration folder.
void SetSettingsFolder(const std::string& folder);
std::string SettingsFolder();

}  // namespace quillon::platform
