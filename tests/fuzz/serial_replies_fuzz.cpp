// The instrument's serial replies: a scripted port behind the transport's
// device seam answers every read of an exchange (FuzzLink.h) from the
// input. After the head, the script is a list of chunks, one a read: a
// length byte and that many bytes; a length of 0 (and an exhausted script)
// is a read during which nothing came, which ends one tick of the reply
// time-out at once instead of after its 100 ms (40 make the time-out). A
// connect is accepted exactly when the reply line (the first LF-ended line,
// the acknowledgement "PARSE FINISHED" passed over, that came before the
// time-out) holds, from its first letter N (either case) on, the maker's
// name.
#include "link/SerialTransport.h"
#include "platform/Settings.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzLink.h"

#include <memory>
#include <vector>

using namespace quillon;

namespace {

// The script's reads in order; an empty one is a read during which
// nothing came.
std::vector<std::string> TakeScript(FuzzInput& in) {
    std::vector<std::string> reads;
    while (!in.Done()) reads.push_back(in.Bytes(in.Take<std::uint8_t>()));
    return reads;
}

class ScriptedPort final : public link::SerialDevice {
public:
    explicit ScriptedPort(const std::vector<std::string>& reads) : reads_(reads) {}
    bool Open(const std::string&, int, std::string&) override {
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Write(const std::string&, std::string&) override { return true; }
    std::string Read(int) override {
        const std::string chunk = next_ < reads_.size() ? reads_[next_++] : std::string();
        if (chunk.empty()) link::Rs232Tick();
        return chunk;
    }
    void Discard() override {}

private:
    const std::vector<std::string>& reads_;
    std::size_t next_ = 0;
    bool open_ = false;
};

// The reply line of the first query: the first LF-ended line that is not
// the acknowledgement, or "" when 40 reads in a row brought nothing, or
// 64 KiB came without a line end, first.
std::string IdentityLine(const std::vector<std::string>& reads) {
    std::string pending;
    int quiet = 0;
    for (std::size_t r = 0;; ++r) {
        const std::string chunk = r < reads.size() ? reads[r] : std::string();
        if (chunk.empty()) {
            if (++quiet >= 40) return {};
            continue;
        }
        quiet = 0;
        pending += chunk;
        for (std::size_t lf = pending.find('\n'); lf != std::string::npos; lf = pending.find('\n')) {
            std::string line = pending.substr(0, lf);
            if (line != "PARSE FINISHED") return line;
            pending.erase(0, lf + 1);
        }
        if (pending.size() >= 65536) return {};
    }
}

bool HoldsMaker(const std::string& line) {
    const std::string maker = link::MakerIdentity;
    const std::size_t n = line.find_first_of("nN");
    return n != std::string::npos && line.compare(n, maker.size(), maker) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const fuzz::LinkHead head = fuzz::TakeHead(in);
    fuzz::PrepareLink(head, link::IoSerial);

    // COM1 is a character device that every system has; the port behind it
    // is the script.
    static const bool mapped = [] {
        platform::SaveSetting("NornCArb", "RS232Devices", "COM1", "/dev/null");
        return true;
    }();
    (void)mapped;
    const std::vector<std::string> reads = TakeScript(in);
    link::SetSerialDevice(std::make_unique<ScriptedPort>(reads));
    // Only the script's quiet reads count towards the time-out.
    link::SetSerialTickLength(1 << 30);
    if (head.exchange != fuzz::Exchange::Connect) {
        link::Rs232OpenPort();
        FUZZ_FAIL_IF(!link::LinkPortOk);
    }

    fuzz::RunExchange(head);

    if (head.exchange == fuzz::Exchange::Connect) FUZZ_FAIL_IF(link::LinkConnected != HoldsMaker(IdentityLine(reads)));

    link::SetSerialDevice(nullptr);
    return 0;
}
