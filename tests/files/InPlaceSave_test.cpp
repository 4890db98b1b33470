// Saving a file that may not be replaced by rename, run as an ordinary user
// on real files: a file of the user's own in a folder the user may not write,
// and a file with more than one name, are written through themselves (same
// inode, mode, owner and names); a save that cannot have the space or the
// size it needs leaves the file as it was and says so, and keeps the
// document changed. Everywhere else a save still replaces the file by a new
// one.
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/SaveMessages.h"
#include "tests/files/FileFixture.h"
#include "tests/files/SaveFormats.h"
#include "tests/support/OrdinaryUser.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

namespace fs = std::filesystem;
using namespace quillon::files::test;
using platform::MsgAnswer;
using platform::SaveFileSafely;
using platform::SaveOutcome;

// What the ordinary user's save did, seen from inside its process.
struct Report {
    bool saved = false;
    bool modified = false;
    std::string filePath;
    std::vector<std::string> messages;
};

std::string Encode(const Report& r) {
    std::string s = std::string(r.saved ? "1" : "0") + (r.modified ? "1" : "0") + r.filePath + '\x1e';
    for (const auto& m : r.messages) s += m + '\x1e';
    return s;
}

Report Decode(const std::string& s) {
    Report r;
    if (s.size() < 2) return r;
    r.saved = s[0] == '1';
    r.modified = s[1] == '1';
    std::size_t at = 2;
    std::vector<std::string> parts;
    for (std::size_t end; (end = s.find('\x1e', at)) != std::string::npos; at = end + 1)
        parts.push_back(s.substr(at, end - at));
    if (!parts.empty()) {
        r.filePath = parts.front();
        r.messages.assign(parts.begin() + 1, parts.end());
    }
    return r;
}

class InPlaceSave : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        digital::ResetDigitDocuments();
        // The ordinary user must reach the test's folders.
        HandToOrdinaryUser(TempFolder());
        HandToOrdinaryUser(TempFolder() + "/program");
    }
    void TearDown() override {
        for (const auto& folder : lockedFolders_) ::chmod(folder.c_str(), 0755);
        for (const auto& mount : mounts_) ::umount2(mount.c_str(), MNT_DETACH);
        digital::ResetDigitDocuments();
        FileTest::TearDown();
    }

    // A folder of the ordinary user's, with `mode`.
    std::string Folder(const std::string& name, mode_t mode) {
        const std::string folder = PathOf(name);
        MakeOrdinaryUserFolder(folder, mode, lockedFolders_);
        return folder;
    }

    // A file of the ordinary user's holding `bytes`, with `mode`.
    static void UserFile(const std::string& path, const std::string& bytes, mode_t mode) {
        MakeOrdinaryUserFile(path, bytes, mode);
    }

    static Report Seen(const Format& f, bool saved) {
        Report r;
        r.saved = saved;
        r.modified = f.analog ? AnalogWaves[0].Modified : digital::DigitWaves[0].Modified;
        r.filePath = f.analog ? AnalogWaves[0].FilePath : digital::DigitWaves[0].FilePath;
        return r;
    }

    // The format's Save run by the ordinary user, whose files may grow to
    // `sizeLimit` bytes (none when 0); `boxes` message boxes are answered Ok.
    // SIGXFSZ is ignored, as the program does from its start.
    // `prepare` runs first in the user's process.
    Report SaveAsUser(const Format& f, rlim_t sizeLimit = 0, int boxes = 0,
                      const std::function<void()>& prepare = {}) {
        const auto got = RunAsOrdinaryUser([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            if (prepare) prepare();
            if (sizeLimit > 0) {
                struct rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = sizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            for (int i = 0; i < boxes; ++i) messages->Expect(MsgAnswer::Ok);
            Report r = Seen(f, Save(f));
            for (const auto& box : messages->shown) r.messages.push_back(box.text);
            return Encode(r);
        });
        return got ? Decode(*got) : Report{};
    }

    // Old content longer than the new, so that a write that does not empty
    // the file first leaves a tail that shows.
    static std::string OldContent(const std::string& next) { return std::string(next.size() + 500, '#'); }

    // A small file system of its own (tmpfs of `bytes`), the ordinary
    // user's; empty when it cannot be made.
    std::string SmallFileSystem(const std::string& name, std::size_t bytes) {
        const std::string folder = PathOf(name);
        fs::create_directories(folder);
        const std::string size = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return {};
        mounts_.push_back(folder);
        HandToOrdinaryUser(folder);
        return folder;
    }

    // Fills the file system of `folder` with a file `filler` until
    // `leave` bytes or fewer are free.
    static void FillUpTo(const std::string& folder, const std::string& filler, std::size_t leave) {
        struct statvfs st {};
        ASSERT_EQ(::statvfs(folder.c_str(), &st), 0);
        const std::size_t free = static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
        ASSERT_GT(free, leave);
        WriteBytes(filler, std::string(free - leave, 'f'));
        ASSERT_EQ(::statvfs(folder.c_str(), &st), 0);
        ASSERT_LE(static_cast<std::size_t>(st.f_bavail) * st.f_frsize, leave);
    }

    std::vector<std::string> lockedFolders_;
    std::vector<std::string> mounts_;
};

// Each format's Save of a file that may not be replaced by rename: the file
// itself holds the new bytes, whole and alone (no old tail), under the same
// inode, mode, owner and every name; the folder gains nothing; the document
// is saved.
TEST_F(InPlaceSave, EveryFormatIsWrittenThroughTheFileItself) {
    enum Place { ReadOnlyFolder, SecondName };
    for (const Place place : {ReadOnlyFolder, SecondName}) {
        for (const Format& f : kFormats) {
            const bool locked = place == ReadOnlyFolder;
            SCOPED_TRACE(std::string(f.name) + (locked ? " in a read-only folder" : " with a second name"));
            const std::string folder = Folder(std::string(locked ? "shared-" : "linked-") + f.name, 0755);
            const std::string path = folder + "/" + f.name;
            const std::string other = folder + "/other-name";
            PutDocument(f, path, MakeWave(64, 40), 256);
            const std::string next = Expected(f);
            UserFile(path, OldContent(next), 0620);
            if (locked) {
                ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
                lockedFolders_.push_back(folder);
            } else {
                ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
            }
            const struct stat before = LstatOf(path);

            const Report r = SaveAsUser(f);
            EXPECT_TRUE(r.saved);
            EXPECT_FALSE(r.modified);
            EXPECT_EQ(r.filePath, path);
            EXPECT_TRUE(r.messages.empty()) << (r.messages.empty() ? "" : r.messages.front());

            EXPECT_TRUE(ReadBytes(path) == next) << ReadBytes(path).size() << " bytes, not " << next.size();
            const struct stat after = LstatOf(path);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & 07777, 0620u);
            EXPECT_EQ(after.st_uid, ordinary_user::ChildUid());
            EXPECT_EQ(after.st_gid, ordinary_user::ChildGid());
            EXPECT_EQ(after.st_nlink, locked ? 1u : 2u);
            EXPECT_EQ(LstatOf(folder).st_mode & 07777, locked ? 0555u : 0755u);
            if (locked) {
                EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{f.name});
            } else {
                EXPECT_TRUE(ReadBytes(other) == next) << "the second name keeps the old content";
                EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"other-name", f.name}));
            }
        }
    }
}

// An in-place save whose content exceeds the size the process may write
// (100 bytes): the file is left as it was (never emptied, never partly
// written) and the message says so with the reason; the document keeps its
// file and its changes.
TEST_F(InPlaceSave, AnInPlaceSavePastTheSizeLimitLeavesTheFileAsItWas) {
    constexpr rlim_t kLimit = 100;
    for (const int language : {LanguageEnglish, LanguageChinese}) {
        for (const Format& f : kFormats) {
            SCOPED_TRACE(std::string(f.name) + " in language " + std::to_string(language));
            LanguageIndex = language;
            const std::string folder =
                Folder("shared-" + std::to_string(language) + "-" + f.name, 0755);
            const std::string path = folder + "/" + f.name;
            PutDocument(f, path, MakeWave(64, 40), 256);
            const std::string next = Expected(f);
            ASSERT_GT(next.size(), kLimit);
            const std::string old(kLimit - 10, '#');
            UserFile(path, old, 0640);
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            lockedFolders_.push_back(folder);
            const struct stat before = LstatOf(path);

            const Report r = SaveAsUser(f, kLimit, 1);
            EXPECT_FALSE(r.saved);
            EXPECT_TRUE(r.modified);
            EXPECT_EQ(r.filePath, path);
            const std::string expected =
                language == LanguageEnglish
                    ? "The file could not be saved: " + path + "\n" + std::strerror(EFBIG) +
                          "\nThe file on disk was not changed."
                    : "文件无法保存：" + path + "\n" + std::strerror(EFBIG) + "\n磁盘上的文件未被改动。";
            EXPECT_EQ(r.messages, std::vector<std::string>{expected});
            EXPECT_EQ(ReadBytes(path), old);
            const struct stat after = LstatOf(path);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & 07777, 0640u);
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{f.name});
        }
    }
}

// Each way of writing in place (a read-only folder, a second name, another
// user's file) on a real, nearly full file system: a save that would need
// more space than is free fails, says the file was not changed, leaves its
// bytes as they were and the document changed; once space is freed the
// same save succeeds through the file itself, keeping its inode, owner and
// names.
TEST_F(InPlaceSave, OnAFullDiskTheFileIsLeftWhole) {
    if (!ordinary_user::TestsRunAsSuperuser()) GTEST_SKIP() << "mounting a small file system needs the superuser";
    enum Place { ReadOnlyFolder, SecondName, OthersFile };
    const char* const names[] = {"read-only folder", "second name", "another user's file"};
    const Format& f = kFormats[0];
    for (const Place place : {ReadOnlyFolder, SecondName, OthersFile}) {
        SCOPED_TRACE(names[place]);
        const std::string disk = SmallFileSystem("disk" + std::to_string(place), 256 * 1024);
        if (disk.empty()) GTEST_SKIP() << "no tmpfs could be mounted: " << std::strerror(errno);
        const std::string folder = disk + "/waves";
        fs::create_directories(folder);
        HandToOrdinaryUser(folder);
        const std::string path = folder + "/" + f.name;
        PutDocument(f, path, MakeWave(3000, 3000), 0);
        const std::string next = Expected(f);
        ASSERT_GT(next.size(), 20000u);
        const std::string old(4096, '#');
        UserFile(path, old, place == OthersFile ? 0666 : 0640);
        if (place == OthersFile) {
            ASSERT_EQ(::chown(path.c_str(), ordinary_user::kUid - 1, ordinary_user::kGid - 1), 0);
        }
        if (place == SecondName) {
            ASSERT_EQ(::link(path.c_str(), (folder + "/second").c_str()), 0);
        }
        FillUpTo(folder, disk + "/filler", 8192);
        if (place == ReadOnlyFolder) {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            lockedFolders_.push_back(folder);
        }
        const struct stat before = LstatOf(path);

        const Report full = SaveAsUser(f, 0, 1);
        EXPECT_FALSE(full.saved);
        EXPECT_TRUE(full.modified);
        EXPECT_EQ(full.messages, std::vector<std::string>{"The file could not be saved: " + path + "\n" +
                                                          std::strerror(ENOSPC) +
                                                          "\nThe file on disk was not changed."});
        EXPECT_TRUE(ReadBytes(path) == old) << ReadBytes(path).size() << " bytes";

        fs::remove(disk + "/filler");
        const Report fits = SaveAsUser(f);
        EXPECT_TRUE(fits.saved);
        EXPECT_FALSE(fits.modified);
        EXPECT_TRUE(fits.messages.empty()) << (fits.messages.empty() ? "" : fits.messages.front());
        EXPECT_TRUE(ReadBytes(path) == next) << ReadBytes(path).size() << " bytes, not " << next.size();
        const struct stat after = LstatOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(FolderEntries(folder), place == SecondName ? (std::vector<std::string>{"second", f.name})
                                                             : std::vector<std::string>{f.name});
    }
}

// Kills the writing child of the next in-place save of this process: at the
// named step, or (`step` empty) at its second write into the file, once the
// first wrote some of it.
void KillWriterAt(const std::string& step) {
    const pid_t saver = ::getpid();
    if (!step.empty()) {
        platform::SetSaveStepHook([saver, step](const char* reached) {
            if (::getpid() != saver && step == reached) ::kill(::getpid(), SIGKILL);
        });
        return;
    }
    platform::SetSaveCallHook([saver, writes = 0](const char* call, const std::function<long()>& made) mutable {
        if (::getpid() != saver && std::string(call) == "write" && ++writes == 2) ::kill(::getpid(), SIGKILL);
        return made();
    });
}

// The Save of an inverted wave (1,048,576 points) over a file that may not be
// replaced (in a read-only folder, or with a second name), its writing child
// killed, in either language. Before the first byte: the message says the
// writing process was stopped and the file not changed; the file keeps its
// bytes and no copy is left. Halfway: it says the file may now be incomplete
// and names the copy of the old content, which holds the old bytes; the
// document stays changed. Once the save is made again it ends, and leaves no
// copy.
TEST_F(InPlaceSave, AStoppedWriteSaysSoAndNamesTheCopyOfTheOldContent) {
    UseInstrument(InstrumentNornC);
    const Format& f = kFormats[0];
    enum Place { ReadOnlyFolder, SecondName };
    const std::string copies = TempFolder() + "/cache/Quillon";
    int n = 0;
    for (const Place place : {ReadOnlyFolder, SecondName}) {
        for (const int language : {LanguageEnglish, LanguageChinese}) {
            for (const bool halfway : {false, true}) {
                SCOPED_TRACE(std::string(place == ReadOnlyFolder ? "read-only folder" : "second name") +
                             (halfway ? ", killed halfway" : ", killed before the first byte") + ", language " +
                             std::to_string(language));
                LanguageIndex = language;
                const bool english = language == LanguageEnglish;
                const std::string folder = Folder("stopped" + std::to_string(++n), 0755);
                const std::string path = folder + "/" + f.name;
                // Halfway needs a content longer than the pieces it is written in.
                const int points = halfway ? 1048576 : 4096;
                AnalogWaveRecord wave = MakeWave(points, points);
                for (int i = 0; i < wave.DataDots; ++i) wave.Points[i].Y = -wave.Points[i].Y;
                PutDocument(f, path, wave, 0);
                const std::string next = Expected(f);
                const std::string old = OldContent(next);
                UserFile(path, old, 0640);
                if (place == ReadOnlyFolder) {
                    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
                    lockedFolders_.push_back(folder);
                } else {
                    ASSERT_EQ(::link(path.c_str(), (folder + "/second").c_str()), 0);
                }

                const Report r = SaveAsUser(f, 0, 1, [halfway] { KillWriterAt(halfway ? "" : "overwrite"); });
                EXPECT_FALSE(r.saved);
                EXPECT_TRUE(r.modified);
                const std::vector<std::string> kept = fs::exists(copies) ? FolderEntries(copies)
                                                                         : std::vector<std::string>{};
                const std::string stopped = english
                                                ? "The file could not be saved: " + path +
                                                      "\nThe process writing the file was stopped before it finished."
                                                : "文件无法保存：" + path + "\n写入文件的进程在完成之前被终止。";
                if (!halfway) {
                    EXPECT_EQ(r.messages, std::vector<std::string>{stopped + (english ? "\nThe file on disk was not changed."
                                                                                      : "\n磁盘上的文件未被改动。")});
                    EXPECT_TRUE(ReadBytes(path) == old) << "the file was changed";
                    EXPECT_TRUE(kept.empty()) << kept.front();
                    continue;
                }
                ASSERT_EQ(kept.size(), 1u);
                const std::string copy = copies + "/" + kept[0];
                EXPECT_EQ(r.messages,
                          std::vector<std::string>{
                              stopped + (english ? "\nThe file on disk was being rewritten in place and may now be "
                                                   "incomplete.\nIts old content is kept in: " + copy
                                                 : "\n磁盘上的文件正在原处改写，现在可能不完整。\n其原来的内容保存在：" + copy)});
                EXPECT_TRUE(ReadBytes(copy) == old) << "the copy does not hold the old content";
                EXPECT_EQ(LstatOf(copy).st_mode & 07777, 0600u);
                EXPECT_EQ(LstatOf(copy).st_uid, ordinary_user::ChildUid());
                const std::string cut = ReadBytes(path);
                EXPECT_TRUE(cut != old && cut != next) << "the write was not cut halfway";

                fs::remove(copy);
                const Report again = SaveAsUser(f);
                EXPECT_TRUE(again.saved);
                EXPECT_TRUE(ReadBytes(path) == next) << "the save made again did not write the file";
                EXPECT_EQ(FolderEntries(copies), std::vector<std::string>{});
            }
        }
    }
}

// The copy of the old content cannot be made, before the file changes: the
// user's cache folder is on a full disk, or is no folder. The save is refused
// saying so, in either language, naming the folder; the file keeps its
// bytes and nothing is left there.
TEST_F(InPlaceSave, AnOldContentThatCannotBeCopiedRefusesTheSave) {
    const Format& f = kFormats[0];
    const std::string cache = TempFolder() + "/cache";
    int n = 0;
    for (const bool fullDisk : {true, false}) {
        if (fullDisk && !ordinary_user::TestsRunAsSuperuser()) continue;
        for (const int language : {LanguageEnglish, LanguageChinese}) {
            SCOPED_TRACE(std::string(fullDisk ? "full disk" : "no folder") + ", language " + std::to_string(language));
            LanguageIndex = language;
            fs::remove_all(cache);
            const std::string folder = Folder("nocopy" + std::to_string(++n), 0755);
            const std::string path = folder + "/" + f.name;
            PutDocument(f, path, MakeWave(3000, 3000), 0);
            const std::string old(200000, '#');
            UserFile(path, old, 0640);
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            lockedFolders_.push_back(folder);
            int error = ENOTDIR;
            if (fullDisk) {
                const std::string disk = SmallFileSystem("cache", 64 * 1024);
                if (disk.empty()) GTEST_SKIP() << "no tmpfs could be mounted: " << std::strerror(errno);
                error = ENOSPC;
            } else {
                WriteBytes(cache, "a file where the cache folder would be");
            }

            const Report r = SaveAsUser(f, 0, 1);
            EXPECT_FALSE(r.saved);
            EXPECT_TRUE(r.modified);
            const std::string copies = cache + "/Quillon";
            EXPECT_EQ(r.messages,
                      std::vector<std::string>{
                          language == LanguageEnglish
                              ? "The file could not be saved: " + path + "\nIts old content could not be copied to " +
                                    copies + ": " + std::strerror(error) +
                                    "\nNothing was left there, and the file on disk was not changed."
                              : "文件无法保存：" + path + "\n无法将其原来的内容复制到 " + copies + "：" +
                                    std::strerror(error) + "\n那里没有留下任何文件，磁盘上的文件未被改动。"});
            EXPECT_TRUE(ReadBytes(path) == old) << "the file was changed";
            if (fullDisk) {
                EXPECT_EQ(FolderEntries(copies), std::vector<std::string>{});
                ::umount2(cache.c_str(), MNT_DETACH);
                mounts_.pop_back();
            }
        }
    }
}

// A producer that fails, before its first byte or after some, leaves a file
// written in place as it was (its whole content is made before the file is
// touched), and the message says nothing changed.
TEST_F(InPlaceSave, AProducerThatFailsLeavesTheFileAsItWas) {
    const std::string folder = Folder("shared", 0755);
    const std::string path = folder + "/file.txt";
    UserFile(path, "old content", 0644);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    lockedFolders_.push_back(folder);
    for (const bool writeFirst : {false, true}) {
        SCOPED_TRACE(writeFirst ? "fails after a byte" : "fails at once");
        const auto got = RunAsOrdinaryUser([&] {
            SaveOutcome outcome;
            const bool saved = SaveFileSafely(
                path, [writeFirst](ByteSink& s) { return writeFirst && s.Write("n", 1) && false; }, outcome);
            if (outcome.reason.empty()) outcome.reason = "Nothing could be made";
            return std::string(saved ? "saved" : SaveFailedText("PATH", outcome, false));
        });
        EXPECT_EQ(got.value_or(""),
                  "The file could not be saved: PATH\nNothing could be made\nThe file on disk was not changed.");
        EXPECT_EQ(ReadBytes(path), "old content");
    }
}

// The message of a save that failed while replacing by rename: the file that
// was there is unchanged and the message says so, in either language.
TEST_F(InPlaceSave, AFailedReplacementSaysTheFileWasNotChanged) {
    for (const int language : {LanguageEnglish, LanguageChinese}) {
        for (const Format& f : kFormats) {
            SCOPED_TRACE(std::string(f.name) + " in language " + std::to_string(language));
            LanguageIndex = language;
            const std::string folder = Folder("own-" + std::to_string(language) + "-" + f.name, 0755);
            const std::string path = folder + "/" + f.name;
            PutDocument(f, path, MakeWave(64, 40), 256);
            UserFile(path, "old", 0640);
            const struct stat before = LstatOf(path);

            const Report r = SaveAsUser(f, 100, 1);
            EXPECT_FALSE(r.saved);
            EXPECT_TRUE(r.modified);
            const std::string expected =
                language == LanguageEnglish
                    ? "The file could not be saved: " + path + "\n" + std::strerror(EFBIG) +
                          "\nThe file on disk was not changed."
                    : "文件无法保存：" + path + "\n" + std::strerror(EFBIG) + "\n磁盘上的文件未被改动。";
            EXPECT_EQ(r.messages, std::vector<std::string>{expected});
            EXPECT_EQ(ReadBytes(path), "old");
            EXPECT_EQ(LstatOf(path).st_ino, before.st_ino);
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{f.name});
        }
    }
}

}  // namespace
