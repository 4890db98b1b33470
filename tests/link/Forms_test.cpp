// The real Qt forms of the link dialogs, offscreen: their captions in both
// languages, every captioned control present, what they show of their
// models, and the close box refused during a transfer.
#include "captions/LinkCaptions.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "link/LinkForms.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "link/SerialTransport.h"
#include "link/SettingsModels.h"
#include "platform/AresButton.h"
#include "platform/Settings.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/FileWrites.h"
#include "tests/support/IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace qlink;

namespace {
// The text a captioned control shows.
QString Shown(QWidget& form, const std::string_view control) {
    const QString name = QString::fromUtf8(control.data(), static_cast<int>(control.size()));
    if (auto* b = form.findChild<platform::AresButton*>(name)) return b->caption();
    if (auto* o = form.findChild<QRadioButton*>(name)) return o->text();
    if (auto* l = form.findChild<QLabel*>(name)) return l->text();
    return "<missing>";
}

void ExpectCaptions(LinkFrame& form, const CaptionTable& table, int language, const char* title) {
    form.ApplyCaptions(table, language, title);
    for (const CaptionRow& row : table.rows) {
        const std::string_view want = CaptionText(row, language);
        EXPECT_EQ(Shown(form, row.control).toStdString(), std::string(want)) << table.form << " " << row.control;
    }
}
}  // namespace

TEST_F(LinkTest, EveryDialogShowsItsCaptionsInBothLanguages) {
    SendAnalogModel send;
    UploadAnalogModel upload;
    CommSettingsModel comm;
    InstrumentSelModel type;
    SendAnalogWaveFrm sendForm(send);
    DownLoadWaveFrm uploadForm(upload);
    CommunicateSettingFrm commForm(comm);
    InstrumentSelFrm typeForm(type);
    for (int language : {LanguageEnglish, LanguageChinese}) {
        ExpectCaptions(sendForm, SendAnalogCaptionTable(), language, "lblTiltleSendWave");
        ExpectCaptions(uploadForm, UploadAnalogCaptionTable(), language, "Loadwavelab");
        ExpectCaptions(commForm, CommunicationSettingCaptionTable(), language, "ComSetTitlelab");
        ExpectCaptions(typeForm, InstrumentSelectCaptionTable(), language, "ComSetTitlelab");
    }
    // A selector other than 0 and 1 changes nothing.
    sendForm.ApplyCaptions(SendAnalogCaptionTable(), 7, "lblTiltleSendWave");
    EXPECT_EQ(Shown(sendForm, "lblTiltleSendWave"), "传送波形");
    EXPECT_EQ(Shown(typeForm, "OkAresBtn"), "确定");
    typeForm.ApplyCaptions(InstrumentSelectCaptionTable(), 1, "ComSetTitlelab");
    EXPECT_EQ(Shown(typeForm, "OkAresBtn"), "OK");
    EXPECT_EQ(Shown(commForm, "OkAresBtn"), "确定");
    // The digital tables name the same controls as the analog ones.
    EXPECT_EQ(SendDigitCaptionTable().rows.size(), SendAnalogCaptionTable().rows.size());
    EXPECT_EQ(CaptionText(SendDigitCaptionTable().rows[0], 0), "传送数字波形");
    EXPECT_EQ(CaptionText(UploadDigitCaptionTable().rows[0], 1), "Upload Digit Waveform");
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
    ASSERT_TRUE(model.Load());
    form.Sync();
    EXPECT_EQ(form.cmbAllWave()->count(), 7);
    EXPECT_EQ(form.cmbAllWave()->itemText(6), "A1");
    EXPECT_EQ(form.cmbUserWave()->count(), 2);
    EXPECT_EQ(form.cmbUserWave()->currentText(), "2");
    EXPECT_TRUE(form.txtUserWaveName()->isEnabled());
    EXPECT_FALSE(form.txtAllWaveName()->isEnabled());
    EXPECT_FALSE(form.ProgressBar()->isVisibleTo(&form));
    EXPECT_TRUE(form.OptionSave(0)->isChecked());
    // Typed in lower case, shown in capitals; characters outside the rule dropped.
    for (QChar c : QString("ab-c")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form.txtUserWaveName(), &press);
    }
    EXPECT_EQ(form.txtUserWaveName()->text(), "ABC");
    // Choosing the user entry enables Rename and Delete.
    form.cmbAllWave()->setCurrentIndex(6);
    emit form.cmbAllWave()->activated(6);
    EXPECT_TRUE(form.Button("ButRename")->isEnabled());
    EXPECT_TRUE(form.Button("ButDel")->isEnabled());
    form.Button("ButRename")->click();
    EXPECT_TRUE(form.txtAllWaveName()->isEnabled());
    EXPECT_EQ(form.txtAllWaveName()->text(), "A1");
    EXPECT_FALSE(form.cmbAllWave()->isEnabled());
    form.Button("CancelAresBtn")->click();
    EXPECT_FALSE(form.txtAllWaveName()->isEnabled());
    // Busy: the close box and Escape are refused.
    model.TransferBusy = true;
    form.show();
    form.findChild<platform::AresButton*>("AresButton3")->click();
    EXPECT_FALSE(form.IsFinished());
    static_cast<QDialog&>(form).reject();
    EXPECT_FALSE(form.IsFinished());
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
    ASSERT_EQ(form.cmbAllWave()->count(), 7);
    EXPECT_EQ(form.cmbAllWave()->currentText(), "VOLATILE");
    EXPECT_TRUE(form.LoadAresBtn()->isEnabled());
    emit form.cmbAllWave()->activated(1);
    EXPECT_FALSE(form.LoadAresBtn()->isEnabled());
    emit form.cmbAllWave()->activated(6);
    EXPECT_TRUE(form.LoadAresBtn()->isEnabled());
    form.LoadAresBtn()->click();
    EXPECT_TRUE(form.IsFinished());
    EXPECT_FALSE(LoadCancelled);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)].WaveName, "A1");
}

TEST_F(LinkTest, TheSettingsFormTakesTheDeviceWhenOkGetsTheFocus) {
    UsbResources[3] = "USB0::0x1::0x2::KEEP::INSTR";
    UsbResourceIndex = 3;
    CommSettingsModel model;
    CommunicateSettingFrm form(model);
    SetUsbSysfsRoot(TempFolder() + "/none");
    model.Load();
    form.Sync();
    EXPECT_EQ(form.List("ComboDevice")->itemText(0), "No Device");
    EXPECT_EQ(form.List("ComboBaud")->count(), 10);
    EXPECT_TRUE(form.OptPort(2)->isChecked());
    form.OptPort(1)->click();
    EXPECT_EQ(IOType, IoSerial);
    // "No Device" names no resource: the index stays within the table.
    form.List("ComboDevice")->setCurrentIndex(0);
    emit form.List("ComboDevice")->activated(0);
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
    struct PortsSourceReset {
        ~PortsSourceReset() { SetSystemSerialPortsSource({}); }
    } reset;
    SetSystemSerialPortsSource([] {
        return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyACM0"};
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
        EXPECT_EQ(texts(devices), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0",
                                                            "/dev/ttyS1", "/dev/ttyS2"}));
        EXPECT_EQ(devices->currentText(), "/dev/ttyS0");
        // COM2 chosen: its device is shown; /dev/ttyUSB0 chosen for it.
        ports->setCurrentIndex(1);
        emit ports->activated(1);
        EXPECT_EQ(devices->currentText(), "/dev/ttyS1");
        devices->setCurrentIndex(2);
        emit devices->activated(2);
        EXPECT_EQ(ports->itemText(1), "COM2 (/dev/ttyUSB0)");
        EXPECT_EQ(ports->currentIndex(), 1);
        std::filesystem::create_directories(platform::SettingsFolder());
        FileWriteCounter writes(platform::SettingsFolder(), "NornCArb.ini");
        form.findChild<platform::AresButton*>("OkAresBtn")->click();
        EXPECT_TRUE(form.IsFinished());
        EXPECT_EQ(writes.Take(), 1) << "the link settings and the mapping in one write";
    }
    EXPECT_EQ(IniSection(ini, "RS232Devices"), (std::map<std::string, std::string>{{"COM2", "/dev/ttyUSB0"}}));
    EXPECT_EQ(IniSection(ini, "RS232").at("Port"), "COM2");
    EXPECT_EQ(SerialDevicePath("COM2"), "/dev/ttyUSB0");
    {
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
        EXPECT_EQ(ports->itemText(0), "COM1 (/dev/ttyACM0)");
        form.findChild<platform::AresButton*>("CancelAresBtn")->click();
    }
    EXPECT_EQ(IniSection(ini, "RS232Devices"), (std::map<std::string, std::string>{{"COM2", "/dev/ttyUSB0"}}));
    EXPECT_EQ(SerialDevicePath("COM1"), "/dev/ttyS0");
}
