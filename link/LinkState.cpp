/*
 * Holds the state shared by the link code and chooses the transport for instrument traffic.
 * Settings are loaded into globals and saved from them, and IOType then decides whether a command
 * goes to RS232 or USB, while GPIB sends nothing. Connection changes are shown through a
 * replaceable indicator and the user interface's tool tip. The globals carry no locking here.
 */
#include "link/LinkState.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "link/SerialTransport.h"
#include "link/TransferProgress.h"
#include "link/UsbTransport.h"
#include "platform/Settings.h"

#include <algorithm>
#include <charconv>

namespace quillon::link {
using namespace core;

int ParityDataBits = 0;
std::string HandShake = "None";
bool LinkConnected = false;
bool LinkPortOk = false;
bool ParseFinished = false;
bool CommError = false;
int UserSlotCount = 4;
int AnalogStoreNonVolatile = 1;
int DigitStoreNonVolatile = 1;
int ModelFamily = 0;
bool Family0OldFirmware = false, Family1OldFirmware = false, Family2OldFirmware = false;
std::array<std::string, UsbResourceSlots> UsbResources;
int UsbResourceIndex = 0;
int ConnectAnimFrame = 0;
bool LoadCancelled = false;
int LoadedWaveIndex = 0;
bool BigWaveWarned = false;

// The rates a stored setting may name; LoadIoSettings replaces one outside this list with 9600.
const std::array<int, 10> BaudRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

namespace {
const char* kApp = "NornCArb";

// Stands in until a real indicator is set, so callers of Indicator() need no null test.
class NoIndicator : public LinkIndicator {
public:
    void SetConnectFaces(int, int, int) override {}
    void SetStatusImage(bool, int) override {}
    void SetConnectTimer(bool) override {}
};
NoIndicator noIndicator;
LinkIndicator* indicator = &noIndicator;

// A whole decimal integer within [lo, hi], else nothing.
bool ReadInt(const std::string& text, long long lo, long long hi, long long& out) {
    // from_chars skips no leading space and stops at the first character that does not fit, so
    // "9600x", " 9600" and "" are all rejected. out is written on success alone.
    long long v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || text.empty() || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

// Only the flag of the current family counts; a flag set for another family has no effect.
bool OldFirmwareForms() {
    return (ModelFamily == 0 && Family0OldFirmware) || (ModelFamily == 1 && Family1OldFirmware) ||
           (ModelFamily == 2 && Family2OldFirmware);
}

LinkIndicator& Indicator() { return *indicator; }
// Null brings back the silent indicator. The pointer is not owned, so the object must outlive its
// use here.
void SetIndicator(LinkIndicator* i) { indicator = i ? i : &noIndicator; }

void ShowDisconnectedLook() {
    Indicator().SetConnectFaces(142, 143, 144);
    Indicator().SetStatusImage(false, 152);
    Indicator().SetConnectTimer(false);
}

void ShowConnectedLook() {
    Indicator().SetConnectFaces(145, 146, 147);
    // The frame is reset before the timer starts, so the animation begins at its first frame.
    ConnectAnimFrame = 0;
    Indicator().SetStatusImage(true, 152);
    Indicator().SetConnectTimer(true);
}

void SetConnectToolTip() {
    const bool english = LanguageIndex != 0;
    Ui().SetToolTip("ConnectAresBtn", LinkConnected ? (english ? "Disconnect" : "断开连接")
                                                    : (english ? "Connect to instrument" : "连接到仪器"));
}

void InitInstrumentLink() {
    LinkConnected = false;
    LinkPortOk = false;
    UserSlotCount = 4;
    AnalogStoreNonVolatile = 1;
    DigitStoreNonVolatile = 1;
    Indicator().SetConnectFaces(142, 143, 144);
    LoadIoSettings();
}

void LoadIoSettings() {
    long long v = 0;
    std::string t = platform::GetSetting(kApp, "IOSetting", "IOType", "0");
    // Text that is not a whole number from 0 to 2 reads as 0, so a damaged setting cannot produce
    // an unknown type.
    IOType = ReadInt(t, 0, 2, v) ? static_cast<int>(v) : 0;
    GpibAddress = platform::GetSetting(kApp, "GPIB", "PrimaryAddress", "1");
    ComPort = platform::GetSetting(kApp, "RS232", "Port", "COM1");
    t = platform::GetSetting(kApp, "RS232", "BaudRate", "9600");
    // One rate for the port and for the length of the data lines: a stored
    // rate the port does not offer reads as 9600.
    BaudRate = ReadInt(t, 1, INT32_MAX, v) &&
                       std::find(BaudRates.begin(), BaudRates.end(), static_cast<int>(v)) != BaudRates.end()
                   ? static_cast<std::int32_t>(v)
                   : 9600;
    t = platform::GetSetting(kApp, "RS232", "ParityDataBits", "0");
    ParityDataBits = ReadInt(t, 0, 2, v) ? static_cast<int>(v) : 0;
    HandShake = platform::GetSetting(kApp, "RS232", "Hand_Shake", "None");
    // Comes after IOType is read, because the upload controls depend on it.
    ApplyUploadEnabling();
}

void SaveIoSettings() {
    platform::SettingsBatch oneWrite;
    platform::SaveSetting(kApp, "IOSetting", "IOType", std::to_string(IOType));
    platform::SaveSetting(kApp, "GPIB", "PrimaryAddress", GpibAddress);
    platform::SaveSetting(kApp, "RS232", "Port", ComPort);
    platform::SaveSetting(kApp, "RS232", "BaudRate", std::to_string(BaudRate));
    platform::SaveSetting(kApp, "RS232", "ParityDataBits", std::to_string(ParityDataBits));
    platform::SaveSetting(kApp, "RS232", "Hand_Shake", HandShake);
    ApplyUploadEnabling();
}

// Uploading is offered over USB alone, so the buttons and the menu entry are switched together
// whenever the settings are loaded or saved.
void ApplyUploadEnabling() {
    const bool usb = IOType == IoUsb;
    Ui().SetEnabled("LoadAresBtn", usb);
    Ui().SetEnabled("LoadDigitAresBtn", usb);
    Ui().SetEnabled("MnuTool_Load", usb);
}

// GPIB drops the text without an error, and any type other than GPIB or serial goes to USB.
void SendInstrumentCommand(const std::string& text) {
    if (IOType == IoGpib) return;
    if (IOType == IoSerial)
        Rs232Write(text);
    else
        UsbWrite(text);
}

// Binary blocks travel over USB alone; on the other types the call does nothing and reports
// nothing.
void SendInstrumentBlock(const std::uint8_t* bytes, std::size_t count) {
    if (IOType == IoGpib || IOType == IoSerial) return;
    UsbWriteBlock(bytes, count);
}

// An empty reply is also what GPIB returns, so callers cannot tell it from a silent instrument by
// the text.
std::string QueryInstrument(const std::string& text) {
    if (IOType == IoGpib) return {};
    if (IOType == IoSerial) return Rs232Query(text);
    return UsbQuery(text);
}

// Sends the command while the link still counts as connected, then clears the flag in either case.
// The indicator's look is left to the caller.
void DisconnectInstrument() {
    if (LinkConnected) {
        // Behind the transfer window like every other exchange: the send
        // may first have to clear a device left partway, and an instrument
        // that does not answer keeps it waiting for its time-out.
        TransferProgress progress(TransferStep::Disconnecting);
        SendInstrumentCommand("SYSTEM:LOCAL");
    }
    LinkConnected = false;
    SetConnectToolTip();
}

// Marks the link as lost without sending anything to the instrument, and does nothing if it is
// already down.
void DropInstrumentLink() {
    if (!LinkConnected) return;
    LinkConnected = false;
    ShowDisconnectedLook();
    SetConnectToolTip();
}

// Keeps the text before the first NUL: "ABC\0\0" becomes "ABC", and a reply that starts with NUL
// becomes empty.
std::string CutAtNul(const std::string& reply) {
    std::size_t p = reply.find('\0');
    return p == std::string::npos ? reply : reply.substr(0, p);
}

// Restores the starting values of this state and clears the serial and USB leftovers. It neither
// sends a command nor redraws the indicator.
void ResetLinkState() {
    ParityDataBits = 0;
    HandShake = "None";
    LinkConnected = LinkPortOk = ParseFinished = CommError = false;
    UserSlotCount = 4;
    AnalogStoreNonVolatile = DigitStoreNonVolatile = 1;
    ModelFamily = 0;
    Family0OldFirmware = Family1OldFirmware = Family2OldFirmware = false;
    UsbResources.fill("");
    UsbResourceIndex = 0;
    ConnectAnimFrame = 0;
    LoadCancelled = false;
    LoadedWaveIndex = 0;
    BigWaveWarned = false;
    ResetSerialState();
    ForgetBrokenUsbExchange();
}

}  // namespace quillon::link
