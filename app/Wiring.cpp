/*
 * Joins the subsystems to the main window at start-up. Wire first sets the picture style and the
 * out-of-memory text, then fills the shared service and hook objects, and after that binds toolbar
 * buttons, menu items and the F1 key to their commands. Most bindings are small callbacks that run
 * later, when a command or a refresh is asked for, and they read global state such as the language
 * at that moment. Menu handlers are found by item name, so the strings here must match the names
 * the menus use.
 */
#include "app/Wiring.h"

#include "analog_ops/DialogCommands.h"
#include "digital_view/DigitDialogs.h"
#include "analog_view/WaveFrm.h"
#include "captions/HelpFile.h"
#include "core/Globals.h"
#include "captions/Language.h"
#include "core/AnalogWindows.h"
#include "core/Clipboard.h"
#include "core/InfoPanel.h"
#include "core/MemorySteps.h"
#include "core/Undo.h"
#include "digital_view/DigitWaveFrm.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "link/LinkCommands.h"
#include "app/LinkWiring.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"
#include "platform/SharedPictureStyle.h"
#include "shell/AnalogCommandWiring.h"
#include "shell/AnalogContextMenu.h"
#include "shell/AnalogCommands.h"
#include "shell/AnalogMenuState.h"
#include "shell/AnalogToolbarState.h"
#include "shell/DigitalCommands.h"
#include "shell/DigitalMenus.h"
#include "shell/DigitalWiring.h"
#include "shell/MainForm.h"
#include "shell/MainModule.h"
#include "shell/ShellState.h"
#include "shell/WindowsMenu.h"

#include <QShortcut>

#include <functional>
#include <string>
#include <vector>

namespace quillon::app {
using namespace core;
using namespace files;
using namespace captions;
using namespace analog_ops;
using namespace digital_view;
using namespace shell;

// The form must already be built, because its child area, menus and buttons are used here. The
// click connections and the F1 shortcut are added anew by each call, so a second call on the same
// form would double them.
void Wire(shell::MainForm& form) {
    // The application's style, before any window of the program is shown
    // (the main window is built, not yet polished): dialogs and forms shown
    // again find their pictures in the cache instead of adding their own.
    platform::InstallSharedPictureStyle();
    // The seams below the documents tell memory running out as the program does.
    platform::SetNotEnoughMemoryText([] { return std::string(NotEnoughMemoryText(LanguageIndex != LanguageChinese)); });
    // The same object that InstallInstrumentLink fills with its own entries; the two set different
    // members.
    shell::ShellServices& s = shell::Services();
    // Inside the callback the plain name means the namespace function, not the member being set,
    // so the call does not come back to itself.
    s.ApplyMainWindowLanguage = [](int language) { ApplyMainWindowLanguage(language); };
    s.SetHelpFile = [](int language) { SetHelpFileForLanguage(language); };
    s.RefreshFileMenu = [] { RefreshFileMenu(); };
    s.RefreshEditMenu = [] { RefreshEditMenu(); };
    s.RefreshViewMenu = [] { RefreshViewMenu(); };
    s.RefreshDrawMenu = [] { RefreshDrawMenu(); };
    s.RefreshReworkMenu = [] { RefreshReworkMenu(); };
    s.RefreshMathMenu = [] { RefreshMathMenu(); };
    Hooks().CreatePrintEngine = [] { platform::CreatePrintEngine(); };
    InstallAnalogToolbarHooks();
    InstallInstrumentLink(form);
    s.UpdateInfoPanel = [](int slot) { UpdateInfoPanel(slot); };
    InstallAnalogFileHooks();
    shell::InstallDigitalServices();
    // Analog and digital windows are given the same child area, so both kinds live side by side in
    // it.
    analog_view::InstallAnalogWindowHooks(form.MdiArea());
    shell::InstallAnalogContextMenu(form.MenuForm());
    digital_view::InstallDigitalWindowHooks(form.MdiArea());
    DigitFileWindows().ShowOpenedDigitWave = [](int slot, int previous, const std::string& path) {
        digital_view::ShowOpenedDigitWave(slot, previous, path);
    };
    DigitFileWindows().SetDigitWindowCaption = [](int slot, const std::string& path) {
        digital_view::SetDigitWindowCaption(slot, path);
    };
    shell::WireDigitalMenus(form);
    // InstallInstrumentLink has set this callback to the same call; the assignment here is the one
    // that stands, so a change belongs in both places.
    link::Dialogs().ShowUploadedDigitWave = [](int slot) { digital_view::ShowUploadedDigitWave(slot); };

    // Help and the language items.
    platform::MenuForm* menus = form.MenuForm();
    menus->setHandler("MnuHelp_Help", [] { ShowHelp(); });
    menus->setHandler("MnuHelp_Lang_En", [] { SwitchLanguage(LanguageEnglish); });
    menus->setHandler("MnuHelp_Lang_Ch", [] { SwitchLanguage(LanguageChinese); });
    // The toolbar button, the Help menu item and the F1 shortcut below all lead to ShowHelp.
    if (platform::AresButton* help = form.Button("HelpAresBtn"))
        QObject::connect(help, &platform::AresButton::MouseClick, help, [] { ShowHelp(); });
    // The analog commands: toolbar buttons and the menu items that share their
    // handlers.
    auto onClick = [&form](const char* button, std::function<void()> handler) {
        // The handler is copied into the connection, so it does not depend on the local command
        // table, which is gone when Wire returns. A button that is not found is passed over.
        if (platform::AresButton* b = form.Button(button))
            QObject::connect(b, &platform::AresButton::MouseClick, b, [handler](int) { handler(); });
    };
    // One row per command: at most one toolbar button, null when there is none, and the menu items
    // that run the same function. Keeping them in one row makes the button and its items act
    // alike.
    struct Command {
        const char* button;
        std::vector<const char*> items;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"NewAnaWaveAresBtn", {"MnuFile_New_Analog"}, NewAnalogWaveCommand},
        {"OpenAresBtn", {"MnuFile_Open_Analog"}, OpenAnalogWaveCommand},
        {"OpenDigitAresBtn", {"MnuFile_Open_Digit"}, OpenDigitWaveCommand},
        {"SaveAresBtn", {"MnuFile_Save"}, SaveCommand},
        {nullptr, {"MnuFile_SaveAs"}, SaveAsCommand},
        {nullptr, {"MnuFile_ImportWave"}, ImportWaveFile},
        {nullptr, {"MnuEdit_Undo", "MnuIdle_Undo"}, UndoAnalogEdit},
        {nullptr, {"MnuEdit_Resume", "MnuIdle_Resume"}, ResumeAnalogEdit},
        {nullptr, {"MnuEdit_Cut", "MnuSelect_Cut"}, CutSelection},
        {nullptr, {"MnuEdit_Copy", "MnuSelect_Copy"}, CopySelection},
        {nullptr, {"MnuEdit_Paste", "MnuSelect_Paste"}, PasteClipboardPoints},
        {nullptr, {"MnuEdit_delet", "MnuSelect_Delete"}, DeleteSelection},
        {"PrintAresBtn", {"MnuFile_PrintView"}, PrintViewCommand},
        {nullptr, {"MnuFile_Print"}, PrintCommand},
        {nullptr, {"MnuFile_PrinterSetup"}, PrinterSetupCommand},
        {nullptr, {"Mnufrm_Mnuwin_Cascade"}, shell::Mnuwin_Cascade_Click},
        {nullptr, {"Mnufrm_Mnuwin_Horizon"}, shell::Mnuwin_Horizon_Click},
        {nullptr, {"Mnufrm_Mnuwin_Vertical"}, shell::Mnuwin_Vertical_Click},
        {nullptr, {"Mnufrm_Mnuwin_Arrayicons"}, shell::Mnuwin_Arrayicons_Click},
    };
    // The Save row gives one click connection and one menu handler. The Undo row has a null button
    // and two items, so it gives two menu handlers, one for the Edit menu and one for the MnuIdle
    // item. The null test has to come before the lookup by name.
    for (const Command& c : commands) {
        if (c.button) onClick(c.button, c.run);
        for (const char* item : c.items) menus->setHandler(item, c.run);
    }
    // A double click on a row of a digital window opens the Evaluating dialog.
    digital_view::WindowServices().showEvaluateDialog = [] { RunEvaluateDialog(); };
    // The digital dialogs the digital commands open.
    shell::DigitDialogs().insertNode = [] { RunInsertNodeDialog(); };
    shell::DigitDialogs().arbitraryValue = [] { RunArbitraryValueDialog(); };
    shell::DigitDialogs().counting = [] { RunCountDialog(); };
    // The same dialog that a double click on a row opens, so both ways stay in step.
    shell::DigitDialogs().evaluate = [] { RunEvaluateDialog(); };
    // The flag is handed on unchanged; the caller decides whether the dialog modifies.
    shell::DigitDialogs().properties = [](bool modify) { RunDigitPropertyDialog(modify); };
    shell::WireDigitalCommands(form);
    shell::WireAnalogModeCommands(form);
    menus->setHandler("MnuRework_property", PropertyCommand);
    // The analog editing commands and dialogs of the Math and Rework menus
    // and the selection's context menu.
    for (const analog_ops::MenuCommand& c : analog_ops::AnalogDialogMenuCommands())
        for (const char* item : c.items) menus->setHandler(item, c.run);
    analog_ops::InstallAnalogDialogHooks();
    // A second menu object, with item names that lack the Mnufrm_ prefix used in the table above.
    // The four window commands are bound in both, so a new handler for one of them must be set in
    // both places.
    platform::MenuForm* own = form.OwnMenus();
    own->setHandler("Mnuwin_Cascade", shell::Mnuwin_Cascade_Click);
    own->setHandler("Mnuwin_Horizon", shell::Mnuwin_Horizon_Click);
    own->setHandler("Mnuwin_Vertical", shell::Mnuwin_Vertical_Click);
    own->setHandler("Mnuwin_Arrayicons", shell::Mnuwin_Arrayicons_Click);

    // The form owns the shortcut through Qt's parent relation, so nothing here deletes it.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    // By default a shortcut works only while its parent's window is active; this context lets F1
    // work from the program's other windows too.
    f1->setContext(Qt::ApplicationShortcut);
    QObject::connect(f1, &QShortcut::activated, &form, [] { ShowHelp(); });
}

}  // namespace quillon::app
