// The real devices' waits on something outside the program, offscreen, on a
// pseudo-terminal the test plays the other end of: the USBTMC device file
// (whose driver blocks a read until the time-out) and the serial port.
// While a modal wait runs (the transfer window up) a timer of the program's
// thread keeps firing through every wait, each wait lasts as long as it
// always did, and the bytes are those that went through the line.
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "platform/Clock.h"
#include "tests/link/SerialLock.h"
#include "tests/support/ReadyClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace quillon;

using namespace quillon::link;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Far below the waits here (1 s and more), far above what the program's
// thread takes between two timer ticks when it lets the events through
// (measured on its ReadyClock, so also on a busy machine).
constexpr double kLongestGapMs = 700;

// A pseudo-terminal in raw mode: the device under test opens its far end
// (`path`), the test reads and writes the near one.
class Pty {
public:
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        path_ = ::ptsname(master_);
        // Held open so that the far end stays a line while the device opens
        // and closes it; raw, so that every byte passes as it is.
        far_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        if (far_ < 0 || ::tcgetattr(far_, &t) != 0) return;
        ::cfmakeraw(&t);
        ::tcsetattr(far_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (far_ >= 0) ::close(far_);
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Path() const { return path_; }
    bool Ok() const { return far_ >= 0; }
    void Write(const std::string& bytes) const { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // What has arrived, at most `max` bytes.
    std::string Take(std::size_t max = 1 << 20) const {
        std::string got(max, '\0');
        const ssize_t n = ::read(master_, got.data(), got.size());
        got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return got;
    }

private:
    int master_ = -1;
    int far_ = -1;
    std::string path_;
};

// A timer of the program's thread, as the main window's: when it fired, on
// the wall clock and on the thread's ReadyClock.
class Ticks {
public:
    Ticks() : start_(SteadyClock::now()) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            wall_.push_back(Now());
            ready_.push_back(ReadyNow());
        });
        timer_.start();
    }
    // Wall-clock ms since the start: a wait lasts at least its time.
    double Now() const { return std::chrono::duration<double, std::milli>(SteadyClock::now() - start_).count(); }
    // ReadyClock ms since the start: a wait lasts not much more than its
    // time, what a busy machine adds left out.
    double ReadyNow() const { return clock_.Ms(); }
    // The longest time without a tick, from the start until now, on the
    // ReadyClock: what the program held its events up for, at most.
    double LongestGap() const { return Longest(ready_, ReadyNow()); }
    // The same on the wall clock: what the program held its events up for,
    // at least.
    double LongestWallGap() const { return Longest(wall_, Now()); }

private:
    static double Longest(const std::vector<double>& at, double now) {
        double last = 0, gap = 0;
        for (double t : at) {
            gap = std::max(gap, t - last);
            last = t;
        }
        return std::max(gap, now - last);
    }

    SteadyClock::time_point start_;
    ReadyClock clock_;
    QTimer timer_;
    std::vector<double> wall_, ready_;
};

// The transfer window's modal wait, for the time of a test.
class ModalWait {
public:
    ModalWait() { platform::BeginModalWait(); }
    ~ModalWait() { platform::EndModalWait(); }
};

// The far end answers `reply` after `ms`, from a thread of its own.
class LateReply {
public:
    LateReply(const Pty& pty, std::string reply, int ms)
        : thread_([&pty, reply, ms] {
              std::this_thread::sleep_for(std::chrono::milliseconds(ms));
              pty.Write(reply);
          }) {}
    ~LateReply() { thread_.join(); }

private:
    std::thread thread_;
};

class DeviceWaitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetInstantSleep(false);
        ASSERT_TRUE(pty.Ok());
    }
    void TearDown() override {
        EXPECT_FALSE(platform::ModalWaitRunning());
        platform::SetInstantSleep(true);
    }
    Pty pty;
};

}  // namespace

// The USBTMC device: its write goes out whole, and its read, which the
// driver blocks until the reply (here 1.5 s late) or the time-out, returns
// the reply. With the window up the program's timer goes on meanwhile;
// without it the read blocks as it always did.
TEST_F(DeviceWaitsTest, AUsbtmcReadWaitsForALateReplyWithTheProgramGoing) {
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "window up" : "no window");
        std::unique_ptr<UsbDevice> d = MakeUsbtmcDevice();
        std::string reason;
        ASSERT_TRUE(d->Open(pty.Path(), reason)) << reason;
        d->SetTimeout(UsbTimeoutMs);
        std::optional<ModalWait> wait;
        if (modal) wait.emplace();
        const std::string command = "DATA:Catalog?";
        ASSERT_TRUE(d->Write(reinterpret_cast<const std::uint8_t*>(command.data()), command.size(), reason)) << reason;
        EXPECT_EQ(pty.Take(), command);

        const std::string reply = "\"VOLATILE\",\"NEW1\"\n";
        Ticks ticks;
        std::vector<std::uint8_t> buffer(64, 0xEE);
        UsbPiece p;
        {
            LateReply late(pty, reply, 1500);
            p = d->Read(buffer.data(), buffer.size());
        }
        const double took = ticks.Now();
        EXPECT_FALSE(p.failed) << p.reason;
        EXPECT_FALSE(p.timedOut);
        ASSERT_EQ(p.count, reply.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(p.count)), reply);
        EXPECT_EQ(buffer[p.count], 0xEE);
        EXPECT_TRUE(p.endOfMessage);  // a short piece, where the driver's flag is not to be had
        EXPECT_GE(took, 1500 - 20);
        if (modal) {
            EXPECT_LT(ticks.LongestGap(), kLongestGapMs);
        } else {
            EXPECT_GE(ticks.LongestWallGap(), 1500 - 20);
        }
        d->Close();
    }
}

// A read under way when the program is told to quit: the wait gives up
// letting events through, but the read still ends before the call returns,
// with its bytes in the caller's buffer, and nothing is left running.
TEST_F(DeviceWaitsTest, AUsbtmcReadUnderWayWhenTheProgramQuitsEndsBeforeItReturns) {
    std::unique_ptr<UsbDevice> d = MakeUsbtmcDevice();
    std::string reason;
    ASSERT_TRUE(d->Open(pty.Path(), reason)) << reason;
    const std::string reply = "Norn Waveform Inc.,N13000\n";
    std::vector<std::uint8_t> buffer(256, 0);
    UsbPiece p;
    Ticks ticks;
    {
        ModalWait wait;
        QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        LateReply late(pty, reply, 1200);
        p = d->Read(buffer.data(), buffer.size());
    }
    EXPECT_GE(ticks.Now(), 1200 - 20);
    ASSERT_EQ(p.count, reply.size());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(p.count)), reply);
    d->Close();
    // The quit taken back, for the tests after this one.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    ModalWait wait;
    platform::Sleep(100);
    EXPECT_TRUE(fired);
}

// The serial port's waits: a long write that the line takes slowly (the
// far end reads 8 KiB every 20 ms) goes out whole; one that the line stops
// taking fails once 5 s have passed without a byte taken, as it always did;
// a read waits for a reply that comes 1 s late, or 1.5 s for nothing. The
// program's timer goes on through each.
TEST_F(DeviceWaitsTest, SerialWritesAndReadsWaitWithTheProgramGoing) {
    struct Case {
        const char* what;
        bool write;
        bool drained;      // the far end takes what is written
        int replyAfterMs;  // the reply of a read comes so late (-1 never)
        double leastMs, mostMs;
    };
    const Case cases[] = {
        {"a slow long write", true, true, 0, 500, 20000},
        {"a write the line stops taking", true, false, 0, 5000, 5000 + 1500},
        {"a read with a late reply", false, false, 1000, 1000 - 20, 1000 + 500},
        {"a read without a reply", false, false, -1, 1500, 1500 + 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SerialDevice> d = MakeQtSerialDevice();
        std::string error;
        ASSERT_TRUE(AwaitSerialLockFree(pty.Path()));
        ASSERT_TRUE(d->Open(pty.Path(), 9600, error)) << error;
        ModalWait wait;
        Ticks ticks;
        if (c.write) {
            std::string bytes(1 << 20, '\0');
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 23);
            std::atomic<bool> stop{false};
            std::string arrived;
            std::thread far([&] {
                while (!stop) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    if (c.drained) arrived += pty.Take(8192);
                }
            });
            const bool ok = d->Write(bytes, error);
            const double took = ticks.Now();
            const double readyTook = ticks.ReadyNow();
            stop = true;
            far.join();
            EXPECT_EQ(ok, c.drained) << error;
            if (c.drained) {
                for (std::string more = pty.Take(); !more.empty(); more = pty.Take()) arrived += more;
                EXPECT_TRUE(arrived == bytes) << arrived.size() << " of " << bytes.size() << " bytes arrived";
            } else {
                EXPECT_FALSE(error.empty());
            }
            EXPECT_GE(took, c.leastMs);
            EXPECT_LT(readyTook, c.mostMs);
        } else {
            const std::string reply = "PARSE FINISHED\n";
            std::string got;
            {
                std::optional<LateReply> late;
                if (c.replyAfterMs >= 0) late.emplace(pty, reply, c.replyAfterMs);
                got = d->Read(1500);
            }
            const double took = ticks.Now();
            const double readyTook = ticks.ReadyNow();
            EXPECT_EQ(got, c.replyAfterMs >= 0 ? reply : "");
            EXPECT_GE(took, c.leastMs);
            EXPECT_LT(readyTook, c.mostMs);
        }
        EXPECT_LT(ticks.LongestGap(), kLongestGapMs);
        d->Close();
        while (!pty.Take().empty()) {
        }
    }
}
