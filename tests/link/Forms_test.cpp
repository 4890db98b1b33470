// The real Qt forms of the link dialogs, offscreen: their captions in both
// languages, every captioned control present, what they show of their
// models, and the close box refused during a transfer.
#include "captions/LinkCaptions.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/DigitForms.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkForms.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "link/SerialTransport.h"
#include "link/SettingsModels.h"
#include "platform/AresButton.h"
#include "platform/Settings.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/SendHelpers.h"
#include "tests/support/FileWrites.h"
#include "tests/support/IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSerialPortInfo>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::captions;

using namespace quillon::link;
using namespace digital;

// Each of the six dialogs opened as the program opens it, once in English
// and once in Chinese: every captioned control shows the text written here.
TEST_F(LinkTest, EveryDialogShowsItsCaptionsInBothLanguages) {
    // One row names a control and holds its text in each language. The fields are bare pointers,
    // which is enough because every row is built from string literals, and those last for the
    // whole run.
    struct Caption {
        const char* control;
        const char* english;
        const char* chinese;
    };
    // Rows common to the analog and the digit send dialog, kept once. The two dialogs differ only
    // in the three captions put in front of these.
    const std::vector<Caption> sendRows = {
        {"lblHaveStoreWave", "Stored Waveform", "已存波形"}, {"lblManageWaveName", "Name", "波形名称"},
        {"lblStoreLocation", "Store Location", "存储位置"}, {"lblSendWaveName", "Name", "波形名称"},
        {"lblStatus", "Status", "存储状态"},               {"lblProgressMessage", "Saving...", "保存中..."},
        {"ButActivate", "Activate", "激活"},                {"ButDel", "Delete", "删除"},
        {"ButRename", "Rename", "重命名"},                  {"OkAresBtn", "Ok", "确定"},
        {"CancelAresBtn", "Cancel", "取消"},                {"SaveAresBtn", "Save", "保存"},
        {"OptionSave(1)", "Volatile", "易失性存储器"},      {"OptionSave(0)", "NonVolatile", "非易失性存储器"},
    };
    // Joins a dialog's own rows with the shared ones. The first list is taken by value, so the
    // copy can grow and be returned: 3 own rows and the 14 of sendRows give 17.
    auto with = [](std::vector<Caption> first, const std::vector<Caption>& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    // Keyed by the form's objectName, which is how the driver below finds the rows of the dialog
    // it is handed. Texts are compared exactly, so "Ok" in one dialog and "OK" in another are
    // different expectations.
    const std::map<QString, std::vector<Caption>> tables = {
        {"CommunicateSettingFrm",
         {{"ComSetTitlelab", "Communication", "通信设置"},
          {"lblTitleIOSelect", "I/O", "I/O选择"},
          {"lblTitleUsbDevice", "USB Setting", "USB设置"},
          {"lblUsbDevice", "Device", "设备号"},
          {"lblTitleRS232", "RS232 Setting", "RS232设置"},
          {"lblComPort", "Port", "端口"},
          {"lblHand", "Hand Shake", "握手信号"},
          {"lblbaud", "Baud", "波特率"},
          {"lblParity", "Parity", "校验/数据位"},
          {"OkAresBtn", "Ok", "确定"},
          {"CancelAresBtn", "Cancel", "取消"}}},
        {"InstrumentSelFrm",
         {{"ComSetTitlelab", "Instrument Selection", "仪器选择"},
          {"lblInstrumentType", "Instrument", "仪器类型"},
          {"OkAresBtn", "OK", "确定"},
          {"CancelAresBtn", "Cancel", "取消"}}},
        {"SendAnalogWaveFrm",
         with({{"lblTiltleSendWave", "Send Analog Waveform", "传送波形"},
               {"lblSendWave", "Send Analog Wave", "传送波形"},
               {"lblManageWave", "Manage Analog Wave", "管理波形"}},
              sendRows)},
        {"SendDigitWaveFrm",
         with({{"lblTiltleSendWave", "Send Digit Waveform", "传送数字波形"},
               {"lblSendWave", "Send Digit Wave", "传送数字波形"},
               {"lblManageWave", "Manage Protocol", "管理协议"}},
              sendRows)},
        {"DownLoadWaveFrm",
         {{"Loadwavelab", "Upload Analog Waveform", "上传模拟波形"},
          {"lblWaveName", "Arb", "任意波形"},
          {"LoadAresBtn", "Upload", "上传"},
          {"CancelAresBtn", "Cancel", "取消"}}},
        {"DownLoadDigitWaveFrm",
         {{"Loadwavelab", "Upload Digit Waveform", "上传数字波形"},
          {"lblWaveName", "Arb", "任意波形"},
          {"LoadAresBtn", "Upload", "上传"},
          {"CancelAresBtn", "Cancel", "取消"}}},
    };
    StartSim(false);
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 100, 100);
    w.Points.assign(101, WavePoint{});
    w.Period = 0.001;
    w.Vpp = 2;
    // Cleared before the pattern is opened and again after the last dialog, so this test neither
    // starts from digit documents left behind nor leaves its own to the next test.
    digital::ResetDigitDocuments();
    OpenClockPattern(8);

    // A set, so a dialog opened twice counts once and the size 6 below needs six different forms.
    std::set<QString> opened;
    // Captured by reference in the driver and changed by the loop. It picks the expected text,
    // while LanguageIndex is the program's own setting, so the loop must change both together.
    int language = LanguageEnglish;
    // Called with each form the Run functions below open. ASSERT_NE leaves only this lambda, not
    // the test; an unknown form is then not noted in opened, so the count after the six calls
    // fails too.
    SetFormDriver([&](LinkFrame& form) {
        const auto table = tables.find(form.objectName());
        ASSERT_NE(table, tables.end()) << form.objectName().toStdString();
        opened.insert(form.objectName());
        for (const Caption& c : table->second)
            EXPECT_EQ(Shown(form, c.control).toStdString(), language == LanguageEnglish ? c.english : c.chinese)
                << form.objectName().toStdString() << " " << c.control << " language " << language;
    });
    // Emptying the set for each language keeps the forms noted in the English pass from satisfying
    // the count of the Chinese one.
    for (int l : {LanguageEnglish, LanguageChinese}) {
        language = l;
        LanguageIndex = l;
        opened.clear();
        RunCommSettingsDialog();
        RunInstrumentSelectDialog();
        // The active tag is switched before each pair of dialogs: 0, the index given to
        // OpenWindow, for the analog pair, then DigitTagBase for the digit pair.
        ui->activeTag = 0;
        RunSendAnalogDialog();
        RunUploadAnalogDialog();
        ui->activeTag = DigitTagBase;
        RunSendDigitDialog();
        RunUploadDigitDialog();
        EXPECT_EQ(opened.size(), 6u) << "language " << l;
    }
    // The driver holds references to tables, opened and language, all locals of this test. Left
    // installed, it would refer to dead variables for any dialog a later test opens.
    SetFormDriver({});
    digital::ResetDigitDocuments();

    // A selector other than 0 and 1 changes nothing.
    SendAnalogModel send;
    // Built directly instead of through a Run function, so the driver plays no part. The model is
    // declared first and so outlives the form that was given it.
    SendAnalogWaveFrm sendForm(send);
    InstrumentSelModel type;
    InstrumentSelFrm typeForm(type);
    sendForm.ApplyCaptions(SendAnalogCaptionTable(), LanguageChinese, "lblTiltleSendWave");
    sendForm.ApplyCaptions(SendAnalogCaptionTable(), 7, "lblTiltleSendWave");
    EXPECT_EQ(Shown(sendForm, "lblTiltleSendWave"), "传送波形");
    // LanguageIndex still holds Chinese from the loop, so "OK" can come only from this explicit
    // English call; selector 7 falling back to the program's language would show "确定" instead.
    typeForm.ApplyCaptions(InstrumentSelectCaptionTable(), LanguageEnglish, "ComSetTitlelab");
    typeForm.ApplyCaptions(InstrumentSelectCaptionTable(), 7, "ComSetTitlelab");
    EXPECT_EQ(Shown(typeForm, "OkAresBtn"), "OK");
}

TEST_F(LinkTest, TheSendFormShowsItsModelAndRefusesToCloseWhileBusy) {
    StartSim(false, {"--wave", "A1:8"});
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 100, 100);
    w.Points.assign(101, WavePoint{});
    w.Period = 0.001;
    w.Vpp = 2;
    SendAnalogModel model;
    SendAnalogWaveFrm form(model);
    // Load fills the model and Sync brings the controls into line with it, so the order matters. A
    // failed Load ends the test here, before entries are picked by index.
    ASSERT_TRUE(model.Load());
    form.Sync();
    // The wave A1 given to the simulator is the seventh entry, after six that are there without
    // it, hence index 6 here and in the choices below.
    EXPECT_EQ(form.cmbAllWave()->count(), 7);
    EXPECT_EQ(form.cmbAllWave()->itemText(6), "A1");
    EXPECT_EQ(form.cmbUserWave()->count(), 2);
    EXPECT_EQ(form.cmbUserWave()->currentText(), "2");
    // The name of the wave to send can be typed from the start; the name of a stored wave stays
    // locked until Rename is clicked.
    EXPECT_TRUE(form.txtUserWaveName()->isEnabled());
    EXPECT_FALSE(form.txtAllWaveName()->isEnabled());
    // The form has not been shown yet, so isVisible would be false for every control. isVisibleTo
    // asks whether the bar would appear along with the form, which is what tells a hidden bar
    // apart.
    EXPECT_FALSE(form.ProgressBar()->isVisibleTo(&form));
    EXPECT_TRUE(form.OptionSave(0)->isChecked());
    // Typed in lower case, shown in capitals; characters outside the rule dropped.
    for (QChar c : QString("ab-c")) {
        // The event has key code 0 and carries the character only as text. sendEvent delivers it
        // before returning, so the field goes "A", "AB", still "AB" after the hyphen, then "ABC".
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form.txtUserWaveName(), &press);
    }
    EXPECT_EQ(form.txtUserWaveName()->text(), "ABC");
    // Choosing the user entry enables Rename and Delete.
    form.cmbAllWave()->setCurrentIndex(6);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the signal is sent by
    // hand. The index is set first, to leave the list as a real choice would when the handler
    // runs.
    emit form.cmbAllWave()->activated(6);
    EXPECT_TRUE(form.Button("ButRename")->isEnabled());
    EXPECT_TRUE(form.Button("ButDel")->isEnabled());
    // Rename unlocks the name field with the current name in it and locks the list, so the entry
    // being renamed cannot be switched midway.
    form.Button("ButRename")->click();
    EXPECT_TRUE(form.txtAllWaveName()->isEnabled());
    EXPECT_EQ(form.txtAllWaveName()->text(), "A1");
    EXPECT_FALSE(form.cmbAllWave()->isEnabled());
    // During a rename Cancel only ends the rename and locks the field again. The form stays open,
    // which the IsFinished checks below depend on.
    form.Button("CancelAresBtn")->click();
    EXPECT_FALSE(form.txtAllWaveName()->isEnabled());
    // Busy: the close box and Escape are refused.
    model.TransferBusy = true;
    form.show();
    form.findChild<platform::AresButton*>("AresButton3")->click();
    EXPECT_FALSE(form.IsFinished());
    // QDialog calls reject for Escape. It is virtual, so the call through the base class still
    // reaches an override in the form.
    static_cast<QDialog&>(form).reject();
    EXPECT_FALSE(form.IsFinished());
    // With the flag down the same click finishes the form, which shows that the earlier refusal
    // came from the flag and not from a button without effect.
    model.TransferBusy = false;
    form.findChild<platform::AresButton*>("AresButton3")->click();
    EXPECT_TRUE(form.IsFinished());
}

TEST_F(LinkTest, TheUploadFormDisablesLoadForBuiltInWaves) {
    StartSim(false, {"--wave", "A1:8"});
    ConnectOk();
    UploadAnalogModel model;
    DownLoadWaveFrm form(model);
    model.Load();
    form.Sync();
    // Asserted, not just expected, because the choices below use indexes 1 and 6.
    ASSERT_EQ(form.cmbAllWave()->count(), 7);
    EXPECT_EQ(form.cmbAllWave()->currentText(), "VOLATILE");
    EXPECT_TRUE(form.LoadAresBtn()->isEnabled());
    // Only the signal is sent here, without setCurrentIndex, so the form has to go by the index
    // the signal carries.
    emit form.cmbAllWave()->activated(1);
    EXPECT_FALSE(form.LoadAresBtn()->isEnabled());
    // Back to a user wave: the button's state is worked out anew at each choice, so a built-in
    // wave does not leave it disabled. click does nothing on a disabled button, so the upload
    // below needs this.
    emit form.cmbAllWave()->activated(6);
    EXPECT_TRUE(form.LoadAresBtn()->isEnabled());
    form.LoadAresBtn()->click();
    EXPECT_TRUE(form.IsFinished());
    // The dialog hands its result over in globals: whether it was cancelled, and the index in
    // AnalogWaves of the wave it loaded.
    EXPECT_FALSE(LoadCancelled);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)].WaveName, "A1");
}

TEST_F(LinkTest, TheSettingsFormTakesTheDeviceWhenOkGetsTheFocus) {
    // A slot other than the first is used, so that an index reset to 0 would be noticed below.
    UsbResources[3] = "USB0::0x1::0x2::KEEP::INSTR";
    UsbResourceIndex = 3;
    CommSettingsModel model;
    CommunicateSettingFrm form(model);
    // Nothing creates this folder, so the search for USB devices comes up empty whatever is
    // plugged into the machine running the test. It is set before Load.
    SetUsbSysfsRoot(TempFolder() + "/none");
    model.Load();
    form.Sync();
    EXPECT_EQ(form.List("ComboDevice")->itemText(0), "No Device");
    EXPECT_EQ(form.List("ComboBaud")->count(), 10);
    EXPECT_TRUE(form.OptPort(2)->isChecked());
    // The click changes IOType at once, before OK; the check after OK shows that the choice is
    // kept.
    form.OptPort(1)->click();
    EXPECT_EQ(IOType, IoSerial);
    // "No Device" names no resource: the index stays within the table.
    form.List("ComboDevice")->setCurrentIndex(0);
    emit form.List("ComboDevice")->activated(0);
    // Called directly, without moving the focus to OK.
    model.TakeDevice();
    EXPECT_EQ(UsbResourceIndex, 3);
    form.findChild<platform::AresButton*>("OkAresBtn")->click();
    EXPECT_TRUE(form.IsFinished());
    EXPECT_EQ(IOType, IoSerial);
    EXPECT_FALSE(ui->IsEnabled("LoadAresBtn", true));
}

// Each COMn is listed with the device file it stands for; a device chosen
// among the system's serial ports for a port is stored in the RS232Devices
// mapping of NornCArb.ini on OK (only for the port changed), the link opens
// that device, and the dialog opened again shows it. Cancel stores nothing.
TEST_F(LinkTest, TheSettingsFormMapsAPortToADeviceOfTheSystem) {
    // The source is global. Resetting it in a destructor restores the default even when an ASSERT
    // returns from the test early.
    struct PortsSourceReset {
        ~PortsSourceReset() { SetSystemSerialPortsSource({}); }
    } reset;
    // Given out of order on purpose: the expectations below need the device list sorted and COM1
    // to COM3 matched to ttyS0 to ttyS2, wherever those stand in this list.
    SetSystemSerialPortsSource([] {
        return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS2", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyS1"};
    });
    SetUsbSysfsRoot(TempFolder() + "/none");
    ComPort = "COM1";
    auto texts = [](QComboBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i).toStdString());
        return items;
    };
    const std::string ini = platform::SettingsFolder() + "/NornCArb.ini";
    {
        CommSettingsModel model;
        CommunicateSettingFrm form(model);
        model.Load();
        form.Sync();
        QComboBox* ports = form.List("ComboPort");
        QComboBox* devices = form.List("ComboSerialDevice");
        ASSERT_NE(devices, nullptr);
        EXPECT_EQ(texts(ports), (std::vector<std::string>{"COM1 (/dev/ttyS0)", "COM2 (/dev/ttyS1)",
                                                          "COM3 (/dev/ttyS2)"}));
        EXPECT_EQ(texts(devices), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS1",
                                                            "/dev/ttyS2", "/dev/ttyUSB0"}));
        EXPECT_EQ(devices->currentText(), "/dev/ttyS0");
        // COM2 chosen: its device is shown; /dev/ttyUSB0 chosen for it.
        ports->setCurrentIndex(1);
        emit ports->activated(1);
        EXPECT_EQ(devices->currentText(), "/dev/ttyS1");
        // Index 4 is /dev/ttyUSB0, last in the sorted list. The choice rewrites the text of the
        // COM2 row, and that row must remain the chosen one afterwards.
        devices->setCurrentIndex(4);
        emit devices->activated(4);
        EXPECT_EQ(ports->itemText(1), "COM2 (/dev/ttyUSB0)");
        EXPECT_EQ(ports->currentIndex(), 1);
        std::filesystem::create_directories(platform::SettingsFolder());
        // The folder is made before the counter that is given its path, and the counter is set up
        // before the click, so the write made by OK is counted.
        FileWriteCounter writes(platform::SettingsFolder(), "NornCArb.ini");
        form.findChild<platform::AresButton*>("OkAresBtn")->click();
        EXPECT_TRUE(form.IsFinished());
        EXPECT_EQ(writes.Take(), 1) << "the link settings and the mapping in one write";
    }
    // The whole section is compared, so a COM1 or COM3 entry written along with COM2 would fail:
    // ports left alone keep their default device and are not stored.
    EXPECT_EQ(IniSection(ini, "RS232Devices"), (std::map<std::string, std::string>{{"COM2", "/dev/ttyUSB0"}}));
    EXPECT_EQ(IniSection(ini, "RS232").at("Port"), "COM2");
    EXPECT_EQ(SerialDevicePath("COM2"), "/dev/ttyUSB0");
    {
        // A fresh model and form, so the texts below come from what OK kept and not from the state
        // of the first dialog.
        CommSettingsModel model;
        CommunicateSettingFrm form(model);
        model.Load();
        form.Sync();
        EXPECT_EQ(form.List("ComboPort")->currentText(), "COM2 (/dev/ttyUSB0)");
        EXPECT_EQ(form.List("ComboSerialDevice")->currentText(), "/dev/ttyUSB0");
        // A device chosen and then cancelled is not stored.
        QComboBox* ports = form.List("ComboPort");
        ports->setCurrentIndex(0);
        emit ports->activated(0);
        QComboBox* devices = form.List("ComboSerialDevice");
        devices->setCurrentIndex(0);
        emit devices->activated(0);
        // The port's row follows the choice at once although nothing is stored yet; after Cancel,
        // COM1 resolves to /dev/ttyS0 again.
        EXPECT_EQ(ports->itemText(0), "COM1 (/dev/ttyACM0)");
        form.findChild<platform::AresButton*>("CancelAresBtn")->click();
    }
    EXPECT_EQ(IniSection(ini, "RS232Devices"), (std::map<std::string, std::string>{{"COM2", "/dev/ttyUSB0"}}));
    EXPECT_EQ(SerialDevicePath("COM1"), "/dev/ttyS0");
}

// The device list offers the system's serial ports and any port's device
// that exists (a pseudo-terminal, a file); a port's own device that does not
// exist is offered to that port only, marked missing in either language,
// and choosing it (or OK) keeps the port's mapping as the user stored it.
TEST_F(LinkTest, TheSettingsFormMarksAMappedDeviceThatIsMissing) {
    struct PortsSourceReset {
        ~PortsSourceReset() { SetSystemSerialPortsSource({}); }
    } reset;
    SetSystemSerialPortsSource([] { return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0"}; });
    SetUsbSysfsRoot(TempFolder() + "/none");
    // The master end stays open for the whole test, because the pseudo-terminal's device file goes
    // away with it. O_NOCTTY keeps it from becoming the process's controlling terminal, and
    // O_CLOEXEC keeps it out of programs started from here.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    struct MasterClose {
        int fd;
        ~MasterClose() { ::close(fd); }
    } closeMaster{master};
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname returns a buffer that later calls may overwrite, so the path is copied into a
    // string.
    const std::string pty = ::ptsname(master);
    const std::string file = TempFolder() + "/serial-file";
    std::ofstream(file) << "";
    // Neither this path nor gone3 is ever created, so both count as missing, while pty and file
    // exist.
    const std::string gone = TempFolder() + "/unplugged/ttyUSB7";
    const std::string gone3 = TempFolder() + "/ttyS9";
    const std::string ini = platform::SettingsFolder() + "/NornCArb.ini";
    auto texts = [](QComboBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i).toStdString());
        return items;
    };
    // Acts as a user's choice: setCurrentIndex alone does not emit activated, on which the form
    // relies.
    auto choose = [](QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    };

    platform::SaveSetting("NornCArb", "RS232Devices", "COM1", gone);
    platform::SaveSetting("NornCArb", "RS232Devices", "COM2", pty);
    platform::SaveSetting("NornCArb", "RS232Devices", "COM3", gone3);
    // Taken before any dialog opens, for comparison after OK.
    const auto stored = IniSection(ini, "RS232Devices");
    ComPort = "COM1";
    LanguageIndex = LanguageEnglish;
    {
        CommSettingsModel model;
        CommunicateSettingFrm form(model);
        model.Load();
        form.Sync();
        QComboBox* ports = form.List("ComboPort");
        QComboBox* devices = form.List("ComboSerialDevice");
        EXPECT_EQ(texts(ports), (std::vector<std::string>{"COM1 (" + gone + ")", "COM2 (" + pty + ")",
                                                          "COM3 (" + gone3 + ")"}));
        // The system's ports come first, then COM2's pty, which exists and so is open to every
        // port, then COM1's own missing device. COM3's missing one is left out while COM1 is
        // chosen.
        EXPECT_EQ(texts(devices),
                  (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", pty, gone + " (missing)"}));
        EXPECT_EQ(devices->currentIndex(), 3);
        choose(ports, 2);
        EXPECT_EQ(texts(devices),
                  (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", pty, gone3 + " (missing)"}));
        EXPECT_EQ(devices->currentIndex(), 3);
        // Index 3 is the marked entry. The mark belongs to the list text only: the port's row must
        // show the bare path, or " (missing)" would end up in the mapping.
        choose(devices, 3);
        EXPECT_EQ(ports->itemText(2).toStdString(), "COM3 (" + gone3 + ")");
        EXPECT_EQ(devices->currentText().toStdString(), gone3 + " (missing)");
        // COM2's device exists, so no marked entry is added and the list shrinks from four to
        // three, with pty at index 2.
        choose(ports, 1);
        EXPECT_EQ(texts(devices), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", pty}));
        EXPECT_EQ(devices->currentIndex(), 2);
        form.findChild<platform::AresButton*>("OkAresBtn")->click();
        EXPECT_TRUE(form.IsFinished());
    }
    EXPECT_EQ(IniSection(ini, "RS232Devices"), stored);
    EXPECT_EQ(SerialDevicePath("COM3"), gone3);

    // Chinese; a file mapped is offered as it stands.
    platform::SaveSetting("NornCArb", "RS232Devices", "COM2", file);
    ComPort = "COM3";
    LanguageIndex = LanguageChinese;
    {
        CommSettingsModel model;
        CommunicateSettingFrm form(model);
        model.Load();
        form.Sync();
        QComboBox* devices = form.List("ComboSerialDevice");
        EXPECT_EQ(texts(devices),
                  (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", file, gone3 + "（不存在）"}));
        EXPECT_EQ(devices->currentIndex(), 3);
        // Another device chosen replaces the missing one.
        choose(devices, 0);
        EXPECT_EQ(texts(devices), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", file}));
        EXPECT_EQ(form.List("ComboPort")->itemText(2).toStdString(), "COM3 (/dev/ttyS0)");
        form.findChild<platform::AresButton*>("CancelAresBtn")->click();
    }
    // Set back because the block below expects the English mark.
    LanguageIndex = LanguageEnglish;

    // A machine without serial ports: the missing device is the list's first
    // entry, marked all the same.
    SetSystemSerialPortsSource([] { return std::vector<std::string>{}; });
    // COM1 and COM2 now share one missing path, and the list must still show it once, for COM1.
    platform::SaveSetting("NornCArb", "RS232Devices", "COM2", gone);
    ComPort = "COM1";
    {
        CommSettingsModel model;
        CommunicateSettingFrm form(model);
        model.Load();
        form.Sync();
        QComboBox* devices = form.List("ComboSerialDevice");
        EXPECT_EQ(texts(devices), (std::vector<std::string>{gone + " (missing)"}));
        EXPECT_EQ(devices->currentIndex(), 0);
        form.findChild<platform::AresButton*>("CancelAresBtn")->click();
    }
}

// Without a test's source the system's ports come from QSerialPortInfo,
// each offered as it stands.
TEST_F(LinkTest, TheSettingsFormOffersTheSerialPortsQtFinds) {
    SetUsbSysfsRoot(TempFolder() + "/none");
    // A missing device gives the test one entry known in advance. On a machine without serial
    // ports the loop below checks nothing, and the last line still does.
    platform::SaveSetting("NornCArb", "RS232Devices", "COM1", TempFolder() + "/gone");
    ComPort = "COM1";
    CommSettingsModel model;
    CommunicateSettingFrm form(model);
    model.Load();
    form.Sync();
    QComboBox* devices = form.List("ComboSerialDevice");
    // A set, since only the presence of each port matters here, not its place. systemLocation
    // gives the full path, such as /dev/ttyS0, the form in which the list shows devices.
    std::set<std::string> shown;
    for (int i = 0; i < devices->count(); ++i) shown.insert(devices->itemText(i).toStdString());
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        EXPECT_EQ(shown.count(info.systemLocation().toStdString()), 1u) << info.systemLocation().toStdString();
    EXPECT_EQ(devices->currentText().toStdString(), TempFolder() + "/gone (missing)");
}
