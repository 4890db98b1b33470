/*
 * Runs the simulated instrument as a child process and puts the link's shared state into a known
 * condition around each test. SimProcess talks to the child over two pipes: commands go to its
 * standard input, and AwaitLine reads the replies from its output. Transcript and Stored first
 * send a numbered request and wait for its echo, then read the files the simulator wrote under its
 * folder. LinkTest owns one such process, points the link at it, and resets the link before
 * stopping it. Start must succeed before anything is sent, and Stop or Kill ends the exchange.
 */
#include "tests/link/LinkFixture.h"
#include "tests/link/SerialLock.h"

#include "link/Connection.h"
#include "link/TransferProgress.h"

#include <cerrno>
#include <cmath>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;

namespace fs = std::filesystem;

namespace {
// Far longer than any exchange takes on a loaded machine; reached only when
// the simulator hangs.
constexpr int kSimulatorBoundMs = 60000;
}  // namespace

// Worked case: y = 0 gives x = 8191.5, an exact half, and 8191 is odd, so the code is 8192. The
// ends map to 0 and 16383.
int RuleLevelCode(double y) {
    double v = y;
    // Written as a negated comparison because every comparison with a NaN is false; a plain v <
    // -1.0 would let a NaN through to the integer cast.
    if (!(v >= -1.0)) v = -1.0;
    if (v > 1.0) v = 1.0;
    const double x = (v + 1.0) / 2.0 * 16383.0;
    const double below = std::floor(x);
    const double part = x - below;
    const int k = static_cast<int>(below);
    if (part < 0.5) return k;
    if (part > 0.5) return k + 1;
    return k % 2 == 0 ? k : k + 1;
}

// Call it only when no simulator is running, as the process id and both descriptors are
// overwritten. When it fails after the fork, these stay set, so Stop or the destructor still
// cleans up.
bool SimProcess::Start(const std::string& dir, const std::vector<std::string>& args) {
    dir_ = dir;
    fs::create_directories(dir);
    // The simulator is looked for beside the running test binary, so the working directory does
    // not matter.
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quillon-sim";
    // A simulator that ended must fail the test, not end it by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Close-on-exec keeps the parent's pipe ends out of the simulator. Otherwise it would hold the
    // write end of its own input and never see end of file there. The dup2 copies on 0 and 1 do
    // not inherit the flag.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        std::vector<std::string> all = {exe.string(), "--dir", dir};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers refer into the strings of `all`, which must stay unchanged until execv
        // has taken them.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    // Output left from an earlier run must not answer this one's waits, and the tags start again
    // with the new process.
    pending_.clear();
    syncs_ = 0;
    // The greeting comes once the tty is linked and the socket listens.
    if (pid_ < 0 || !AwaitLine("quillon-sim: ", false)) return false;
    if (!fs::exists(fs::path(dir) / "usb.id") || !fs::is_symlink(fs::path(dir) / "tty")) return false;
    std::error_code ec;
    // The link is resolved to the device it points to. With the error code a failed lookup yields
    // an empty path instead of an exception.
    return AwaitSerialLockFree(fs::read_symlink(fs::path(dir) / "tty", ec).string(), kSimulatorBoundMs);
}

// WUNTRACED makes waitpid report a stop as well as an end, so this returns once the stop has taken
// effect. A simulator that ended instead gives false.
bool SimProcess::Hold() {
    int status = 0;
    return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
}

bool SimProcess::Resume() {
    int status = 0;
    return pid_ > 0 && ::kill(pid_, SIGCONT) == 0 && ::waitpid(pid_, &status, WCONTINUED) == pid_ &&
           WIFCONTINUED(status);
}

// False when the simulator had already exited by itself, since WIFSIGNALED needs a death by
// signal. The fields are reset either way, but dir_ stays, so Transcript can still read the log
// without a sync.
bool SimProcess::Kill() {
    if (pid_ <= 0) return false;
    int status = 0;
    // Reaped: a process that has ended has closed its files.
    const bool killed = ::kill(pid_, SIGKILL) == 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status);
    pid_ = -1;
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
    stdin_ = stdout_ = -1;
    pending_.clear();
    return killed;
}

// May be called repeatedly or before Start, because each step is guarded and the fields are reset.
// The wait for the child has no time limit.
void SimProcess::Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGCONT);  // a held simulator ends too
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
    pending_.clear();
}

// Consumes output although const: lines before the match are dropped for good, while text after it
// stays in pending_ for the next call. Callers must therefore wait for replies in the order they
// arrive.
bool SimProcess::AwaitLine(const std::string& text, bool whole) const {
    if (stdout_ < 0) return false;
    // One deadline covers the whole wait, so a simulator that keeps printing other lines cannot
    // extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSimulatorBoundMs);
    for (;;) {
        for (std::size_t lf = pending_.find('\n'); lf != std::string::npos; lf = pending_.find('\n')) {
            // Whole matching keeps "sync 1" from accepting "sync 12". The prefix form checks the
            // length first so that the comparison stays within this line.
            const bool match = whole ? pending_.compare(0, lf, text) == 0
                                     : lf >= text.size() && pending_.compare(0, text.size(), text) == 0;
            pending_.erase(0, lf + 1);
            if (match) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{stdout_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(stdout_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // the simulator ended
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

// Needs two confirmations: the echo on standard output and the entry in the transcript. A short
// write counts as failure.
bool SimProcess::Send(const std::string& line) {
    if (stdin_ < 0) return false;
    const std::string l = line + "\n";
    if (::write(stdin_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return false;
    return AwaitLine("fault " + line, true) &&
           Transcript().find("! fault " + line) != std::string::npos;
}

std::string SimProcess::Transcript() const {
    // While the simulator runs it works on its own: ask it to catch up with
    // what the editor wrote, and read once it says so.
    if (stdin_ >= 0) {
        // A fresh tag keeps a late reply to an earlier request from being taken for this one.
        // Stored draws on the same counter.
        const std::string tag = std::to_string(++syncs_);
        const std::string l = "sync " + tag + "\n";
        // The outcome is ignored on purpose: if the sync fails, the log is returned as far as it
        // was written, or empty if there is none.
        if (::write(stdin_, l.data(), l.size()) == static_cast<ssize_t>(l.size())) (void)AwaitLine("sync " + tag, true);
    }
    std::ifstream in(fs::path(dir_) / "transcript.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Nothing is returned when the dump is not confirmed or the file is absent; an existing empty file
// gives an empty vector.
std::optional<std::vector<std::uint16_t>> SimProcess::Stored(const std::string& name, bool digital) const {
    if (stdin_ < 0) return std::nullopt;
    const std::string tag = std::to_string(++syncs_);
    const std::string l = "dump " + tag + "\n";
    if (::write(stdin_, l.data(), l.size()) != static_cast<ssize_t>(l.size()) || !AwaitLine("dump " + tag, true))
        return std::nullopt;
    std::ifstream in(fs::path(dir_) / "stored" / (digital ? "digital" : "analog") / name, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Words are stored low byte first: bytes 0x34 0x12 become 0x1234. An odd last byte is dropped.
    // The unsigned casts stop bytes from 0x80 up from being sign-extended.
    std::vector<std::uint16_t> words(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                              (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return words;
}

namespace {
// Keeps the order of the lines and strips the prefix, so "> *IDN?" becomes "*IDN?". The prefix
// counts only at the start of a line.
std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}
}  // namespace

std::vector<std::string> SimProcess::Commands() const { return LinesWith(Transcript(), "> "); }
std::vector<std::string> SimProcess::Refusals() const { return LinesWith(Transcript(), "! refused: "); }

namespace {
// Passes every call on to the device it owns and records the writes. The vector belongs to the
// UsbTap, which must outlive the device.
class TappedUsbDevice : public link::UsbDevice {
public:
    TappedUsbDevice(std::unique_ptr<link::UsbDevice> inner, std::vector<std::string>& written)
        : inner_(std::move(inner)), written_(written) {}
    bool Open(const std::string& path, std::string& reason) override { return inner_->Open(path, reason); }
    void SetTimeout(int milliseconds) override { inner_->SetTimeout(milliseconds); }
    bool Write(const std::uint8_t* bytes, std::size_t count, std::string& reason) override {
        // Recorded before the write is tried, so failed writes appear too. The explicit count
        // preserves zero bytes.
        written_.emplace_back(reinterpret_cast<const char*>(bytes), count);
        return inner_->Write(bytes, count, reason);
    }
    link::UsbPiece Read(std::uint8_t* buffer, std::size_t max) override { return inner_->Read(buffer, max); }
    bool Clear(std::string& reason) override { return inner_->Clear(reason); }
    void Close() override { inner_->Close(); }

private:
    std::unique_ptr<link::UsbDevice> inner_;
    std::vector<std::string>& written_;
};
}  // namespace

// The factory captures this object, so the tap must neither move nor be destroyed while installed.
// Writes of successive devices collect in the one vector.
void UsbTap::Install() {
    link::SetUsbDeviceFactory([this](const link::UsbResource& r) -> std::unique_ptr<link::UsbDevice> {
        return std::make_unique<TappedUsbDevice>(r.simulated ? link::MakeSocketUsbDevice() : link::MakeUsbtmcDevice(),
                                                 written);
    });
}

void LinkTest::SetUp() {
    QuillonTest::SetUp();
    link::ResetLinkState();
    LanguageIndex = LanguageEnglish;
    InitGlobals();
}

// The simulator's folder lies under TempFolder(), so the process is stopped before the base
// fixture is torn down.
void LinkTest::TearDown() {
    link::SetTransferWindow(nullptr);
    link::ResetLinkState();
    link::SetUsbDeviceFactory({});
    link::SetUsbSysfsRoot("");
    link::SetUsbDevRoot("");
    sim.Stop();
    QuillonTest::TearDown();
}

// A failed ASSERT leaves only this helper, not the calling test.
void LinkTest::StartSim(bool serial, const std::vector<std::string>& args) {
    ASSERT_TRUE(sim.Start(TempFolder() + "/sim", args));
    link::SetSimulatorFolder(sim.Dir());
    // Keeps USB hardware attached to the machine out of the scan, on which the check for exactly
    // one resource depends.
    link::SetUsbSysfsRoot(TempFolder() + "/no-sysfs");
    if (serial) {
        IOType = link::IoSerial;
        ComPort = "COM1";
        BaudRate = 115200;
    } else {
        IOType = link::IoUsb;
        std::vector<link::UsbResource> found = link::ScanUsbResources();
        ASSERT_EQ(found.size(), 1u);
        link::UsbResources[0] = found[0].name;
        link::UsbResourceIndex = 0;
    }
}

void LinkTest::NewUsbSession() {
    link::ResetLinkState();
    link::SetSimulatorFolder(sim.Dir());
    link::SetUsbSysfsRoot(TempFolder() + "/no-sysfs");
    IOType = link::IoUsb;
    const std::vector<link::UsbResource> found = link::ScanUsbResources();
    ASSERT_EQ(found.size(), 1u);
    link::UsbResources[0] = found[0].name;
}

void LinkTest::EndSimCase() {
    sim.Stop();
    // Removed only after the process has ended, since it writes there and the next StartSim uses
    // the same path.
    std::filesystem::remove_all(TempFolder() + "/sim");
    link::ResetLinkState();
    AnalogSlotUsed[0] = false;
    AnalogWindowCount = 0;
}

void LinkTest::ConnectOk() {
    link::ConnectInstrument();
    // On failure the last message shown to the user is printed as the reason.
    ASSERT_TRUE(link::LinkConnected) << (messages->shown.empty() ? "" : messages->shown.back().text);
}
