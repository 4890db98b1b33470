#pragma once
// The serial transport: CR-ended command lines, LF-ended reply lines, the
// "PARSE FINISHED" acknowledgement and the 4 s quiet time-out, over a
// serial device behind a small interface (the program's is QSerialPort).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon::link {

// A serial port as the transport uses it: raw 8N1, no handshaking.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the device file at `baud`; false with a reason when it cannot.
    virtual bool Open(const std::string& path, int baud, std::string& reason) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Writes every byte and waits until they have left; false with the
    // error's description when the port refuses them.
    virtual bool Write(const std::string& bytes, std::string& error) = 0;
    // Waits at most `ms` for input; returns whatever has arrived (maybe none).
    virtual std::string Read(int ms) = 0;
    // Drops input that has arrived and not been read.
    virtual void Discard() = 0;
};

// The device the transport drives; the program installs a QSerialPort one.
void SetSerialDevice(std::unique_ptr<SerialDevice> device);
SerialDevice* CurrentSerialDevice();
// A new QSerialPort device (raw 8N1, no handshaking).
std::unique_ptr<SerialDevice> MakeQtSerialDevice();

// The device file behind "COMn": the settings store's "NornCArb"/
// "RS232Devices"/"COMn", else the simulator's tty for COM1 while one is
// set (SetSimulatorFolder), else /dev/ttyS{n-1}. Empty when the name does
// not end in a digit 1..9.
std::string SerialDevicePath(const std::string& comPort);

// The serial ports the system has, as device files ("/dev/ttyS0",
// "/dev/ttyUSB0", ...), sorted; from QSerialPortInfo unless a test sets
// a source (an empty source restores it).
std::vector<std::string> SystemSerialPorts();
void SetSystemSerialPortsSource(std::function<std::vector<std::string>()> source);

// The simulator's folder (from QUILLON_SIM); empty for none.
void SetSimulatorFolder(const std::string& folder);
const std::string& SimulatorFolder();

// The length of one tick of the reply time-out (100 ms; tests shorten it).
void SetSerialTickLength(int milliseconds);
int SerialTickLength();

// Serial state (link state of the transport).
extern std::string RxBuffer;
extern bool AwaitingReply;
extern std::int32_t Rs232TickCount;

// (Re)opens the port at BaudRate (one off the list reads 9600), 8N1. A port
// that cannot be opened, a name without its digit and a path that is no
// character device show "Invalid port number!" and clear LinkPortOk.
void Rs232OpenPort();
void Rs232Write(const std::string& text);
std::string Rs232Query(const std::string& text);
// Discards unread input, clears CommError and RxBuffer, writes text and CR,
// and pauses as the instrument needs (200 ms plus 3.125 ms a character). A
// write the port refuses is told, naming what was being sent, and ends the
// action (TransferProgress.h): the rest of it writes nothing and only sets
// CommError; the next action writes again. A query whose write failed
// returns "" at once.
void Rs232WriteLine(const std::string& text);
// The reply line, or "" after a time-out: 40 quiet ticks, or 30 s or 64 KiB
// without a line end.
std::string Rs232WaitReply();
// The receive path: joins chunks, cuts at the first LF, notes "PARSE FINISHED".
void Rs232ReceiveText(const std::string& text);
// One tick of the time-out counter (wraps before 32767).
void Rs232Tick();
// Waits for "PARSE FINISHED" (40 quiet ticks); false after the time-out
// message with CommError set.
bool WaitParseFinished();
// Pumps events and the port once, for at most `ms`.
void PumpSerial(int ms);

void ResetSerialState();

}  // namespace quillon::link
