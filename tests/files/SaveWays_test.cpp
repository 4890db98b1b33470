// The ways a save puts its new file in place, seen through the system calls
// it makes (SetSaveCallHook): an unnamed file named and moved over the
// target, or on file systems without unnamed files a named temporary file
// renamed over it. Each way puts the data on disk before the file takes the
// target's name, leaves nothing of its own behind, and on failure leaves the
// old file as it was. A path that is a symbolic link saves the file the link
// names and keeps the link.
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/SafeSave.h"
#include "tests/files/FileFixture.h"
#include "tests/files/SaveFormats.h"
#include "tests/support/OrdinaryUser.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

namespace fs = std::filesystem;
using namespace quillon::files::test;
using namespace ordinary_user;

std::string LinkText(const std::string& link) {
    char buffer[4096];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

std::string Joined(const std::vector<std::string>& calls) {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
}

// The two ways of replacing a file: the file system takes unnamed files, or
// it answers their open as the kernel does where it has none.
enum class Way { Unnamed, NamedOnly };

class SaveWays : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        digital::ResetDigitDocuments();
        // The calls are written to a file opened for appending, so that the
        // child process that names and moves an unnamed file adds its own.
        logPath_ = PathOf("calls.log");
        log_ = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(log_, 0);
        SetSaveCallHook([this](const char* call, const std::function<long()>& made) -> long {
            const std::string line = std::string(call) + "\n";
            if (::write(log_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return -1;
            const auto failure = failures_.find(call);
            if (failure != failures_.end()) {
                errno = failure->second;
                return -1;
            }
            return made();
        });
    }
    void TearDown() override {
        SetSaveCallHook({});
        ::close(log_);
        digital::ResetDigitDocuments();
        FileTest::TearDown();
    }

    // Every call of the given name fails with `error`.
    void Fail(const char* call, int error) { failures_[call] = error; }
    void UseWay(Way way) {
        failures_.clear();
        if (way == Way::NamedOnly) Fail("open-unnamed", EOPNOTSUPP);
    }

    // The calls made since the last look, a run of writes told as one.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        std::ifstream in(logPath_);
        for (std::string line; std::getline(in, line);) {
            if (line == "write" && !calls.empty() && calls.back() == "write") continue;
            calls.push_back(line);
        }
        EXPECT_EQ(::ftruncate(log_, 0), 0);
        return calls;
    }

    // A folder of the test's own, with nothing in it.
    std::string Folder(const std::string& name) {
        const std::string folder = PathOf(name);
        fs::create_directories(folder);
        return folder;
    }

    static std::string DocumentPath(const Format& f) {
        return f.analog ? AnalogWaves[0].FilePath : digital::DigitWaves[0].FilePath;
    }
    static bool DocumentModified(const Format& f) {
        return f.analog ? AnalogWaves[0].Modified : digital::DigitWaves[0].Modified;
    }

    std::map<std::string, int> failures_;
    std::string logPath_;
    int log_ = -1;
};

// A save writes the file's data and puts it on disk before the file takes
// the target's name, and makes that name durable after it: on a file system
// with unnamed files the unnamed file is named and moved over the target; on
// one without (its open answers EOPNOTSUPP, or EISDIR on a kernel that
// knows no unnamed files) a named temporary file is written, synced and
// renamed over it; where the unnamed file cannot be named (no /proc, no
// privilege to link a descriptor) the content is made again that other way.
// The target ends up with the new bytes either way, and nothing else.
TEST_F(SaveWays, TheDataIsOnDiskBeforeTheFileTakesTheName) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> failures;
        const char* calls;
    };
    const Case cases[] = {
        {"unnamed file", {}, "open-unnamed write sync link rename sync-folder"},
        {"no unnamed files (EOPNOTSUPP)",
         {{"open-unnamed", EOPNOTSUPP}},
         "open-unnamed open-named write sync rename sync-folder"},
        {"a kernel without unnamed files (EISDIR)",
         {{"open-unnamed", EISDIR}},
         "open-unnamed open-named write sync rename sync-folder"},
        {"unnamed file that cannot be named (no /proc)",
         {{"link", ENOENT}},
         "open-unnamed write sync link link open-named write sync rename sync-folder"},
        {"unnamed file that cannot be named (no privilege)",
         {{"link", EPERM}},
         "open-unnamed write sync link open-named write sync rename sync-folder"},
    };
    const std::string folder = Folder("saves");
    const std::string target = folder + "/file.txt";
    for (const bool existed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (existed ? ", over a file" : ", a new file"));
            fs::remove(target);
            if (existed) WriteBytes(target, "old content");
            failures_.clear();
            for (const auto& [call, error] : c.failures) Fail(call, error);
            TakeCalls();
            // Two writes: the content reaches the file in the producer's pieces.
            std::string reason;
            const bool saved = SaveFileSafely(
                target, [](ByteSink& s) { return s.Write("new ", 4) && s.Write("content\n", 8); }, reason);
            EXPECT_TRUE(saved) << reason;
            EXPECT_EQ(Joined(TakeCalls()), c.calls);
            EXPECT_EQ(ReadBytes(target), "new content\n");
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file.txt"});
        }
    }
}

// On a file system without unnamed files each format's Save gives the file
// its exact bytes through a named temporary file: an existing file keeps its
// mode (and its owner and group, which the superuser gives the new file), a
// new file takes the mode the umask leaves of 0666, and the folder holds the
// target alone.
TEST_F(SaveWays, WithoutUnnamedFilesEveryFormatIsSavedWholeWithItsMode) {
    struct Case {
        const char* what;
        int error;      // the unnamed file's open answers this
        mode_t before;  // the existing file's mode; 0: no file
        mode_t umask;
        mode_t after;
        // Who owns the existing file (others need the superuser): the
        // saver, another user and group, another user in the saver's
        // group, or the saver in another group.
        enum Owner { Own, Other, OtherUser, OtherGroup } owner = Own;
    };
    const Case cases[] = {
        {"EOPNOTSUPP, existing file", EOPNOTSUPP, 0640, 022, 0640},
        {"EOPNOTSUPP, existing file of mode 0604", EOPNOTSUPP, 0604, 077, 0604},
        {"EISDIR, existing file", EISDIR, 0620, 022, 0620},
        {"EOPNOTSUPP, new file, umask 022", EOPNOTSUPP, 0, 022, 0644},
        {"EISDIR, new file, umask 027", EISDIR, 0, 027, 0640},
        {"EOPNOTSUPP, new file, umask 077", EOPNOTSUPP, 0, 077, 0600},
        {"EOPNOTSUPP, another user's file", EOPNOTSUPP, 0664, 022, 0664, Case::Other},
        {"EOPNOTSUPP, another user's file in the saver's group", EOPNOTSUPP, 0664, 022, 0664, Case::OtherUser},
        {"EOPNOTSUPP, the saver's file in another group", EOPNOTSUPP, 0664, 022, 0664, Case::OtherGroup},
    };
    const bool root = ::geteuid() == 0;
    const mode_t umask = ::umask(022);
    int n = 0;
    for (const Case& c : cases) {
        if (c.owner != Case::Own && !root) continue;
        const uid_t uid = c.owner == Case::Other || c.owner == Case::OtherUser ? 65533 : ::geteuid();
        const gid_t gid = c.owner == Case::Other || c.owner == Case::OtherGroup ? 65533 : ::getegid();
        for (const Format& f : kFormats) {
            SCOPED_TRACE(std::string(c.what) + ", " + f.name);
            const std::string folder = Folder("case" + std::to_string(++n));
            const std::string path = folder + "/" + f.name;
            PutDocument(f, path, MakeWave(64, 40), 64);
            const std::string next = Expected(f);
            if (c.before != 0) {
                WriteBytes(path, std::string(next.size() + 300, '#'));
                ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
                ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
            }
            failures_.clear();
            Fail("open-unnamed", c.error);
            ::umask(c.umask);
            TakeCalls();
            const bool saved = Save(f);
            ::umask(022);
            EXPECT_TRUE(saved);
            EXPECT_FALSE(DocumentModified(f));
            const std::vector<std::string> calls = TakeCalls();
            EXPECT_NE(std::find(calls.begin(), calls.end(), "open-named"), calls.end()) << Joined(calls);
            // Replaced by its new file, never rewritten in place: the superuser gives the owner.
            EXPECT_NE(std::find(calls.begin(), calls.end(), "rename"), calls.end()) << Joined(calls);
            EXPECT_TRUE(ReadBytes(path) == next) << ReadBytes(path).size() << " bytes, not " << next.size();
            const struct stat after = LstatOf(path);
            EXPECT_EQ(after.st_mode & 07777, c.after);
            EXPECT_EQ(after.st_uid, uid);
            EXPECT_EQ(after.st_gid, gid);
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{f.name});
        }
    }
    ::umask(umask);
}

// A save that fails on its way leaves the old file as it was (same bytes,
// same inode) and nothing of its own in the folder: the named temporary file
// is removed, and a file named for the moment of its move is removed too.
// The reason is the failed call's. A failure of the unnamed file's open
// other than that of a file system without unnamed files is no cause to try
// the other way.
TEST_F(SaveWays, AFailedSaveRemovesItsFileAndLeavesTheOldOne) {
    struct Case {
        Way way;
        const char* call;
        int error;
        const char* calls;
    };
    const Case cases[] = {
        {Way::NamedOnly, "open-named", ENOSPC, "open-unnamed open-named"},
        {Way::NamedOnly, "write", ENOSPC, "open-unnamed open-named write"},
        {Way::NamedOnly, "write", EIO, "open-unnamed open-named write"},
        {Way::NamedOnly, "sync", EIO, "open-unnamed open-named write sync"},
        {Way::NamedOnly, "rename", EBUSY, "open-unnamed open-named write sync rename"},
        {Way::Unnamed, "open-unnamed", ENOSPC, "open-unnamed"},
        {Way::Unnamed, "write", ENOSPC, "open-unnamed write"},
        {Way::Unnamed, "sync", EIO, "open-unnamed write sync"},
        {Way::Unnamed, "link", EIO, "open-unnamed write sync link"},
        {Way::Unnamed, "rename", EBUSY, "open-unnamed write sync link rename"},
    };
    const std::string folder = Folder("saves");
    const std::string target = folder + "/file.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way == Way::Unnamed ? "unnamed file, " : "named file, ") + c.call +
                     " fails with " + std::strerror(c.error));
        WriteBytes(target, "old content");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        const ino_t before = LstatOf(target).st_ino;
        UseWay(c.way);
        Fail(c.call, c.error);
        TakeCalls();
        SaveOutcome outcome;
        const bool saved = SaveFileSafely(
            target, [](ByteSink& s) { return s.Write("new content, longer than the old", 32); }, outcome);
        EXPECT_FALSE(saved);
        EXPECT_EQ(outcome.reason, std::strerror(c.error));
        EXPECT_TRUE(outcome.existed);
        EXPECT_FALSE(outcome.inPlace);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(Joined(TakeCalls()), c.calls);
        EXPECT_EQ(ReadBytes(target), "old content");
        EXPECT_EQ(LstatOf(target).st_ino, before);
        EXPECT_EQ(LstatOf(target).st_mode & 07777, 0640u);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file.csv"});
    }
}

// A file written through itself (it has a second name) whose write or sync
// fails: the save fails with the call's reason, says the file was being
// rewritten, and keeps its names.
TEST_F(SaveWays, AFailedWriteOrSyncInPlaceIsAFailedSave) {
    const std::string folder = Folder("linked");
    const std::string target = folder + "/file.csv", second = folder + "/second.csv";
    for (const char* call : {"write", "sync"}) {
        SCOPED_TRACE(call);
        fs::remove(second);
        WriteBytes(target, "old content");
        ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
        const ino_t before = LstatOf(target).st_ino;
        failures_.clear();
        Fail(call, EIO);
        TakeCalls();
        SaveOutcome outcome;
        const bool saved = SaveFileSafely(
            target, [](ByteSink& s) { return s.Write("new content, longer than the old", 32); }, outcome);
        EXPECT_FALSE(saved);
        EXPECT_EQ(outcome.reason, std::strerror(EIO));
        EXPECT_TRUE(outcome.inPlace);
        EXPECT_TRUE(outcome.changed);  // emptied at the first byte
        EXPECT_EQ(Joined(TakeCalls()), std::string(call) == "write" ? "reserve write" : "reserve write truncate sync");
        EXPECT_EQ(LstatOf(target).st_ino, before);
        EXPECT_EQ(LstatOf(target).st_nlink, 2u);
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"file.csv", "second.csv"}));
    }
}

// Another user's file that the user may write, on a file system without
// unnamed files: the named temporary file cannot be given the file's owner,
// so it is dropped and the file is written through itself (same inode,
// owner and mode), nothing left beside it. Needs the superuser to set up.
TEST_F(SaveWays, AnotherUsersFileWithoutUnnamedFilesIsWrittenInPlace) {
    if (!TestsRunAsSuperuser()) GTEST_SKIP() << "needs the superuser to give the file another owner";
    HandToOrdinaryUser(TempFolder());
    const std::string folder = Folder("shared");
    HandToOrdinaryUser(folder);
    const std::string target = folder + "/file.csv";
    WriteBytes(target, "old content");
    ASSERT_EQ(::chown(target.c_str(), 65533, 65533), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const ino_t before = LstatOf(target).st_ino;
    UseWay(Way::NamedOnly);
    TakeCalls();
    const auto got = RunAsOrdinaryUser([&] {
        SaveOutcome outcome;
        const bool saved = SaveFileSafely(
            target, [](ByteSink& s) { return s.Write("new content", 11); }, outcome);
        return std::string(saved ? "saved" : "failed: " + outcome.reason) + (outcome.inPlace ? " in place" : "");
    });
    EXPECT_EQ(got.value_or(""), "saved in place");
    EXPECT_EQ(Joined(TakeCalls()), "open-unnamed open-named reserve write truncate sync");
    EXPECT_EQ(ReadBytes(target), "new content");
    const struct stat after = LstatOf(target);
    EXPECT_EQ(after.st_ino, before);
    EXPECT_EQ(after.st_uid, 65533u);
    EXPECT_EQ(after.st_gid, 65533u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file.csv"});
}

// Each format's Save of a document whose file is a symbolic link, either way:
// the file the link names (through a relative link, a link in another
// folder, or a link to a link) gets the new bytes and keeps its mode; every
// link stays a link naming what it named; neither folder gains anything;
// the document keeps the path it was saved under.
TEST_F(SaveWays, ThroughASymbolicLinkTheFileItNamesIsReplaced) {
    enum Kind { Relative, OtherFolder, LinkToLink };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case kinds[] = {{"a relative link beside the file", Relative},
                          {"an absolute link in another folder", OtherFolder},
                          {"a link to a link to the file", LinkToLink}};
    int n = 0;
    for (const Way way : {Way::Unnamed, Way::NamedOnly}) {
        for (const Case& k : kinds) {
            for (const Format& f : kFormats) {
                SCOPED_TRACE(std::string(k.what) + ", " + f.name +
                             (way == Way::Unnamed ? ", unnamed file" : ", named file"));
                const std::string files = Folder("files" + std::to_string(++n));
                const std::string links = Folder("links" + std::to_string(n));
                const std::string target = files + "/" + f.name;
                // link -> (middle ->) target; what each link holds, as written.
                std::vector<std::pair<std::string, std::string>> chain;
                std::string link;
                if (k.kind == Relative) {
                    link = files + "/current" + fs::path(f.name).extension().string();
                    chain = {{link, f.name}};
                } else if (k.kind == OtherFolder) {
                    link = links + "/" + f.name;
                    chain = {{link, target}};
                } else {
                    link = links + "/" + f.name;
                    const std::string middle = files + "/middle";
                    chain = {{link, "../files" + std::to_string(n) + "/middle"}, {middle, f.name}};
                }
                PutDocument(f, link, MakeWave(64, 40), 64);
                const std::string next = Expected(f);
                WriteBytes(target, std::string(next.size() + 300, '#'));
                ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
                for (const auto& [from, to] : chain) {
                    ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0) << from;
                }
                const std::vector<std::string> filesBefore = FolderEntries(files);
                const std::vector<std::string> linksBefore = FolderEntries(links);
                const ino_t before = LstatOf(target).st_ino;
                UseWay(way);

                EXPECT_TRUE(Save(f));
                EXPECT_FALSE(DocumentModified(f));
                EXPECT_EQ(DocumentPath(f), link);
                EXPECT_TRUE(ReadBytes(target) == next)
                    << ReadBytes(target).size() << " bytes, not " << next.size();
                const struct stat after = LstatOf(target);
                EXPECT_TRUE(S_ISREG(after.st_mode));
                EXPECT_NE(after.st_ino, before) << "the file was not replaced";
                EXPECT_EQ(after.st_mode & 07777, 0604u);
                for (const auto& [from, to] : chain) {
                    EXPECT_TRUE(S_ISLNK(LstatOf(from).st_mode)) << from << " is no longer a link";
                    EXPECT_EQ(LinkText(from), to);
                }
                EXPECT_EQ(FolderEntries(files), filesBefore);
                EXPECT_EQ(FolderEntries(links), linksBefore);
            }
        }
    }
}

// A file written through itself (it has a second name): its new content's
// space is reserved before the first byte changes. A file system that
// refuses the space (full, or over a quota) fails the save with the file as
// it was; one that cannot reserve space is written without; the content
// written, the file is cut to its length.
TEST_F(SaveWays, InPlaceTheSpaceIsReservedBeforeTheFileChanges) {
    struct Case {
        const char* call;
        int error;
        bool saved;
        bool changed;
        const char* calls;
    };
    const Case cases[] = {
        {"reserve", ENOSPC, false, false, "reserve"},
        {"reserve", EDQUOT, false, false, "reserve"},
        {"reserve", EOPNOTSUPP, true, true, "reserve write truncate sync"},
        {"truncate", EIO, false, true, "reserve write truncate"},
    };
    const std::string folder = Folder("linked");
    const std::string target = folder + "/file.csv", second = folder + "/second.csv";
    const std::string old = "old content, longer than the new one";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " fails with " + std::strerror(c.error));
        fs::remove(second);
        WriteBytes(target, old);
        ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
        failures_.clear();
        Fail(c.call, c.error);
        TakeCalls();
        SaveOutcome outcome;
        const bool saved =
            SaveFileSafely(target, [](ByteSink& s) { return s.Write("new", 1) && s.Write("ew", 2); }, outcome);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(outcome.reason, c.saved ? "" : std::strerror(c.error));
        EXPECT_TRUE(outcome.inPlace);
        EXPECT_EQ(outcome.changed, c.changed);
        EXPECT_EQ(Joined(TakeCalls()), c.calls);
        if (std::string(c.call) == "reserve") {
            EXPECT_EQ(ReadBytes(second), c.saved ? "new" : old);
        } else {
            EXPECT_EQ(ReadBytes(second).substr(0, 3), "new");
        }
        EXPECT_EQ(LstatOf(target).st_nlink, 2u);
    }
}

// A content larger than the pieces the in-place way keeps it in, given in
// pieces of odd sizes that cross their bounds, is written byte for byte, and
// the file is cut to it.
TEST_F(SaveWays, InPlaceALargeContentIsWrittenWhole) {
    const std::string folder = Folder("large");
    const std::string target = folder + "/file.txt", second = folder + "/second.txt";
    WriteBytes(target, std::string(12 << 20, '#'));
    ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    std::string content;
    for (std::size_t i = 0; content.size() < (9u << 20) + 12345; ++i) content += std::to_string(i * 7919) + ",";
    SaveOutcome outcome;
    const bool saved = SaveFileSafely(
        target,
        [&content](ByteSink& s) {
            for (std::size_t at = 0, piece = 1; at < content.size(); at += piece, piece = piece * 3 + 17) {
                piece = std::min(piece % 1000003 + 1, content.size() - at);
                if (!s.Write(content.data() + at, piece)) return false;
            }
            return true;
        },
        outcome);
    EXPECT_TRUE(saved) << outcome.reason;
    EXPECT_TRUE(outcome.inPlace);
    EXPECT_TRUE(ReadBytes(second) == content) << ReadBytes(second).size() << " bytes, not " << content.size();
}

// A producer that runs out of memory part way, on each way of saving: the
// save is a failure told as "Not enough memory." that leaves the old file
// as it was and nothing of its own in the folder.
TEST_F(SaveWays, ASaveCutShortByAnExceptionLeavesNothing) {
    enum Kind { Unnamed, NamedOnly, InPlace };
    const char* const names[] = {"unnamed file", "named file", "in place"};
    for (const Kind kind : {Unnamed, NamedOnly, InPlace}) {
        SCOPED_TRACE(names[kind]);
        const std::string folder = Folder(std::string("throw") + std::to_string(kind));
        const std::string target = folder + "/file.txt";
        WriteBytes(target, "old content");
        if (kind == InPlace) {
            ASSERT_EQ(::link(target.c_str(), (folder + "/second").c_str()), 0);
        }
        UseWay(kind == NamedOnly ? Way::NamedOnly : Way::Unnamed);
        messages->shown.clear();
        messages->Expect(platform::MsgAnswer::Ok);
        const bool saved = SaveFileAndTell(
            target,
            [](ByteSink& s) {
                if (!s.Write("new", 3)) return false;
                throw std::bad_alloc();
            },
            true);
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages->LastText(),
                  "The file could not be saved: " + target + "\nNot enough memory.\nThe file on disk was not changed.");
        EXPECT_EQ(ReadBytes(target), "old content");
        EXPECT_EQ(FolderEntries(folder), kind == InPlace ? (std::vector<std::string>{"file.txt", "second"})
                                                         : std::vector<std::string>{"file.txt"});
    }
}

// Target names up to the longest a folder takes (255 bytes here, with
// names of one- and three-byte characters), saved and saved again on each
// way of replacing: every save succeeds and leaves the target alone in its
// folder, also after a complete file of a killed save was left under its
// pending name.
TEST_F(SaveWays, NamesOfAnyLengthCanBeSaved) {
    const std::string folder = Folder("long");
    ASSERT_EQ(::pathconf(folder.c_str(), _PC_NAME_MAX), 255) << "the test's folder takes other lengths";
    std::vector<std::string> names;
    for (const std::size_t length : {200u, 240u, 241u, 247u, 248u, 250u, 255u})
        names.push_back(std::string(length - 4, 'w') + ".txt");
    std::string wide;  // 83 three-byte characters and ".txt": 253 bytes
    for (int i = 0; i < 83; ++i) wide += "\xe6\xb3\xa2";
    names.push_back(wide + ".txt");
    for (const Way way : {Way::Unnamed, Way::NamedOnly}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes" + (way == Way::Unnamed ? ", unnamed" : ", named"));
            for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
            const std::string target = folder + "/" + name;
            WriteBytes(target, "old");
            const std::string pending = PendingSaveName(name);
            EXPECT_LE(pending.size(), 255u);
            // A name cut short is cut between characters.
            const std::size_t cut = pending.find('~');
            if (name == wide + ".txt" && cut != std::string::npos) {
                EXPECT_EQ((cut - 1) % 3, 0u) << pending;
            }
            WriteBytes(folder + "/" + pending, "left by a killed save");
            UseWay(way);
            for (const char* content : {"first", "second"}) {
                std::string reason;
                EXPECT_TRUE(SaveFileSafely(
                    target, [content](ByteSink& s) { return s.Write(content, std::strlen(content)); }, reason))
                    << reason;
                EXPECT_EQ(ReadBytes(target), content);
                EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{name});
            }
        }
    }
}

// A size limit smaller than the new content (RLIMIT_FSIZE, in a process of
// its own whose SIGXFSZ does what it does by default) on each way of
// saving: the save is a failure with the reason EFBIG, never the end of the
// process; the old file stays whole and the folder gains nothing.
TEST_F(SaveWays, AFileSizeLimitIsAToldFailureOnEveryWay) {
    enum Kind { Unnamed, NamedOnly, InPlace };
    const char* const names[] = {"unnamed file", "named file", "in place"};
    constexpr rlim_t kLimit = 64 * 1024;
    HandToOrdinaryUser(TempFolder());
    for (const Kind kind : {Unnamed, NamedOnly, InPlace}) {
        SCOPED_TRACE(names[kind]);
        const std::string folder = Folder(std::string("limit") + std::to_string(kind));
        HandToOrdinaryUser(folder);
        const std::string target = folder + "/file.txt";
        const std::string old(3000, 'o');
        WriteBytes(target, old);
        HandToOrdinaryUser(target);
        if (kind == InPlace) {
            ASSERT_EQ(::link(target.c_str(), (folder + "/second").c_str()), 0);
        }
        UseWay(kind == NamedOnly ? Way::NamedOnly : Way::Unnamed);
        const auto got = RunAsOrdinaryUser([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            SaveOutcome outcome;
            const std::string block(1024, 'n');
            const bool saved = SaveFileSafely(
                target,
                [&block](ByteSink& s) {
                    for (int i = 0; i < 256; ++i)
                        if (!s.Write(block.data(), block.size())) return false;
                    return true;
                },
                outcome);
            return std::string(saved ? "saved" : "failed: " + outcome.reason) +
                   (outcome.changed ? ", changed" : "");
        });
        EXPECT_EQ(got.value_or("the process ended"), "failed: " + std::string(std::strerror(EFBIG)));
        EXPECT_TRUE(ReadBytes(target) == old) << ReadBytes(target).size() << " bytes";
        EXPECT_EQ(FolderEntries(folder), kind == InPlace ? (std::vector<std::string>{"file.txt", "second"})
                                                         : std::vector<std::string>{"file.txt"});
    }
}

// The set-user-ID, set-group-ID and sticky bits of a file (its owner's, in
// the owner's group) stay through a save by its owner (an ordinary user,
// whose write to a file takes the first two away), on each way of saving.
TEST_F(SaveWays, SpecialModeBitsAreKeptOnEveryWay) {
    enum Kind { Unnamed, NamedOnly, SecondName, ReadOnlyFolder };
    const char* const names[] = {"unnamed file", "named file", "in place, second name",
                                 "in place, read-only folder"};
    const mode_t modes[] = {04755, 02775, 01644, 06754, 07777};
    HandToOrdinaryUser(TempFolder());
    int n = 0;
    for (const Kind kind : {Unnamed, NamedOnly, SecondName, ReadOnlyFolder}) {
        for (const mode_t mode : modes) {
            SCOPED_TRACE(std::string(names[kind]) + ", mode " + std::to_string(mode >> 9) +
                         std::to_string((mode >> 6) & 7) + std::to_string((mode >> 3) & 7) +
                         std::to_string(mode & 7));
            const std::string folder = Folder("bits" + std::to_string(++n));
            HandToOrdinaryUser(folder);
            const std::string target = folder + "/tool.txt";
            WriteBytes(target, "old content");
            HandToOrdinaryUser(target);
            ASSERT_EQ(::chmod(target.c_str(), mode), 0);
            ASSERT_EQ(LstatOf(target).st_mode & 07777, mode);
            if (kind == SecondName) {
                ASSERT_EQ(::link(target.c_str(), (folder + "/second").c_str()), 0);
            }
            if (kind == ReadOnlyFolder) {
                ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            }
            const ino_t before = LstatOf(target).st_ino;
            UseWay(kind == NamedOnly ? Way::NamedOnly : Way::Unnamed);
            const auto got = RunAsOrdinaryUser([&] {
                SaveOutcome outcome;
                const bool saved =
                    SaveFileSafely(target, [](ByteSink& s) { return s.Write("new", 3); }, outcome);
                return std::string(saved ? "saved" : "failed: " + outcome.reason) +
                       (outcome.inPlace ? " in place" : "");
            });
            ::chmod(folder.c_str(), 0755);
            const bool inPlace = kind == SecondName || kind == ReadOnlyFolder;
            EXPECT_EQ(got.value_or(""), inPlace ? "saved in place" : "saved");
            EXPECT_EQ(ReadBytes(target), "new");
            const struct stat after = LstatOf(target);
            EXPECT_EQ(after.st_ino == before, inPlace);
            EXPECT_EQ(after.st_mode & 07777, mode);
            EXPECT_EQ(after.st_uid, ChildUid());
            EXPECT_EQ(after.st_gid, ChildGid());
        }
    }
}

}  // namespace
