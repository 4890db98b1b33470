#include "tests/link/LinkFixture.h"

#include "link/Connection.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool SimProcess::Start(const std::string& dir, const std::vector<std::string>& args) {
    dir_ = dir;
    fs::create_directories(dir);
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quillon-sim";
    int in[2];
    if (::pipe(in) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::close(in[1]);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        std::vector<std::string> all = {exe.string(), "--dir", dir};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    stdin_ = in[1];
    for (int i = 0; i < 500; ++i) {
        // The identity file is written once the socket listens.
        if (fs::exists(fs::path(dir) / "usb.id") && fs::is_symlink(fs::path(dir) / "tty")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void SimProcess::Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

void SimProcess::Send(const std::string& line) {
    std::string l = line + "\n";
    if (stdin_ >= 0) (void)!::write(stdin_, l.data(), l.size());
    // The simulator notes a fault in its transcript once it holds.
    for (int i = 0; i < 200; ++i) {
        if (Transcript().find("! fault " + line) != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string SimProcess::Transcript() const {
    // The simulator works on its own: wait until its transcript has been
    // still for a moment.
    auto read = [&] {
        std::ifstream in(fs::path(dir_) / "transcript.log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string text = read();
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string again = read();
        if (again == text) break;
        text = again;
    }
    return text;
}

namespace {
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

void LinkTest::SetUp() {
    QuillonTest::SetUp();
    qlink::ResetLinkState();
    LanguageIndex = LanguageEnglish;
    InitGlobals();
}

void LinkTest::TearDown() {
    qlink::ResetLinkState();
    qlink::SetUsbDeviceFactory({});
    qlink::SetUsbSysfsRoot("");
    qlink::SetUsbDevRoot("");
    sim.Stop();
    QuillonTest::TearDown();
}

void LinkTest::StartSim(bool serial, const std::vector<std::string>& args) {
    ASSERT_TRUE(sim.Start(TempFolder() + "/sim", args));
    qlink::SetSimulatorFolder(sim.Dir());
    qlink::SetUsbSysfsRoot(TempFolder() + "/no-sysfs");
    if (serial) {
        IOType = qlink::IoSerial;
        ComPort = "COM1";
        BaudRate = 115200;
    } else {
        IOType = qlink::IoUsb;
        std::vector<qlink::UsbResource> found = qlink::ScanUsbResources();
        ASSERT_EQ(found.size(), 1u);
        qlink::UsbResources[0] = found[0].name;
        qlink::UsbResourceIndex = 0;
    }
}

void LinkTest::ConnectOk() {
    qlink::ConnectInstrument();
    ASSERT_TRUE(qlink::LinkConnected) << (messages->shown.empty() ? "" : messages->shown.back().text);
}
