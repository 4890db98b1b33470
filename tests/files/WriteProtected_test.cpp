// The save commands refuse to replace a write-protected file (also when run
// by the superuser, who could write it).
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/SaveMessages.h"
#include "platform/SafeWrite.h"
#include "tests/files/FileFixture.h"
#include "tests/platform/SafeWriteFixture.h"  // FolderEntries
#include "tests/support/OrdinaryUser.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

namespace fs = std::filesystem;
using platform::IsWriteProtected;
using platform::MsgAnswer;
using platform::SaveFileSafely;

class WriteProtected : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        digital::ResetDigitDocuments();
    }
    void TearDown() override {
        digital::ResetDigitDocuments();
        FileTest::TearDown();
    }
    static AnalogWaveRecord& PutAnalog(const std::string& filePath) {
        AnalogWaves[0] = MakeWave(64, 20);
        AnalogWaves[0].Modified = true;
        AnalogWaves[0].WaveName = "Untitled";
        AnalogWaves[0].FilePath = filePath;
        AnalogSlotUsed[0] = true;
        AnalogWindowCount = 1;
        return AnalogWaves[0];
    }
    static digital::DigitWaveRecord& PutDigital(const std::string& filePath) {
        digital::DigitWaveRecord& d = digital::DigitWaves[0];
        d.MaxDots = 8;
        d.Rate = 1000;
        d.Samples.assign(1, 0);
        d.Rows.assign(1, digital::DigitEntryRecord{});
        d.FilePath = filePath;
        d.Title = "Digital Waveform 0";
        d.Modified = true;
        digital::DigitSlotUsed[0] = true;
        digital::DigitWindowCount = 1;
        return d;
    }
};

// Every save path of both kinds: the file is refused before any overwrite
// question, with a message that says it is write-protected; the file keeps
// its bytes and mode, and the document stays as it was.
TEST_F(WriteProtected, EverySaveRefusesAndLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        const char* name;
        bool analog;
        bool hasFile;  // saved to its own file, without a dialog
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"analog Save As", "a.txt", true, false, [] { return SaveAnalogWaveAs(); }},
        {"analog first Save", "b.csv", true, false, [] { return SaveAnalogWave(0); }},
        {"analog Save of its own file", "c.qwf", true, true, [] { return SaveAnalogWave(0); }},
        {"digital Save As", "d.DPAT", false, false, [] { return SaveDigitWaveAs(0); }},
        {"digital first Save", "e.DPAT", false, false, [] { return SaveDigitWave(0); }},
        {"digital Save of its own file", "f.DPAT", false, true, [] { return SaveDigitWave(0); }},
    };
    for (const int language : {LanguageEnglish, LanguageChinese}) {
        LanguageIndex = language;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            const std::string path = PathOf(c.name);
            ::chmod(path.c_str(), 0644);
            WriteBytes(path, "protected contents");
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
            const std::string own = c.hasFile ? path : std::string();
            if (c.analog) {
                PutAnalog(own);
            } else {
                PutDigital(own);
            }
            ui->activeTag = 0;
            if (!c.hasFile) AnswerDialog(path);
            messages->shown.clear();
            messages->Expect(MsgAnswer::Ok);  // the refusal only: no overwrite question

            EXPECT_FALSE(c.save());
            ASSERT_EQ(messages->shown.size(), 1u);
            const std::string text = messages->LastText();
            const std::string start = language == LanguageEnglish ? "The file is write-protected" : "文件受写保护";
            EXPECT_EQ(text.rfind(start, 0), 0u) << text;
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_EQ(ReadBytes(path), "protected contents");
            struct stat st {};
            ::stat(path.c_str(), &st);
            EXPECT_EQ(st.st_mode & 07777, 0444u);
            if (c.analog) {
                EXPECT_EQ(AnalogWaves[0].FilePath, own);
                EXPECT_TRUE(AnalogWaves[0].Modified);
            } else {
                EXPECT_EQ(digital::DigitWaves[0].FilePath, own);
                EXPECT_TRUE(digital::DigitWaves[0].Modified);
            }
        }
    }
    EXPECT_EQ(FolderEntries(TempFolder()),
              (std::vector<std::string>{"a.txt", "b.csv", "c.qwf", "d.DPAT", "e.DPAT", "f.DPAT", "program"}));
    EXPECT_TRUE(hookLog.empty());
}

// Files whose only write bit is the group's or the others' (0464, 0446), as
// their owner, a member of their group and anybody else: the program calls a
// file write-protected exactly when the kernel would not let that user write
// it (the owner's bits for the owner, the group's for a member, the others'
// for the rest), and then refuses it in SaveFileSafely and in the Save
// commands of both kinds, leaving the file as it was; otherwise it saves, and
// again: the file keeps its owner, group and mode, so that saving it takes
// no access from anybody, the saving user included. The expectation comes
// from the mode and the ids, and is checked against an actual open for
// writing too. The superuser, whom the kernel lets write any file, is
// refused only a file without any write bit.
TEST_F(WriteProtected, GroupOrOthersWriteBitsFollowWhoRunsTheProgram) {
    enum Who { Owner, GroupMember, Other, Superuser };
    const char* const whoNames[] = {"the owner", "a member of the group", "another user", "the superuser"};
    const uid_t uid = ordinary_user::ChildUid();
    const gid_t gid = ordinary_user::ChildGid();
    // The user's write bit of `mode` by the kernel's rule.
    const auto writable = [](mode_t mode, Who who) {
        switch (who) {
            case Owner: return (mode & S_IWUSR) != 0;
            case GroupMember: return (mode & S_IWGRP) != 0;
            case Other: return (mode & S_IWOTH) != 0;
            case Superuser: return true;
        }
        return false;
    };
    HandToOrdinaryUser(TempFolder());
    HandToOrdinaryUser(TempFolder() + "/program");
    const std::string folder = PathOf("modes");
    fs::create_directories(folder);
    HandToOrdinaryUser(folder);
    const mode_t modes[] = {0464, 0446, 0644, 0664, 0466, 0444};
    for (const Who who : {Owner, GroupMember, Other, Superuser}) {
        const bool root = ordinary_user::TestsRunAsSuperuser();
        // Only the superuser can give a file to another user, and only the
        // superuser's own process is the superuser.
        if (who != Owner && !root) continue;
        for (const mode_t mode : modes) {
            for (const bool analog : {true, false}) {
                const std::string name = analog ? "wave.txt" : "pattern.DPAT";
                SCOPED_TRACE(std::string(whoNames[who]) + ", mode 0" + std::to_string(mode >> 6) +
                             std::to_string((mode >> 3) & 7) + std::to_string(mode & 7) + ", " + name);
                const std::string path = folder + "/" + name;
                for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
                WriteBytes(path, "old bytes");
                const uid_t owner = !root ? ::geteuid() : who == Owner ? uid : uid - 1;
                const gid_t group = !root ? ::getegid() : who == Owner || who == GroupMember ? gid : gid - 1;
                ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
                ASSERT_EQ(::chmod(path.c_str(), mode), 0);
                const bool allowed = writable(mode, who);
                const bool protectedFile = (mode & 0222) == 0 || !allowed;

                // What the user's process finds: "o" when it may open the file
                // for writing, "p" when the program calls it write-protected,
                // then what a safe save and the Save command did.
                const auto look = [&]() -> std::string {
                    std::string r;
                    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                    r += fd >= 0 ? "o" : errno == EACCES ? "-" : "?";
                    if (fd >= 0) ::close(fd);
                    r += IsWriteProtected(path) ? "p" : "-";
                    std::string reason;
                    const bool safe =
                        SaveFileSafely(path, [](ByteSink& s) { return s.Write("safe", 4); }, reason);
                    r += safe                                       ? " saved"
                         : reason == "the file is write-protected" ? " refused"
                                                                    : " failed: " + reason;
                    if (analog) {
                        PutAnalog(path);
                    } else {
                        PutDigital(path);
                    }
                    messages->shown.clear();
                    if (protectedFile) messages->Expect(MsgAnswer::Ok);
                    const bool saved = analog ? SaveAnalogWave(0) : SaveDigitWave(0);
                    const std::string box = messages->LastText();
                    const std::string refusal = "The file is write-protected and cannot be replaced: " + path;
                    r += saved && box.empty()                       ? " saved"
                         : !saved && box.rfind(refusal, 0) == 0 ? " refused"
                                                                  : " failed: " + box;
                    return r;
                };
                const std::string seen = who == Superuser ? look() : RunAsOrdinaryUser(look).value_or("");
                const std::string expected = std::string(allowed ? "o" : "-") + (protectedFile ? "p" : "-") +
                                             (protectedFile ? " refused refused" : " saved saved");
                EXPECT_EQ(seen, expected);
                struct stat st {};
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                if (protectedFile) {
                    EXPECT_EQ(ReadBytes(path), "old bytes");
                } else {
                    EXPECT_NE(ReadBytes(path), "old bytes");
                    EXPECT_NE(ReadBytes(path), "safe") << "the Save command did not write";
                }
                EXPECT_EQ(st.st_mode & 07777, mode);
                EXPECT_EQ(st.st_uid, owner);
                EXPECT_EQ(st.st_gid, group);
                EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{name});
            }
        }
    }
}

}  // namespace
