// Saving through SaveFileSafely when the saving process is killed: at any
// moment the folder holds the old file whole or the new file whole and
// nothing else.
#include "platform/SafeWrite.h"
#include "tests/platform/SafeWriteFixture.h"
#include "tests/support/OrdinaryUser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quillon::platform;

namespace {

namespace fs = std::filesystem;

// test can hold the saving process after any block and kill it there.
constexpr std::size_t kBlock = 128 * 1024;
constexpr int kBlocks = 64;

std::string NewContent() {
    std::string s;
    for (int i = 0; i < kBlocks; ++i) s.append(kBlock, static_cast<char>('A' + i % 26));
    return s;
}

// A save running in a child process, and the test's ends of its two pipes.
struct SavingChild {
    pid_t pid = -1;
    int progress = -1;  // 'b' after each block written, 'h' once held
    int release = -1;   // a byte written here lets a held child go on
};

class KilledSave : public SafeWriteTest {
protected:
    void SetUp() override {
        SafeWriteTest::SetUp();
        folder_ = PathOf("saves");
        fs::create_directories(folder_);
        target_ = folder_ + "/wave.txt";
    }

    void PutOldFile() {
        WriteBytes(target_, kOld);
        ::chmod(target_.c_str(), 0640);
    }

    // Saves in a child process, which runs `prepare` first. With `holdAfter`
    // blocks written (0 to kBlocks) the producer says 'h' and waits, before
    // its next block or its end, until the test releases it or kills it.
    // The progress pipe's write end goes to every process the save makes:
    // once all have ended, its read end sees the pipe's end (AllEnded).
    SavingChild SaveInChild(int holdAfter = -1, const std::function<void()>& prepare = {}) {
        int progress[2], release[2];
        EXPECT_EQ(::pipe(progress), 0);
        EXPECT_EQ(::pipe(release), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(progress[0]);
            ::close(release[1]);
            if (prepare) prepare();
            const int report = progress[1];
            const int wait = release[0];
            auto produce = [report, wait, holdAfter](ByteSink& sink) {
                std::string block;
                for (int i = 0;; ++i) {
                    if (i == holdAfter) {
                        char go = 0;
                        if (::write(report, "h", 1) != 1 || ::read(wait, &go, 1) != 1) return false;
                    }
                    if (i == kBlocks) return true;
                    block.assign(kBlock, static_cast<char>('A' + i % 26));
                    if (!sink.Write(block.data(), block.size())) return false;
                    if (::write(report, "b", 1) != 1) return false;
                }
            };
            std::string reason;
            const bool ok = SaveFileSafely(target_, produce, reason);
            ::_exit(ok ? 0 : 1);
        }
        EXPECT_GT(pid, 0);
        ::close(progress[1]);
        ::close(release[0]);
        return {pid, progress[0], release[1]};
    }

    // The blocks the child wrote before it held; -1 when it ended first.
    static int BlocksBeforeHold(const SavingChild& child) {
        int blocks = 0;
        for (char seen = 0; ::read(child.progress, &seen, 1) == 1;) {
            if (seen == 'h') return blocks;
            ++blocks;
        }
        return -1;
    }

    static void Release(const SavingChild& child) { EXPECT_EQ(::write(child.release, "g", 1), 1); }

    static int WaitFor(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // Waits until every process of the save has ended, then closes the pipes.
    static void AllEnded(const SavingChild& child) {
        char buffer[256];
        while (::read(child.progress, buffer, sizeof buffer) > 0) {
        }
        ::close(child.progress);
        ::close(child.release);
    }

    // The folder holds the target alone, whole: old or new, in the old mode.
    void ExpectOldOrNewAlone(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"wave.txt"});
        const std::string bytes = ReadBytes(target_);
        EXPECT_TRUE(bytes == kOld || bytes == newContent_) << "a file of " << bytes.size() << " bytes";
        struct stat st {};
        ::stat(target_.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }

    const std::string kOld = "the old file, whole\r\n";
    const std::string newContent_ = NewContent();
    std::string folder_, target_;
};

// Held after every fourth block and killed there, the old file is there
// alone. Let go after the last block and killed at growing delays (while the
// file is put on disk, named and moved), the old or the new file is there
// alone; which of the two depends on how far the save got, and either is
// right.
TEST_F(KilledSave, AKillAtAnyMomentLeavesTheOldOrTheNewFileAndNothingElse) {
    PutOldFile();
    const SavingChild whole = SaveInChild();
    ASSERT_EQ(WaitFor(whole.pid), 0);
    AllEnded(whole);
    ExpectOldOrNewAlone("uninterrupted");
    ASSERT_TRUE(ReadBytes(target_) == newContent_) << "an uninterrupted save did not write the file";

    for (int blocks = 0; blocks <= kBlocks; blocks += 4) {
        const std::string what = "killed after " + std::to_string(blocks) + " blocks";
        PutOldFile();
        const SavingChild child = SaveInChild(blocks);
        ASSERT_EQ(BlocksBeforeHold(child), blocks) << what;
        ::kill(child.pid, SIGKILL);
        WaitFor(child.pid);
        AllEnded(child);
        ExpectOldOrNewAlone(what);
        EXPECT_EQ(ReadBytes(target_), kOld) << what;
    }
    for (int late = 0; late < 16; ++late) {
        const std::string what = "killed " + std::to_string(late * 250) + " us after the last block";
        PutOldFile();
        const SavingChild child = SaveInChild(kBlocks);
        ASSERT_EQ(BlocksBeforeHold(child), kBlocks) << what;
        Release(child);
        std::this_thread::sleep_for(std::chrono::microseconds(250 * late));
        ::kill(child.pid, SIGKILL);
        WaitFor(child.pid);
        AllEnded(child);
        ExpectOldOrNewAlone(what);
    }
}

// The saving process killed at each step of a save: before the complete file
// is named the old file stays; from then on the child that names and moves
// it ends its work, and the new file is there. Only when that child itself
// is killed between its two steps is the complete file left under the
// pending name, and the next save of the target removes it.
TEST_F(KilledSave, AKillAtEachStepLeavesTheOldOrTheNewFile) {
    enum Left { Old, New, Pending };
    struct Case {
        const char* step;
        bool namingChildKilled;
        Left left;
    };
    const Case cases[] = {{"write", false, Old},    {"sync", false, Old}, {"name", false, New},
                          {"replace", false, New}, {"replace", true, Pending}};
    const std::string pending = PendingSaveName("wave.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.namingChildKilled ? " (naming child killed)" : ""));
        PutOldFile();
        const std::string stopAt = c.step;
        const bool own = c.namingChildKilled;
        const SavingChild child = SaveInChild(-1, [stopAt, own] {
            const pid_t saver = ::getpid();
            SetSaveStepHook([stopAt, own, saver](const char* reached) {
                if (stopAt == reached) ::kill(own ? ::getpid() : saver, SIGKILL);
            });
        });
        const int status = WaitFor(child.pid);
        AllEnded(child);
        if (!own) {
            EXPECT_TRUE(WIFSIGNALED(status)) << "the saving process did not reach the step";
        }
        if (c.left != Pending) {
            ExpectOldOrNewAlone(c.step);
            EXPECT_TRUE(ReadBytes(target_) == (c.left == Old ? kOld : newContent_))
                << (c.left == Old ? "the old file is gone" : "the new file is missing");
            continue;
        }
        EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{pending, "wave.txt"}));
        EXPECT_TRUE(ReadBytes(folder_ + "/" + pending) == newContent_) << "the pending file is not whole";
        EXPECT_EQ(ReadBytes(target_), kOld);
        std::string reason;
        ASSERT_TRUE(SaveFileSafely(target_, [](ByteSink& s) { return s.Write("next", 4); }, reason)) << reason;
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"wave.txt"});
        EXPECT_EQ(ReadBytes(target_), "next");
    }
}

// Waits until the process `pid` (not yet reaped) has ended: its open files
// are closed then.
void WaitUntilEnded(pid_t pid) {
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    for (;;) {
        std::ifstream in(stat);
        std::string line;
        if (!std::getline(in, line)) return;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
            line[close + 2] == 'X')
            return;
        std::this_thread::yield();
    }
}

// A step at which a save in a child process (SaveInChild's `prepare`) is
// held, in whichever of its processes reaches it, until the test lets it go.
struct StepHold {
    int reached[2] = {-1, -1};  // 'h' once held
    int release[2] = {-1, -1};

    StepHold() {
        EXPECT_EQ(::pipe(reached), 0);
        EXPECT_EQ(::pipe(release), 0);
    }
    ~StepHold() {
        for (const int fd : {reached[0], reached[1], release[0], release[1]}) ::close(fd);
    }
    // Installs the hook (in the saving child).
    void HoldAt(const std::string& step) const {
        const int tell = reached[1], wait = release[0];
        SetSaveStepHook([step, tell, wait](const char* now) {
            char go = 0;
            if (step == now && ::write(tell, "h", 1) == 1) {
                while (::read(wait, &go, 1) < 0 && errno == EINTR) {
                }
            }
        });
    }
    // True once the save is held there.
    bool Held() const {
        char seen = 0;
        return ::read(reached[0], &seen, 1) == 1 && seen == 'h';
    }
    void Release() const { EXPECT_EQ(::write(release[1], "g", 1), 1); }
};

// A file with a second name is written through itself. Its saving process
// killed while the content is made leaves the file untouched; killed from
// the first byte on (alone, or with its whole process group, as a terminal's
// interrupt does), the child that writes the file ends its work, and the
// file holds the new content whole under both names. Only the writing child
// itself killed at its first step leaves the old file (and the saving
// process, which outlives it, reports a failure). Either way no copy of the
// old content is left.
TEST_F(KilledSave, AnInPlaceSaveKilledAtEachStepLeavesTheOldOrTheNewFile) {
    enum Killed { Saver, SaversGroup, Writer };
    struct Case {
        const char* step;
        Killed killed;
        bool leftNew;
    };
    const Case cases[] = {{"content", Saver, false},         {"overwrite", Saver, true},
                          {"sync", Saver, true},             {"overwrite", SaversGroup, true},
                          {"sync", SaversGroup, true},       {"overwrite", Writer, false}};
    const char* const killedNames[] = {"", " (its process group killed)", " (writing child killed)"};
    const std::string second = folder_ + "/second.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + killedNames[c.killed]);
        fs::remove(second);
        PutOldFile();
        ASSERT_EQ(::link(target_.c_str(), second.c_str()), 0);
        struct stat before {};
        ASSERT_EQ(::stat(target_.c_str(), &before), 0);
        const std::string stopAt = c.step;
        const Killed killed = c.killed;
        const SavingChild child = SaveInChild(-1, [stopAt, killed] {
            // A process group of the saver's own, so that killing it spares the test.
            ::setpgid(0, 0);
            const pid_t saver = ::getpid();
            SetSaveStepHook([stopAt, killed, saver](const char* reached) {
                if (stopAt != reached) return;
                ::kill(killed == Writer ? ::getpid() : killed == SaversGroup ? -saver : saver, SIGKILL);
                // The writing child goes on only once the saver has ended.
                if (::getpid() != saver) WaitUntilEnded(saver);
            });
        });
        const int status = WaitFor(child.pid);
        AllEnded(child);
        if (killed == Writer) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the save did not fail";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status)) << "the saving process did not reach the step";
        }
        EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"second.txt", "wave.txt"}));
        const std::string& expected = c.leftNew ? newContent_ : kOld;
        EXPECT_TRUE(ReadBytes(target_) == expected) << "a file of " << ReadBytes(target_).size() << " bytes";
        EXPECT_TRUE(ReadBytes(second) == expected) << "the second name holds another file";
        struct stat after {};
        ASSERT_EQ(::stat(target_.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        // No copy of the old content is left: the write ended, or it never changed the file.
        const std::vector<std::string> copies =
            fs::exists(CopyFolder()) ? FolderEntries(CopyFolder()) : std::vector<std::string>{};
        EXPECT_TRUE(copies.empty()) << copies.front();
    }
}

// Two saves of one file with two names, both written in place, one through
// each name: while the first is held just before its first byte changes,
// the second fails, saying another program is saving the file, and leaves
// it alone; let go, the first writes its whole content. A shorter content
// saved after it holds exactly its own bytes, with nothing of the longer
// one after them.
TEST_F(KilledSave, TwoInPlaceSavesOfOneFileAtOnceNeverMix) {
    const std::string second = folder_ + "/second.txt";
    PutOldFile();
    ASSERT_EQ(::link(target_.c_str(), second.c_str()), 0);
    const StepHold hold;
    const SavingChild first = SaveInChild(-1, [&hold] { hold.HoldAt("overwrite"); });
    ASSERT_TRUE(hold.Held());

    const std::string shorter = "the second save, shorter\r\n";
    const auto saveShorter = [&](SaveOutcome& outcome) {
        return SaveFileSafely(
            second, [&shorter](ByteSink& s) { return s.Write(shorter.data(), shorter.size()); }, outcome);
    };
    SaveOutcome outcome;
    EXPECT_FALSE(saveShorter(outcome));
    EXPECT_EQ(outcome.reason, "Another program is saving the file at this moment.");
    EXPECT_TRUE(outcome.inPlace);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(ReadBytes(target_), kOld);

    hold.Release();
    EXPECT_EQ(WaitFor(first.pid), 0);
    AllEnded(first);
    EXPECT_TRUE(ReadBytes(target_) == newContent_) << "a file of " << ReadBytes(target_).size() << " bytes";

    EXPECT_TRUE(saveShorter(outcome)) << outcome.reason;
    EXPECT_EQ(ReadBytes(target_), shorter);
    EXPECT_EQ(ReadBytes(second), shorter);
    EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"second.txt", "wave.txt"}));
}

// A file with a second name, written in place: another file that takes the
// target's name after the save began (while the content is made, when the
// file is about to change, before it is put on disk) is neither written nor
// reported saved; the old file under its second name is never left partly
// written.
TEST_F(KilledSave, AnotherFileTakingTheNameDuringAnInPlaceSaveIsLeftAlone) {
    const std::string second = folder_ + "/second.txt";
    const std::string other = folder_ + "/other.txt";
    const std::string othersBytes = "another file's bytes";
    for (const char* step : {"content", "overwrite", "sync"}) {
        SCOPED_TRACE(step);
        fs::remove(second);
        PutOldFile();
        ASSERT_EQ(::link(target_.c_str(), second.c_str()), 0);
        WriteBytes(other, othersBytes);
        const std::string at = step;
        const std::string target = target_;
        const SavingChild child = SaveInChild(-1, [at, other, target] {
            SetSaveStepHook([at, other, target](const char* reached) {
                if (at == reached) ::rename(other.c_str(), target.c_str());
            });
        });
        const int status = WaitFor(child.pid);
        AllEnded(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the save was reported done";
        EXPECT_EQ(ReadBytes(target_), othersBytes);
        const std::string left = ReadBytes(second);
        EXPECT_TRUE(left == kOld || left == newContent_) << "a file of " << left.size() << " bytes";
        EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"second.txt", "wave.txt"}));
    }
}

// Where the file system has no unnamed files: a save killed while it writes
// its named temporary file leaves it; the next save of the same target
// removes such files, but not the file of a save of it that still runs (which
// then ends with its own content), nor a hidden file that is not a save's
// of this target.
TEST_F(KilledSave, LeftoversOfKilledSavesAreRemovedByTheNextSave) {
    const auto namedOnly = [] {
        SetSaveCallHook([](const char* call, const std::function<long()>& made) -> long {
            if (std::string(call) != "open-unnamed") return made();
            errno = EOPNOTSUPP;
            return -1;
        });
    };
    PutOldFile();
    const std::vector<std::string> others{".other.txt.saving.ABCDEF", ".wave.txt.backup", ".wave.txt.saving.AB",
                                          ".wave.txt.saving.ABCDEFG", "wave.txt.saving.ABCDEF"};
    for (const auto& name : others) WriteBytes(folder_ + "/" + name, "not a save's");
    for (int kill = 0; kill < 2; ++kill) {
        const SavingChild child = SaveInChild(8, namedOnly);
        ASSERT_EQ(BlocksBeforeHold(child), 8);
        ::kill(child.pid, SIGKILL);
        WaitFor(child.pid);
        AllEnded(child);
    }
    // Each killed save removed the file of the one before; its own is left.
    const std::vector<std::string> left = FolderEntries(folder_);
    ASSERT_EQ(left.size(), others.size() + 2) << "the killed saves left no file, or more than one";

    const SavingChild running = SaveInChild(4, namedOnly);
    ASSERT_EQ(BlocksBeforeHold(running), 4);
    namedOnly();
    std::string reason;
    const bool saved = SaveFileSafely(target_, [](ByteSink& s) { return s.Write("next", 4); }, reason);
    SetSaveCallHook({});
    EXPECT_TRUE(saved) << reason;
    EXPECT_EQ(ReadBytes(target_), "next");
    std::vector<std::string> expected = others;
    expected.push_back("wave.txt");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> extra;
    for (const auto& name : FolderEntries(folder_)) {
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
    }
    ASSERT_EQ(extra.size(), 1u) << "the running save's file is gone, or leftovers stay";
    EXPECT_EQ(extra[0].size(), std::string(".wave.txt.saving.ABCDEF").size());
    EXPECT_EQ(extra[0].rfind(".wave.txt.saving.", 0), 0u) << extra[0];

    Release(running);
    EXPECT_EQ(WaitFor(running.pid), 0);
    AllEnded(running);
    EXPECT_TRUE(ReadBytes(target_) == newContent_) << "the running save did not end";
    EXPECT_EQ(FolderEntries(folder_), expected);
}

// ---- The copy of the old content of a file written in place ----

// `size` bytes that differ from those of every other `seed` at each place.
std::string Pattern(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + i / 4093) % 251);
    return s;
}

// Where the writing child of an in-place save is stopped (killed).
enum class Stop { Never, AtCopy, BeforeFirstByte, Halfway, BeforeSync };

// Installs, in this process, hooks that kill the writing child of the next
// in-place save (a process other than this one) where `stop` says: at a
// named step, or at its second write into the file (after the first wrote
// some bytes). The bytes the file had taken by then go to `told` first.
// With `namedCopy` the user's cache folder answers as a file system without
// unnamed files does.
void StopWriterAt(Stop stop, int told, bool namedCopy) {
    const pid_t saver = ::getpid();
    const char* step = stop == Stop::AtCopy            ? "copy"
                       : stop == Stop::BeforeFirstByte ? "overwrite"
                       : stop == Stop::BeforeSync      ? "sync"
                                                       : "";
    SetSaveStepHook([saver, step](const char* reached) {
        if (::getpid() != saver && std::strcmp(step, reached) == 0) ::kill(::getpid(), SIGKILL);
    });
    SetSaveCallHook([saver, told, stop, namedCopy, opens = 0, writes = 0, written = 0L](
                        const char* call, const std::function<long()>& made) mutable -> long {
        if (std::strcmp(call, "open-copy") == 0 && namedCopy && ++opens == 1) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (stop != Stop::Halfway || ::getpid() == saver || std::strcmp(call, "write") != 0) return made();
        if (++writes == 2) {
            if (::write(told, &written, sizeof written) != sizeof written) {
            }
            ::kill(::getpid(), SIGKILL);
        }
        const long done = made();
        if (done > 0) written += done;
        return done;
    });
}

// A file with a second name, written in place, whose writing child is
// killed: before it copied the old content, or with the copy made before
// the file's first byte changed, the file holds its old bytes, the save says
// the writer was stopped and the file not changed, and no copy is left;
// halfway through its write (the file new up to the bytes written, old after
// them) or with all written but not yet on disk, the copy stays, named, and
// holds the old bytes, readable by the user alone in a folder that is the
// user's alone. A save that ends leaves no copy. The same where the cache
// folder's file system has no unnamed files (the copy is made under its
// name by the writing child).
TEST_F(KilledSave, AStoppedInPlaceWriteKeepsTheOldContentInACopyOfTheUsersOwn) {
    struct Case {
        const char* what;
        Stop stop;
    };
    const Case cases[] = {{"not stopped", Stop::Never},
                          {"stopped before the copy", Stop::AtCopy},
                          {"stopped before the first byte", Stop::BeforeFirstByte},
                          {"stopped halfway", Stop::Halfway},
                          {"stopped before the file is on disk", Stop::BeforeSync}};
    // Longer than the pieces the writer writes at once, so that a kill at its
    // second write leaves a file half new, half old.
    const std::string old = Pattern((9u << 20) + 4321, 1);
    const std::string next = Pattern((9u << 20) + 1234, 2);
    const std::string second = folder_ + "/second.txt";
    for (const bool namedCopy : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (namedCopy ? ", a named copy" : ", an unnamed copy"));
            fs::remove_all(CacheHome());
            fs::remove(second);
            WriteBytes(target_, old);
            ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
            ASSERT_EQ(::link(target_.c_str(), second.c_str()), 0);
            int told[2];
            ASSERT_EQ(::pipe(told), 0);
            StopWriterAt(c.stop, told[1], namedCopy);
            SaveOutcome outcome;
            const bool saved = SaveFileSafely(
                target_, [&next](ByteSink& s) { return s.Write(next.data(), next.size()); }, outcome);
            SetSaveStepHook({});
            SetSaveCallHook({});
            ::close(told[1]);
            long written = -1;
            const bool halfway = ::read(told[0], &written, sizeof written) == sizeof written;
            ::close(told[0]);

            // Changed, and not ended: the copy is kept.
            const bool cut = c.stop == Stop::Halfway || c.stop == Stop::BeforeSync;
            EXPECT_EQ(saved, c.stop == Stop::Never) << outcome.reason;
            EXPECT_TRUE(outcome.inPlace);
            EXPECT_EQ(outcome.stopped, c.stop != Stop::Never);
            EXPECT_EQ(outcome.changed, cut || c.stop == Stop::Never);
            EXPECT_EQ(outcome.reason, "");
            EXPECT_EQ(outcome.copyFolder, "");
            std::string expected = c.stop == Stop::Never || c.stop == Stop::BeforeSync ? next : old;
            if (c.stop == Stop::Halfway) {
                ASSERT_TRUE(halfway) << "the writer was not stopped at its second write";
                ASSERT_GT(written, 0);
                ASSERT_LT(written, static_cast<long>(next.size()));
                const auto at = static_cast<std::size_t>(written);
                expected = next.substr(0, at) + old.substr(at);
            }
            const std::string bytes = ReadBytes(target_);
            EXPECT_TRUE(bytes == expected) << "a file of " << bytes.size() << " bytes, not the expected "
                                           << expected.size();
            EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"second.txt", "wave.txt"}));

            EXPECT_EQ(LstatOf(CopyFolder()).st_mode & 07777, 0700u);
            const std::vector<std::string> copies = FolderEntries(CopyFolder());
            if (!cut) {
                EXPECT_EQ(outcome.keptCopy, "");
                EXPECT_TRUE(copies.empty()) << copies.front();
                continue;
            }
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(outcome.keptCopy, CopyFolder() + "/" + copies[0]);
            EXPECT_EQ(copies[0].rfind("wave.txt~", 0), 0u) << copies[0];
            EXPECT_EQ(copies[0].size(), std::string("wave.txt~XXXXXX").size()) << copies[0];
            EXPECT_TRUE(ReadBytes(outcome.keptCopy) == old) << "the copy does not hold the old content";
            const struct stat kept = LstatOf(outcome.keptCopy);
            EXPECT_TRUE(S_ISREG(kept.st_mode));
            EXPECT_EQ(kept.st_mode & 07777, 0600u);
            EXPECT_EQ(kept.st_uid, ::geteuid());
        }
    }
}

// The copy of the old content cannot be made (its folder cannot be made, or
// the disk of the user's cache folder is full: its space refused, or, where
// space cannot be reserved, its write; its sync or its naming fails): the
// save is refused with the reason and the folder named, before the file
// changes, and no copy is left.
TEST_F(KilledSave, AnInPlaceSaveWhoseOldContentCannotBeCopiedIsRefused) {
    struct Case {
        const char* what;
        // Each fails the next call of its name, once.
        std::vector<std::pair<const char*, int>> failures;
        bool cacheIsAFile;
        int error;
        rlim_t sizeLimit = 0;  // none when 0
    };
    const Case cases[] = {
        {"the cache folder is a file", {}, true, ENOTDIR},
        {"the copy cannot be made (no cause to try a named one)", {{"open-copy", EACCES}}, false, EACCES},
        {"the named copy cannot be made", {{"open-copy", EOPNOTSUPP}, {"open-copy", EACCES}}, false, EACCES},
        {"its space is refused", {{"reserve-copy", ENOSPC}}, false, ENOSPC},
        {"its write, without a reservation", {{"reserve-copy", EOPNOTSUPP}, {"copy", ENOSPC}}, false, ENOSPC},
        {"its sync", {{"sync-copy", EIO}}, false, EIO},
        {"its name", {{"name-copy", ENOSPC}}, false, ENOSPC},
        {"the old content is larger than this process may write", {}, false, EFBIG, 100000},
    };
    const std::string old = Pattern(300000, 3);
    const std::string second = folder_ + "/second.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(CacheHome());
        if (c.cacheIsAFile) WriteBytes(CacheHome(), "not a folder");
        fs::remove(second);
        WriteBytes(target_, old);
        ASSERT_EQ(::link(target_.c_str(), second.c_str()), 0);
        std::vector<std::string> calls;
        std::vector<std::pair<const char*, int>> failures = c.failures;
        SetSaveCallHook([&failures, &calls](const char* call, const std::function<long()>& made) -> long {
            calls.push_back(call);
            for (auto f = failures.begin(); f != failures.end(); ++f) {
                if (std::strcmp(f->first, call) != 0) continue;
                errno = f->second;
                failures.erase(f);
                return -1;
            }
            return made();
        });
        struct rlimit limit {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlim_t own = limit.rlim_cur;
        // SIGXFSZ ignored, as the program does from its start.
        const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit != 0) {
            limit.rlim_cur = c.sizeLimit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        SaveOutcome outcome;
        const bool saved =
            SaveFileSafely(target_, [](ByteSink& s) { return s.Write("new", 3); }, outcome);
        limit.rlim_cur = own;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::signal(SIGXFSZ, signalBefore);
        SetSaveCallHook({});
        EXPECT_FALSE(saved);
        EXPECT_TRUE(outcome.inPlace);
        EXPECT_FALSE(outcome.changed);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(outcome.reason, std::strerror(c.error));
        EXPECT_EQ(outcome.copyFolder, CopyFolder());
        EXPECT_EQ(outcome.keptCopy, "");
        // The calls of the writing child are not seen here; the file's own write is not among them.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("write")), 0);
        EXPECT_TRUE(ReadBytes(target_) == old) << "the file was changed";
        EXPECT_TRUE(ReadBytes(second) == old) << "the file was changed";
        if (!c.cacheIsAFile) {
            EXPECT_EQ(FolderEntries(CopyFolder()), std::vector<std::string>{});
        }
    }
}

// The copy of the old content of a file whose name is as long as a folder
// takes (255 bytes of one- or three-byte characters) has a name the cache
// folder takes: the start of the file's name, cut between characters, then
// "~", 16 hexadecimal digits that tell two such names apart, "~" and six
// characters. It is kept, holding the old bytes, when the write fails.
TEST_F(KilledSave, TheCopyOfALongNamedFileHasANameTheFolderTakes) {
    ASSERT_EQ(::pathconf(folder_.c_str(), _PC_NAME_MAX), 255) << "the test's folder takes other lengths";
    std::string wide;  // 83 three-byte characters and ".txt": 253 bytes
    for (int i = 0; i < 83; ++i) wide += "\xe6\xb3\xa2";
    const std::vector<std::string> names{std::string(251, 'w') + ".txt", std::string(251, 'w') + ".csv",
                                         wide + ".txt"};
    const std::string old = Pattern(5000, 4);
    std::vector<std::string> copies;
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        const std::string target = folder_ + "/" + name;
        WriteBytes(target, old);
        // A second name, so that the file is written in place.
        ASSERT_EQ(::link(target.c_str(), (folder_ + "/second" + std::to_string(copies.size())).c_str()), 0);
        SetSaveCallHook([](const char* call, const std::function<long()>& made) -> long {
            if (std::strcmp(call, "sync") != 0) return made();
            errno = EIO;
            return -1;
        });
        SaveOutcome outcome;
        EXPECT_FALSE(SaveFileSafely(target, [](ByteSink& s) { return s.Write("new", 3); }, outcome));
        SetSaveCallHook({});
        EXPECT_TRUE(outcome.changed);
        const std::string copy = fs::path(outcome.keptCopy).filename();
        EXPECT_EQ(outcome.keptCopy, CopyFolder() + "/" + copy);
        EXPECT_LE(copy.size(), 255u);
        const std::size_t cut = copy.size() - 1 - 16 - 1 - 6;
        EXPECT_EQ(copy.substr(0, cut), name.substr(0, cut)) << copy;
        EXPECT_NE(static_cast<unsigned char>(name[cut]) & 0xC0, 0x80u) << "cut inside a character: " << copy;
        EXPECT_EQ(copy[cut], '~') << copy;
        EXPECT_EQ(copy.find_first_not_of("0123456789abcdef", cut + 1), cut + 17) << copy;
        EXPECT_EQ(copy[cut + 17], '~') << copy;
        EXPECT_TRUE(ReadBytes(outcome.keptCopy) == old);
        copies.push_back(copy.substr(0, copy.size() - 6));
    }
    EXPECT_NE(copies[0], copies[1]) << "two names with one start make one copy name";
}

// A file the user may write but not read (mode 0200, with a second name) is
// written in place without a copy of its old content, which cannot be read;
// an empty file has none to keep. Both are saved, and leave no copy.
TEST_F(KilledSave, AFileThatCannotBeReadOrIsEmptyIsSavedWithoutACopy) {
    HandToOrdinaryUser(TempFolder());
    HandToOrdinaryUser(folder_);
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "write-only");
        fs::remove_all(CacheHome());
        const std::string second = folder_ + "/second.txt";
        fs::remove(second);
        WriteBytes(target_, empty ? "" : "old bytes that cannot be read");
        HandToOrdinaryUser(target_);
        ASSERT_EQ(::chmod(target_.c_str(), empty ? 0600 : 0200), 0);
        ASSERT_EQ(::link(target_.c_str(), second.c_str()), 0);
        const std::string target = target_;
        const auto got = RunAsOrdinaryUser([&target] {
            SaveOutcome outcome;
            const bool saved = SaveFileSafely(target, [](ByteSink& s) { return s.Write("new", 3); }, outcome);
            return std::string(saved ? "saved" : "failed: " + outcome.reason) + (outcome.inPlace ? " in place" : "");
        });
        EXPECT_EQ(got.value_or(""), "saved in place");
        ::chmod(target_.c_str(), 0600);
        EXPECT_EQ(ReadBytes(target_), "new");
        EXPECT_FALSE(fs::exists(CopyFolder()) && !FolderEntries(CopyFolder()).empty());
    }
}

}  // namespace
