#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::platform {
namespace {

int ErrorForType(mode_t mode) {
    if (S_ISREG(mode)) return 0;
    if (S_ISDIR(mode)) return EISDIR;
    return NotRegularFileError;
}

}  // namespace

int OpenRegularFileForReading(const std::string& path, int& error) {
    error = 0;
    if (path.empty()) {
        error = ENOENT;
        return -1;
    }
    // The type is looked at before the file is opened, so that no device is
    // opened (opening some has effects of its own); the open itself never
    // waits, and the descriptor's own type is checked again in case the path
    // changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return -1;
    }
    if ((error = ErrorForType(st.st_mode)) != 0) return -1;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    if ((error = ErrorForType(st.st_mode)) != 0) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file do not look at the flag; it is taken off all
    // the same so that the descriptor reads as any other.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int ReadUpTo(int fd, void* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (got < count) {
        const ssize_t n = ::read(fd, bytes + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

bool IsRegularFileOrMissing(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    return errno == ENOENT || errno == ENOTDIR;
}

std::string ReadErrorText(int error, bool chinese) {
    if (error == NotRegularFileError)
        return chinese ? "这不是普通文件（而是管道、设备或套接字），不能打开。"
                       : "It is not a regular file (it is a pipe, a device or a socket), so it is "
                         "not opened.";
    return std::strerror(error ? error : EIO);
}

}  // namespace quillon::platform
