/*
 * Gives each test a program state of its own. SetUp resets the process-wide state, points settings
 * and cache at a new temporary folder, and only then creates the fake window and the message
 * script. TearDown checks that the script was used up, undoes the redirections, deletes the folder
 * and resets once more, so that nothing set by OpenWindow reaches the next test.
 */
#include "tests/support/TestEnvironment.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;

void ResetProgramState() {
    ResetAnalogDocuments();
    ResetGlobals();
    Hooks() = WindowHooks{};
    platform::SetLocaleDecimalSeparator('\0');
    platform::UseQtLanguage(false);
}

void QuillonTest::SetUp() {
    ResetProgramState();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr);
    tempFolder_ = made;
    // The copies a save in place keeps of a file's old content go there too.
    ::setenv("XDG_CACHE_HOME", (tempFolder_ + "/cache").c_str(), 1);
    platform::SetSettingsFolder(tempFolder_ + "/settings");
    platform::SetInstantSleep(true);
    platform::ResetSleptMilliseconds();
    ui = std::make_unique<FakeUi>();
    messages = std::make_unique<ScriptedMessages>();
}

AnalogWaveRecord& QuillonTest::OpenWindow(int slot, int dots, int maxDots) {
    AnalogSlotUsed[slot] = true;
    // Counts up on every call, so open a slot only once per test.
    ++AnalogWindowCount;
    ui->activeTag = slot;
    AnalogWaveRecord& w = AnalogWaves[slot];
    w.DataDots = dots;
    w.MaxDots = maxDots;
    return w;
}

void QuillonTest::TearDown() {
    // Null when SetUp stopped at its assertion: GoogleTest skips the test body then but still runs
    // TearDown.
    if (messages) {
        EXPECT_EQ(messages->Pending(), 0u) << "scripted answers left unused";
    }
    messages.reset();
    ui.reset();
    platform::SetSettingsFolder("");
    ::unsetenv("XDG_CACHE_HOME");
    std::error_code ec;
    std::filesystem::remove_all(tempFolder_, ec);
    ResetProgramState();
}
