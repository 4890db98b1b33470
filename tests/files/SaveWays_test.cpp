// Each format's Save on the ways a save puts its new file in place, seen
// through the system calls it makes (SetSaveCallHook): an unnamed file named
// and moved over the target, or on file systems without unnamed files a
// named temporary file renamed over it. A path that is a symbolic link saves
// the file the link names and keeps the link; a save cut short by an
// exception leaves nothing and says so.
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/SaveMessages.h"
#include "tests/files/FileFixture.h"
#include "tests/files/SaveFormats.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SaveCallLog.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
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

class SaveWays : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        digital::ResetDigitDocuments();
        calls_.emplace(PathOf("calls.log"));
    }
    void TearDown() override {
        calls_.reset();
        digital::ResetDigitDocuments();
        FileTest::TearDown();
    }

    void Fail(const char* call, int error) { calls_->Fail(call, error); }
    void ClearFailures() { calls_->Clear(); }
    void UseWay(Way way) { calls_->UseWay(way); }
    std::vector<std::string> TakeCalls() { return calls_->TakeCalls(); }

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

    std::optional<SaveCallLog> calls_;
};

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
            ClearFailures();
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

}  // namespace
