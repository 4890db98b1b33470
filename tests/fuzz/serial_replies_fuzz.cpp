// The instrument's serial replies: a scripted port behind the transport's
// device seam answers every read of an exchange (FuzzLink.h) from the
// input. After the head, the script is a list of chunks, one a read: a
// length byte and that many bytes; a length of 0 (and an exhausted script)
// is a read during which nothing came, which ends one tick of the reply
// time-out at once instead of after its 100 ms.
#include "link/SerialTransport.h"
#include "platform/Settings.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzLink.h"

#include <memory>

namespace {

class ScriptedPort final : public qlink::SerialDevice {
public:
    explicit ScriptedPort(FuzzInput& script) : script_(script) {}
    bool Open(const std::string&, int, std::string&) override {
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Write(const std::string&, std::string&) override { return true; }
    std::string Read(int) override {
        const std::size_t length = script_.Take<std::uint8_t>();
        if (length == 0) {
            qlink::Rs232Tick();
            return {};
        }
        return script_.Bytes(length);
    }
    void Discard() override {}

private:
    FuzzInput& script_;
    bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const fuzz::LinkHead head = fuzz::TakeHead(in);
    fuzz::PrepareLink(head, qlink::IoSerial);

    // COM1 is a character device that every system has; the port behind it
    // is the script.
    static const bool mapped = [] {
        platform::SaveSetting("NornCArb", "RS232Devices", "COM1", "/dev/null");
        return true;
    }();
    (void)mapped;
    qlink::SetSerialDevice(std::make_unique<ScriptedPort>(in));
    if (head.exchange != fuzz::Exchange::Connect) {
        qlink::Rs232OpenPort();
        FUZZ_FAIL_IF(!qlink::LinkPortOk);
    }

    fuzz::RunExchange(head);

    qlink::SetSerialDevice(nullptr);
    return 0;
}
