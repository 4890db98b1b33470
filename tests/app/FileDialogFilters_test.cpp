// The real Qt file dialog (Qt's own, offscreen) of each command that asks for
// a file, in a folder holding files of every kind the program reads or
// writes, in lower and upper case: each of the dialog's filters lists exactly
// the files whose names end in that filter's extension (for the analog
// files, whose kind is their ending compared case by case, in its own case
// only: the files Open takes), and shows its own text once.
#include "core/AnalogWindows.h"
#include "digital/DigitRecords.h"
#include "digital_view/DigitWaveFrm.h"
#include "files/AnalogFileCommands.h"
#include "files/DigitalFileCommands.h"
#include "files/FileFolders.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "tests/app/WiredProgram.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileSystemModel>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

QPointer<QWidget> dialogOwner;
QWidget* DialogOwner() { return dialogOwner.data(); }

// Files of each kind, in lower and upper case, and two of none.
const char* const FolderFiles[] = {"wave.txt", "wave.csv", "wave.qwf", "pattern.DPAT", "capture.wfm",
                                   "notes.dat", "wave.txt.bak", "a2.txt", "A2.TXT", "b.csv", "B2.CSV",
                                   "c.qwf", "C.QWF", "pattern2.dpat", "CAPTURE2.WFM"};

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The files of the folder whose names end in `extension`, in its case or in
// any.
std::set<std::string> FilesEndingIn(const std::string& extension, bool matchCase) {
    std::set<std::string> names;
    for (const std::string name : FolderFiles) {
        if (name.size() <= extension.size()) continue;
        const std::string end = name.substr(name.size() - extension.size());
        if (matchCase ? end == extension : Lower(end) == Lower(extension)) names.insert(name);
    }
    return names;
}

// The files the dialog's list shows (and lets be chosen) in its folder.
std::set<std::string> ListedFiles(QFileDialog* dialog) {
    std::set<std::string> names;
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model) return names;
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex file = model->index(row, 0, folder);
        if (model->isDir(file) || !(model->flags(file) & Qt::ItemIsEnabled)) continue;
        names.insert(model->fileName(file).toStdString());
    }
    return names;
}

// A new analog window whose wave has points to save.
void NewWaveWithPoints() {
    NewAnalogWave();
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(CurrentAnalogWave)];
    w.MaxDots = w.DataDots = 16;
    w.LastIndex = 15;
    w.Points.assign(17, WavePoint{});
    w.Modified = true;
}

std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : " ") + n;
    return text;
}

class FileDialogFiltersTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        messages.reset();
        previousFiles = platform::SetFileDialogResponder({});
        StartProgram([] {});
        dialogOwner = form.get();
        platform::InstallQtDialogs(&DialogOwner);
        LanguageIndex = LanguageEnglish;
        form->resize(1300, 900);
        form->show();
        Settle();
        files::SetFileFolders(TempFolder() + "/program", TempFolder() + "/data");
        const std::string folder = files::FileDialogStartFolder();
        for (const char* name : FolderFiles) std::ofstream(folder + "/" + name) << "0\n";
    }
    void TearDown() override {
        StopProgram();
        files::SetFileFolders("", "");
        platform::SetMessageResponder({});
        platform::SetFileDialogResponder(previousFiles);
        WiredProgramTest::TearDown();
    }

    // Runs the command with the dialog it shows driven: each filter chosen in
    // turn and the files it lists taken down, then the dialog cancelled.
    // Returns the listing of every filter, in the dialog's order; `shown`
    // gets the filters' texts as the dialog's list of file types shows them.
    std::vector<std::set<std::string>> ListingsOf(const std::function<void()>& command,
                                                  const std::vector<std::string>& extensions, bool matchCase,
                                                  std::vector<std::string>& shown) {
        std::vector<std::set<std::string>> listings;
        shown.clear();
        DialogDriver driver;
        driver.Then<QFileDialog>([&](QFileDialog* dialog) {
            if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
                for (int i = 0; i < types->count(); ++i) shown.push_back(types->itemText(i).toStdString());
            const QStringList filters = dialog->nameFilters();
            for (int f = 0; f < filters.size(); ++f) {
                dialog->selectNameFilter(filters[f]);
                // The folder is read and the filter applied by the model in
                // its own time: wait for the listing the filter should give
                // (or a generous bound, when it never comes).
                const std::set<std::string> expected =
                    f < static_cast<int>(extensions.size())
                        ? FilesEndingIn(extensions[static_cast<std::size_t>(f)], matchCase)
                        : std::set<std::string>{};
                QDeadlineTimer bound(5000);
                std::set<std::string> seen = ListedFiles(dialog);
                while (seen != expected && !bound.hasExpired()) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    seen = ListedFiles(dialog);
                }
                listings.push_back(seen);
            }
            dialog->reject();
        });
        driver.Start();
        command();
        Settle();
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Unexpected(), 0u);
        return listings;
    }

    platform::FileDialogResponder previousFiles;
};

TEST_F(FileDialogFiltersTest, EachFilterListsTheFilesOfItsKind) {
    const std::vector<std::string> analog = {".txt", ".csv", ".qwf"};
    const std::vector<std::string> englishAnalog = {"Text Files (.txt)", "Microsoft Excel Files (*.csv)",
                                                    "Arb Waveform(*.qwf)"};
    const std::vector<std::string> chineseAnalog = {"文本文件(.txt)", "CSV文件(*.csv)", "任意波形文件(*.qwf)"};
    struct Case {
        const char* name;
        int language;
        std::function<void()> command;
        std::vector<std::string> extensions;  // of each filter, in order
        bool matchCase;                       // the command takes only names of the extension's case
        std::vector<std::string> shown;       // the filters' texts
    } cases[] = {
        {"analog Open", LanguageEnglish, [] { files::OpenAnalogWave(); }, analog, true, englishAnalog},
        {"analog Open, Chinese", LanguageChinese, [] { files::OpenAnalogWave(); }, analog, true, chineseAnalog},
        {"analog Save As", LanguageEnglish,
         [] {
             NewWaveWithPoints();
             files::SaveAnalogWaveAs();
         },
         analog, true, englishAnalog},
        {"analog Save of a new wave, Chinese", LanguageChinese,
         [] {
             NewWaveWithPoints();
             files::SaveAnalogWave(ActiveAnalogSlot());
         },
         analog, true, chineseAnalog},
        // The import and the pattern files read a file of any name.
        {"Import", LanguageEnglish,
         [] {
             NewAnalogWave();
             ImportWaveFile();
         },
         {".wfm"}, false, {"波形文件 (*.wfm)"}},
        {"digital Open", LanguageEnglish, [] { files::OpenDigitWave(); }, {".DPAT"}, false, {"数字波形文件(.DPAT)"}},
        {"digital Save As", LanguageEnglish,
         [] {
             digital_view::NewDigitWave();
             files::SaveDigitWaveAs(digital::ActiveDigitSlot());
         },
         {".DPAT"}, false, {"数字波形文件(.DPAT)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageIndex = c.language;
        std::vector<std::string> shown;
        const auto listings = ListingsOf(c.command, c.extensions, c.matchCase, shown);
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(listings.size(), c.extensions.size());
        for (std::size_t f = 0; f < listings.size(); ++f)
            EXPECT_EQ(Joined(listings[f]), Joined(FilesEndingIn(c.extensions[f], c.matchCase))) << "filter " << f + 1;
    }
}

}  // namespace
