#pragma once
// The switch between the analog and the digital tool set of the main
// window: side-bar tools and band caption, the Paste tooltip, the drawn
// menu buttons, the status panels and the toolbar arrangement.
#include <string>

namespace quillon::shell {

// Side-bar controls as the control port names them: the band caption is the
// caption of "ActiveBar21"; tool i is "ActiveBar21.Tool(i)".
std::string SideBarToolName(int tool);

const char* BandCaption(int editorMode, int languageIndex);
const char* PasteToolTip(int editorMode, int languageIndex);

// Changes the tool set to `mode` (0 analog, 1 digital) when the active child
// window is of that kind; does nothing when no child of that kind is active.
void SwitchEditorMode(int mode);
void EnterDigitMode();
void EnterAnalogMode();

}  // namespace quillon::shell
