/*
 * Lets file command tests run without a screen: dialogs are answered from a queue and window
 * services are replaced by lambdas that write text lines. A test queues its answers first, then
 * calls a command; each dialog the command opens takes the front answer and leaves its request in
 * `dialogs`, while hook calls append to `hookLog` in call order. Files are real ones under the
 * temporary folder, so results can be compared byte for byte. Teardown fails a test that queued
 * more answers than the command used.
 */
#pragma once
// A program state for the file tests: instrument limits of a chosen type,
// dialog folders in the test's temporary folder, scripted file dialogs and a
// log of the window-side services the commands call.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "files/AnalogFiles.h"
#include "files/FileFolders.h"
#include "platform/FileDialog.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

class FileTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        UseInstrument(InstrumentNornA);
        DecimalSeparator = '.';
        LanguageIndex = LanguageEnglish;
        SetFileFolders(TempFolder() + "/program", TempFolder() + "/data");
        // Only "program" is made here; "data" does not exist until something creates it. Tests
        // that list the temporary folder therefore count "program" among its entries.
        std::filesystem::create_directories(TempFolder() + "/program");
        previousDialog_ = platform::SetFileDialogResponder(
            [this](const platform::FileDialogRequest& r) -> std::optional<platform::FileDialogResult> {
                // Recorded before the queue is checked, so cancelled and unexpected dialogs also
                // count in `dialogs`.
                dialogs.push_back(r);
                if (answers_.empty()) {
                    ADD_FAILURE() << "unexpected file dialog \"" << r.title << "\"";
                    return std::nullopt;
                }
                auto a = answers_.front();
                answers_.pop_front();
                // An empty optional is Cancel, whereas an empty string goes on as a chosen path,
                // so tests can tell the two cases apart.
                if (!a) return std::nullopt;
                return platform::FileDialogResult{*a, 1};
            });
        InstallHookLog();
    }
    void TearDown() override {
        EXPECT_TRUE(answers_.empty()) << "file dialog answers left unused";
        // The installed responder captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        platform::SetFileDialogResponder(previousDialog_);
        SetFileFolders("", "");
        QuillonTest::TearDown();
    }

    static void UseInstrument(int type) {
        // The limits call takes no argument, so the type has to be stored first.
        InstrumentType = type;
        ApplyInstrumentLimits();
    }

    // The next file dialog returns `path`; nothing means Cancel.
    void AnswerDialog(std::optional<std::string> path) { answers_.push_back(std::move(path)); }

    std::string PathOf(const std::string& name) const { return TempFolder() + "/" + name; }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // Binary mode keeps CR LF as written. The stream closes on return, so the bytes can be
        // read back at once.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // Lines joined with CR LF, each ended by it.
    static std::string Lines(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\r\n";
        return s;
    }

    void InstallHookLog() {
        WindowHooks& h = Hooks();
        h.CreateAnalogWindow = [this](int slot, const std::string& caption) {
            hookLog.push_back("create " + std::to_string(slot) + " " + caption);
        };
        h.LayoutAnalogWindow = [this](int slot, int previous, bool maximized) {
            hookLog.push_back("layout " + std::to_string(slot) + " " + std::to_string(previous) +
                              (maximized ? " max" : " normal"));
        };
        h.CreateWaveBuffers = [this](int slot) { hookLog.push_back("buffers " + std::to_string(slot)); };
        h.ShowAnalogWindow = [this](int slot) { hookLog.push_back("show " + std::to_string(slot)); };
        h.SwitchEditorMode = [this](int mode) { hookLog.push_back("mode " + std::to_string(mode)); };
        h.RefreshAnalogToolbar = [this] { hookLog.push_back("toolbar"); };
        // `full` is a reference, but the log only reads it; the caller's flag keeps its value.
        h.RedrawAnalogWave = [this](int slot, bool& full) {
            hookLog.push_back("redraw " + std::to_string(slot) + (full ? " full" : ""));
        };
        h.SetLastActiveTag = [this](int tag) { hookLog.push_back("last " + std::to_string(tag)); };
        h.UpdateViewButtons = [this] { hookLog.push_back("viewbuttons"); };
        h.EnableInsertTools = [this] { hookLog.push_back("inserttools"); };
        h.SetAnalogWindowCaption = [this](int slot, const std::string& caption) {
            hookLog.push_back("caption " + std::to_string(slot) + " " + caption);
        };
    }

    // A small document: `dots` defined points of `length`, one free segment.
    static AnalogWaveRecord MakeWave(int length, int dots, double vpp = 2.0, double period = 0.00001) {
        AnalogWaveRecord w;
        w.MaxDots = length;
        w.DataDots = dots;
        w.Vpp = vpp;
        w.Period = period;
        w.Quantization = 12;
        w.LastIndex = dots - 1;
        // One point more than `length`: MakeWave(64, 20) holds 65 points, of which 0 to 19 are
        // filled and LastIndex is 19. `dots` must not exceed that size, and 0 dots gives LastIndex
        // -1.
        w.Points.assign(static_cast<size_t>(length) + 1, WavePoint{});
        for (int i = 0; i < dots; ++i) {
            w.Points[i].X = i;
            // Levels stay within 0.9 of zero and vary from point to point, so a shifted or lost
            // point shows up in comparisons.
            w.Points[i].Y = std::sin(i * 0.37) * 0.9;
        }
        w.SegmentCount = 1;
        w.Segments = SingleFreeSegment(dots);
        return w;
    }

    std::vector<platform::FileDialogRequest> dialogs;
    std::vector<std::string> hookLog;

private:
    std::deque<std::optional<std::string>> answers_;
    platform::FileDialogResponder previousDialog_;
};
