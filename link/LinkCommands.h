#pragma once
// The instrument commands of the main window: Send, the analog and digital
// Load, Tool > Load Wave, and the two settings dialogs. They test the
// preconditions, report a failed one, and open the dialogs through the
// functions below (the Qt forms; tests install their own).
#include <functional>

namespace quillon::link {

struct LinkDialogs {
    std::function<void()> SendAnalog;
    std::function<void()> UploadAnalog;
    std::function<void()> CommSettings;
    std::function<void()> InstrumentSelect;
    // The digital dialogs belong to the digital transfer; until it installs
    // them the digital Send and Load end after their checks.
    std::function<void()> SendDigit;
    std::function<void()> UploadDigit;
    // Opens the digital window the digital read-back filled.
    std::function<void(int slot)> ShowUploadedDigitWave;
    // Before a read-back dialog opens: the active child, when it is shown
    // maximized, back to its own normal place in the normal style (none
    // installed: the windows stay as they are).
    std::function<void()> RestoreMaximizedChild;
    // The main window's captions, applied again after every connect and
    // disconnect (none installed: only the Connect button's tooltip).
    std::function<void(int language)> ApplyMainWindowLanguage;
};
LinkDialogs& Dialogs();

void TransAresBtn_MouseClick();
void LoadAresBtn_MouseClick();
void LoadDigitAresBtn_MouseClick();
void MnuTool_Load_Click();
void MnuTool_Com_Click();
void MnuTool_InstrumenuSel_Click();

}  // namespace quillon::link
