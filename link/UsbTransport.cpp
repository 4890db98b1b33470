/*
 * Runs USB exchanges with the chosen instrument: the device is found by a fresh scan, opened, used
 * for one write or one read, and closed again. OpenConnection does the finding and opening for
 * them, then WriteAll or ReadMessage moves the bytes. The exchanges share exchangeBroken: a failed
 * write or a read that stops before the message's end sets it, and the next successful open clears
 * or drains the device first. Callers learn of an open or write failure from CommError, which the
 * two writes reset on entry and the two reads leave alone.
 */
#include "link/UsbTransport.h"

#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace quillon::link {

namespace fs = std::filesystem;

namespace {
std::string sysfsRootOverride;
std::string devRootOverride;
UsbDeviceFactory factory;
// Kept outside the device object because that object is gone by the time the next exchange has to
// act on it.
bool exchangeBroken = false;

// A file that is missing or cannot be read gives an empty string, so callers test for emptiness.
std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Keeps the hex digits, in capitals, and pads to four: "2a" becomes "0x002A".
std::string HexId(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += static_cast<char>(std::toupper(c));
    while (digits.size() < 4) digits.insert(digits.begin(), '0');
    return "0x" + digits;
}

std::string ResourceName(const std::string& vendor, const std::string& product, const std::string& serial) {
    return "USB0::" + HexId(vendor) + "::" + HexId(product) + "::" + serial + "::INSTR";
}

// An installed factory is asked first, for simulated resources too. It may return null, which
// OpenConnection reports as a device that cannot be opened.
std::unique_ptr<UsbDevice> MakeDevice(const UsbResource& r) {
    if (factory) return factory(r);
    return r.simulated ? MakeSocketUsbDevice() : MakeUsbtmcDevice();
}

std::string CurrentResource() {
    const int i = std::clamp(UsbResourceIndex, 0, UsbResourceSlots - 1);
    return UsbResources[static_cast<std::size_t>(i)];
}

// Told once an action (TransferProgress.h): the failure ends it.
void ShowUsbMessage(const std::string& resource, const std::string& reason) {
    // Read before the failure is noted, so that the first failure of an action still shows its
    // message.
    const bool told = ActionFailureTold();
    NoteActionFailureTold();
    if (told) return;
    std::string text = "Cann't Connect to USB Device";
    if (!resource.empty() || !reason.empty())
        text += "\n" + (resource.empty() ? std::string("(no device chosen)") : resource) +
                (reason.empty() ? "" : ": " + reason);
    platform::ShowMessage(text, "USB Send Message", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// Reads and drops what the device still has to give: pieces until its
// message ends, a read finds nothing within a short wait or fails, or a
// bound no reply comes near is passed.
void Drain(UsbDevice& d) {
    // The short wait is for draining alone. The same connection then carries the real exchange, so
    // the usual time-out is put back at the end.
    d.SetTimeout(UsbDrainWaitMs);
    std::vector<std::uint8_t> sink(UsbReplyCap);
    for (std::size_t total = 0; total <= UsbBlockCap;) {
        const UsbPiece p = d.Read(sink.data(), sink.size());
        if (p.failed || p.timedOut || p.endOfMessage || p.count == 0) break;
        total += p.count;
    }
    d.SetTimeout(UsbTimeoutMs);
}

// Before the first exchange after one that broke off: the device cleared,
// or drained when it cannot clear.
void ClearBrokenExchange(UsbDevice& d) {
    if (!exchangeBroken) return;
    std::string reason;
    if (!d.Clear(reason)) Drain(d);
    exchangeBroken = false;
}

// The connection of one exchange: the resource rescanned and its device
// opened (and cleared when the exchange before broke off). An open failure
// is reported, sets CommError and drops the link.
std::unique_ptr<UsbDevice> OpenConnection(int pauseBeforeTimeout = 0) {
    // The action has failed and said so: the rest of it reaches nothing.
    if (ActionFailureTold()) {
        // The writes reset this on entry, so it has to be set again for callers that test it.
        CommError = true;
        return nullptr;
    }
    const std::string name = CurrentResource();
    std::string reason;
    if (name.empty()) {
        reason = "no USB instrument chosen";
    } else {
        // Rescanned at each open because the usbtmc number, and so the path, can change on
        // replugging, while the name is made of vendor, product and serial.
        std::vector<UsbResource> found = ScanUsbResources();
        auto it = std::find_if(found.begin(), found.end(), [&](const UsbResource& r) { return r.name == name; });
        if (it == found.end()) {
            reason = "not present";
        } else {
            std::unique_ptr<UsbDevice> d = MakeDevice(*it);
            if (d && d->Open(it->path, reason)) {
                platform::Sleep(pauseBeforeTimeout);
                d->SetTimeout(UsbTimeoutMs);
                // Has to run before the caller sends anything. In a query it is the write's
                // connection that clears, so the read's connection does not throw away the reply
                // it came for.
                ClearBrokenExchange(*d);
                return d;
            }
            if (reason.empty()) reason = "cannot be opened";
        }
    }
    ShowUsbMessage(name, reason);
    CommError = true;
    DropInstrumentLink();
    return nullptr;
}

// Reports its own failure but leaves the link up, unlike a failed open. Closing the device stays
// with the caller.
bool WriteAll(UsbDevice& d, const std::uint8_t* bytes, std::size_t count) {
    if (count == 0) return true;  // a zero-length write carries nothing
    std::string reason;
    if (d.Write(bytes, count, reason)) return true;
    exchangeBroken = true;
    ShowUsbMessage(CurrentResource(), reason.empty() ? "write failed" : reason);
    CommError = true;
    return false;
}

// Reads pieces until the end of the message or `cap` bytes; `end` tells
// which came.
std::size_t ReadMessage(UsbDevice& d, std::uint8_t* buffer, std::size_t cap, UsbBlockEnd* end = nullptr) {
    std::size_t total = 0;
    UsbBlockEnd e;
    while (total < cap) {
        UsbPiece p = d.Read(buffer + total, cap - total);
        // Counted before the failure test, so bytes of a failed piece are kept. The minimum holds
        // the total within the buffer even if a device reports more than was asked.
        total += std::min(p.count, cap - total);
        if (p.failed) {
            e.failed = true;
            e.reason = p.reason.empty() ? "read failed" : p.reason;
            break;
        }
        if (p.endOfMessage) {
            e.complete = true;
            break;
        }
        // An empty piece without the end flag counts as a time-out, otherwise the loop could spin
        // on such pieces.
        if (p.timedOut || p.count == 0) {
            e.timedOut = true;
            break;
        }
    }
    // A read stopped by `cap` leaves all three flags false, which is how a caller recognises it.
    if (!e.complete) exchangeBroken = true;
    if (end) *end = e;
    return total;
}
}  // namespace

void MarkUsbExchangeBroken() { exchangeBroken = true; }
bool UsbExchangeBroken() { return exchangeBroken; }
void ForgetBrokenUsbExchange() { exchangeBroken = false; }

void SetUsbSysfsRoot(const std::string& root) { sysfsRootOverride = root; }
void SetUsbDevRoot(const std::string& root) { devRootOverride = root; }
void SetUsbDeviceFactory(UsbDeviceFactory f) { factory = std::move(f); }

std::vector<UsbResource> ScanUsbResources(const std::string& rootArg) {
    std::vector<UsbResource> out;
    const fs::path root = !rootArg.empty() ? fs::path(rootArg)
                          : !sysfsRootOverride.empty() ? fs::path(sysfsRootOverride)
                                                       : fs::path("/sys/class/usbmisc");
    const fs::path devRoot = devRootOverride.empty() ? fs::path("/dev") : fs::path(devRootOverride);
    // Keyed by number so that usbtmc2 comes before usbtmc10, whatever order the folder lists them
    // in.
    std::map<int, UsbResource> byNumber;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind("usbtmc", 0) != 0) continue;
        const std::string digits = entry.substr(6);
        // Six digits at most, so that std::stoi below cannot overflow.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit) || digits.size() > 6) continue;
        std::error_code ec2;
        // The link leads to the USB interface; the id files lie one folder up, at the device
        // itself.
        fs::path iface = fs::canonical(it->path() / "device", ec2);
        if (ec2) continue;
        const fs::path dev = iface.parent_path();
        const std::string vendor = ReadFirstLine(dev / "idVendor");
        const std::string product = ReadFirstLine(dev / "idProduct");
        if (vendor.empty() || product.empty()) continue;
        UsbResource r;
        r.name = ResourceName(vendor, product, ReadFirstLine(dev / "serial"));
        r.path = (devRoot / entry).string();
        byNumber[std::stoi(digits)] = r;
    }
    for (auto& [n, r] : byNumber) out.push_back(r);
    const std::string& sim = SimulatorFolder();
    if (!sim.empty() && fs::exists(fs::path(sim) / "usb")) {
        // Words that usb.id does not supply keep these defaults.
        std::string vendor = "FFFF", product = "0001", serial = "QSIM0001";
        std::ifstream id(fs::path(sim) / "usb.id");
        id >> vendor >> product >> serial;
        UsbResource r;
        r.name = ResourceName(vendor, product, serial);
        r.path = (fs::path(sim) / "usb").string();
        r.simulated = true;
        out.push_back(r);
    }
    return out;
}

void UsbWrite(const std::string& text) {
    CommError = false;
    std::unique_ptr<UsbDevice> d = OpenConnection();
    if (!d) return;
    WriteAll(*d, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    d->Close();
}

void UsbWriteBlock(const std::uint8_t* bytes, std::size_t count) {
    CommError = false;
    std::unique_ptr<UsbDevice> d = OpenConnection();
    if (!d) return;
    WriteAll(*d, bytes, count);
    platform::Sleep(500);
    d->Close();
    platform::Sleep(100);
}

std::string UsbReadReply() {
    std::unique_ptr<UsbDevice> d = OpenConnection(100);
    if (!d) return {};
    platform::Sleep(100);
    platform::Sleep(200);
    std::string buffer(UsbReplyCap, '\0');
    std::size_t n = ReadMessage(*d, reinterpret_cast<std::uint8_t*>(buffer.data()), UsbReplyCap);
    platform::Sleep(50);
    d->Close();
    buffer.resize(n);
    buffer.push_back('\0');
    return buffer;
}

std::string UsbQuery(const std::string& text) {
    UsbWrite(text);
    // A failed write ends the query here, without waiting for a reply to a command that was not
    // sent.
    if (CommError) return {};
    platform::DoEvents();
    platform::Sleep(100);
    return UsbReadReply();
}

std::int32_t UsbReadBlock(std::vector<std::uint8_t>& bytes, UsbBlockEnd* end) {
    // Reset first, so that after a failed open no flag is left from an earlier read.
    if (end) *end = UsbBlockEnd{};
    platform::Sleep(1000);
    std::unique_ptr<UsbDevice> d = OpenConnection(100);
    if (!d) return 0;
    platform::Sleep(100);
    platform::Sleep(500);
    // Grown but not shrunk: bytes past the returned count are not part of this message.
    if (bytes.size() < UsbBlockCap) bytes.resize(UsbBlockCap);
    std::size_t n = ReadMessage(*d, bytes.data(), UsbBlockCap, end);
    platform::Sleep(2000);
    d->Close();
    return static_cast<std::int32_t>(n);
}

}  // namespace quillon::link
