// The Save, Save As and Open commands: dialogs, questions, slots, the order in
// which an opened window is built, and failed saves.
#include "core/Undo.h"
#include "corvex/CorvexBinding.h"
#include "files/AnalogFileCommands.h"
#include "files/SaveMessages.h"
#include "tests/files/FileFixture.h"
#include "tests/support/OrdinaryUser.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

namespace fs = std::filesystem;
using platform::MsgAnswer;

class Commands : public FileTest {
protected:
    // An open, modified document in `slot` without a file of its own.
    AnalogWaveRecord& PutWave(int slot, int dots = 20) {
        AnalogWaves[slot] = MakeWave(64, dots);
        AnalogWaves[slot].Modified = true;
        AnalogWaves[slot].WaveName = "Untitled";
        AnalogSlotUsed[slot] = true;
        ++AnalogWindowCount;
        return AnalogWaves[slot];
    }

    std::string SavedText(int slot) {
        StringSink sink;
        WriteAnalogTextFile(AnalogWaves[slot], sink);
        return sink.bytes;
    }

    static std::vector<std::string> FolderEntries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- Save ----

TEST_F(Commands, FirstSaveAsksThenSecondSaveWritesStraightAway) {
    AnalogWaveRecord& w = PutWave(2);
    AnswerDialog(PathOf("wave.txt"));
    EXPECT_TRUE(SaveAnalogWave(2));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Save File");
    EXPECT_EQ(dialogs[0].filter,
              "Text Files (.txt)|*.txt|Microsoft Excel Files (*.csv)|*.csv|Arb Waveform(*.qwf)|*.qwf");
    EXPECT_EQ(dialogs[0].initialFolder, TempFolder() + "/program/temp");
    EXPECT_TRUE(fs::is_directory(TempFolder() + "/program/temp"));
    EXPECT_EQ(dialogs[0].fileName, "");
    EXPECT_EQ(ReadBytes(PathOf("wave.txt")), SavedText(2));
    EXPECT_EQ(w.FilePath, PathOf("wave.txt"));
    EXPECT_EQ(w.WaveName, "wave.txt");
    EXPECT_FALSE(w.Modified);
    EXPECT_EQ(hookLog, std::vector<std::string>{"caption 2 " + PathOf("wave.txt")});

    // Second save: the file exists, yet no dialog and no question.
    w.Points[0].Y = 0.75;
    w.Modified = true;
    EXPECT_TRUE(SaveAnalogWave(2));
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(ReadBytes(PathOf("wave.txt")), SavedText(2));
    EXPECT_FALSE(w.Modified);
    // No temporary file is left beside it.
    EXPECT_EQ(FolderEntries(TempFolder()), (std::vector<std::string>{"program", "wave.txt"}));
}

TEST_F(Commands, EachKindIsWrittenByTheNamesEnding) {
    for (const char* name : {"w.txt", "w.csv", "w.qwf"}) {
        AnalogWaveRecord& w = PutWave(0);
        AnswerDialog(PathOf(name));
        ASSERT_TRUE(SaveAnalogWave(0)) << name;
        AnalogReadResult r = ReadAnalogFile(PathOf(name), AnalogFileKindOf(name));
        ASSERT_EQ(r.Status, ReadStatus::Ok) << name;
        EXPECT_EQ(r.Data.DataDots, w.DataDots) << name;
    }
    EXPECT_EQ(fs::file_size(PathOf("w.qwf")), 8192u);
}

TEST_F(Commands, SaveCancelledOrRefusedChangesNothing) {
    AnalogWaveRecord& w = PutWave(1);
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(SaveAnalogWave(1));
    AnswerDialog("");
    EXPECT_FALSE(SaveAnalogWave(1));

    // An existing file and Cancel to the question: nothing written.
    WriteBytes(PathOf("old.csv"), "old");
    AnswerDialog(PathOf("old.csv"));
    messages->Expect(MsgAnswer::Cancel);
    EXPECT_FALSE(SaveAnalogWave(1));
    EXPECT_EQ(messages->shown.back().text, "This file is existed,overwrite?");
    EXPECT_EQ(messages->shown.back().title, "Save as file！");
    EXPECT_EQ(messages->shown.back().buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(ReadBytes(PathOf("old.csv")), "old");

    // Endings that are none of the three kinds, case included.
    for (const char* name : {"w.TXT", "w.Csv", "w"}) {
        AnswerDialog(PathOf(name));
        messages->Expect(MsgAnswer::Ok);
        EXPECT_FALSE(SaveAnalogWave(1)) << name;
        EXPECT_NE(messages->LastText().find("must end in txt, csv or qwf"), std::string::npos);
        EXPECT_FALSE(fs::exists(PathOf(name)));
    }
    EXPECT_TRUE(w.FilePath.empty());
    EXPECT_EQ(w.WaveName, "Untitled");
    EXPECT_TRUE(w.Modified);
    EXPECT_TRUE(hookLog.empty());
}

TEST_F(Commands, OverwriteAcceptedReplacesTheFileWhole) {
    PutWave(0, 3);
    WriteBytes(PathOf("big.qwf"), std::string(100000, 'x'));
    AnswerDialog(PathOf("big.qwf"));
    messages->Expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveAnalogWave(0));
    EXPECT_EQ(fs::file_size(PathOf("big.qwf")), 8192u);
}

TEST_F(Commands, QuestionAndTitlesInChinese) {
    LanguageIndex = LanguageChinese;
    PutWave(0);
    WriteBytes(PathOf("old.txt"), "old");
    AnswerDialog(PathOf("old.txt"));
    messages->Expect(MsgAnswer::Cancel);
    EXPECT_FALSE(SaveAnalogWave(0));
    EXPECT_EQ(dialogs.back().title, "保存文件");
    EXPECT_EQ(dialogs.back().filter, "文本文件(.txt)|*.txt|CSV文件(*.csv)|*.csv|任意波形文件(*.qwf)|*.qwf");
    EXPECT_EQ(messages->shown.back().text, "该文件已存在要覆盖吗");
    EXPECT_EQ(messages->shown.back().title, "将文件另存为！");
}

TEST_F(Commands, WaveWithoutPointsIsNotSaved) {
    AnalogWaveRecord& w = PutWave(0, 0);
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(SaveAnalogWave(0));
    EXPECT_NE(messages->LastText().find("nothing to save"), std::string::npos);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(w.Modified);
}

TEST_F(Commands, FileExistsTellsFilesOnly) {
    EXPECT_FALSE(platform::FileExists(PathOf("none.txt")));
    EXPECT_FALSE(platform::FileExists(TempFolder()));
    EXPECT_FALSE(platform::FileExists(""));
    EXPECT_FALSE(platform::FileExists(PathOf("no/such/folder/x.txt")));
    WriteBytes(PathOf("some.txt"), "x");
    EXPECT_TRUE(platform::FileExists(PathOf("some.txt")));
}

// The save the close question runs: true only when the file was written.
TEST_F(Commands, CloseQuestionSaveTellsWhetherTheFileWasWritten) {
    PutWave(3);
    InstallAnalogFileHooks();
    AnswerDialog(PathOf("closing.txt"));
    EXPECT_TRUE(SaveAnalogWave(3));
    EXPECT_TRUE(platform::FileExists(PathOf("closing.txt")));
    AnswerDialog(std::nullopt);
    AnalogWaves[3].FilePath.clear();
    EXPECT_FALSE(SaveAnalogWave(3));  // cancelled: the window stays open
}

// A level that is not a finite number has no form in any of the three kinds:
// Save, Save As and the close question refuse the wave, naming the first such
// point, and the old file stays as it was.
TEST_F(Commands, NonFiniteLevelsAreRefusedInEveryKind) {
    InstallAnalogFileHooks();
    struct Level {
        double y;
        const char* english;
        const char* chinese;
    };
    const Level levels[] = {
        {std::nan(""), "not a number", "非数值"},
        {HUGE_VAL, "+infinity", "正无穷大"},
        {-HUGE_VAL, "-infinity", "负无穷大"},
    };
    for (const char* name : {"w.txt", "w.csv", "w.qwf"}) {
        for (const Level& l : levels) {
            SCOPED_TRACE(std::string(name) + " " + l.english);
            AnalogWaveRecord& w = PutWave(0);
            w.Points[7].Y = l.y;
            w.Points[12].Y = std::nan("");  // only the first is named
            WriteBytes(PathOf(name), "old file");
            const std::string refusal = std::string("The level of point 7 is ") + l.english +
                                        ": the wave cannot be saved. Nothing was written.";

            // Save to the wave's own file.
            w.FilePath = PathOf(name);
            messages->Expect(MsgAnswer::Ok);
            EXPECT_FALSE(SaveAnalogWave(0));
            EXPECT_EQ(messages->LastText(), refusal);
            // The close question's Yes: the window stays open with its changes.
            messages->Expect(MsgAnswer::Ok);
            EXPECT_FALSE(SaveAnalogWave(0));
            // A first Save refuses before asking for a name.
            w.FilePath.clear();
            messages->Expect(MsgAnswer::Ok);
            EXPECT_FALSE(SaveAnalogWave(0));
            // Save As onto the existing file.
            ui->activeTag = 0;
            messages->Expect(MsgAnswer::Ok);
            EXPECT_FALSE(SaveAnalogWaveAs());
            EXPECT_EQ(messages->LastText(), refusal);

            EXPECT_TRUE(dialogs.empty());
            EXPECT_EQ(ReadBytes(PathOf(name)), "old file");
            EXPECT_TRUE(w.Modified);
            EXPECT_TRUE(w.FilePath.empty());
            EXPECT_TRUE(hookLog.empty());
            AnalogSlotUsed[0] = false;
            --AnalogWindowCount;
        }
    }

    LanguageIndex = LanguageChinese;
    AnalogWaveRecord& w = PutWave(0);
    w.Points[3].Y = -HUGE_VAL;
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(SaveAnalogWave(0));
    EXPECT_EQ(messages->LastText(), "第 3 点的电平为负无穷大：无法保存此波形。没有写入任何内容。");

    // Once the level is finite again the wave saves.
    LanguageIndex = LanguageEnglish;
    w.Points[3].Y = 0.5;
    AnswerDialog(PathOf("mended.csv"));
    EXPECT_TRUE(SaveAnalogWave(0));
    EXPECT_TRUE(platform::FileExists(PathOf("mended.csv")));
}

// ---- Failed saves keep the old file and the modified mark ----

class FailedSave : public Commands {
protected:
    void ExpectOldFileKept(AnalogWaveRecord& w, const std::string& path, const std::string& old) {
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_TRUE(w.Modified);
        EXPECT_NE(messages->LastText().find("could not be saved"), std::string::npos)
            << messages->LastText();
        EXPECT_TRUE(hookLog.empty());
    }
};

// A folder the user may not write takes no new file: a first Save there
// writes nothing and says why, without claiming a file on disk was kept (none
// was there). Run as an ordinary user, whom the folder's mode binds.
TEST_F(FailedSave, ReadOnlyFolderTakesNoNewFile) {
    HandToOrdinaryUser(TempFolder());
    const std::string folder = PathOf("locked");
    fs::create_directories(folder);
    HandToOrdinaryUser(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    AnalogWaveRecord& w = PutWave(0);
    for (const int language : {LanguageEnglish, LanguageChinese}) {
        LanguageIndex = language;
        const auto got = RunAsOrdinaryUser([&] {
            AnswerDialog(folder + "/w.txt");
            messages->Expect(MsgAnswer::Ok);
            const bool saved = SaveAnalogWave(0);
            return std::string(saved ? "saved" : "failed") + (w.Modified ? " modified" : "") + " [" +
                   w.FilePath + "] " + messages->LastText();
        });
        const std::string message = language == LanguageEnglish
                                        ? "The file could not be saved: " + folder + "/w.txt\nPermission denied"
                                        : "文件无法保存：" + folder + "/w.txt\nPermission denied";
        EXPECT_EQ(got.value_or(""), "failed modified [] " + message);
    }
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(FailedSave, DiskFullDuringTheWrite) {
    // A file size limit makes the write fail part way, as a full disk would.
    WriteBytes(PathOf("w.csv"), "old contents");
    AnalogWaveRecord& w = PutWave(0, 60);
    w.FilePath = PathOf("w.csv");
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &small);
    messages->Expect(MsgAnswer::Ok);
    const bool saved_ok = SaveAnalogWave(0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    ExpectOldFileKept(w, PathOf("w.csv"), "old contents");
    EXPECT_EQ(w.FilePath, PathOf("w.csv"));
    EXPECT_EQ(FolderEntries(TempFolder()), (std::vector<std::string>{"program", "w.csv"}));
}

// A binary wave file needs the numeric library for its words: without it
// the library's own box says why, once, and no second box follows; the old
// file and the changed mark stay.
TEST_F(FailedSave, BinaryWaveWithoutTheNumericLibraryIsToldOnce) {
    WriteBytes(PathOf("w.qwf"), "old contents");
    AnalogWaveRecord& w = PutWave(0, 60);
    w.FilePath = PathOf("w.qwf");
    corvex::SetCorvexLibraryPath("/nonexistent/folder/libcorvex.so");
    messages->Expect(MsgAnswer::Ok);
    const bool saved = SaveAnalogWave(0);
    corvex::SetCorvexLibraryPath("");
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages->shown.size(), 1u) << messages->LastText();
    EXPECT_NE(messages->LastText().find("/nonexistent/folder/libcorvex.so"), std::string::npos);
    EXPECT_EQ(ReadBytes(PathOf("w.qwf")), "old contents");
    EXPECT_TRUE(w.Modified);
    EXPECT_EQ(FolderEntries(TempFolder()), (std::vector<std::string>{"program", "w.qwf"}));
}

// Memory running out while the content is made ends the save as a failure
// told in the program's language; the old file stays whole and nothing is
// left beside it.
TEST_F(FailedSave, RunningOutOfMemoryIsToldAndKeepsTheOldFile) {
    const std::string path = PathOf("w.txt");
    for (const int language : {LanguageEnglish, LanguageChinese}) {
        LanguageIndex = language;
        WriteBytes(path, "old contents");
        messages->Expect(MsgAnswer::Ok);
        const bool saved = SaveFileAndTell(
            path, [](ByteSink& s) -> bool { s.Write("new", 3); throw std::bad_alloc(); }, false);
        EXPECT_FALSE(saved);
        const std::string head = language == LanguageEnglish
                                     ? "The file could not be saved: " + path + "\nNot enough memory."
                                     : "文件无法保存：" + path + "\n内存不足。";
        EXPECT_EQ(messages->LastText().rfind(head, 0), 0u) << messages->LastText();
        EXPECT_EQ(ReadBytes(path), "old contents");
        EXPECT_EQ(FolderEntries(TempFolder()), (std::vector<std::string>{"program", "w.txt"}));
    }
    LanguageIndex = LanguageEnglish;
}

TEST_F(FailedSave, FirstSaveIntoMissingFolderLeavesTheDocumentWithoutAFile) {
    AnalogWaveRecord& w = PutWave(0);
    AnswerDialog(PathOf("gone/w.txt"));
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(SaveAnalogWave(0));
    EXPECT_TRUE(w.FilePath.empty());
    EXPECT_EQ(w.WaveName, "Untitled");
    EXPECT_TRUE(w.Modified);
}

TEST_F(Commands, SavePreservesTheModeOfTheReplacedFile) {
    AnalogWaveRecord& w = PutWave(0);
    WriteBytes(PathOf("m.txt"), "old");
    chmod(PathOf("m.txt").c_str(), 0640);
    w.FilePath = PathOf("m.txt");
    EXPECT_TRUE(SaveAnalogWave(0));
    struct stat st {};
    stat(PathOf("m.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// ---- Save As ----

TEST_F(Commands, SaveAsWritesACopyAndLeavesTheDocumentAsItWas) {
    AnalogWaveRecord& w = PutWave(4);
    w.FilePath = PathOf("own.txt");
    w.WaveName = "own.txt";
    ui->activeTag = 4;
    AnswerDialog(PathOf("copy.csv"));
    EXPECT_TRUE(SaveAnalogWaveAs());
    EXPECT_EQ(dialogs.back().title, "Save as File");
    EXPECT_EQ(dialogs.back().initialFolder, TempFolder() + "/program/temp");
    EXPECT_TRUE(platform::FileExists(PathOf("copy.csv")));
    EXPECT_EQ(w.FilePath, PathOf("own.txt"));
    EXPECT_EQ(w.WaveName, "own.txt");
    EXPECT_TRUE(w.Modified);
    EXPECT_TRUE(hookLog.empty());

    // Onto its own file, after the question: still nothing changes.
    WriteBytes(PathOf("own.txt"), "old");
    AnswerDialog(PathOf("own.txt"));
    messages->Expect(MsgAnswer::Ok);
    EXPECT_TRUE(SaveAnalogWaveAs());
    EXPECT_TRUE(w.Modified);
    EXPECT_EQ(ReadBytes(PathOf("own.txt")), SavedText(4));

    // Cancel to the question writes nothing.
    WriteBytes(PathOf("own.txt"), "old");
    AnswerDialog(PathOf("own.txt"));
    messages->Expect(MsgAnswer::Cancel);
    EXPECT_FALSE(SaveAnalogWaveAs());
    EXPECT_EQ(ReadBytes(PathOf("own.txt")), "old");
}

TEST_F(Commands, SaveAsWithoutAnAnalogWindowDoesNothing) {
    ui->activeTag = 12;  // a digital window
    EXPECT_FALSE(SaveAnalogWaveAs());
    EXPECT_TRUE(dialogs.empty());
}

// ---- Dialog folders ----

TEST_F(Commands, StartFolderFallsBackToTheUserDataFolder) {
    // The program's folder cannot hold "temp": it is a file here.
    WriteBytes(PathOf("blocked"), "x");
    SetFileFolders(PathOf("blocked"), PathOf("data"));
    EXPECT_EQ(FileDialogStartFolder(), PathOf("data") + "/temp");
    EXPECT_TRUE(fs::is_directory(PathOf("data") + "/temp"));
}

// ---- Open ----

class OpenCommand : public Commands {
protected:
    std::string WriteValidText(const std::string& name) {
        AnalogWaveRecord w = MakeWave(16, 10);
        StringSink sink;
        WriteAnalogTextFile(w, sink);
        WriteBytes(PathOf(name), sink.bytes);
        return PathOf(name);
    }
};

TEST_F(OpenCommand, BuildsTheWindowInOrderInTheLowestFreeSlot) {
    PutWave(0);
    PutWave(2);
    ui->activeTag = 2;
    AnalogWindowCount = 2;
    AnalogWindowReady = true;
    const std::string path = WriteValidText("open me.txt");
    AnswerDialog(path);
    OpenAnalogWave();

    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Open File");
    EXPECT_EQ(dialogs[0].initialFolder, TempFolder() + "/program/temp");
    // The wave has free room: the insert tools are offered before the window
    // is built (and again by the edit-state reset).
    ASSERT_FALSE(hookLog.empty());
    EXPECT_EQ(hookLog.front(), "inserttools");
    std::erase(hookLog, "inserttools");
    const std::vector<std::string> expected = {
        "viewbuttons", "create 1 " + path, "layout 1 2 normal", "buffers 1", "show 1",
        "toolbar", "redraw 1 full", "last 1"};
    EXPECT_EQ(hookLog, expected);
    EXPECT_TRUE(AnalogSlotUsed[1]);
    EXPECT_EQ(AnalogWindowCount, 3);
    EXPECT_TRUE(AnalogWindowReady);
    const AnalogWaveRecord& w = AnalogWaves[1];
    EXPECT_EQ(w.FilePath, path);
    EXPECT_EQ(w.OpenPath, path);
    EXPECT_EQ(w.WaveName, "open me.txt");
    EXPECT_FALSE(w.Modified);
    EXPECT_EQ(w.MaxDots, 16);
    EXPECT_EQ(w.DataDots, 10);
    EXPECT_EQ(w.Points.size(), 17u);
    // The undo copy's room is reserved but holds no point until an edit.
    EXPECT_TRUE(w.BackupPoints.empty());
    EXPECT_GE(w.BackupPoints.capacity(), 17u);
    EXPECT_EQ(w.ViewStart, 0);
    EXPECT_EQ(w.ViewEnd, 15);
    EXPECT_EQ(w.ViewTop, 1.0);
    EXPECT_EQ(w.ViewBottom, -1.0);
    EXPECT_TRUE(w.SelectMode);
    EXPECT_TRUE(w.ShowGrid);
    for (int i = 0; i <= 6; ++i) {
        EXPECT_FALSE(ui->IsEnabled(Indexed("VAresBtn", i), true));
        EXPECT_TRUE(ui->IsEnabled(Indexed("mVAresBtn", i)));
    }
}

// The first edit of an opened wave takes its undo copy in the reserved room,
// and Undo and Resume give the file's levels and the edited ones again.
TEST_F(OpenCommand, FirstEditOfAnOpenedWaveCanBeUndone) {
    AnalogWindowReady = true;
    AnswerDialog(WriteValidText("undo.txt"));
    OpenAnalogWave();
    ASSERT_TRUE(AnalogSlotUsed[0]);
    AnalogWaveRecord& w = AnalogWaves[0];
    const std::vector<WavePoint> opened = w.Points;
    const WavePoint* room = w.BackupPoints.data();

    SaveUndoSnapshot(w);
    EXPECT_EQ(w.BackupPoints.data(), room);  // no new allocation
    w.Points[4].Y = 0.75;
    w.DataDots = 9;
    ASSERT_TRUE(SwapWithUndo(w));
    ASSERT_EQ(w.DataDots, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w.Points[i].X, opened[i].X);
        EXPECT_EQ(w.Points[i].Y, opened[i].Y) << i;
    }
    EXPECT_NE(opened[4].Y, 0.75);
    ASSERT_TRUE(SwapWithUndo(w));
    EXPECT_EQ(w.DataDots, 9);
    EXPECT_EQ(w.Points[4].Y, 0.75);
}

TEST_F(OpenCommand, FromTheDigitalToolSetSwitchesAndOpensMaximized) {
    EditorMode = 1;
    ChildMaximized = true;
    ui->activeTag = 13;
    const std::string path = WriteValidText("d.txt");
    AnswerDialog(path);
    OpenAnalogWave();
    const std::vector<std::string> expected = {
        "inserttools", "viewbuttons", "create 0 " + path, "layout 0 3 max", "buffers 0",
        "show 0", "mode 0", "redraw 0 full", "last 0"};
    EXPECT_EQ(hookLog, expected);
}

TEST_F(OpenCommand, NoWindowOpenGivesNoPreviousWindow) {
    const std::string path = WriteValidText("n.txt");
    AnswerDialog(path);
    OpenAnalogWave();
    EXPECT_NE(std::find(hookLog.begin(), hookLog.end(), "layout 0 -1 normal"), hookLog.end());
}

TEST_F(OpenCommand, CancelOrUnknownEndingChangesNothing) {
    AnalogWindowReady = true;
    AnswerDialog(std::nullopt);
    OpenAnalogWave();
    AnswerDialog("");
    OpenAnalogWave();
    EXPECT_TRUE(messages->shown.empty());

    const std::string path = WriteValidText("w.TXT");
    AnswerDialog(path);
    messages->Expect(MsgAnswer::Ok);
    OpenAnalogWave();
    EXPECT_NE(messages->LastText().find("must end in txt, csv or qwf"), std::string::npos);

    EXPECT_TRUE(hookLog.empty());
    EXPECT_TRUE(AnalogWindowReady);
    EXPECT_EQ(AnalogWindowCount, 0);
    EXPECT_FALSE(AnalogSlotUsed[0]);
    EXPECT_TRUE(AnalogWaves[0].FilePath.empty());

    // A flag that was off stays off.
    AnalogWindowReady = false;
    AnswerDialog(std::nullopt);
    OpenAnalogWave();
    EXPECT_FALSE(AnalogWindowReady);
}

TEST_F(OpenCommand, NameEndingInTxtWithoutADotIsAText) {
    const std::string path = WriteValidText("mytxt");
    AnswerDialog(path);
    OpenAnalogWave();
    EXPECT_TRUE(AnalogSlotUsed[0]);
    EXPECT_EQ(AnalogWaves[0].WaveName, "mytxt");
}

TEST_F(OpenCommand, TenWindowsRefuseBeforeAnyDialogAndNineTakeTheLastSlot) {
    for (int s = 0; s < 10; ++s) PutWave(s);
    messages->Expect(MsgAnswer::Ok);
    OpenAnalogWave();
    EXPECT_EQ(messages->LastText(), "Exceed maximum file numbers limit");
    EXPECT_TRUE(dialogs.empty());

    AnalogSlotUsed[7] = false;
    --AnalogWindowCount;
    AnswerDialog(WriteValidText("last.txt"));
    OpenAnalogWave();
    EXPECT_TRUE(AnalogSlotUsed[7]);
    EXPECT_EQ(AnalogWindowCount, 10);
}

TEST_F(OpenCommand, OpenedWaveSavesBackToItsFileWithoutADialog) {
    const std::string path = WriteValidText("back.txt");
    AnswerDialog(path);
    OpenAnalogWave();
    AnalogWaves[0].Points[3].Y = -0.5;
    AnalogWaves[0].Modified = true;
    EXPECT_TRUE(SaveAnalogWave(0));
    EXPECT_EQ(ReadBytes(path), SavedText(0));
}

}  // namespace
