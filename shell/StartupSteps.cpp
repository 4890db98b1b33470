/*
 * Small start-up helpers: they hide the digital entry points, read the feature switch and locale,
 * and search VISA for a USB instrument. They keep no state; the caller passes in the finder and
 * gets the result back.
 */
#include "shell/StartupSteps.h"

#include "core/Ports.h"
#include "platform/Locale.h"
#include "platform/Settings.h"

namespace quillon::shell {
using namespace core;

// Works one way: a later call with true does not show the controls again.
void ApplyDigitalFeatureFlag(bool enabled) {
    if (enabled) return;
    Ui().SetVisible("NewDigitWaveAresBtn", false);
    Ui().SetVisible("OpenDigitAresBtn", false);
    Ui().SetVisible("MnuFile_New_Digit", false);
    Ui().SetVisible("MnuFile_Open_Digit", false);
}

bool ReadDigitalFeatureSetting() {
    return platform::GetSetting("Quillon", "Quillon_Feature", "DigitalEditor", "0") == "1";
}

bool IsUsbInstrumentResource(const std::string& name) { return name.rfind("USB0", 0) == 0; }

std::optional<std::string> FindUsbInstrument(VisaResourceFinder& visa) {
    visa.OpenDefaultRM();
    std::string first;
    int count = 0;
    // A failed search opened no find list, so only the resource manager is closed.
    if (visa.FindRsrc("?*", first, count) < 0) {
        visa.CloseResourceManager();
        return std::nullopt;
    }
    std::optional<std::string> found;
    if (IsUsbInstrumentResource(first)) {
        found = first;
    } else {
        // Starts at 1 because FindRsrc already delivered the first name.
        for (int i = 1; i < count; ++i) {
            std::string name;
            if (visa.FindNext(name) < 0) break;
            if (IsUsbInstrumentResource(name)) found = name;
        }
    }
    visa.CloseFindList();
    visa.CloseResourceManager();
    return found;
}

char DecimalSeparatorFromLocale() { return platform::LocaleDecimalSeparator(); }

}  // namespace quillon::shell
