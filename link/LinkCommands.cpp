/*
 * Handles the main window's instrument commands. Send and Load test the link first, then what the
 * chosen kind of wave needs, tell of the first test that fails and stop there. What passes reaches
 * the dialogs through the functions held by Dialogs(), where an empty one is skipped. A load
 * dialog answers through the shared LoadCancelled and LoadedWaveIndex, read as soon as its
 * function returns, so that function has to be modal.
 */
#include "link/LinkCommands.h"

#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "link/LinkState.h"
#include "platform/MessageBox.h"

namespace quillon::link {
using namespace core;

namespace {
bool English() { return LanguageIndex != 0; }

int DigitWindowsOpen() { return static_cast<int>(hooks::OpenDigitSlots().size()); }

bool DigitalTransferSupported() { return ModelFamily == 2 && !Family2OldFirmware; }

void NotAvailable() { platform::ShowMessage(English() ? "Function not available" : "功能不可用"); }

// A read-back window opens in the normal style: a maximized active child
// goes back to its own normal place first.
void LeaveMaximizedStyle() {
    if (Dialogs().RestoreMaximizedChild) Dialogs().RestoreMaximizedChild();
}
}  // namespace

// Built at the first call and shared from then on, so functions installed through the reference
// serve the commands below.
LinkDialogs& Dialogs() {
    static LinkDialogs dialogs;
    return dialogs;
}

void TransAresBtn_MouseClick() {
    if (!LinkConnected) {
        platform::ShowMessage(MessageText(25));
        return;
    }
    if (EditorMode == 1) {
        if (DigitWindowsOpen() == 0) {
            platform::ShowMessage(MessageText(50));
            return;
        }
        if (!DigitalTransferSupported()) return NotAvailable();
        if (Dialogs().SendDigit) Dialogs().SendDigit();
        return;
    }
    if (AnalogWindowCount == 0) {
        platform::ShowMessage(MessageText(26));
        return;
    }
    if (Dialogs().SendAnalog) Dialogs().SendAnalog();
}

void LoadAresBtn_MouseClick() {
    if (!LinkConnected) {
        platform::ShowMessage(MessageText(25));
        return;
    }
    // Set before the limit test and the dialog: unless the dialog clears it, nothing is opened,
    // also when no dialog is installed.
    LoadCancelled = true;
    if (AnalogWindowCount + 1 > MaxAnalogWindows) {
        platform::ShowMessage(English() ? "Exceed maximum file numbers limit" : "波形文件数目达到上限");
        return;
    }
    LeaveMaximizedStyle();
    if (Dialogs().UploadAnalog) Dialogs().UploadAnalog();
    if (!LoadCancelled) {
        if (LoadedWaveIndex >= 0 && LoadedWaveIndex < MaxAnalogWindows && !AnalogSlotUsed[static_cast<std::size_t>(LoadedWaveIndex)])
            OpenLoadedAnalogWave(LoadedWaveIndex);
    }
}

void LoadDigitAresBtn_MouseClick() {
    if (!LinkConnected) {
        platform::ShowMessage(MessageText(25));
        return;
    }
    if (!DigitalTransferSupported()) return NotAvailable();
    LoadCancelled = true;
    // Nine open windows pass, as 9 + 1 is not above 10; ten are refused.
    if (DigitWindowsOpen() + 1 > 10) {
        platform::ShowMessage(English() ? "Exceed maximum digit file numbers limit" : "数字波形文件数目达到上限");
        return;
    }
    // Done after the tests, so a refused load leaves the windows as they were.
    LeaveMaximizedStyle();
    if (Dialogs().UploadDigit) Dialogs().UploadDigit();
    if (!LoadCancelled && LoadedWaveIndex >= 0 && LoadedWaveIndex < 10 && Dialogs().ShowUploadedDigitWave)
        Dialogs().ShowUploadedDigitWave(LoadedWaveIndex);
}

void MnuTool_Load_Click() {
    if (EditorMode == 1)
        LoadDigitAresBtn_MouseClick();
    else
        LoadAresBtn_MouseClick();
}

// Opens without the link test that Send and Load make.
void MnuTool_Com_Click() {
    if (Dialogs().CommSettings) Dialogs().CommSettings();
}

void MnuTool_InstrumenuSel_Click() {
    if (Dialogs().InstrumentSelect) Dialogs().InstrumentSelect();
}

}  // namespace quillon::link
