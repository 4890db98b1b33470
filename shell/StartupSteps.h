#pragma once
// Start-up steps of the main window that need no window of their own.
#include "shell/ShellState.h"

#include <optional>
#include <string>

namespace quillon::shell {

// Hides the digital New and Open buttons and menu items while the feature
// is off; does nothing when it is on.
void ApplyDigitalFeatureFlag(bool enabled);

// The digital-feature switch from the settings store: application
// "Quillon", section "Quillon_Feature", key "DigitalEditor"; "1" turns the
// digital entry points on, anything else (default "0") leaves them off.
bool ReadDigitalFeatureSetting();

// A resource the start-up search takes: its name begins with "USB0"
// (exactly, case-sensitive).
bool IsUsbInstrumentResource(const std::string& name);

// Looks for a USB instrument among the VISA resources: the first resource
// when it is one, else the last of the further resources that is one.
// Everything the search opens is closed again before it returns.
std::optional<std::string> FindUsbInstrument(VisaResourceFinder& visa);

// The locale's decimal separator: the second character of 1.5 as the locale
// writes it.
char DecimalSeparatorFromLocale();

}  // namespace quillon::shell
