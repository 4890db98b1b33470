#include "files/SafeSave.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon::files {
using namespace core;

namespace fs = std::filesystem;

namespace {

SaveCallHook& CallHook() {
    static SaveCallHook hook;
    return hook;
}

// Makes the system call `made` (a callable returning its result), through
// the test hook when there is one.
template <class Made>
long Call(const char* name, Made&& made) {
    if (!CallHook()) return static_cast<long>(made());
    return CallHook()(name, [&made]() -> long { return static_cast<long>(made()); });
}

class DescriptorSink final : public ByteSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    bool Write(const char* data, std::size_t size) override {
        while (size > 0 && error_ == 0) {
            const ssize_t done = Call("write", [&] { return ::write(fd_, data, size); });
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

std::function<void(const char*)>& StepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

void Step(const char* name) {
    if (StepHook()) StepHook()(name);
}

// Writes through an existing file, emptied just before its first byte, so
// that a producer that fails before it has written anything leaves the
// file as it was.
class InPlaceSink final : public ByteSink {
public:
    InPlaceSink(int fd, bool& changed) : out_(fd), fd_(fd), changed_(changed) {}
    bool Write(const char* data, std::size_t size) override { return Begin() && out_.Write(data, size); }
    // Empties the file once; false when that failed.
    bool Begin() {
        if (begun_) return error_ == 0;
        begun_ = true;
        Step("empty");
        changed_ = true;
        if (::ftruncate(fd_, 0) != 0) error_ = errno;
        return error_ == 0;
    }
    int Error() const { return error_ != 0 ? error_ : out_.Error(); }

private:
    DescriptorSink out_;
    int fd_;
    bool& changed_;
    bool begun_ = false;
    int error_ = 0;
};

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Gives the unnamed file `fd` the name `name` in the folder `dir`; `self` is
// the file's path under /proc/self/fd. Allocates nothing.
int LinkUnnamed(int fd, const std::string& self, int dir, const std::string& name) {
    const char* target = name.c_str();
    if (Call("link", [&] { return ::linkat(AT_FDCWD, self.c_str(), dir, target, AT_SYMLINK_FOLLOW); }) == 0)
        return 0;
    const int error = errno;
    // Without /proc the descriptor itself is linked (this needs a privilege).
    if (error == ENOENT && Call("link", [&] { return ::linkat(fd, "", dir, target, AT_EMPTY_PATH); }) == 0)
        return 0;
    return error == ENOENT ? errno : error;
}

// Names the complete unnamed file `fd` `pending` and moves that name over the
// target `name`, in a child process of its own: should this process die
// meanwhile (killed, crashed), the child still ends the two steps, so no
// named file is left behind. Done here when no child can be made. 0 or an
// error number.
int NameAndReplace(int fd, int dir, const std::string& pending, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    auto steps = [&]() {
        Step("name");
        int error = LinkUnnamed(fd, self, dir, pending);
        if (error != 0) return error;
        Step("replace");
        if (Call("rename", [&] { return ::renameat(dir, pending.c_str(), dir, name.c_str()); }) != 0) {
            error = errno;
            ::unlinkat(dir, pending.c_str(), 0);
        }
        return error;
    };
    // The child tells its result through a pipe (a wait status would be lost
    // where children are reaped by others).
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return steps();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return steps();
    }
    if (child == 0) {
        // Only system calls here: the parent may have other threads.
        ::close(report[0]);
        const int error = steps();
        const ssize_t told = ::write(report[1], &error, sizeof error);
        ::_exit(told == sizeof error ? 0 : 1);
    }
    ::close(report[1]);
    int error = EIO;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got != sizeof error) error = EIO;
    ::close(report[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return error;
}

// Writes the content through `fd`, gives it `mode` and puts it on disk;
// 0, an error number, or -1 when the producer failed without one.
int WriteAndSync(int fd, mode_t mode, const std::function<bool(ByteSink&)>& produce) {
    Step("write");
    DescriptorSink sink(fd);
    if (!produce(sink)) return sink.Error() != 0 ? sink.Error() : -1;
    if (::fchmod(fd, mode) != 0) return errno;
    Step("sync");
    if (Call("sync", [fd] { return ::fsync(fd); }) != 0) return errno;
    return 0;
}

// Gives the new file `fd` the owner and group of the file it replaces
// (`keep`; none for a new file) where they differ from its own, so that a
// save takes from nobody the access the file gave. 0 or an error number:
// EPERM when this user may not give them (another user's file).
int KeepOwner(int fd, const struct stat* keep) {
    if (keep == nullptr) return 0;
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    if (now.st_uid == keep->st_uid && now.st_gid == keep->st_gid) return 0;
    const uid_t uid = now.st_uid == keep->st_uid ? static_cast<uid_t>(-1) : keep->st_uid;
    const gid_t gid = now.st_gid == keep->st_gid ? static_cast<gid_t>(-1) : keep->st_gid;
    return ::fchown(fd, uid, gid) == 0 ? 0 : errno;
}

// The way for folders whose file system has no unnamed files: a named
// temporary file, renamed over the target when complete.
int SaveThroughNamedFile(int dir, const fs::path& folder, const std::string& name, mode_t mode,
                         const struct stat* keep, const std::function<bool(ByteSink&)>& produce) {
    std::string temp = (folder / ("." + name + ".XXXXXX")).string();
    Descriptor file{
        static_cast<int>(Call("open-named", [&] { return ::mkostemp(temp.data(), O_CLOEXEC); }))};
    if (file.fd < 0) return errno;
    int error = KeepOwner(file.fd, keep);
    if (error == 0) error = WriteAndSync(file.fd, mode, produce);
    if (error == 0) {
        const int fd = file.fd;
        file.fd = -1;
        if (::close(fd) != 0) error = errno;
    }
    if (error == 0) {
        Step("replace");
        if (Call("rename", [&] { return ::renameat(AT_FDCWD, temp.c_str(), dir, name.c_str()); }) != 0)
            error = errno;
    }
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

// Replaces the target `name` in the folder `dir` by a complete new file of
// `mode`, with the owner and group of `keep` (the file replaced; none for a
// new file): an unnamed file named and moved over it, or where the file
// system has no unnamed files a named temporary file renamed over it. 0, an
// error number, or -1 when the producer failed without one.
int SaveByRename(int dir, const fs::path& folder, const std::string& name, mode_t mode,
                 const struct stat* keep, const std::function<bool(ByteSink&)>& produce) {
    const std::string pending = PendingSaveName(name);
    // A complete file left under the pending name by a save that was killed
    // between naming and moving it.
    struct stat stale {};
    if (::fstatat(dir, pending.c_str(), &stale, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(stale.st_mode))
        ::unlinkat(dir, pending.c_str(), 0);

    // Until it is named the file vanishes with the process, whenever that
    // ends; naming it and moving it over the target cannot be parted.
    Descriptor file{static_cast<int>(Call(
        "open-unnamed", [&] { return ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }))};
    if (file.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    if (file.fd >= 0) {
        int error = KeepOwner(file.fd, keep);
        if (error == 0) error = WriteAndSync(file.fd, mode, produce);
        if (error != 0) return error;
        const int named = NameAndReplace(file.fd, dir, pending, name);
        // Without /proc and without the privilege to link a descriptor the
        // file cannot be named: it is saved the other way.
        if (named != ENOENT && named != EPERM) return named;
    }
    return SaveThroughNamedFile(dir, folder, name, mode, keep, produce);
}

// Writes the file `name` in the folder `dir` through itself: it is emptied
// just before the first byte is written (`changed` is then set), written and
// put on disk. `before` is what the file was when the save began; should
// another file have taken its name since, that one is left alone (a try
// later may succeed). 0, an error number, or -1 when the producer failed
// without one.
int WriteInPlace(int dir, const std::string& name, const struct stat& before,
                 const std::function<bool(ByteSink&)>& produce, bool& changed) {
    // Not blocking: should a pipe have taken the name, its open must not wait.
    Descriptor file{
        ::openat(dir, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return errno;
    struct stat now {};
    if (::fstat(file.fd, &now) != 0) return errno;
    if (!S_ISREG(now.st_mode) || now.st_dev != before.st_dev || now.st_ino != before.st_ino)
        return EAGAIN;

    Step("write");
    InPlaceSink sink(file.fd, changed);
    if (!produce(sink)) return sink.Error() != 0 ? sink.Error() : -1;
    // Content of no bytes still replaces the old one.
    if (!sink.Begin()) return sink.Error();
    Step("sync");
    if (Call("sync", [&] { return ::fsync(file.fd); }) != 0) return errno;
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) return errno;
    return 0;
}

}  // namespace

void SetSaveStepHook(std::function<void(const char* step)> hook) { StepHook() = std::move(hook); }

void SetSaveCallHook(SaveCallHook hook) { CallHook() = std::move(hook); }

std::string PendingSaveName(const std::string& targetName) { return "." + targetName + ".saving"; }

bool IsWriteProtected(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EROFS);
}

std::string WriteProtectedText(const std::string& path, bool chinese) {
    return chinese ? "文件受写保护，不能覆盖：" + path + "\n没有写入任何内容。"
                   : "The file is write-protected and cannot be replaced: " + path +
                         "\nNothing was written.";
}

bool RefuseWriteProtected(const std::string& path) {
    if (!IsWriteProtected(path)) return false;
    platform::ShowMessage(WriteProtectedText(path, LanguageIndex == LanguageChinese));
    return true;
}

bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    SaveOutcome& outcome) {
    outcome = SaveOutcome{};
    auto fail = [&outcome](int error) {
        outcome.reason = std::strerror(error ? error : EIO);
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
    struct stat existing {};
    outcome.existed = ::stat(target.c_str(), &existing) == 0;
    if (IsWriteProtected(target.string())) {
        outcome.reason = "the file is write-protected";
        return false;
    }
    const bool regular = outcome.existed && S_ISREG(existing.st_mode);
    const mode_t mode = outcome.existed ? existing.st_mode & 07777 : NewFileMode();

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) return fail(errno);

    int error = 0;
    if (regular && existing.st_nlink > 1) {
        // A replacement would keep the old content under the other names.
        outcome.inPlace = true;
    } else {
        error = SaveByRename(dir.fd, folder, name, mode, regular ? &existing : nullptr, produce);
        // The folder takes no new file or no rename (it is not ours to
        // write, or its sticky bit keeps the name), or the new file could
        // not have the old one's owner and group (another user's file that
        // this user may write); the file itself may be written.
        outcome.inPlace = regular && (error == EACCES || error == EPERM);
    }
    if (outcome.inPlace) {
        error = WriteInPlace(dir.fd, name, existing, produce, outcome.changed);
        // Once the file was emptied a silent failure of the producer still
        // leaves it incomplete: that must be told.
        if (error == -1 && outcome.changed) error = EIO;
    }
    if (error == -1) {
        // The content could not be made; the producer told the user why.
        outcome.reason.clear();
        return false;
    }
    if (error != 0) return fail(error);
    // Make the new name itself durable; a failure here loses nothing.
    if (!outcome.inPlace) Call("sync-folder", [&] { return ::fsync(dir.fd); });
    outcome.reason.clear();
    return true;
}

bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    std::string& reason) {
    SaveOutcome outcome;
    const bool saved = SaveFileSafely(path, produce, outcome);
    reason = outcome.reason;
    return saved;
}

std::string SaveFailedText(const std::string& path, const SaveOutcome& outcome, bool chinese) {
    std::string text = chinese ? "文件无法保存：" + path : "The file could not be saved: " + path;
    if (!outcome.reason.empty()) text += "\n" + outcome.reason;
    if (outcome.changed) {
        text += chinese ? "\n磁盘上的文件正在原处改写，现在可能不完整。"
                        : "\nThe file on disk was being rewritten in place and may now be incomplete.";
    } else if (outcome.existed) {
        text += chinese ? "\n磁盘上的文件未被改动。" : "\nThe file on disk was not changed.";
    }
    return text;
}

bool SaveFileAndTell(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                     bool producerTells) {
    const bool chinese = LanguageIndex == LanguageChinese;
    SaveOutcome outcome;
    bool saved = false;
    try {
        saved = SaveFileSafely(path, produce, outcome);
    } catch (const std::bad_alloc&) {
        outcome.reason = chinese ? "内存不足。" : "Not enough memory.";
    }
    if (!saved && !(producerTells && outcome.reason.empty()))
        platform::ShowMessage(SaveFailedText(path, outcome, chinese));
    return saved;
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec) return false;
    return fs::exists(st) && !fs::is_directory(st);
}

}  // namespace quillon::files
