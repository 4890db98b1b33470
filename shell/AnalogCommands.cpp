/*
 * Guards the File-menu and toolbar commands and hands them to the file, property and print
 * routines. EditorMode picks the branch for saving and printing: 1 means the active digital
 * window, other values the analog one.
 */
#include "shell/AnalogCommands.h"

#include "analog_ops/PropertyDialog.h"
#include "analog_view/DrawAnalogWave.h"
#include "analog_view/PrintWave.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital_view/DigitWaveFrm.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"
#include "core/InfoPanel.h"

namespace quillon::shell {
using namespace core;
using namespace files;

// Takes the count before the new window opens. With a limit of 10, a count of 9 passes because 9 +
// 1 <= 10, and a count of 10 is refused.
bool RefuseAtWindowLimit(int openCount) {
    if (openCount + 1 <= MaxAnalogWindows) return false;
    platform::ShowMessage(LanguageIndex == LanguageEnglish ? "Exceed maximum file numbers limit"
                                                           : "波形文件数目达到上限",
                          "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
    return true;
}

void NewAnalogWaveCommand() {
    if (RefuseAtWindowLimit(AnalogWindowCount)) return;
    // Must be read before the dialog runs, because the dialog changes CurrentAnalogWave.
    const int current = CurrentAnalogWave;
    if (!analog_ops::RunPropertyDialog(false)) return;
    // A window that memory ran out for leaves commands acting on the wave
    // they acted on, not on the free slot the dialog chose.
    if (!NewAnalogWave()) {
        CurrentAnalogWave = current;
        return;
    }
    UpdateInfoPanel(CurrentAnalogWave);
}

void OpenAnalogWaveCommand() {
    if (RefuseAtWindowLimit(AnalogWindowCount)) return;
    OpenAnalogWave();
}

void OpenDigitWaveCommand() {
    if (digital::DigitWindowCount + 1 > digital::MaxDigitWindows) {
        platform::ShowMessage(DigitWindowLimitText(), "Quillon", platform::MsgButtons::Ok,
                              platform::MsgIcon::None);
        return;
    }
    OpenDigitWave();
}

void SaveCommand() {
    if (EditorMode == 1) {
        // A negative slot means that no window of this kind is active, and the save is dropped
        // without a message.
        const int slot = digital::ActiveDigitSlot();
        if (slot >= 0) SaveDigitWave(slot);
        return;
    }
    int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    SaveAnalogWave(slot);
}

void SaveAsCommand() {
    if (EditorMode == 1) {
        const int slot = digital::ActiveDigitSlot();
        if (slot >= 0) SaveDigitWaveAs(slot);
        return;
    }
    SaveAnalogWaveAs();
}

void PropertyCommand() {
    if (ActiveAnalogSlot() < 0) return;
    analog_ops::RunPropertyDialog(true);
}

namespace {
void RunPrint(bool preview) {
    if (EditorMode == 1) {
        const int tag = Ui().ActiveChildTag();  // a digital window's tag is 10 + its slot
        // Tags 10 to 19 stand for digital slots 0 to 9; with another tag nothing is printed.
        if (tag >= 10 && tag <= 19) digital_view::PrintDigitWave(preview);
        return;
    }
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    preview ? analog_view::PrintPreviewWave() : analog_view::PrintWave();
    // Has to follow the print or preview, as it brings the window back to its screen colours.
    analog_view::RedrawAnalogView(slot, true);
}
}  // namespace

void PrintViewCommand() { RunPrint(true); }
void PrintCommand() { RunPrint(false); }
void PrinterSetupCommand() { platform::PrinterSetup(); }

}  // namespace quillon::shell
