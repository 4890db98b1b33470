#pragma once
// Counts the writes of one settings file as the kernel sees them (inotify on
// its folder). The settings store saves a file whole: it writes an unnamed
// or temporary file and links or renames it in place, so each write puts
// the file in place once (made under its name, or moved over the old one).
// The folder must exist when counting starts.
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

class FileWriteCounter {
public:
    FileWriteCounter(const std::string& folder, const std::string& name) : name_(name) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~FileWriteCounter() {
        if (fd_ >= 0) close(fd_);
    }
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;

    bool Watching() const { return fd_ >= 0; }

    // The writes of the file since the last call.
    int Take() {
        int writes = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = fd_ >= 0 ? read(fd_, buffer, sizeof buffer) : -1;
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) ++writes;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return writes;
    }

private:
    std::string name_;
    int fd_ = -1;
};
