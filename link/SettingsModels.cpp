/*
 * Holds two settings dialogs as plain data: the link settings and the instrument type. Load copies
 * the program's globals and the ports found on the system into lists and chosen indexes, the click
 * handlers move those indexes, and Ok writes the choices back to the globals. For the link
 * settings, Ok also saves them and ends the connection; the instrument type is saved by Unload
 * instead. Load has to run first, since the baud list and the remembered port devices are filled
 * only there.
 */
#include "link/SettingsModels.h"

#include "core/Globals.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace quillon::link {
using namespace core;

namespace {
int IndexOf(const std::vector<std::string>& list, const std::string& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

void CommSettingsModel::Load() {
    Devices.clear();
    DeviceIndex = -1;
    std::vector<UsbResource> found = ScanUsbResources();
    UsbResources.fill("");
    for (const UsbResource& r : found) {
        if (r.name.rfind("USB0", 0) != 0) continue;
        // Devices.size() is also the next free slot of UsbResources, so the limit is tested before
        // the write. Filling both together lets TakeDevice use a list position as a slot number.
        if (Devices.size() >= static_cast<std::size_t>(UsbResourceSlots)) break;
        UsbResources[Devices.size()] = r.name;
        Devices.push_back(r.name);
    }
    // The placeholder goes into Devices alone; UsbResources[0] stays empty, which is how
    // TakeDevice knows not to take it.
    if (Devices.empty()) Devices.push_back("No Device");
    Rs232 = IOType == IoSerial;
    Bauds.clear();
    for (int b : BaudRates) Bauds.push_back(std::to_string(b));
    PortIndex = std::max(0, IndexOf(Ports, ComPort));
    BaudIndex = IndexOf(Bauds, std::to_string(BaudRate));
    // A rate that is not in the list falls back to 9600; were that absent too, the index would
    // stay -1 and Ok would clamp it to the first rate.
    if (BaudIndex < 0) BaudIndex = IndexOf(Bauds, "9600");
    PortDevices.clear();
    for (const std::string& port : Ports) PortDevices.push_back(SerialDevicePath(port));
    // Kept as the state before any edit, so that Ok can tell which ports were given another
    // device.
    loadedDevices_ = PortDevices;
    systemPorts_ = SystemSerialPorts();
    ShowPortDevice();
    HandIndex = std::max(0, IndexOf(Hands, HandShake));
    if (LanguageIndex == 0)
        Parities = {"无校验/8数据位", "奇校验/7数据位", "偶校验/7数据位"};
    else
        Parities = {"None/8Bits", "Odd/7Bits", "Even/7Bits"};
    ParityIndex = ParityDataBits >= 0 && ParityDataBits <= 2 ? ParityDataBits : 0;
}

std::vector<std::string> CommSettingsModel::PortLabels() const {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < Ports.size(); ++i) {
        const std::string& device = i < PortDevices.size() ? PortDevices[i] : std::string();
        labels.push_back(device.empty() ? Ports[i] : Ports[i] + " (" + device + ")");
    }
    return labels;
}

std::vector<std::string> CommSettingsModel::SerialDeviceLabels() const {
    std::vector<std::string> labels = SerialDevices;
    if (MissingDeviceIndex >= 0 && MissingDeviceIndex < static_cast<int>(labels.size()))
        labels[static_cast<std::size_t>(MissingDeviceIndex)] += LanguageIndex == LanguageChinese ? "（不存在）" : " (missing)";
    return labels;
}

// Rebuilds the device list for the chosen port. With system ports {ttyUSB0}, port devices {ttyS0,
// ttyS1, ttyS2}, only ttyS0 existing and PortIndex 1, the list becomes ttyUSB0, ttyS0, ttyS1, and
// both MissingDeviceIndex and SerialDeviceIndex are 2; ttyS2 is left out because it belongs to
// another port.
void CommSettingsModel::ShowPortDevice() {
    const auto port = static_cast<std::size_t>(PortIndex);
    const std::string own = port < PortDevices.size() ? PortDevices[port] : std::string();
    SerialDevices = systemPorts_;
    MissingDeviceIndex = -1;
    bool ownMissing = false;
    for (const std::string& device : PortDevices) {
        if (device.empty() || IndexOf(SerialDevices, device) >= 0) continue;
        std::error_code ec;
        // With the error_code overload a failed lookup counts as not existing instead of throwing.
        if (std::filesystem::exists(device, ec))
            SerialDevices.push_back(device);
        else if (device == own)
            ownMissing = true;
    }
    if (ownMissing) {
        MissingDeviceIndex = static_cast<int>(SerialDevices.size());
        SerialDevices.push_back(own);
    }
    SerialDeviceIndex = own.empty() ? -1 : IndexOf(SerialDevices, own);
}

void CommSettingsModel::ComboPort_Click(int index) {
    if (index < 0 || index >= static_cast<int>(Ports.size())) return;
    PortIndex = index;
    ShowPortDevice();
}

void CommSettingsModel::ComboSerialDevice_Click(int index) {
    const auto port = static_cast<std::size_t>(PortIndex);
    if (index < 0 || index >= static_cast<int>(SerialDevices.size()) || port >= PortDevices.size()) return;
    PortDevices[port] = SerialDevices[static_cast<std::size_t>(index)];
    // The list depends on PortDevices, so it is rebuilt: a missing device the port had before
    // drops out, and the indexes are found anew.
    ShowPortDevice();
}

void CommSettingsModel::OptPort_Click(bool rs232) {
    Rs232 = rs232;
    IOType = rs232 ? IoSerial : IoUsb;
}

void CommSettingsModel::TakeDevice() {
    if (DeviceIndex < 0 || DeviceIndex >= UsbResourceSlots) return;
    if (UsbResources[static_cast<std::size_t>(DeviceIndex)].empty()) return;
    UsbResourceIndex = DeviceIndex;
}

void CommSettingsModel::Ok() {
    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    TakeDevice();
    IOType = Rs232 ? IoSerial : IoUsb;
    ComPort = Ports[static_cast<std::size_t>(std::clamp(PortIndex, 0, static_cast<int>(Ports.size()) - 1))];
    BaudRate = std::stoi(Bauds[static_cast<std::size_t>(std::clamp(BaudIndex, 0, static_cast<int>(Bauds.size()) - 1))]);
    ParityDataBits = std::clamp(ParityIndex, 0, 2);
    HandShake = Hands[static_cast<std::size_t>(std::clamp(HandIndex, 0, static_cast<int>(Hands.size()) - 1))];
    SaveIoSettings();
    // Only changed ports are written. Moving COM2 to another device stores one entry, and an
    // untouched port gets none, so its path is still worked out by SerialDevicePath at the next
    // Load.
    for (std::size_t i = 0; i < Ports.size() && i < PortDevices.size() && i < loadedDevices_.size(); ++i)
        if (PortDevices[i] != loadedDevices_[i])
            platform::SaveSetting("NornCArb", "RS232Devices", Ports[i], PortDevices[i]);
    DisconnectInstrument();
    ShowDisconnectedLook();
}

// Gives an empty text for a language other than 0 or 1; ComboInstrumentType_Click then keeps the
// notice it had.
std::string InstrumentNotice(int type) {
    const int n = type == 0 ? 4096 : type == 1 ? 524288 : type == 2 ? 1048576 : 0;
    if (LanguageIndex == 1) return "Attention:Maximum editor point is " + std::to_string(n) + "!";
    if (LanguageIndex == 0) return "注意: 最大可编辑点数是" + std::to_string(n) + "!";
    return {};
}

void SaveInstrumentSetting() {
    platform::SaveSetting("Quillon", "Quillon_Instrument", "Instrument", std::to_string(InstrumentType));
}

void InstrumentSelModel::Load() {
    Index = InstrumentType >= 0 && InstrumentType <= 2 ? InstrumentType : 0;
    ComboInstrumentType_Click(Index);
    Notice = InstrumentNotice(InstrumentType);
    // MaxPoints is put back after the limits are applied, so opening the dialog leaves it as it
    // was; only Ok derives it from the type.
    const std::int32_t keep = MaxPoints;
    ApplyInstrumentLimits();
    MaxPoints = keep;
}

void InstrumentSelModel::ComboInstrumentType_Click(int index) {
    if (index < 0 || index >= static_cast<int>(Types.size())) return;
    Index = index;
    const std::string n = InstrumentNotice(index);
    if (!n.empty()) Notice = n;
}

// Commits the choice to the globals without saving it. MaxPoints is set before the limits are
// applied; Index 1, for example, gives 524288.
void InstrumentSelModel::Ok() {
    if (Index < 0 || Index > 2) return;
    InstrumentType = Index;
    MaxPoints = Index == 0 ? 4096 : Index == 1 ? 524288 : 1048576;
    ApplyInstrumentLimits();
}

// Saves InstrumentType, not Index, so closing without Ok stores the type that was already in
// force.
void InstrumentSelModel::Unload() { SaveInstrumentSetting(); }

}  // namespace quillon::link
