// Quillon: the arbitrary-waveform editor. The program wires the subsystems'
// services into the main window and runs it.
#include "analog_view/WaveFrm.h"
#include "captions/HelpFile.h"
#include "core/Globals.h"
#include "captions/Language.h"
#include "files/AnalogFileCommands.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "shell/AnalogMenuState.h"
#include "shell/AnalogToolbarState.h"
#include "shell/MainForm.h"
#include "shell/MainModule.h"
#include "shell/ShellState.h"

#include <QShortcut>

namespace {
// Fills the hooks through which the shell calls the other subsystems, then connects the help and
// language commands. It needs a form that already exists, since it reads the form's MDI area,
// menus and buttons.
void Wire(shell::MainForm& form) {
    shell::ShellServices& s = shell::Services();
    s.ApplyMainWindowLanguage = [](int language) { ApplyMainWindowLanguage(language); };
    s.SetHelpFile = [](int language) { SetHelpFileForLanguage(language); };
    s.RefreshFileMenu = [] { RefreshFileMenu(); };
    s.RefreshEditMenu = [] { RefreshEditMenu(); };
    s.RefreshViewMenu = [] { RefreshViewMenu(); };
    s.RefreshDrawMenu = [] { RefreshDrawMenu(); };
    s.RefreshReworkMenu = [] { RefreshReworkMenu(); };
    s.RefreshMathMenu = [] { RefreshMathMenu(); };
    InstallAnalogToolbarHooks();
    InstallAnalogFileHooks();
    analog_view::InstallAnalogWindowHooks(form.MdiArea());

    // Help and the language items.
    platform::MenuForm* menus = form.MenuForm();
    menus->setHandler("MnuHelp_Help", [] { ShowHelp(); });
    menus->setHandler("MnuHelp_Lang_En", [] { SwitchLanguage(LanguageEnglish); });
    menus->setHandler("MnuHelp_Lang_Ch", [] { SwitchLanguage(LanguageChinese); });
    // The button is looked up by name and may be absent; then only this way to the help is left
    // out. As the connection's context object, the button ends the connection when it is
    // destroyed.
    if (platform::AresButton* help = form.Button("HelpAresBtn"))
        QObject::connect(help, &platform::AresButton::MouseClick, help, [] { ShowHelp(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    // The default context would answer F1 only while the main window is active; this one also
    // covers the program's other windows. The form owns the shortcut and deletes it.
    f1->setContext(Qt::ApplicationShortcut);
    QObject::connect(f1, &QShortcut::activated, &form, [] { ShowHelp(); });
}
}  // namespace

// Wire is handed over uncalled because the form it needs is not available here.
int main(int argc, char** argv) { return shell::Main(argc, argv, Wire); }
