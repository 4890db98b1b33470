// A device the program opens never becomes its controlling terminal, and
// its descriptor is closed in any program the editor starts. A program that
// leads its own session (started by setsid, a desktop launcher, a service)
// would otherwise take the first terminal-like device it opens as its
// terminal, and the device's hangup (a cable pulled, a simulator stopped)
// would end it with a SIGHUP, unsaved work and all.
//
// Each case runs in a child that leads a new session, opens the far end of
// a pseudo-terminal through the program's device, reports what it sees and
// waits; the test then closes the near end (hanging the line up) and lets
// the child finish.
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "tests/link/SerialLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillon::link;

namespace {

// What the child saw after opening the device.
struct Report {
    int opened = 0;        // the device opened
    int found = 0;         // descriptors of the process on the device file
    int closeOnExec = 0;   // of them, those closed on exec
    int terminalErrno = 0; // errno of opening /dev/tty (0: it opened)
};

// The descriptors of this process that refer to `path`, each with whether
// it is closed on exec.
void DescriptorsOn(const std::string& path, Report& r) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(entry.path(), linkError);
        if (linkError || target != path) continue;
        const int fd = std::atoi(entry.path().filename().c_str());
        ++r.found;
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC)) ++r.closeOnExec;
    }
}

// Writes all of `size` bytes; nothing (and no SIGPIPE) when the other end
// is gone.
void Send(int fd, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

bool Receive(int fd, void* bytes, std::size_t size) {
    auto* p = static_cast<char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Outcome {
    bool reported = false;
    Report report;
    int status = 0;  // of waitpid
};

// Runs `open` (given the far end's path; it keeps the device open) in a child
// that leads a new session, then hangs the line up and lets the child end.
Outcome OpenInNewSession(const std::function<bool(const std::string&)>& open) {
    Outcome out;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return out;
    }
    const std::string far = ::ptsname(master);
    // The serial port refuses a line whose last user's lock is still there.
    if (!AwaitSerialLockFree(far)) {
        ADD_FAILURE() << "the lock of " << far << " stayed";
        return out;
    }
    int line[2];  // [0] the test's end, [1] the child's
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0) {
        ADD_FAILURE() << "no socket pair";
        return out;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);  // only the test's end holds the line up
        ::close(line[0]);
        // Reset whatever the test runner set, so that a hangup ends the
        // child as it would end the program.
        ::signal(SIGHUP, SIG_DFL);
        if (::setsid() < 0) ::_exit(90);
        Report r;
        r.opened = open(far) ? 1 : 0;
        DescriptorsOn(far, r);
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        r.terminalErrno = tty < 0 ? errno : 0;
        if (tty >= 0) ::close(tty);
        Send(line[1], &r, sizeof r);
        // Held here until the line has been hung up.
        char go = 0;
        if (!Receive(line[1], &go, 1)) ::_exit(91);
        ::_exit(0);
    }
    ::close(line[1]);
    out.reported = child > 0 && Receive(line[0], &out.report, sizeof out.report);
    // The hangup: the near end's last descriptor closed. A session whose
    // terminal this line is gets its SIGHUP before close returns.
    ::close(master);
    const char go = 1;
    Send(line[0], &go, 1);
    ::close(line[0]);
    if (child > 0) ::waitpid(child, &out.status, 0);
    return out;
}

// The devices kept open past the child's report (it ends with _exit).
std::unique_ptr<UsbDevice> keptUsb;
std::unique_ptr<SerialDevice> keptSerial;

TEST(ControllingTerminal, DevicesOpenedByASessionLeaderAreNotItsTerminal) {
    struct Case {
        const char* device;
        std::function<bool(const std::string&)> open;
    };
    const Case cases[] = {
        {"USBTMC device file",
         [](const std::string& path) {
             keptUsb = MakeUsbtmcDevice();
             std::string reason;
             return keptUsb->Open(path, reason);
         }},
        {"serial port",
         [](const std::string& path) {
             keptSerial = MakeQtSerialDevice();
             std::string reason;
             return keptSerial->Open(path, 9600, reason);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const Outcome o = OpenInNewSession(c.open);
        ASSERT_TRUE(o.reported) << "the child ended before it reported";
        EXPECT_EQ(o.report.opened, 1);
        EXPECT_GE(o.report.found, 1);
        EXPECT_EQ(o.report.closeOnExec, o.report.found) << "a descriptor on the device survives exec";
        EXPECT_EQ(o.report.terminalErrno, ENXIO) << "the device became the session's terminal";
        ASSERT_TRUE(WIFEXITED(o.status)) << (WIFSIGNALED(o.status) ? strsignal(WTERMSIG(o.status)) : "");
        EXPECT_EQ(WEXITSTATUS(o.status), 0);
    }
}

}  // namespace
