#pragma once
// The USB transport: USBTMC instruments behind a device interface whose
// reads deliver a piece and its end-of-message flag, the small VISA-like
// layer the Parts use on top of it, the resource scan, and the five
// operations of every USB exchange (each on a fresh connection).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon::link {

struct UsbPiece {
    std::size_t count = 0;   // bytes delivered
    bool endOfMessage = false;
    bool timedOut = false;
    bool failed = false;     // another error (reason set)
    std::string reason;
};

// One open instrument, as the Linux USBTMC driver offers it.
class UsbDevice {
public:
    virtual ~UsbDevice() = default;
    virtual bool Open(const std::string& path, std::string& reason) = 0;
    virtual void SetTimeout(int milliseconds) = 0;
    // One whole message; false with a reason.
    virtual bool Write(const std::uint8_t* bytes, std::size_t count, std::string& reason) = 0;
    virtual UsbPiece Read(std::uint8_t* buffer, std::size_t max) = 0;
    // A device clear: the instrument drops what it holds of a message on
    // its way in and of a reply not yet read, the rest of a read-back under
    // way included. False with a reason when the device cannot clear.
    virtual bool Clear(std::string& reason) = 0;
    virtual void Close() = 0;
};

// A device found by the scan: its resource name and what opens it.
struct UsbResource {
    std::string name;   // USB0::0xVVVV::0xPPPP::<serial>::INSTR
    std::string path;   // /dev/usbtmcN, or the simulator's socket
    bool simulated = false;
};

// The USBTMC devices under `sysfsRoot` (normally /sys/class/usbmisc), by
// their number, followed by the simulator when its folder is set.
std::vector<UsbResource> ScanUsbResources(const std::string& sysfsRoot = "");
void SetUsbSysfsRoot(const std::string& root);  // "" restores the system's
void SetUsbDevRoot(const std::string& root);    // where usbtmcN files live ("" /dev)

// The device implementations: the kernel's USBTMC files and the simulator's
// SEQPACKET socket. Tests may install a factory of their own.
std::unique_ptr<UsbDevice> MakeUsbtmcDevice();
std::unique_ptr<UsbDevice> MakeSocketUsbDevice();
using UsbDeviceFactory = std::function<std::unique_ptr<UsbDevice>(const UsbResource&)>;
void SetUsbDeviceFactory(UsbDeviceFactory factory);  // empty: the two above

// The five operations. Any failure to open the device shows "Cann't Connect
// to USB Device" with the resource and the reason, sets CommError and drops
// the link; a failed write shows the same message and sets CommError.
// Either ends the action (TransferProgress.h): the rest of it opens no
// device and only sets CommError.
void UsbWrite(const std::string& text);
void UsbWriteBlock(const std::uint8_t* bytes, std::size_t count);
// The reply (read whole up to its end of message, at most 64 KiB) followed
// by a NUL; a NUL alone when nothing came; "" when the device did not open.
std::string UsbReadReply();
std::string UsbQuery(const std::string& text);
// How a block read ended: with the message's end, or cut off inside the
// message by the time-out, by a failed read (a garbled piece) or by the
// size cap.
struct UsbBlockEnd {
    bool complete = false;
    bool timedOut = false;
    bool failed = false;
    std::string reason;  // of a failed read
};
// Reads one data message of at most 1048576 bytes into `bytes`; the count
// delivered (0 when the device did not open or nothing came). `end`, when
// given, tells how the message ended.
std::int32_t UsbReadBlock(std::vector<std::uint8_t>& bytes, UsbBlockEnd* end = nullptr);

// An exchange that broke off leaves the instrument partway through it: a
// reply, or the pieces of a read-back, still to come, which the next
// exchange would take for its own answer. A read that ended before its
// message's end or a write that failed marks the link so by itself; a
// read-back that gave up marks it with MarkUsbExchangeBroken, and so does
// every connect (the instrument may hold what an earlier session, ended or
// killed without clearing it, left partway). The next
// exchange, whatever it is, then first clears the device on its fresh
// connection (a device that cannot clear is drained instead: read until
// its message ends or nothing comes for UsbDrainWaitMs) and goes on as
// usual; no message is shown for it.
void MarkUsbExchangeBroken();
bool UsbExchangeBroken();
void ForgetBrokenUsbExchange();  // a fresh link (tests, reset)

constexpr int UsbDrainWaitMs = 200;

constexpr std::size_t UsbReplyCap = 65536;
constexpr std::size_t UsbBlockCap = 1048576;
constexpr int UsbTimeoutMs = 5000;

}  // namespace quillon::link
