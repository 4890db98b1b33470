// Paths that name no regular file (a named pipe, a device): every reader
// refuses them at once with a reason, and the Open and import commands say so
// in the current language. A reader that opened a pipe would wait for a
// writer; PipeReleaser's writer finds it there, lets it go and counts it, so
// such a reader fails these tests instead of hanging them.
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/ScopeImport.h"
#include "tests/files/FileFixture.h"
#include "tests/support/PipeReleaser.h"

#include <functional>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

using platform::MsgAnswer;

struct Outcome {
    ReadStatus status;
    std::string error;
};

struct Reader {
    const char* ending;
    std::function<Outcome(const std::string&)> read;
};

const Reader kReaders[] = {
    {"txt", [](const std::string& p) { auto r = ReadAnalogTextFile(p); return Outcome{r.Status, r.Error}; }},
    {"csv", [](const std::string& p) { auto r = ReadAnalogCsvFile(p); return Outcome{r.Status, r.Error}; }},
    {"qwf", [](const std::string& p) { auto r = ReadArbWaveFile(p); return Outcome{r.Status, r.Error}; }},
    {"DPAT", [](const std::string& p) { auto r = ReadDigitalPatternFile(p); return Outcome{r.Status, r.Error}; }},
};

class NonRegularFiles : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        digital::ResetDigitDocuments();
    }
    void TearDown() override {
        digital::ResetDigitDocuments();
        FileTest::TearDown();
    }
};

TEST_F(NonRegularFiles, EveryReaderRefusesAPipeAndADeviceAtOnce) {
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.ending);
        PipeReleaser pipe(PathOf(std::string("pipe.") + reader.ending));
        for (const std::string& path : {pipe.Path(), std::string("/dev/null")}) {
            SCOPED_TRACE(path);
            const Outcome r = reader.read(path);
            EXPECT_EQ(r.status, ReadStatus::Unreadable);
            EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
        }
        EXPECT_EQ(pipe.ReadersMet(), 0) << "the reader opened the pipe";
        struct stat st {};
        ASSERT_EQ(::stat(pipe.Path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
    }
}

// The Open commands of both kinds and the oscilloscope import, in both
// languages: the message names the path and says why, and nothing opens.
TEST_F(NonRegularFiles, CommandsSayThePathIsNoRegularFile) {
    std::vector<double> levels;
    double period = 0, vpp = 0;
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"txt", [] { OpenAnalogWave(); }},
        {"qwf", [] { OpenAnalogWave(); }},
        {"DPAT", [] { OpenDigitWave(); }},
        {"wfm", [&] { EXPECT_FALSE(ImportScopeWaveFile(levels, period, vpp)); }},
    };
    for (const int language : {LanguageEnglish, LanguageChinese}) {
        LanguageIndex = language;
        for (const auto& [ending, run] : commands) {
            SCOPED_TRACE(std::string(ending) + " in language " + std::to_string(language));
            PipeReleaser pipe(PathOf(std::string("pipe.") + ending));
            AnswerDialog(pipe.Path());
            messages->Expect(MsgAnswer::Ok);
            run();
            EXPECT_EQ(pipe.ReadersMet(), 0) << "the command opened the pipe";
            const std::string text = messages->LastText();
            if (language == LanguageEnglish) {
                EXPECT_EQ(text.rfind("The file cannot be read: " + pipe.Path() + "\n", 0), 0u) << text;
                EXPECT_NE(text.find("not a regular file"), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.rfind("无法读取文件：" + pipe.Path() + "\n", 0), 0u) << text;
                EXPECT_NE(text.find("不是普通文件"), std::string::npos) << text;
            }
        }
    }
    EXPECT_EQ(AnalogWindowCount, 0);
    EXPECT_EQ(digital::DigitWindowCount, 0);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(hookLog.empty());
}

}  // namespace
