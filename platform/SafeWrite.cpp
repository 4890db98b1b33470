#include "platform/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillon::platform {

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

// The whole content of a save written in place, made in memory before the
// file is touched, in blocks so that it grows without copying. The blocks'
// pages are made when a block is taken, at once, not one by one as they are
// first written (which costs more than the copy itself).
class MemorySink final : public ByteSink {
public:
    struct Block {
        char* data;
        std::size_t size;
    };
    MemorySink() = default;
    MemorySink(const MemorySink&) = delete;
    MemorySink& operator=(const MemorySink&) = delete;
    ~MemorySink() {
        for (const Block& b : blocks_) ::munmap(b.data, kBlock);
    }
    // Throws std::bad_alloc when no block can be had.
    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            if (blocks_.empty() || blocks_.back().size == kBlock) {
                blocks_.reserve(blocks_.size() + 1);
                void* made = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (made == MAP_FAILED) throw std::bad_alloc();
                // Large pages where the system gives them; the pages made at once.
                ::madvise(made, kBlock, MADV_HUGEPAGE);
                ::madvise(made, kBlock, MADV_POPULATE_WRITE);
                blocks_.push_back({static_cast<char*>(made), 0});
            }
            Block& block = blocks_.back();
            const std::size_t n = std::min(size, kBlock - block.size);
            std::memcpy(block.data + block.size, data, n);
            block.size += n;
            data += n;
            size -= n;
            size_ += n;
        }
        return true;
    }
    const std::vector<Block>& Blocks() const { return blocks_; }
    std::size_t Size() const { return size_; }

private:
    static constexpr std::size_t kBlock = std::size_t{4} << 20;
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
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

// Refusals of the in-place way that have no error number of their own.
constexpr int kSavedByOther = -2;
constexpr int kNameTaken = -3;

std::string ReasonOf(int error) {
    switch (error) {
        case kSavedByOther: return "Another program is saving the file at this moment.";
        case kNameTaken: return "Another file took its name while it was being saved.";
        default: return std::strerror(error > 0 ? error : EIO);
    }
}

// True when `name` (relative to the folder `dir`) still names the open file `fd`.
bool StillNamed(int dir, const char* name, int fd) {
    struct stat named {}, open {};
    return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// What the child of RunInChild tells: a tag and a number.
struct ChildWord {
    char tag;
    int value;
};

// Tells `word` on the descriptor `tell` of RunInChild's steps (nothing when
// they run in this process, -1). Allocates nothing.
void TellWord(int tell, char tag, int value = 0) {
    const ChildWord word{tag, value};
    if (tell >= 0 && ::write(tell, &word, sizeof word) != sizeof word) {
    }
}

// What RunInChild returns when its child ended without telling its result:
// it was stopped (killed) before it finished.
constexpr int kStopped = -4;

// Runs `steps` in a child process of its own, so that should this process
// die meanwhile (killed, crashed, its process group signalled) the child
// still ends them; in this process
// when no child can be made. `steps` gets the descriptor on which it may tell
// a word to `told` (-1 when it runs here) and returns 0 or an error number,
// which is returned; kStopped when the child ended without telling it.
int RunInChild(const std::function<int(int tell)>& steps, const std::function<void(const ChildWord&)>& told) {
    // The child tells through a pipe (a wait status would be lost where
    // children are reaped by others).
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return steps(-1);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return steps(-1);
    }
    if (child == 0) {
        // Only system calls here: the parent may have other threads. The
        // child tells on even after the parent died (no SIGPIPE), and a
        // signal to the parent's process group (an interrupt or hang-up
        // from its terminal) does not reach it.
        ::close(report[0]);
        ::signal(SIGPIPE, SIG_IGN);
        ::setpgid(0, 0);
        const ChildWord result{'r', steps(report[1])};
        const ssize_t sent = ::write(report[1], &result, sizeof result);
        ::_exit(sent == sizeof result ? 0 : 1);
    }
    ::close(report[1]);
    int error = kStopped;
    for (;;) {
        ChildWord word{};
        const ssize_t got = ::read(report[0], &word, sizeof word);
        if (got < 0 && errno == EINTR) continue;
        if (got != sizeof word) break;
        if (word.tag == 'r') {
            error = word.value;
            break;
        }
        told(word);
    }
    ::close(report[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return error;
}

// Names the complete unnamed file `fd` `pending` and moves that name over the
// target `name`, in a child process that ends the two steps whatever happens
// to this one, so no named file is left behind. 0 or an error number.
int NameAndReplace(int fd, int dir, const std::string& pending, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int error = RunInChild(
        [&](int) {
            Step("name");
            int error = LinkUnnamed(fd, self, dir, pending);
            if (error != 0) return error;
            Step("replace");
            if (Call("rename", [&] { return ::renameat(dir, pending.c_str(), dir, name.c_str()); }) != 0) {
                error = errno;
                ::unlinkat(dir, pending.c_str(), 0);
            }
            return error;
        },
        [](const ChildWord&) {});
    return error == kStopped ? EIO : error;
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

// What a save adds to the start of its own names (SaveStem) for its named
// temporary files, the longest ending it adds: "XXXXXX" becomes six letters
// or digits of its own.
constexpr const char* kTemporaryEnd = ".saving.XXXXXX";
constexpr std::size_t kTemporaryEndSize = 14;

// A fingerprint of a name, the same in every run (64-bit FNV-1a), as 16
// hexadecimal digits.
std::string Fingerprint(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
    return text;
}

// The start of every name a save of the file `name` gives its own files in
// a folder whose names may be `nameMax` bytes long: "." + the name, or where
// that would make a name too long, "." + as much of the name's start as fits
// (whole characters) + "~" + a fingerprint of the whole name.
std::string SaveStem(const std::string& name, long nameMax) {
    const std::size_t limit = nameMax > 0 ? static_cast<std::size_t>(nameMax) : 255;
    if (1 + name.size() + kTemporaryEndSize <= limit) return "." + name;
    constexpr std::size_t kAdded = 1 + 1 + 16 + kTemporaryEndSize;
    std::size_t keep = limit > kAdded ? std::min(limit - kAdded, name.size()) : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return "." + name.substr(0, keep) + "~" + Fingerprint(name);
}

// Removes the files in the folder `dir` whose names begin with `prefix`
// followed by six characters: named temporary files of earlier saves of the
// same target that were killed. A save that still runs holds a lock on its
// own, which is left alone; so is a file this user may not open.
void RemoveLeftovers(int dir, const std::string& prefix) {
    const int scan = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scan < 0) return;
    DIR* entries = ::fdopendir(scan);
    if (entries == nullptr) {
        ::close(scan);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(entries)) {
        const std::string entry = e->d_name;
        if (entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry);
    }
    ::closedir(entries);
    for (const std::string& entry : found) {
        Descriptor file{::openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
        struct stat st {};
        if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) continue;
        if (StillNamed(dir, entry.c_str(), file.fd)) ::unlinkat(dir, entry.c_str(), 0);
    }
}

// Removes a file when it goes out of scope, unless kept: whatever ends a save
// (a failure, an exception) takes its temporary file with it.
struct RemovedUnlessKept {
    std::string path;
    bool kept = false;
    ~RemovedUnlessKept() {
        if (!kept && !path.empty()) ::unlink(path.c_str());
    }
};

// The way for folders whose file system has no unnamed files: a named
// temporary file, locked while it is written (a later save takes an unlocked
// one for a leftover of a killed save, and removes it), renamed over the
// target when complete.
int SaveThroughNamedFile(int dir, const fs::path& folder, const std::string& name, const std::string& stem,
                         mode_t mode, const struct stat* keep, const std::function<bool(ByteSink&)>& produce) {
    const std::string pattern = stem + kTemporaryEnd;
    RemoveLeftovers(dir, pattern.substr(0, pattern.size() - 6));
    Descriptor file;
    RemovedUnlessKept temp;
    // Another save may take the file for a leftover in the moment before it
    // is locked: then it is made again.
    for (int tries = 0; file.fd < 0 && tries < 3; ++tries) {
        std::string path = (folder / pattern).string();
        file.fd = static_cast<int>(Call("open-named", [&] { return ::mkostemp(path.data(), O_CLOEXEC); }));
        if (file.fd < 0) return errno;
        temp.path = path;
        ::flock(file.fd, LOCK_EX | LOCK_NB);
        if (StillNamed(AT_FDCWD, path.c_str(), file.fd)) break;
        ::close(file.fd);
        file.fd = -1;
    }
    if (file.fd < 0) return EEXIST;
    int error = KeepOwner(file.fd, keep);
    if (error == 0) error = WriteAndSync(file.fd, mode, produce);
    if (error == 0) {
        const int fd = file.fd;
        file.fd = -1;
        if (::close(fd) != 0) error = errno;
    }
    if (error == 0) {
        Step("replace");
        if (Call("rename", [&] { return ::renameat(AT_FDCWD, temp.path.c_str(), dir, name.c_str()); }) != 0)
            error = errno;
        else
            temp.kept = true;
    }
    return error;
}

// Replaces the target `name` in the folder `dir` by a complete new file of
// `mode`, with the owner and group of `keep` (the file replaced; none for a
// new file): an unnamed file named and moved over it, or where the file
// system has no unnamed files a named temporary file renamed over it. 0, an
// error number, or -1 when the producer failed without one.
int SaveByRename(int dir, const fs::path& folder, const std::string& name, mode_t mode,
                 const struct stat* keep, const std::function<bool(ByteSink&)>& produce) {
    const long nameMax = ::fpathconf(dir, _PC_NAME_MAX);
    const std::string stem = SaveStem(name, nameMax);
    const std::string pending = PendingSaveName(name, nameMax);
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
    return SaveThroughNamedFile(dir, folder, name, stem, mode, keep, produce);
}

// The folder that keeps the copies of the old content of files written in
// place: "Quillon" in the user's cache folder ($XDG_CACHE_HOME when it is an
// absolute path, else ~/.cache). Empty when the user has no home.
std::string CopyFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/Quillon";
    const char* home = std::getenv("HOME");
    std::string base = home != nullptr && home[0] == '/' ? home : "";
    if (base.empty()) {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/')
            base = found->pw_dir;
    }
    return base.empty() ? std::string() : base + "/.cache/Quillon";
}

// Makes the folder `path` and the folders above it that are missing, each
// readable by this user alone. 0 or an error number.
int MakeFolders(const std::string& path) {
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (at == std::string::npos) return 0;
    }
}

// The copy of the old content of a file written in place, kept until the
// new content is on disk: a file of this user's alone (0600) in CopyFolder,
// named after the target ("name~" and six characters of its own; a long name
// is cut and a fingerprint of it added). Where the folder's file system has
// unnamed files it is made unnamed and filled in the saving process while
// the new content is made, and the writing child gives it its name just
// before the target's first byte changes, so that a save killed before then
// leaves nothing; elsewhere it is made under its name, and filled, by the
// writing child.
struct OldCopy {
    std::string folder;  // where it goes
    std::string path;    // the name it has or is to have; empty when there is none
    std::string self;    // the unnamed file under /proc/self/fd
    Descriptor file;
    Descriptor dir;
    bool unnamed = false;

    // Makes the empty copy. 0 or an error number.
    int Make(const std::string& name) {
        folder = CopyFolder();
        if (folder.empty()) return ENOENT;
        if (const int error = MakeFolders(folder)) return error;
        dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir.fd < 0) return errno;
        const long nameMax = ::fpathconf(dir.fd, _PC_NAME_MAX);
        const std::size_t limit = nameMax > 0 ? static_cast<std::size_t>(nameMax) : 255;
        std::string stem = name;
        if (name.size() + 7 > limit) {
            std::size_t keep = limit > 7 + 17 ? std::min(limit - 7 - 17, name.size()) : 0;
            while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
            stem = name.substr(0, keep) + "~" + Fingerprint(name);
        }
        file.fd = static_cast<int>(
            Call("open-copy", [&] { return ::openat(dir.fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }));
        if (file.fd >= 0) {
            unnamed = true;
            self = "/proc/self/fd/" + std::to_string(file.fd);
            // A name nothing has yet; it is given in the writing child.
            std::uint64_t seed = 0;
            if (::getrandom(&seed, sizeof seed, 0) != sizeof seed) seed = static_cast<std::uint64_t>(::getpid());
            static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            for (int tries = 0; tries < 100; ++tries, seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) {
                std::string made = stem + "~";
                for (int i = 0; i < 6; ++i) made += kLetters[(seed >> (8 * i + 8)) % 62];
                struct stat taken {};
                if (::fstatat(dir.fd, made.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
                    path = folder + "/" + made;
                    break;
                }
            }
            if (path.empty()) return EEXIST;
        } else {
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
            std::string made = folder + "/" + stem + "~XXXXXX";
            file.fd = static_cast<int>(Call("open-copy", [&] { return ::mkostemp(made.data(), O_CLOEXEC); }));
            if (file.fd < 0) return errno;
            path = made;
        }
        if (::fchmod(file.fd, 0600) != 0) return errno;
        return 0;
    }

    // Copies the `size` bytes of the file `from` into the copy and puts them
    // on disk. Allocates nothing (it may run in the writing child). 0 or an
    // error number.
    int Fill(int from, off_t size) const {
        if (size > 0) {
            long reserved;
            do {
                reserved = Call("reserve-copy", [&] { return ::fallocate(file.fd, 0, 0, size); });
            } while (reserved != 0 && errno == EINTR);
            if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
        }
        char buffer[65536];
        for (off_t at = 0; at < size;) {
            const std::size_t want = static_cast<std::size_t>(std::min<off_t>(size - at, sizeof buffer));
            const ssize_t got = ::pread(from, buffer, want, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) break;
            for (ssize_t put = 0; put < got;) {
                const ssize_t done = Call("copy", [&] { return ::write(file.fd, buffer + put, got - put); });
                if (done < 0 && errno == EINTR) continue;
                if (done < 0) return errno;
                put += done;
            }
            at += got;
        }
        if (Call("sync-copy", [this] { return ::fsync(file.fd); }) != 0) return errno;
        return 0;
    }

    // Gives the unnamed copy its name and puts the name on disk (a named
    // copy has it already). Allocates nothing (it runs in the writing
    // child). 0 or an error number.
    int Name() const {
        if (unnamed) {
            const char* base = path.c_str() + folder.size() + 1;
            if (Call("name-copy", [&] { return ::linkat(AT_FDCWD, self.c_str(), dir.fd, base, AT_SYMLINK_FOLLOW); }) !=
                0) {
                const int error = errno;
                // Without /proc the descriptor itself is linked (this needs a privilege).
                if (error != ENOENT || ::linkat(file.fd, "", dir.fd, base, AT_EMPTY_PATH) != 0) return error;
            }
        }
        // Should this fail, the copy is there all the same.
        ::fsync(dir.fd);
        return 0;
    }

    void Remove() const {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

// Writes the whole `content` over the open file `fd` from its start, cuts the
// file to the content's length, gives it back the mode bits `mode` (a write
// takes the set-user-ID and set-group-ID bits away unless the superuser
// makes it; where this user may not give them back, they stay away) and puts
// it on disk. `begun` is called just before the first byte changes.
int WriteOver(int fd, const MemorySink& content, mode_t mode, const std::function<void()>& begun) {
    Step("overwrite");
    begun();
    off_t at = 0;
    for (const MemorySink::Block& block : content.Blocks()) {
        const char* data = block.data;
        std::size_t left = block.size;
        while (left > 0) {
            const ssize_t done = Call("write", [&] { return ::pwrite(fd, data, left, at); });
            if (done < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            data += done;
            left -= static_cast<std::size_t>(done);
            at += done;
        }
    }
    if (Call("truncate", [&] { return ::ftruncate(fd, at); }) != 0) return errno;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode) ::fchmod(fd, mode);
    Step("sync");
    if (Call("sync", [fd] { return ::fsync(fd); }) != 0) return errno;
    return 0;
}

// What became of an in-place write, for SaveOutcome.
struct InPlaceResult {
    bool changed = false;   // its first byte was about to change
    bool stopped = false;   // the writing child ended before it told its result
    bool copyFailed = false;
    std::string copyFolder;
    std::string keptCopy;   // the copy of the old content, left after a failure
};

// Writes the file `name` in the folder `dir` through itself. The file is
// opened and locked against another program's save of it (through any of
// its names), and the whole new content is made; meanwhile its old content
// is copied (OldCopy). Then the file's space is reserved (where the file
// system cannot reserve, the write goes on without): until then nothing has
// changed it, and a content that cannot have its space, or exceeds the size
// this process may write, leaves it as it was, as does a copy that cannot be
// made. The write itself runs in a child process that ends it whatever
// happens to this one: it gives the copy its name, writes the file from its
// first byte and puts it on disk, and only then removes the copy. After a
// write that changed the file and did not end (a failure, the child stopped)
// the copy stays and is named in `result`; before the first byte changed it
// is removed. A file this user may write but not read is written without a
// copy. `before` is what the file was when the save began; should another
// file have taken its name since, that one is left alone. 0, an error
// number, -1 when the producer failed without one, or kStopped.
int WriteInPlace(int dir, const std::string& name, const struct stat& before,
                 const std::function<bool(ByteSink&)>& produce, InPlaceResult& result) {
    Step("content");
    // Not blocking: should a pipe have taken the name, its open must not wait.
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    Descriptor file{::openat(dir, name.c_str(), O_RDWR | kFlags)};
    const bool readable = file.fd >= 0;
    if (!readable && errno == EACCES) file.fd = ::openat(dir, name.c_str(), O_WRONLY | kFlags);
    if (file.fd < 0) return errno == ENXIO ? kNameTaken : errno;
    // A file system without locks is written without.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return kSavedByOther;
    struct stat now {};
    if (::fstat(file.fd, &now) != 0) return errno;
    if (!S_ISREG(now.st_mode) || now.st_dev != before.st_dev || now.st_ino != before.st_ino ||
        !StillNamed(dir, name.c_str(), file.fd))
        return kNameTaken;
    struct rlimit limit {};
    const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;

    // The copy of the old content (an empty file has none to keep), made
    // unnamed while the content is made, or named in the writing child.
    OldCopy copy;
    // Whatever ends the save takes the copy with it, unless it is kept.
    struct RemovedUnlessKept {
        const OldCopy& copy;
        const InPlaceResult& result;
        ~RemovedUnlessKept() {
            if (result.keptCopy.empty()) copy.Remove();
        }
    } removed{copy, result};
    const off_t oldSize = now.st_size;
    const int fd = file.fd;
    int copyError = 0;
    std::thread copying;
    const auto refuseCopy = [&](int error) {
        result.copyFailed = true;
        result.copyFolder = copy.folder;
        return error;
    };
    if (readable && oldSize > 0) {
        copyError = copy.Make(name);
        if (copyError != 0) return refuseCopy(copyError);
        if (copy.unnamed) {
            try {
                copying = std::thread([&copy, &copyError, fd, oldSize] { copyError = copy.Fill(fd, oldSize); });
            } catch (const std::system_error&) {
                copyError = copy.Fill(fd, oldSize);
            }
        }
    }
    {
        // The copy ends whatever ends the making of the content.
        struct Joined {
            std::thread& thread;
            ~Joined() {
                if (thread.joinable()) thread.join();
            }
        } joined{copying};
        MemorySink content;
        if (!produce(content)) return -1;
        if (copying.joinable()) copying.join();
        if (copyError != 0) return refuseCopy(copyError);

        const auto length = static_cast<off_t>(content.Size());
        if (limited && static_cast<rlim_t>(length) > limit.rlim_cur) return EFBIG;
        if (length > 0) {
            long reserved;
            do {
                reserved = Call("reserve", [&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); });
            } while (reserved != 0 && errno == EINTR);
            if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
        }

        const mode_t mode = before.st_mode & 07777;
        bool done = false;
        int error = RunInChild(
            [&](int tell) {
                if (!copy.path.empty()) {
                    Step("copy");
                    const int failed = copy.unnamed ? copy.Name() : copy.Fill(fd, oldSize);
                    if (failed != 0) {
                        copy.Remove();
                        result.copyFailed = true;
                        TellWord(tell, 'k');
                        return failed;
                    }
                }
                const int failed = WriteOver(fd, content, mode, [tell, &result] {
                    result.changed = true;
                    TellWord(tell, 'c');
                });
                if (failed != 0) return failed;
                // The new content is on disk: the old one need not be kept.
                done = true;
                TellWord(tell, 'd');
                copy.Remove();
                return 0;
            },
            [&](const ChildWord& word) {
                result.changed = result.changed || word.tag == 'c';
                result.copyFailed = result.copyFailed || word.tag == 'k';
                done = done || word.tag == 'd';
            });
        if (done) {
            error = 0;
        } else if (error == kStopped) {
            result.stopped = true;
        }
        if (result.copyFailed) return refuseCopy(error);
        if (error != 0) {
            // Until the first byte changed the file is as it was, and needs no copy.
            if (result.changed) result.keptCopy = copy.path;
            return error;
        }
    }
    // The file was written; should its name have been taken by another file
    // meanwhile, the save did not save the file under the name.
    if (!StillNamed(dir, name.c_str(), fd)) return kNameTaken;
    file.fd = -1;
    if (::close(fd) != 0) return errno;
    return 0;
}

}  // namespace

void SetSaveStepHook(std::function<void(const char* step)> hook) { StepHook() = std::move(hook); }

void SetSaveCallHook(SaveCallHook hook) { CallHook() = std::move(hook); }

std::string PendingSaveName(const std::string& targetName, long nameMax) {
    return SaveStem(targetName, nameMax) + ".saving";
}

bool IsWriteProtected(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EROFS);
}

bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    SaveOutcome& outcome) {
    outcome = SaveOutcome{};
    auto fail = [&outcome](int error) {
        outcome.reason = ReasonOf(error);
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
        InPlaceResult result;
        error = WriteInPlace(dir.fd, name, existing, produce, result);
        outcome.changed = result.changed;
        outcome.stopped = result.stopped;
        outcome.keptCopy = result.keptCopy;
        if (result.copyFailed) outcome.copyFolder = result.copyFolder.empty() ? "~/.cache/Quillon" : result.copyFolder;
        if (error == kStopped) {
            // Stopped: the message tells it in the user's language.
            outcome.reason.clear();
            return false;
        }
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
    reason = outcome.stopped ? "the process writing the file was stopped" : outcome.reason;
    return saved;
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec) return false;
    return fs::exists(st) && !fs::is_directory(st);
}

}  // namespace quillon::platform
