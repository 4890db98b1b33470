// Saving over an existing file through the program's own commands, with the
// real file dialog and the real message box answered as a user would: Save
// As, Save of a wave without a file, the close question of a wave window and
// Exit. OK on the overwrite question writes the file; Cancel leaves it.
#include "analog_view/WaveFrm.h"
#include "app/Wiring.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "layout/MainLayout.h"
#include "platform/DrawnMenu.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/support/DialogDriver.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using namespace quillon;
using namespace quillon::core;

namespace {

QPointer<QWidget> dialogOwner;
QWidget* DialogOwner() { return dialogOwner.data(); }

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RealDialogsTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        messages.reset();  // the real boxes answer here
        previousFiles = platform::SetFileDialogResponder({});
        StartProgram([this] {
            dialogOwner = form.get();
            platform::InstallQtDialogs(&DialogOwner);
        });
        LanguageIndex = LanguageEnglish;
        form->show();
        Settle();
        existing = TempFolder() + "/existing.txt";
        std::ofstream(existing) << "old contents\n";
    }
    void TearDown() override {
        StopProgram();
        platform::SetMessageResponder({});
        platform::SetFileDialogResponder(previousFiles);
        WiredProgramTest::TearDown();
    }

    // A new wave window holding a modified wave of 16 points and no file.
    int NewModifiedWave() {
        NewAnalogWave();
        Settle();
        const int slot = CurrentAnalogWave;
        AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        w.MaxDots = 16;
        w.DataDots = 16;
        w.Points.assign(16, WavePoint{});
        for (int i = 0; i < 16; ++i) w.Points[static_cast<std::size_t>(i)] = {double(i), std::sin(i / 2.0)};
        w.FilePath.clear();
        w.Modified = true;
        return slot;
    }

    platform::FileDialogResponder previousFiles;
    std::string existing;
};

const char* const OverwriteQuestion = "This file is existed,overwrite?";

struct Way {
    const char* name;
    // What the user does to start the save.
    std::function<void(RealDialogsTest&, shell::MainForm&, int slot)> start;
    bool asksToSaveChanges;  // the close question comes first
    bool adoptsFile;         // the wave takes the file as its own (Save As writes a copy)
};

TEST_F(RealDialogsTest, OkOnTheOverwriteQuestionWritesTheFileAndCancelLeavesIt) {
    const Way ways[] = {
        {"Save As", [](RealDialogsTest&, shell::MainForm& f, int) { f.MenuForm()->trigger("MnuFile_SaveAs"); },
         false, false},
        {"Save of a wave without a file",
         [](RealDialogsTest&, shell::MainForm& f, int) { f.MenuForm()->trigger("MnuFile_Save"); }, false,
         true},
        {"close question", [](RealDialogsTest&, shell::MainForm&, int slot) { AnalogWindowForms[slot]->close(); },
         true, true},
        {"Exit", [](RealDialogsTest&, shell::MainForm& f, int) { f.MenuForm()->trigger("MnuFile_Exit"); }, true,
         true},
    };
    for (const Way& way : ways) {
        // Cancel first: Exit with OK closes the main window for good.
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (ok ? ", OK" : ", Cancel"));
            std::ofstream(existing) << "old contents\n";
            form->show();
            const int slot = NewModifiedWave();
            DialogDriver driver;
            if (way.asksToSaveChanges) driver.PressMessageButton(QMessageBox::Yes);
            driver.TypePath(existing);
            driver.PressMessageButton(ok ? QMessageBox::Ok : QMessageBox::Cancel);
            driver.Start();
            way.start(*this, *form, slot);
            Settle();

            EXPECT_TRUE(driver.Done());
            EXPECT_EQ(driver.Unexpected(), 0u) << "a box or dialog nobody expected";
            ASSERT_FALSE(driver.seenTexts.empty());
            EXPECT_EQ(driver.seenTexts.back(), OverwriteQuestion);
            EXPECT_EQ(driver.seenButtons.back(), QMessageBox::Ok | QMessageBox::Cancel);
            const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
            if (ok) {
                EXPECT_NE(Contents(existing), "old contents\n") << "OK wrote nothing";
                if (way.adoptsFile) {
                    EXPECT_FALSE(w.Modified);
                    EXPECT_EQ(w.FilePath, existing);
                }
            } else {
                EXPECT_EQ(Contents(existing), "old contents\n");
                EXPECT_TRUE(w.Modified);
            }
            // Closing goes on only when the wave was written; Exit closes the
            // main window with it.
            if (way.asksToSaveChanges) {
                EXPECT_EQ(AnalogSlotUsed[static_cast<std::size_t>(slot)], !ok);
                if (std::string(way.name) == "Exit") {
                    EXPECT_EQ(form->isVisible(), !ok);
                }
            }
            // Leave no window for the next round.
            if (AnalogSlotUsed[static_cast<std::size_t>(slot)]) {
                AnalogWaves[static_cast<std::size_t>(slot)].Modified = false;
                AnalogWindowForms[slot]->close();
                Settle();
            }
        }
    }
}

}  // namespace
