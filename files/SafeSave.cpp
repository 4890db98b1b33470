#include "files/SafeSave.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DescriptorSink final : public ByteSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    bool Write(const char* data, std::size_t size) override {
        while (size > 0 && error_ == 0) {
            const ssize_t done = ::write(fd_, data, size);
            if (done < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
                break;
            }
            data += done;
            size -= static_cast<std::size_t>(done);
        }
        return error_ == 0;
    }
    int Error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    std::string& reason) {
    auto fail = [&reason](int error) {
        reason = std::strerror(error ? error : EIO);
        return false;
    };
    if (path.empty()) return fail(ENOENT);

    // A link is followed, so that the file it names is replaced, not the link.
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (fs::is_directory(target, ec)) return fail(EISDIR);

    mode_t mode = NewFileMode();
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(errno);

    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error);
    };

    DescriptorSink sink(fd);
    if (!produce(sink)) {
        const int error = sink.Error();
        if (error == 0) {
            // The content could not be made; the producer told the user why.
            ::close(fd);
            ::unlink(temp.c_str());
            reason.clear();
            return false;
        }
        return abandon(error);
    }
    if (::fsync(fd) != 0) return abandon(errno);
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return fail(error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return fail(error);
    }
    // Make the new name itself durable; a failure here loses nothing.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    reason.clear();
    return true;
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec) return false;
    return fs::exists(st) && !fs::is_directory(st);
}
