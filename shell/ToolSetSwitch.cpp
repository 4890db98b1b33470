/*
 * Switches the main window's controls between the analog and digital tool sets. SwitchEditorMode
 * is the guarded entry: it checks the active child's tag, runs the matching Enter function, then
 * refreshes and lays out the toolbar. The Enter functions set visibility, captions and button
 * places through the control port and pass the active slot on to an installed service.
 */
#include "shell/ToolSetSwitch.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "layout/MainLayout.h"
#include "shell/AnalogToolbarState.h"
#include "shell/ShellState.h"

namespace quillon::shell {
using namespace core;

namespace {
// One tag carries both kinds: 0 to 9 is an analog slot, 10 and up is a digital slot plus 10, and a
// negative tag is neither.
bool IsDigitalTag(int tag) { return tag >= 10; }
bool IsAnalogTag(int tag) { return tag >= 0 && tag < 10; }

void SetMenuButtonLeft(int button, int left) {
    if (layout::FrameView* view = layout::CurrentFrameView())
        view->SetLeft(Indexed("MnuBtnAresBtn", button), left);
}
}  // namespace

std::string SideBarToolName(int tool) { return Indexed("ActiveBar21.Tool", tool); }

const char* BandCaption(int editorMode, int languageIndex) {
    bool chinese = languageIndex == LanguageChinese;
    if (editorMode == 1) return chinese ? "数字波形" : "Digit Waveform";
    return chinese ? "标准波形" : "Analog Waveform";
}

const char* PasteToolTip(int editorMode, int languageIndex) {
    bool chinese = languageIndex == LanguageChinese;
    if (editorMode == 1) return chinese ? "重复粘贴通道" : "Repaste Channel";
    return chinese ? "粘贴" : "Paste";
}

void EnterDigitMode() {
    int slot = Ui().ActiveChildTag() - 10;
    for (int t = 0; t <= 8; ++t) Ui().SetVisible(SideBarToolName(t), false);
    for (int t = 9; t <= 14; ++t) Ui().SetVisible(SideBarToolName(t), true);
    Ui().SetCaption("ActiveBar21", BandCaption(1, LanguageIndex));
    Ui().SetToolTip("PasteAresBtn", PasteToolTip(1, LanguageIndex));
    Ui().SetVisible("MnuBtnAresBtn(5)", false);
    // With button 5 hidden, buttons 6 to 8 each move one place left to close the gap; the hidden
    // button moves along unseen.
    for (int i = 5; i <= 8; ++i) SetMenuButtonLeft(i, layout::MenuButtonLeft[i - 1]);
    for (const char* panel : {"picEditDot", "picIdle", "picLineDraw", "PicZoom", "picZoomCenter", "picZoomH",
                              "picZoomV"})
        Ui().SetVisible(panel, false);
    Ui().SetVisible("picDigitDispTimeBar", true);
    // This function can be called without the tag check of SwitchEditorMode, so the slot is tested
    // here.
    if (slot >= 0 && slot < 10) CallHook("Services.RefreshDigitStatusBar", Services().RefreshDigitStatusBar, slot);
}

void EnterAnalogMode() {
    for (int t = 0; t <= 8; ++t) Ui().SetVisible(SideBarToolName(t), true);
    for (int t = 9; t <= 14; ++t) Ui().SetVisible(SideBarToolName(t), false);
    Ui().SetCaption("ActiveBar21", BandCaption(0, LanguageIndex));
    Ui().SetToolTip("PasteAresBtn", PasteToolTip(0, LanguageIndex));
    Ui().SetVisible("MnuBtnAresBtn(5)", true);
    for (int i = 0; i <= 8; ++i) SetMenuButtonLeft(i, layout::MenuButtonLeft[i]);
    Ui().SetVisible("picDigitDispTimeBar", false);
    Ui().SetVisible("picDigitFind_Edit", false);
    int tag = Ui().ActiveChildTag();
    // Without an active analog child the controls have still switched, but CurrentAnalogWave keeps
    // its old value.
    if (!IsAnalogTag(tag)) return;
    CurrentAnalogWave = tag;
    CallHook("Services.UpdateInfoPanel", Services().UpdateInfoPanel, tag);
}

void SwitchEditorMode(int mode) {
    int tag = Ui().ActiveChildTag();
    if (mode == 0 && !IsAnalogTag(tag)) return;
    if (mode == 1 && !IsDigitalTag(tag)) return;
    if (mode == 0 && EditorMode == 1) {
        EnterAnalogMode();
        RefreshAnalogToolbar();
        layout::LayoutAnalogToolbar();
    } else if (mode == 1 && EditorMode == 0) {
        EnterDigitMode();
        CallHook("Services.UpdateDigitToolbar", Services().UpdateDigitToolbar);
        layout::LayoutDigitalToolbar();
    }
    // Stored last, because the tests above compare with the old mode; the Enter and layout calls
    // therefore run while EditorMode still holds it. Repeating the present mode changes no
    // controls.
    EditorMode = mode;
}

}  // namespace quillon::shell
