// The link in the real main window (offscreen): the start-up search finds
// the simulator, the Connect button and the Tool menu connect and
// disconnect, and the indicator follows.
#include "app/LinkWiring.h"
#include "layout/MainLayout.h"
#include "link/LinkCommands.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/Resources.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/link/LinkFixture.h"

#include <QLabel>
#include <QTimer>

#include <cstdlib>

using namespace quillon;
using namespace quillon::resources;
using namespace quillon::app;
using namespace quillon::core;

using namespace quillon::link;

// Adds the window's own global state to the link fixture: artwork, shell and layout are prepared
// after the link state, and undone before it.
class MainWindowLinkTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        RegisterArtwork();
        shell::ResetShellState();
        layout::ResetLayoutState();
    }
    void TearDown() override {
        // The window is destroyed first. The dialogs, indicator and hooks are then emptied so that
        // nothing in them can reach a form that no longer exists.
        form.reset();
        Dialogs() = LinkDialogs{};
        SetIndicator(nullptr);
        Hooks() = WindowHooks{};
        shell::ResetShellState();
        layout::ResetLayoutState();
        ::unsetenv("QUILLON_SIM");
        LinkTest::TearDown();
    }
    std::unique_ptr<shell::MainForm> form;
};

TEST_F(MainWindowLinkTest, ConnectAndDisconnectFromTheButtonAndTheMenu) {
    // Started directly rather than through StartSim, so that choosing USB and the resource is left
    // to the program's own start-up, which is what the checks below examine.
    ASSERT_TRUE(sim.Start(TempFolder() + "/sim"));
    SetUsbSysfsRoot(TempFolder() + "/no-sysfs");
    ::setenv("QUILLON_SIM", sim.Dir().c_str(), 1);
    // The environment variable is already set here, and the link is installed before MDIForm_Load,
    // so the load runs with both in place.
    form = std::make_unique<shell::MainForm>();
    InstallInstrumentLink(*form);
    form->MDIForm_Load();
    // Start-up: USB, the simulator found, the upload enabled, not connected.
    EXPECT_EQ(IOType, IoUsb);
    EXPECT_EQ(UsbResources[0], "USB0::0xFFFF::0x0001::QSIM0001::INSTR");
    platform::AresButton* connect = form->Button("ConnectAresBtn");
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->pictureNormal(), platform::LoadBitmapResource(142));
    EXPECT_TRUE(form->Button("LoadAresBtn")->isEnabled());

    connect->click();
    EXPECT_TRUE(LinkConnected);
    EXPECT_EQ(connect->pictureNormal(), platform::LoadBitmapResource(145));
    EXPECT_EQ(connect->pictureHover(), platform::LoadBitmapResource(146));
    // isVisibleTo asks whether the label would show if the form did, so the result does not depend
    // on the form being on screen.
    EXPECT_TRUE(form->Label("imgConnectStatus")->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Timer("TimerConnect")->isActive());
    EXPECT_EQ(connect->toolTip(), "Disconnect");

    // Disconnecting through the menu after connecting by the button shows that both act on the
    // same state and that the button follows either.
    form->MenuForm()->trigger("MnuTool_Disconnect");
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(connect->pictureNormal(), platform::LoadBitmapResource(142));
    EXPECT_FALSE(form->Label("imgConnectStatus")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Timer("TimerConnect")->isActive());
    EXPECT_EQ(connect->toolTip(), "Connect to instrument");

    form->MenuForm()->trigger("MnuTool_Connect");
    EXPECT_TRUE(LinkConnected);
    const std::vector<std::string> got = sim.Commands();
    // The first *IDN? comes from the button's connect, SYSTEM:LOCAL from the disconnect, and the
    // second *IDN? from the menu's connect. The exact comparison also rules out extra commands.
    EXPECT_EQ(got, (std::vector<std::string>{"*IDN?", "SYSTEM:LOCAL", "*IDN?"}));

    // Send with no wave window: message 26, no dialog.
    messages->Expect(platform::MsgAnswer::Ok);
    // The link is connected at this point, so it is the missing wave window that produces the
    // message.
    form->MenuForm()->trigger("MnuTool_Send");
    EXPECT_EQ(messages->LastText(), "Please create a new analog waveform file");
}
