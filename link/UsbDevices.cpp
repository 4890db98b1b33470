// The two USB device implementations: the Linux USBTMC driver's device
// files, and the simulator's SEQPACKET socket, which speaks the same
// messages in packets: 'W' and a whole message out; 'R' and a 32-bit
// little-endian size asks for a piece, answered by 'D', a flags byte (bit 0
// end of message) and the piece, or by 'T' when nothing came in time; 'C'
// clears the device (what it holds of a reply or a read-back still to come
// is dropped) and is answered by 'K'.
//
// A wait for the instrument keeps the time-out it always had; while a
// transfer window is up (a modal wait) the program's windows go on during
// it: the driver's blocking calls run aside on a thread of their own, the
// socket is polled in slices with the events let through between them.
#include "link/UsbTransport.h"

#include "platform/Clock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillon::link {
namespace {

class UsbtmcDevice : public UsbDevice {
public:
    ~UsbtmcDevice() override { Close(); }
    bool Open(const std::string& path, std::string& reason) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (!S_ISCHR(st.st_mode)) {
            reason = "not a character device";
            return false;
        }
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            reason = std::strerror(errno);
            return false;
        }
        return true;
    }
    void SetTimeout(int ms) override {
        __u32 t = static_cast<__u32>(ms);
        if (fd_ >= 0) ::ioctl(fd_, USBTMC_IOCTL_SET_TIMEOUT, &t);
    }
    // The driver's write and read block for up to its time-out each.
    bool Write(const std::uint8_t* bytes, std::size_t count, std::string& reason) override {
        bool ok = true;
        platform::RunAside([&] {
            std::size_t done = 0;
            while (done < count) {
                ssize_t n = ::write(fd_, bytes + done, count - done);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    reason = std::strerror(errno);
                    ok = false;
                    return;
                }
                done += static_cast<std::size_t>(n);
            }
        });
        return ok;
    }
    UsbPiece Read(std::uint8_t* buffer, std::size_t max) override {
        UsbPiece p;
        platform::RunAside([&] {
            ssize_t n = ::read(fd_, buffer, max);
            if (n < 0) {
                if (errno == ETIMEDOUT) p.timedOut = true;
                else {
                    p.failed = true;
                    p.reason = std::strerror(errno);
                }
                return;
            }
            p.count = static_cast<std::size_t>(n);
            __u8 attr = 0;
            if (::ioctl(fd_, USBTMC_IOCTL_MSG_IN_ATTR, &attr) == 0) p.endOfMessage = (attr & 1) != 0;
            else p.endOfMessage = n == 0 || static_cast<std::size_t>(n) < max;
        });
        return p;
    }
    // The driver's device clear: it aborts the transfers under way and has
    // the instrument clear its input and output, waiting until it has.
    bool Clear(std::string& reason) override {
        int r = -1;
        int error = EBADF;
        if (fd_ >= 0)
            platform::RunAside([&] {
                r = ::ioctl(fd_, USBTMC_IOCTL_CLEAR);
                error = errno;
            });
        if (r == 0) return true;
        reason = std::strerror(error);
        return false;
    }
    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

class SocketUsbDevice : public UsbDevice {
public:
    ~SocketUsbDevice() override { Close(); }
    bool Open(const std::string& path, std::string& reason) override {
        fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            reason = std::strerror(errno);
            return false;
        }
        int size = 1 << 20;
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.size() >= sizeof addr.sun_path) {
            reason = "socket path too long";
            Close();
            return false;
        }
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            reason = std::strerror(errno);
            Close();
            return false;
        }
        return true;
    }
    void SetTimeout(int ms) override { timeout_ = ms; }
    bool Write(const std::uint8_t* bytes, std::size_t count, std::string& reason) override {
        std::string packet(1, 'W');
        packet.append(reinterpret_cast<const char*>(bytes), count);
        ssize_t n = ::send(fd_, packet.data(), packet.size(), MSG_NOSIGNAL);
        if (n != static_cast<ssize_t>(packet.size())) {
            reason = n < 0 ? std::strerror(errno) : "short write";
            return false;
        }
        return true;
    }
    UsbPiece Read(std::uint8_t* buffer, std::size_t max) override {
        UsbPiece p;
        unsigned char ask[5] = {'R', 0, 0, 0, 0};
        const std::uint32_t m = static_cast<std::uint32_t>(std::min<std::size_t>(max, 0xFFFFFFFFu));
        for (int i = 0; i < 4; ++i) ask[1 + i] = static_cast<unsigned char>(m >> (8 * i));
        if (::send(fd_, ask, sizeof ask, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof ask)) {
            p.failed = true;
            p.reason = std::strerror(errno);
            return p;
        }
        pollfd pf{fd_, POLLIN, 0};
        int r = 0;
        platform::WaitInSlices(timeout_, [&](int ms) {
            r = ::poll(&pf, 1, ms);
            return r != 0;
        });
        if (r == 0) {
            p.timedOut = true;
            return p;
        }
        if (r < 0) {
            p.failed = true;
            p.reason = std::strerror(errno);
            return p;
        }
        packet_.resize(max + 2);
        ssize_t n = ::recv(fd_, packet_.data(), packet_.size(), 0);
        if (n <= 0) {
            p.failed = true;
            p.reason = n == 0 ? "connection closed" : std::strerror(errno);
            return p;
        }
        if (packet_[0] == 'T') {
            p.timedOut = true;
            return p;
        }
        if (packet_[0] != 'D' || n < 2) {
            p.failed = true;
            p.reason = "bad packet";
            return p;
        }
        p.endOfMessage = (packet_[1] & 1) != 0;
        p.count = std::min(static_cast<std::size_t>(n - 2), max);
        std::memcpy(buffer, packet_.data() + 2, p.count);
        return p;
    }
    bool Clear(std::string& reason) override {
        const char ask = 'C';
        if (::send(fd_, &ask, 1, MSG_NOSIGNAL) != 1) {
            reason = std::strerror(errno);
            return false;
        }
        pollfd pf{fd_, POLLIN, 0};
        int r = 0;
        platform::WaitInSlices(timeout_, [&](int ms) {
            r = ::poll(&pf, 1, ms);
            return r != 0;
        });
        if (r <= 0) {
            reason = r == 0 ? "no answer to the clear" : std::strerror(errno);
            return false;
        }
        char answer = 0;
        const ssize_t n = ::recv(fd_, &answer, 1, 0);
        if (n != 1 || answer != 'K') {
            reason = n < 0 ? std::strerror(errno) : "bad answer to the clear";
            return false;
        }
        return true;
    }
    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int timeout_ = 5000;
    std::vector<std::uint8_t> packet_;
};

}  // namespace

std::unique_ptr<UsbDevice> MakeUsbtmcDevice() { return std::make_unique<UsbtmcDevice>(); }
std::unique_ptr<UsbDevice> MakeSocketUsbDevice() { return std::make_unique<SocketUsbDevice>(); }

}  // namespace quillon::link
