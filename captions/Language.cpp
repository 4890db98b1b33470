#include "captions/Language.h"

#include "captions/CaptionTable.h"
#include "captions/HelpFile.h"
#include "captions/MainWindowCaptions.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "platform/Locale.h"
#include "platform/Settings.h"
#include "core/InfoPanel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quillon::captions {
using namespace core;

namespace {
constexpr int DigitTagBase = 10;
constexpr int DigitSlotLimit = 10;

// Re-shows the status message of the active window in the new language.
// Returns true when some waveform window is open.
bool RefreshStatusPanel(const std::vector<int>& digitSlots) {
    if (AnalogWindowCount <= 0 && digitSlots.empty()) {
        if (EditorMode != 0)
            ShowDigitalStatusMessage(50);
        else
            ShowAnalogStatusMessage(26);
        return false;
    }
    // The kind of the active window follows from its tag; a tag that names
    // no open window leaves the panel as it is.
    const int tag = Ui().ActiveChildTag();
    if (tag >= 0 && tag < MaxAnalogWindows) {
        if (AnalogSlotUsed[tag]) UpdateInfoPanel(tag);
    } else if (tag >= DigitTagBase && tag < DigitTagBase + DigitSlotLimit) {
        const int slot = tag - DigitTagBase;
        if (std::find(digitSlots.begin(), digitSlots.end(), slot) != digitSlots.end())
            hooks::RefreshDigitStatusBar(slot);
    }
    return true;
}

void ApplyDigitListHeaders(const std::vector<int>& digitSlots, int language) {
    // Only English has its own headers; every other value shows the Chinese.
    const int shown = language == LanguageEnglish ? LanguageEnglish : LanguageChinese;
    const CaptionTable& table = DigitListHeaderTable();
    const std::string name(CaptionText(table.rows[0], shown));
    const std::string value(CaptionText(table.rows[1], shown));
    for (int slot : digitSlots)
        if (slot >= 0 && slot < DigitSlotLimit) hooks::SetDigitListHeaders(slot, name, value);
}
}  // namespace

void ApplyMainWindowLanguage(int language) {
    if (language == LanguageEnglish || language == LanguageChinese) {
        const CaptionState state{EditorMode, hooks::LinkConnected()};
        for (const CaptionTable& table : MainWindowCaptionTables())
            ApplyCaptionTable(table, language, state);
        // The standard buttons of message boxes and Qt's dialogs follow.
        platform::UseQtLanguage(language == LanguageChinese);
    }
    const std::vector<int> digitSlots = hooks::OpenDigitSlots();
    if (!RefreshStatusPanel(digitSlots)) return;
    if (!digitSlots.empty()) ApplyDigitListHeaders(digitSlots, language);
}

void SaveLanguageSetting() {
    platform::SaveSetting("Quillon", "Quillon_Language", "Language", std::to_string(LanguageIndex));
}

void StartInEnglish() {
    LanguageIndex = LanguageEnglish;
    ApplyMainWindowLanguage(LanguageIndex);
    SetHelpFileForLanguage(LanguageIndex);
}

void SwitchLanguage(int language) {
    if (language != LanguageEnglish && language != LanguageChinese) return;
    LanguageIndex = language;
    ApplyMainWindowLanguage(LanguageIndex);
    SaveLanguageSetting();
    SetHelpFileForLanguage(LanguageIndex);
}

}  // namespace quillon::captions
