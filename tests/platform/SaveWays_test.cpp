// The ways a save puts its new file in place, on the real file system and
// seen through the system calls it makes (SetSaveCallHook): an unnamed file
// named and moved over the target, or on file systems without unnamed files
// a named temporary file renamed over it, or the file written through itself
// where it may not be replaced. Each way puts the data on disk before the
// file takes the target's name, leaves nothing of its own behind, and on
// failure leaves the old file as it was.
#include "platform/SafeWrite.h"
#include "tests/platform/SafeWriteFixture.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SaveCallLog.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon::platform;

namespace {

namespace fs = std::filesystem;
using namespace ordinary_user;

class SaveWays : public SafeWriteTest {
protected:
    void SetUp() override {
        SafeWriteTest::SetUp();
        // The ordinary user must reach the test's folders.
        HandToOrdinaryUser(TempFolder());
        calls_.emplace(PathOf("calls.log"));
    }
    void TearDown() override {
        calls_.reset();
        SafeWriteTest::TearDown();
    }

    void Fail(const char* call, int error) { calls_->Fail(call, error); }
    void ClearFailures() { calls_->Clear(); }
    void UseWay(Way way) { calls_->UseWay(way); }
    std::vector<std::string> TakeCalls() { return calls_->TakeCalls(); }

    // A folder of the ordinary user's with nothing in it, with `mode`.
    std::string Folder(const std::string& name, mode_t mode = 0755) {
        const std::string folder = PathOf(name);
        MakeOrdinaryUserFolder(folder, mode, lockedFolders_);
        return folder;
    }

    // A file of the ordinary user's holding `bytes`, with `mode`.
    static void UserFile(const std::string& path, const std::string& bytes, mode_t mode) {
        MakeOrdinaryUserFile(path, bytes, mode);
    }

private:
    std::optional<SaveCallLog> calls_;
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
            ClearFailures();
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
// rewritten, and keeps its names; the copy of its old content stays, the
// user's alone, and is named.
TEST_F(SaveWays, AFailedWriteOrSyncInPlaceIsAFailedSave) {
    const std::string folder = Folder("linked");
    const std::string target = folder + "/file.csv", second = folder + "/second.csv";
    for (const char* call : {"write", "sync"}) {
        SCOPED_TRACE(call);
        fs::remove(second);
        WriteBytes(target, "old content");
        ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
        const ino_t before = LstatOf(target).st_ino;
        ClearFailures();
        Fail(call, EIO);
        TakeCalls();
        SaveOutcome outcome;
        const bool saved = SaveFileSafely(
            target, [](ByteSink& s) { return s.Write("new content, longer than the old", 32); }, outcome);
        EXPECT_FALSE(saved);
        EXPECT_EQ(outcome.reason, std::strerror(EIO));
        EXPECT_TRUE(outcome.inPlace);
        EXPECT_TRUE(outcome.changed);  // from the first byte on
        EXPECT_FALSE(outcome.stopped);
        // The old content is copied and on disk, and named, before the file's first byte changes.
        const std::string copied = "open-copy reserve-copy copy sync-copy reserve name-copy write";
        EXPECT_EQ(Joined(TakeCalls()), std::string(call) == "write" ? copied : copied + " truncate sync");
        EXPECT_EQ(FolderEntries(CopyFolder()), std::vector<std::string>{fs::path(outcome.keptCopy).filename()});
        EXPECT_EQ(outcome.keptCopy.rfind(CopyFolder() + "/file.csv~", 0), 0u) << outcome.keptCopy;
        EXPECT_EQ(ReadBytes(outcome.keptCopy), "old content");
        EXPECT_EQ(LstatOf(outcome.keptCopy).st_mode & 07777, 0600u);
        fs::remove(outcome.keptCopy);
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
    EXPECT_EQ(Joined(TakeCalls()),
              "open-unnamed open-named open-copy reserve-copy copy sync-copy reserve name-copy write truncate sync");
    EXPECT_EQ(ReadBytes(target), "new content");
    const struct stat after = LstatOf(target);
    EXPECT_EQ(after.st_ino, before);
    EXPECT_EQ(after.st_uid, 65533u);
    EXPECT_EQ(after.st_gid, 65533u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file.csv"});
}

// A file written through itself (it has a second name): its new content's
// space is reserved before the first byte changes. A file system that
// refuses the space (full, or over a quota) fails the save with the file as
// it was and no copy of its old content left; one that cannot reserve space
// is written without; the content written, the file is cut to its length.
TEST_F(SaveWays, InPlaceTheSpaceIsReservedBeforeTheFileChanges) {
    struct Case {
        const char* call;
        int error;
        bool saved;
        bool changed;
        const char* calls;
    };
    const Case cases[] = {
        {"reserve", ENOSPC, false, false, "open-copy reserve-copy copy sync-copy reserve"},
        {"reserve", EDQUOT, false, false, "open-copy reserve-copy copy sync-copy reserve"},
        {"reserve", EOPNOTSUPP, true, true,
         "open-copy reserve-copy copy sync-copy reserve name-copy write truncate sync"},
        {"truncate", EIO, false, true, "open-copy reserve-copy copy sync-copy reserve name-copy write truncate"},
    };
    const std::string folder = Folder("linked");
    const std::string target = folder + "/file.csv", second = folder + "/second.csv";
    const std::string old = "old content, longer than the new one";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " fails with " + std::strerror(c.error));
        fs::remove(second);
        WriteBytes(target, old);
        ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
        ClearFailures();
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
        // Only a write that changed the file and failed leaves the copy of the old content.
        const std::vector<std::string> copies = FolderEntries(CopyFolder());
        EXPECT_EQ(copies.size(), !c.saved && c.changed ? 1u : 0u);
        for (const auto& copy : copies) fs::remove(CopyFolder() + "/" + copy);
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
// its own that ignores SIGXFSZ) on each way of saving: the save is a failure
// with the reason EFBIG; the old file stays whole and the folder gains
// nothing.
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
            // As the program does from its start.
            std::signal(SIGXFSZ, SIG_IGN);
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

// Which way a save takes, by what is at the path: a new file for a single
// name in a folder the user may write (also when reached through a symbolic
// link, which stays a link); the file itself where the folder takes no new
// file or no rename, where the file has a second name, or where it is
// another user's (a new file could not be given its owner). The mode, owner
// and group are kept either way.
TEST_F(SaveWays, OnlyFilesThatCannotBeReplacedAreWrittenInPlace) {
    struct Case {
        const char* what;
        mode_t folderMode;
        bool secondName;
        bool throughLink;
        bool othersFile;  // owned by another user, writable by all (needs the superuser to make)
        bool inPlace;
    };
    const Case cases[] = {
        {"single name, writable folder", 0755, false, false, false, false},
        {"through a link, writable folder", 0755, false, true, false, false},
        {"through a link, read-only folder", 0555, false, true, false, true},
        {"through a link, second name", 0755, true, true, false, true},
        {"read-only folder", 0555, false, false, false, true},
        {"read-only folder, second name", 0555, true, false, false, true},
        {"another's file in a sticky shared folder", 01777, false, false, true, true},
        {"another's file in the user's own folder", 0755, false, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.othersFile && !ordinary_user::TestsRunAsSuperuser()) continue;
        const std::string folder = Folder("case" + std::to_string(++n), 0755);
        const std::string path = folder + "/file.txt";
        const std::string old = "old content, longer than the new one";
        UserFile(path, old, c.othersFile ? 0666 : 0604);
        if (c.othersFile) {
            ASSERT_EQ(::chown(path.c_str(), ordinary_user::kUid - 1, ordinary_user::kGid - 1), 0);
            if (c.folderMode & S_ISVTX) {
                ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
            }
        }
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), (folder + "/second").c_str()), 0);
        }
        const std::string link = PathOf("link" + std::to_string(n));
        if (c.throughLink) {
            ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if ((c.folderMode & S_IWUSR) == 0) lockedFolders_.push_back(folder);
        const struct stat before = LstatOf(path);

        const auto got = RunAsOrdinaryUser([&] {
            SaveOutcome outcome;
            const bool saved = SaveFileSafely(c.throughLink ? link : path,
                                              [](ByteSink& s) { return s.Write("new", 3); }, outcome);
            return std::string(saved ? "saved" : "failed: " + outcome.reason) +
                   (outcome.inPlace ? " in place" : "");
        });
        EXPECT_EQ(got.value_or(""), c.inPlace ? "saved in place" : "saved");
        EXPECT_EQ(ReadBytes(path), "new");
        const struct stat after = LstatOf(path);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        if (c.secondName) {
            EXPECT_EQ(ReadBytes(folder + "/second"), "new");
        }
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(fs::read_symlink(link), path);
        }
        std::vector<std::string> entries{"file.txt"};
        if (c.secondName) entries.push_back("second");
        EXPECT_EQ(FolderEntries(folder), entries);
    }
}

// The file-level guard under the commands: mode bits without any write
// permission refuse, whoever runs the program; a file with one write bit is
// replaced and keeps its mode.
TEST_F(SaveWays, SafeSaveRefusesByTheModeBits) {
    struct Case {
        mode_t mode;
        bool refused;
    };
    const Case cases[] = {{0444, true}, {0400, true}, {0555, true}, {0000, true},
                          {0644, false}, {0600, false}, {0200, false}};
    const std::string folder = Folder("modes");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        const std::string path = folder + "/m.txt";
        ::chmod(path.c_str(), 0644);
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::string reason;
        const bool saved = SaveFileSafely(path, [](ByteSink& s) { return s.Write("new", 3); }, reason);
        EXPECT_EQ(saved, !c.refused) << reason;
        if (c.refused) {
            EXPECT_NE(reason.find("write-protected"), std::string::npos) << reason;
        }
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        ::chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadBytes(path), c.refused ? "old" : "new");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"m.txt"});
    }
}

}  // namespace
