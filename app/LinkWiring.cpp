/*
 * Connects the instrument link to the main window. The link code changes the connect button,
 * status picture and timer through an indicator object, while the start-up search gets its USB
 * resources from a finder that wraps one scan. InstallInstrumentLink sets up the indicator and the
 * devices first, then fills the shared service and dialog callbacks, and last binds the clicks,
 * menu items and timer. Buttons, the status label and the timer are looked up by name, and one
 * that is not found is passed over.
 */
#include "app/LinkWiring.h"

#include "core/Ports.h"
#include "link/Connection.h"
#include "link/LinkCommands.h"
#include "digital_view/DigitWaveFrm.h"
#include "link/DigitForms.h"
#include "link/LinkForms.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "link/TransferWindow.h"
#include "link/UsbTransport.h"
#include "mdi/ChildWindowProc.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/Resources.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <cstdlib>

namespace quillon::app {
using namespace core;
using namespace link;

namespace {

class MainWindowIndicator : public LinkIndicator {
public:
    explicit MainWindowIndicator(shell::MainForm& form) : form_(form) {}
    void SetConnectFaces(int normal, int hover, int down) override {
        if (platform::AresButton* b = form_.Button("ConnectAresBtn")) {
            b->setPictureNormal(platform::LoadBitmapResource(normal));
            b->setPictureHover(platform::LoadBitmapResource(hover));
            b->setPictureDown(platform::LoadBitmapResource(down));
        }
    }
    // The picture is replaced before the label is shown, so a label that turns visible does not
    // flash its former picture. A call that hides the label loads a bitmap too.
    void SetStatusImage(bool visible, int bitmap) override {
        if (QLabel* l = form_.Label("imgConnectStatus")) {
            l->setPixmap(QPixmap::fromImage(platform::LoadBitmapResource(bitmap)));
            l->setVisible(visible);
        }
    }
    // Starting without an argument keeps the interval the timer already has; on a running timer it
    // begins that interval again.
    void SetConnectTimer(bool on) override {
        if (QTimer* t = form_.Timer("TimerConnect")) {
            if (on) t->start();
            else t->stop();
        }
    }

private:
    // Held by reference, so the form must outlive the indicator.
    shell::MainForm& form_;
};

// The start-up search of the main window over the USB scan.
class ScanFinder : public shell::VisaResourceFinder {
public:
    int OpenDefaultRM() override { return 0; }
    // Runs the scan and keeps its result for FindNext. With three resources, count is 3 and first
    // is entry 0; FindNext then gives entries 1 and 2 and after that -1. An empty scan sets count
    // to 0, leaves first untouched and returns -1.
    int FindRsrc(const std::string&, std::string& first, int& count) override {
        found_ = ScanUsbResources();
        next_ = 1;
        count = static_cast<int>(found_.size());
        if (found_.empty()) return -1;
        first = found_[0].name;
        return 0;
    }
    int FindNext(std::string& name) override {
        if (next_ >= found_.size()) return -1;
        name = found_[next_++].name;
        return 0;
    }
    void CloseFindList() override {}
    void CloseResourceManager() override {}

private:
    std::vector<UsbResource> found_;
    std::size_t next_ = 1;
};

}  // namespace

// Meant for one call per form: a second call replaces the indicator, but the click and timer
// connections add up, so each handler would run twice.
void InstallInstrumentLink(shell::MainForm& form) {
    static MainWindowIndicator* indicator = nullptr;
    delete indicator;
    indicator = new MainWindowIndicator(form);
    SetIndicator(indicator);
    if (const char* sim = std::getenv("QUILLON_SIM"); sim && *sim) SetSimulatorFolder(sim);
    SetSerialDevice(MakeQtSerialDevice());
    InstallTransferWindow();

    shell::ShellServices& s = shell::Services();
    s.InitInstrumentLink = [] { InitInstrumentLink(); };
    s.OpenVisa = []() -> std::unique_ptr<shell::VisaResourceFinder> { return std::make_unique<ScanFinder>(); };
    // UsbResourceIndex is read when the name is stored, so it must already point at the wanted
    // entry.
    s.StoreUsbResource = [](const std::string& name) { UsbResources[static_cast<std::size_t>(UsbResourceIndex)] = name; };
    // The service is looked up at each call, so it may be installed after this callback; until
    // then only the tool tip is set.
    Dialogs().ApplyMainWindowLanguage = [](int language) {
        if (shell::Services().ApplyMainWindowLanguage)
            shell::Services().ApplyMainWindowLanguage(language);
        else
            SetConnectToolTip();
    };
    Hooks().LinkConnected = [] { return LinkConnected; };

    LinkDialogs& d = Dialogs();
    d.SendAnalog = RunSendAnalogDialog;
    d.SendDigit = RunSendDigitDialog;
    d.UploadDigit = RunUploadDigitDialog;
    d.ShowUploadedDigitWave = [](int slot) { digital_view::ShowUploadedDigitWave(slot); };
    d.RestoreMaximizedChild = [] { mdi::RestoreMaximizedActiveChild(); };
    d.UploadAnalog = RunUploadAnalogDialog;
    d.CommSettings = RunCommSettingsDialog;
    d.InstrumentSelect = RunInstrumentSelectDialog;

    // The button is also the context object, so the connection ends with it. The signal's integer
    // argument is dropped.
    auto onClick = [&form](const char* button, void (*handler)()) {
        if (platform::AresButton* b = form.Button(button))
            QObject::connect(b, &platform::AresButton::MouseClick, b, [handler](int) { handler(); });
    };
    onClick("ConnectAresBtn", ConnectAresBtn_MouseClick);
    onClick("TransAresBtn", TransAresBtn_MouseClick);
    onClick("LoadAresBtn", LoadAresBtn_MouseClick);
    onClick("LoadDigitAresBtn", LoadDigitAresBtn_MouseClick);
    platform::MenuForm* menus = form.MenuForm();
    menus->setHandler("MnuTool_Com", MnuTool_Com_Click);
    menus->setHandler("MnuTool_InstrumenuSel", MnuTool_InstrumenuSel_Click);
    menus->setHandler("MnuTool_Connect", MnuTool_Connect_Click);
    menus->setHandler("MnuTool_Disconnect", MnuTool_Disconnect_Click);
    menus->setHandler("MnuTool_Send", TransAresBtn_MouseClick);
    menus->setHandler("MnuTool_Load", MnuTool_Load_Click);
    if (QTimer* t = form.Timer("TimerConnect")) {
        QObject::connect(t, &QTimer::timeout, t, [] { TimerConnect_Timer(); });
        t->start();
    }
}

}  // namespace quillon::app
