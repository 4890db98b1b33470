// The seams of the platform layer: message boxes, file dialogs, settings and
// the clock.
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "platform/Settings.h"
#include "tests/support/IniFile.h"
#include "tests/support/PipeReleaser.h"
#include "tests/support/ReadyClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quillon;

using namespace platform;

TEST(MessageSeam, ResponderSeesTheBoxAndAnswers) {
    MessageRequest seen;
    auto previous = SetMessageResponder([&](const MessageRequest& r) {
        seen = r;
        return MsgAnswer::No;
    });
    EXPECT_EQ(ShowMessage("Save?", "Quillon", MsgButtons::YesNoCancel, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(seen.text, "Save?");
    EXPECT_EQ(seen.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(seen.icon, MsgIcon::Question);
    SetMessageResponder(previous);
}

TEST(FileDialogSeam, CancelAndChoice) {
    auto previous = SetFileDialogResponder([](const FileDialogRequest& r) -> std::optional<FileDialogResult> {
        if (r.title == "cancel") return std::nullopt;
        return FileDialogResult{r.initialFolder + "/" + r.fileName, 2};
    });
    EXPECT_FALSE(AskForFile({false, "cancel", "", "/tmp", "", 1}));
    auto chosen = AskForFile({true, "Save", "Text|*.txt|CSV|*.csv", "/tmp", "a.csv", 1});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, "/tmp/a.csv");
    EXPECT_EQ(chosen->filterIndex, 2);
    SetFileDialogResponder(previous);
}

TEST(FileDialogSeam, FilterPairsBecomeQtFilters) {
    // Each description is kept whole, the patterns Qt reads after it.
    EXPECT_EQ(QtFilterFromPairs("Text (*.txt)|*.txt|CSV|*.csv").toStdString(),
              "Text (*.txt) (*.txt);;CSV (*.csv)");
    EXPECT_EQ(QtFilterFromPairs("Text (.txt)|*.txt|Both|*.txt;*.csv").toStdString(),
              "Text (.txt) (*.txt);;Both (*.txt *.csv)");
    EXPECT_EQ(QtFilterFromPairs("波形文件 (*.wfm)|*.wfm").toStdString(), "波形文件 (*.wfm) (*.wfm)");
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        SetSettingsFolder(folder_);
    }
    void TearDown() override {
        SetSettingsFolder("");
        std::filesystem::remove_all(folder_);
    }
    std::string folder_;
};

TEST_F(SettingsTest, RoundTripAndDefaults) {
    EXPECT_EQ(GetSetting("Quillon", "Quillon_Smooth", "Width", "5"), "5");
    SaveSetting("Quillon", "Quillon_Smooth", "Width", "17");
    SaveSetting("NornCArb", "RS232", "Port", "COM3");
    EXPECT_EQ(GetSetting("Quillon", "Quillon_Smooth", "Width", "5"), "17");
    EXPECT_EQ(GetSetting("NornCArb", "RS232", "Port"), "COM3");
    EXPECT_EQ(GetSetting("Quillon", "RS232", "Port", "none"), "none") << "applications are apart";
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/Quillon.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/NornCArb.ini"));
    SaveSetting("Quillon", "Quillon_Language", "Language", "中文");
    EXPECT_EQ(GetSetting("Quillon", "Quillon_Language", "Language"), "中文");
}

TEST_F(SettingsTest, UnreadableValuesFallBackToTheDefault) {
    SaveSetting("Quillon", "S", "Int", "12x");
    SaveSetting("Quillon", "S", "Good", " 42 ");
    SaveSetting("Quillon", "S", "Real", "nan");
    SaveSetting("Quillon", "S", "Real2", "2.5");
    EXPECT_EQ(GetSettingInt("Quillon", "S", "Int", 7), 7);
    EXPECT_EQ(GetSettingInt("Quillon", "S", "Good", 7), 42);
    EXPECT_EQ(GetSettingInt("Quillon", "S", "Missing", -3), -3);
    EXPECT_EQ(GetSettingDouble("Quillon", "S", "Real", 1.0), 1.0);
    EXPECT_EQ(GetSettingDouble("Quillon", "S", "Real2", 1.0), 2.5);
}

// A settings file that is no regular file (a pipe here, which QSettings
// would wait on) is neither opened nor replaced: the application runs on its
// defaults at once, the other application's file still works, and one line
// on the standard error stream says so.
TEST_F(SettingsTest, APipeInPlaceOfTheFileGivesTheDefaultsAtOnce) {
    SaveSetting("NornCArb", "RS232", "Port", "COM2");
    PipeReleaser pipe(folder_ + "/Quillon.ini");
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetSetting("Quillon", "Quillon_Language", "Language", "English"), "English");
    EXPECT_EQ(GetSettingInt("Quillon", "Quillon_Smooth", "Width", 5), 5);
    SaveSetting("Quillon", "Quillon_Smooth", "Width", "17");
    EXPECT_EQ(GetSettingInt("Quillon", "Quillon_Smooth", "Width", 5), 5);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pipe.ReadersMet(), 0) << "the settings opened the pipe";
    struct stat st {};
    ASSERT_EQ(::stat(pipe.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(pipe.Path() + " is not a regular file"), std::string::npos) << said;
    EXPECT_EQ(GetSetting("NornCArb", "RS232", "Port"), "COM2");
}

// A settings file that is a symbolic link to a file elsewhere (as dotfile
// managers keep them): the values are read from the file it names, a change
// (alone or in a batch) is written there with the other values kept, and
// every link stays a link naming what it named. Neither folder keeps a file
// of the write's own.
TEST_F(SettingsTest, ASettingsFileThatIsALinkIsReadAndWrittenThroughIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool relative;
        bool throughSecondLink;
    };
    const Case cases[] = {{"an absolute link", false, false},
                          {"a relative link", true, false},
                          {"a link to a link", false, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = "dotfiles" + std::to_string(++n);
        const std::string dotfiles = folder_ + "/" + kept;
        const std::string settings = folder_ + "/config" + std::to_string(n);
        fs::create_directories(dotfiles);
        fs::create_directories(settings);
        SetSettingsFolder(settings);
        const std::string target = dotfiles + "/Quillon.ini";
        {
            std::ofstream out(target);
            out << "[Quillon_Smooth]\nWidth=23\n[Quillon_Language]\nLanguage=English\n";
        }
        // The link in the settings folder, and what each link holds.
        const std::string link = settings + "/Quillon.ini";
        std::vector<std::pair<std::string, std::string>> chain;
        if (c.throughSecondLink) {
            chain = {{link, dotfiles + "/current.ini"}, {dotfiles + "/current.ini", "Quillon.ini"}};
        } else {
            chain = {{link, c.relative ? "../" + kept + "/Quillon.ini" : target}};
        }
        for (const auto& [from, to] : chain) ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0) << from;
        const auto entries = [](const std::string& folder) {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::string> dotfilesBefore = entries(dotfiles);

        EXPECT_EQ(GetSettingInt("Quillon", "Quillon_Smooth", "Width", 5), 23);
        SaveSetting("Quillon", "Quillon_Smooth", "Width", "31");
        {
            SettingsBatch batch;
            SaveSetting("Quillon", "Quillon_Smooth", "Height", "7");
            SaveSetting("Quillon", "RS232", "Port", "COM4");
        }

        const auto smooth = IniSection(target, "Quillon_Smooth");
        EXPECT_EQ(smooth.count("Width") ? smooth.at("Width") : "", "31");
        EXPECT_EQ(smooth.count("Height") ? smooth.at("Height") : "", "7");
        const auto port = IniSection(target, "RS232");
        EXPECT_EQ(port.count("Port") ? port.at("Port") : "", "COM4");
        const auto language = IniSection(target, "Quillon_Language");
        EXPECT_EQ(language.count("Language") ? language.at("Language") : "", "English");
        for (const auto& [from, to] : chain) {
            struct stat st {};
            ASSERT_EQ(::lstat(from.c_str(), &st), 0) << from;
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << from << " is no longer a link";
            EXPECT_EQ(fs::read_symlink(from).string(), to);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(entries(settings), std::vector<std::string>{"Quillon.ini"});
        EXPECT_EQ(entries(dotfiles), dotfilesBefore);
        EXPECT_EQ(GetSettingInt("Quillon", "Quillon_Smooth", "Width", 5), 31);
        EXPECT_EQ(GetSetting("Quillon", "RS232", "Port"), "COM4");
    }
}

TEST(Clock, InstantSleepsAreCountedAndAdvanceTheTicks) {
    SetInstantSleep(true);
    ResetSleptMilliseconds();
    auto before = TickCount();
    Sleep(5000);
    Sleep(250);
    Sleep(-3);
    EXPECT_EQ(SleptMilliseconds(), 5250);
    EXPECT_GE(TickCount() - before, 5250);
    SetInstantSleep(false);
}

// A loop of waits on something that answers every wait within its first slice
// (a port taking bytes steadily) keeps the program's events going while a
// modal wait runs, as a loop of waits that time out does.
TEST(Clock, WaitsThatComeAtOnceStillLetTheEventsThrough) {
    struct Case {
        const char* what;
        int answerAfterMs;  // each wait is answered after this long, or never (-1)
    };
    for (const Case c : {Case{"answered at once", 0}, Case{"answered within its slice", 5},
                         Case{"never answered", -1}}) {
        SCOPED_TRACE(c.what);
        // Times on the thread's ReadyClock: what a busy machine adds is left out.
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        std::vector<double> at;
        const ReadyClock clock;
        QObject::connect(&tick, &QTimer::timeout, [&] { at.push_back(clock.Ms()); });
        tick.start(5);
        BeginModalWait();
        while (clock.Ms() < 400) {
            WaitInSlices(50, [&](int sliceMs) {
                if (c.answerAfterMs < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(c.answerAfterMs));
                return true;
            });
        }
        EndModalWait();
        tick.stop();
        at.insert(at.begin(), 0);
        at.push_back(clock.Ms());
        double longest = 0;
        for (std::size_t i = 1; i < at.size(); ++i) longest = std::max(longest, at[i] - at[i - 1]);
        // One slice of 20 ms between two rounds of events, with room to
        // spare; without the events the gap is the whole 400 ms.
        EXPECT_LT(longest, 150) << at.size() << " ticks";
        EXPECT_GE(at.size(), 10u);
    }
    // Outside a modal wait a wait is a plain one: no events run within it.
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(1);
    WaitInSlices(60, [](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 5)));
        return true;
    });
    EXPECT_EQ(ticks, 0);
}
