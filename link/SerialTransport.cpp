/*
 * Exchanges text lines with the instrument over a serial port. Rs232WriteLine clears the receive
 * state and sends one line; the wait loops then call PumpSerial, which runs user events, passes
 * received text to Rs232ReceiveText and advances the tick count used for time-outs. RxBuffer,
 * AwaitingReply and ParseFinished link the receiving side to the waiting side. Failures set
 * CommError, and a shared note that the user has been told keeps one failed action from showing a
 * message for each later line.
 */
#include "link/SerialTransport.h"

#include "core/Globals.h"
#include "core/Rounding.h"
#include "link/LinkState.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

namespace quillon::link {
using namespace core;

std::string RxBuffer;
bool AwaitingReply = false;
std::int32_t Rs232TickCount = 0;

namespace {
std::unique_ptr<SerialDevice> device;
std::string simulatorFolder;
int tickLength = 100;
bool skipAcknowledgements = false;
constexpr std::size_t kLineCap = 65536;
constexpr int kWaitCapMs = 30000;

using Clock = std::chrono::steady_clock;
Clock::time_point lastTick = Clock::now();

std::int64_t MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Adds one tick for each full period and keeps the remainder: 250 ms at a tick of 100 ms gives two
// ticks, with 50 ms counted towards the next.
void AdvanceTicks() {
    while (MsSince(lastTick) >= tickLength) {
        Rs232Tick();
        lastTick += std::chrono::milliseconds(tickLength);
    }
}

// The message is skipped if this action has already reported a failure, but CommError is set
// either way.
void ReportTimeOut() {
    if (!ActionFailureTold())
        platform::ShowMessage("Read RS232 time out", "RS232 Read Message", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
    NoteActionFailureTold();
    CommError = true;
}

// Waits for the reply line; true when one came. Without `quiet` a time-out
// is reported; with it the wait ends silently.
bool WaitLine(bool quiet) {
    Rs232TickCount = 0;
    lastTick = Clock::now();
    const Clock::time_point start = Clock::now();
    bool overrun = false;
    // Received text restarts the tick count, so 40 ticks mean silence, which is 4 seconds at the
    // default tick of 100 ms.
    while (AwaitingReply && Rs232TickCount < 40) {
        PumpSerial(std::min(tickLength, 20));
        // Text that keeps coming without a line feed would restart the ticks for ever; the size
        // cap and the limit of 30 seconds end such a wait.
        if (AwaitingReply && (RxBuffer.size() >= kLineCap || MsSince(start) >= kWaitCapMs)) {
            overrun = true;
            break;
        }
    }
    if (!AwaitingReply) return true;
    AwaitingReply = false;
    (void)overrun;
    if (!quiet) ReportTimeOut();
    return false;
}

// The message of a refused write: what was being sent (the command's head
// and, during an exchange, its step and count) and the port's reason.
std::string RefusedWriteText(const std::string& text, const std::string& error) {
    // The head ends at the first blank or comma, so "DATA:DELete ABC" is reported as
    // "DATA:DELete". Without either, the whole text is used.
    std::string what = "Could not send " + text.substr(0, text.find_first_of(" ,")) + " to the instrument";
    if (TransferRunning()) {
        const TransferStatus status = CurrentTransferStatus();
        std::string step = TransferStepText(status, LanguageEnglish);
        std::string count = TransferCountText(status, LanguageEnglish);
        if (!count.empty()) {
            // The count follows a comma inside the sentence, so its first letter is made small.
            count[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(count[0])));
            step += ", " + count;
        }
        what += " (" + step + ")";
    }
    return what + ":\n" + (error.empty() ? "Write error" : error);
}

}  // namespace

void SetSerialDevice(std::unique_ptr<SerialDevice> d) { device = std::move(d); }
SerialDevice* CurrentSerialDevice() { return device.get(); }

void SetSimulatorFolder(const std::string& folder) { simulatorFolder = folder; }
const std::string& SimulatorFolder() { return simulatorFolder; }

// At least 1 ms, because with 0 the loop in AdvanceTicks would never end.
void SetSerialTickLength(int ms) { tickLength = std::max(1, ms); }
int SerialTickLength() { return tickLength; }

std::string SerialDevicePath(const std::string& comPort) {
    if (comPort.empty()) return {};
    const char last = comPort.back();
    if (last < '1' || last > '9') return {};
    // A stored path wins over the simulator, and the simulator stands in only for a port ending in
    // 1. Otherwise the final digit less one gives the device, so COM3 becomes /dev/ttyS2.
    std::string stored = platform::GetSetting("NornCArb", "RS232Devices", comPort, "");
    if (!stored.empty()) return stored;
    if (!simulatorFolder.empty() && last == '1') return simulatorFolder + "/tty";
    return "/dev/ttyS" + std::to_string(last - '1');
}

// An open device is closed first, so the port and baud rate now set take effect. LinkPortOk is
// only ever cleared here; success leaves it unchanged.
void Rs232OpenPort() {
    if (!device) device = MakeQtSerialDevice();
    if (device->IsOpen()) device->Close();
    bool ok = false;
    std::string path = SerialDevicePath(ComPort);
    if (!path.empty()) {
        std::error_code ec;
        // Links are resolved first, and the target must be a character device, so a plain file or
        // a missing path is refused without being opened.
        std::filesystem::path real = std::filesystem::canonical(path, ec);
        struct stat st {};
        if (!ec && ::stat(real.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
            const bool listed = std::find(BaudRates.begin(), BaudRates.end(), BaudRate) != BaudRates.end();
            std::string reason;
            // A baud rate not in the list falls back to 9600.
            ok = device->Open(real.string(), listed ? BaudRate : 9600, reason);
        }
    }
    if (!ok) {
        const bool english = LanguageIndex != 0;
        platform::ShowMessage(english ? "Invalid port number!" : "无效端口号！",
                              english ? "RS232 Init" : "RS232初始化", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        LinkPortOk = false;
    }
}

void Rs232WriteLine(const std::string& text) {
    CommError = false;
    // Whatever remains of an earlier exchange is dropped before sending, here and in the device,
    // so it cannot be taken for the new reply.
    RxBuffer.clear();
    AwaitingReply = false;
    // The action has failed and said so: the rest of it sends nothing.
    if (ActionFailureTold()) {
        CommError = true;
        return;
    }
    std::string error;
    bool ok = false;
    if (device && device->IsOpen()) {
        device->Discard();
        ok = device->Write(text + "\r", error);
    } else {
        error = "The port is not open.";
    }
    platform::Sleep(200);
    if (!ok) {
        platform::ShowMessage(RefusedWriteText(text, error), "RS232 Send Message", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        NoteActionFailureTold();
        CommError = true;
        return;
    }
    // The pause grows with the length, the added 1 being the carriage return: a text of 7
    // characters gives 3.125 * 8 = 25 ms.
    platform::Sleep(RoundHalfEven(3.125 * static_cast<double>(text.size() + 1)));
}

void Rs232Write(const std::string& text) {
    Rs232WriteLine(text);
    // A query sent as a command: its reply line is read and dropped, so that
    // it cannot stand in for the reply of the next query.
    if (!CommError && text.find('?') != std::string::npos) {
        AwaitingReply = true;
        skipAcknowledgements = true;
        // A quiet wait: a query without an answer causes no message and leaves CommError clear.
        WaitLine(true);
        skipAcknowledgements = false;
        RxBuffer.clear();
    }
}

std::string Rs232Query(const std::string& text) {
    Rs232WriteLine(text);
    // A query that did not go out gets no reply: its failure has been told.
    if (CommError) return {};
    // Set after the write, which clears it, and before the wait, which would otherwise return at
    // once. The CommError test also has to come earlier, because Rs232WaitReply resets that flag.
    AwaitingReply = true;
    skipAcknowledgements = true;
    std::string reply = Rs232WaitReply();
    skipAcknowledgements = false;
    return reply;
}

std::string Rs232WaitReply() {
    CommError = false;
    if (!WaitLine(false)) return {};
    return RxBuffer;
}

// Arriving text restarts the silence count, so a slow reply is not cut off. The first line feed
// completes the reply: RxBuffer keeps the line without it, and anything behind it is dropped.
void Rs232ReceiveText(const std::string& text) {
    RxBuffer += text;
    Rs232TickCount = 0;
    lastTick = Clock::now();
    for (std::size_t lf = RxBuffer.find('\n'); lf != std::string::npos; lf = RxBuffer.find('\n')) {
        // While a query waits, an acknowledgement line belongs to an earlier
        // command: it is noted and the wait goes on for the reply itself.
        if (skipAcknowledgements && RxBuffer.compare(0, lf, "PARSE FINISHED") == 0 && lf == 14) {
            // With "PARSE FINISHED" and "1.5" arriving as two lines, the first is removed and only
            // noted, and the query gets "1.5".
            ParseFinished = true;
            RxBuffer.erase(0, lf + 1);
            continue;
        }
        AwaitingReply = false;
        RxBuffer.resize(lf);
        break;
    }
    // Outside a query the acknowledgement is not removed, so it is recognised here from the whole
    // buffer.
    if (RxBuffer == "PARSE FINISHED") ParseFinished = true;
}

void Rs232Tick() {
    ++Rs232TickCount;
    if (Rs232TickCount >= 32767) Rs232TickCount = 0;
}

// Uses up the flag, so each acknowledgement satisfies one wait; one that came earlier ends the
// wait at once. The limits are those of a reply, and a time-out is reported.
bool WaitParseFinished() {
    Rs232TickCount = 0;
    lastTick = Clock::now();
    const Clock::time_point start = Clock::now();
    while (!ParseFinished && Rs232TickCount < 40 && MsSince(start) < kWaitCapMs)
        PumpSerial(std::min(tickLength, 20));
    if (ParseFinished) {
        ParseFinished = false;
        return true;
    }
    ReportTimeOut();
    return false;
}

void PumpSerial(int ms) {
    platform::DoEvents();
    if (device && device->IsOpen()) {
        std::string got = device->Read(ms);
        if (!got.empty()) Rs232ReceiveText(got);
    } else {
        // Without an open port the time still has to pass, or the wait loops would spin until
        // their time-out.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Ticks are added after the read, so text just received has already restarted the count.
    AdvanceTicks();
}

void ResetSerialState() {
    RxBuffer.clear();
    AwaitingReply = false;
    Rs232TickCount = 0;
    tickLength = 100;
    // The port is closed before the device is released; the next Rs232OpenPort then creates a new
    // one.
    if (device) device->Close();
    device.reset();
    simulatorFolder.clear();
}

}  // namespace quillon::link
