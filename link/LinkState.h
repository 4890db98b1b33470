#pragma once
// The instrument link's process-wide state, its persisted settings, the
// three transport-neutral operations every exchange goes through, and the
// two ways a link ends. Flags are bool here (true for the instrument's -1).
// IOType, ComPort, BaudRate, GpibAddress and TenSlotModel live with the
// editor's globals (core/Globals.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::link {

constexpr int IoUsb = 0;
constexpr int IoGpib = 1;
constexpr int IoSerial = 2;
constexpr int UsbResourceSlots = 11;

extern int ParityDataBits;        // 0 none/8, 1 odd/7, 2 even/7 (shown and kept only)
extern std::string HandShake;     // "None", "DTR", "Morden", "RTS", "XON" (kept only)
extern bool LinkConnected;
extern bool LinkPortOk;
extern bool ParseFinished;
extern bool CommError;
extern int UserSlotCount;         // 4, or 10 on the ten-slot model
extern int AnalogStoreNonVolatile;
extern int DigitStoreNonVolatile;
extern int ModelFamily;           // 0, 1, 2
extern bool Family0OldFirmware, Family1OldFirmware, Family2OldFirmware;
extern std::array<std::string, UsbResourceSlots> UsbResources;
extern int UsbResourceIndex;
extern int ConnectAnimFrame;      // 0..3
extern bool LoadCancelled;        // set before a read-back dialog opens
extern int LoadedWaveIndex;       // the slot the read-back filled
extern bool BigWaveWarned;

// The serial baud rates the link offers; any other stored value reads as 9600.
extern const std::array<int, 10> BaudRates;

// The older command forms: ModelFamily's own old-firmware flag is set.
bool OldFirmwareForms();

// The connection indicator of the main window: the Connect button's three
// faces, the status image and its animation timer. The window side installs
// it; tests fake it.
class LinkIndicator {
public:
    virtual ~LinkIndicator() = default;
    virtual void SetConnectFaces(int normal, int hover, int down) = 0;
    virtual void SetStatusImage(bool visible, int bitmap) = 0;
    virtual void SetConnectTimer(bool on) = 0;
};
LinkIndicator& Indicator();
void SetIndicator(LinkIndicator* indicator);  // null: one that does nothing

// Not-connected and connected looks (faces 142-144 or 145-147, the status
// image, the timer).
void ShowDisconnectedLook();
void ShowConnectedLook();
// The Connect button's tooltip for the state of LinkConnected.
void SetConnectToolTip();

// Start-up: flags, slot count, storage choices, the not-connected faces,
// then LoadIoSettings. Opens nothing.
void InitInstrumentLink();
// The six settings ("NornCArb"), then the upload buttons for USB only.
// Values that do not read as their type or lie outside their range take
// their default.
void LoadIoSettings();
void SaveIoSettings();
// LoadAresBtn, LoadDigitAresBtn and MnuTool_Load enabled exactly for USB.
void ApplyUploadEnabling();

// The transport-neutral operations, chosen by IOType (0 and anything but 1
// and 2: USB; 1: nothing; 2: serial).
void SendInstrumentCommand(const std::string& text);
void SendInstrumentBlock(const std::uint8_t* bytes, std::size_t count);
std::string QueryInstrument(const std::string& text);

// "SYSTEM:LOCAL" when connected; tooltip; not connected. Leaves the faces.
void DisconnectInstrument();
// A USB exchange could not reach its device: ends a connection that is up.
void DropInstrumentLink();

// A reply up to its first NUL character.
std::string CutAtNul(const std::string& reply);

// Puts the state of this header back to program start.
void ResetLinkState();

}  // namespace quillon::link
