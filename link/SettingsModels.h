#pragma once
// The link settings dialog (`CommunicateSettingFrm`) and the instrument type
// dialog (`InstrumentSelFrm`) as data: their lists, choices and what OK and
// closing store.
#include <string>
#include <vector>

namespace quillon::link {

class CommSettingsModel {
public:
    std::vector<std::string> Devices;  // ComboDevice
    int DeviceIndex = -1;              // none chosen when it opens
    bool Rs232 = false;                // OptPort(1) checked, else OptPort(2)
    std::vector<std::string> Ports{"COM1", "COM2", "COM3"};
    int PortIndex = 0;
    // The device file each port stands for (by Ports position), and the
    // device files offered for the chosen port: the system's serial ports,
    // then any port's device the system does not list that exists, then the
    // chosen port's own device when it does not exist (shown marked missing,
    // so that the port keeps it until another is chosen).
    std::vector<std::string> PortDevices;
    std::vector<std::string> SerialDevices;
    int SerialDeviceIndex = -1;  // PortDevices[PortIndex] among SerialDevices
    int MissingDeviceIndex = -1;  // the entry of SerialDevices that does not exist
    std::vector<std::string> Bauds;
    int BaudIndex = 0;
    std::vector<std::string> Hands{"None", "DTR", "Morden", "RTS", "XON"};
    int HandIndex = 0;
    std::vector<std::string> Parities;
    int ParityIndex = 0;

    // FillIoSettings: the USB scan (USB0 resources, at most 11, into
    // UsbResources by list position; "No Device" when none), then the
    // choices of the present settings (an unknown value chooses the default).
    void Load();
    // The port list as shown: "COM1 (/dev/ttyS0)".
    std::vector<std::string> PortLabels() const;
    // The device list as shown: SerialDevices, the missing one marked
    // "/dev/ttyS1 (missing)".
    std::vector<std::string> SerialDeviceLabels() const;
    // Choosing a port shows its device; choosing a device makes it the
    // chosen port's (stored on OK in the "RS232Devices" mapping).
    void ComboPort_Click(int index);
    void ComboSerialDevice_Click(int index);
    // The transport option: IOType changes at once (Cancel keeps it).
    void OptPort_Click(bool rs232);
    // The device chosen so far becomes the one every USB exchange opens.
    void TakeDevice();
    // OK: the settings stored and saved (with each port whose device was
    // changed), any connection ended, the not-connected look.
    void Ok();

private:
    void ShowPortDevice();
    std::vector<std::string> loadedDevices_;
    std::vector<std::string> systemPorts_;
};

class InstrumentSelModel {
public:
    std::vector<std::string> Types{"NornA", "NornB", "NornC"};
    int Index = 0;
    std::string Notice;  // lblMsgbox

    void Load();
    void ComboInstrumentType_Click(int index);
    void Ok();
    // Every closing saves the type.
    void Unload();
};

// The maximum-points notice of a type in the current language.
std::string InstrumentNotice(int type);
void SaveInstrumentSetting();

}  // namespace quillon::link
