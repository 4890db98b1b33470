// The instrument's USB replies: a scripted USBTMC device behind the
// transport's device seam answers every read of an exchange (FuzzLink.h)
// from the input. After the head, the script is a list of pieces, one a
// read: a byte whose low two bits say how the read ends (0 with the end of
// the message, 1 without it, 2 timed out, 3 failed) and whose bit 2 makes
// the length count in 16-byte units, a 16-bit length, then the bytes (the
// ones given repeated to the length). An exhausted script times out, at
// once. A connect is accepted exactly when the reply read, up to its first
// NUL, begins with the maker's name.
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzLink.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace quillon;

namespace {

class ScriptedUsb final : public link::UsbDevice {
public:
    explicit ScriptedUsb(FuzzInput& script, std::string& delivered) : script_(script), delivered_(delivered) {}
    bool Open(const std::string&, std::string&) override {
        delivered_.clear();
        return true;
    }
    void SetTimeout(int) override {}
    bool Write(const std::uint8_t*, std::size_t, std::string&) override { return true; }
    link::UsbPiece Read(std::uint8_t* buffer, std::size_t max) override {
        link::UsbPiece p;
        if (pending_.empty() && !NextPiece()) {
            p.timedOut = true;
            return p;
        }
        if (kind_ == 2) {
            p.timedOut = true;
        } else if (kind_ == 3) {
            p.failed = true;
            p.reason = "scripted failure";
        }
        p.count = std::min(max, pending_.size());
        std::memcpy(buffer, pending_.data(), p.count);
        delivered_.append(pending_, 0, p.count);
        pending_.erase(0, p.count);
        p.endOfMessage = kind_ == 0 && pending_.empty();
        return p;
    }
    bool Clear(std::string&) override { return true; }
    void Close() override { pending_.clear(); }

private:
    bool NextPiece() {
        if (script_.Done()) return false;
        const std::uint8_t head = script_.Take<std::uint8_t>();
        kind_ = head & 3;
        std::size_t length = script_.Take<std::uint16_t>();
        if (head & 4) length *= 16;
        if (kind_ >= 2) length = 0;
        const std::string given = script_.Bytes(length);
        pending_ = given.empty() ? std::string(length, '\0') : given;
        while (pending_.size() < length) pending_ += pending_;
        pending_.resize(length);
        return true;
    }

    FuzzInput& script_;
    std::string& delivered_;
    std::string pending_;
    int kind_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const fuzz::LinkHead head = fuzz::TakeHead(in);
    fuzz::PrepareLink(head, link::IoUsb);

    // The instrument as the simulator's resource, its device the script.
    static const std::string sim = [] {
        const std::string folder = fuzz::Folder() + "/sim";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/usb") << "";
        return folder;
    }();
    link::SetSimulatorFolder(sim);
    link::UsbResources[0] = "USB0::0xFFFF::0x0001::QSIM0001::INSTR";
    link::UsbResourceIndex = 0;
    std::string delivered;
    link::SetUsbDeviceFactory(
        [&in, &delivered](const link::UsbResource&) { return std::make_unique<ScriptedUsb>(in, delivered); });

    fuzz::RunExchange(head);

    if (head.exchange == fuzz::Exchange::Connect) {
        const std::string reply = delivered.substr(0, delivered.find('\0'));
        const bool maker = reply.rfind(link::MakerIdentity, 0) == 0;
        FUZZ_FAIL_IF(link::LinkConnected != maker);
    }
    link::SetUsbDeviceFactory({});
    return 0;
}
