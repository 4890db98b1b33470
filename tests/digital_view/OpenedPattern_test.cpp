// A pattern file opened and saved with the real digital windows (offscreen):
// the window's tag, caption and strip label, the view at the file's cursor
// position, and the caption after a save.
#include "digital_view/DigitWaveFrm.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/FileFolders.h"
#include "platform/SafeWrite.h"
#include "platform/FileDialog.h"
#include "shell/AnalogCommands.h"
#include "tests/digital_view/DigitWindowFixture.h"

#include <QLabel>

#include <fstream>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::digital_view;
using namespace quillon::core;
using namespace quillon::files;

using namespace digital;

namespace {

// Opens and saves pattern files through the real window code, with the file dialog replaced by a
// responder that returns the text in `answer`. SetUp joins the file commands to the window
// functions by hooks, and TearDown undoes each of its steps before the base fixture goes. A test
// writes a file with WriteFile, puts a path in `answer`, runs a command and calls Settle before it
// reads the window and the slot's record in DigitWaves. The path must be in `answer` before the
// command runs, since the responder reads it at that moment.
class OpenedPattern : public DigitWindowTest {
protected:
    void SetUp() override {
        DigitWindowTest::SetUp();
        SetFileFolders(TempFolder() + "/program", TempFolder() + "/data");
        // The file commands reach the windows through these hooks. The lambda's body names the
        // namespace, so it calls the window function of the same name.
        DigitFileWindows().ShowOpenedDigitWave = [](int slot, int previous, const std::string& path) {
            digital_view::ShowOpenedDigitWave(slot, previous, path);
        };
        DigitFileWindows().SetDigitWindowCaption = [](int slot, const std::string& path) {
            digital_view::SetDigitWindowCaption(slot, path);
        };
        // The responder captures this fixture, so the one it replaces is kept and put back in
        // TearDown, before the fixture is destroyed.
        previous_ = platform::SetFileDialogResponder(
            [this](const platform::FileDialogRequest&) -> std::optional<platform::FileDialogResult> {
                return platform::FileDialogResult{answer, 1};
            });
    }
    void TearDown() override {
        platform::SetFileDialogResponder(previous_);
        DigitFileWindows() = DigitFileWindowHooks{};
        SetFileFolders("", "");
        DigitWindowTest::TearDown();
    }

    // A file of `dots` dots with its cursor at `position`: a 3-member bus
    // (expanded) and a channel.
    std::string WriteFile(const std::string& name, std::int32_t dots, std::int32_t position) {
        DigitWaveRecord d;
        d.MaxDots = dots;
        d.Rate = 1000;
        d.Position = position;
        // Three entries for two rows in use: RowCount below is 2, and the last entry stays blank.
        d.Rows.assign(3, DigitEntryRecord{});
        d.Rows[0].Name = "BUS";
        d.Rows[0].IsBus = true;
        d.Rows[0].Expanded = true;
        d.Rows[0].Width = 3;
        d.Rows[0].MemberBits = {2, 1, 0};
        d.Rows[0].Length = dots;
        d.Rows[1].Name = "CLK";
        d.Rows[1].Width = 1;
        d.Rows[1].MemberBits[0] = 5;
        d.Rows[1].FirstLine = 4;
        d.Rows[1].Length = dots;
        d.RowCount = 2;
        d.ChannelCount = 4;
        // 0x27 is binary 100111: bits 0 to 2 for the bus and bit 5 for CLK, the four channels
        // counted above.
        d.ChannelMask = 0x27;
        d.SampleLength = dots;
        d.Samples.assign(static_cast<std::size_t>(dots) + 1, 0);
        // The bus counts 0 to 7 and CLK follows the lowest bit of the dot number: dot 3 gives 3 |
        // 32 = 35. The extra word at the end stays 0.
        for (std::int32_t i = 0; i < dots; ++i) d.Samples[static_cast<std::size_t>(i)] = (i & 7) | ((i & 1) << 5);
        const std::string path = TempFolder() + "/" + name;
        std::string reason;
        EXPECT_TRUE(platform::SaveFileSafely(path, [&d](ByteSink& s) { return WriteDigitalPatternFile(d, s); }, reason));
        return path;
    }

    std::string answer;

private:
    platform::FileDialogResponder previous_;
};

}  // namespace

TEST_F(OpenedPattern, OpenBuildsTheWindowAtTheFilesCursor) {
    answer = WriteFile("near.DPAT", 200, 3);
    OpenDigitWave();
    Settle();
    DigitWaveFrm* w = digital_view::DigitWindowOf(0, false);
    ASSERT_NE(w, nullptr);
    // A window's tag is 10 plus its slot, so the second file below gets 11.
    EXPECT_EQ(w->Tag(), 10);
    EXPECT_EQ(w->Caption().toStdString(), answer);
    EXPECT_EQ(w->Titlelbl->text().toStdString(), answer);
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(mdi::LastActiveTag, 10);
    EXPECT_TRUE(DigitWindowReady);
    const DigitWaveRecord& d = DigitWaves[0];
    EXPECT_EQ(d.Title, "near.DPAT");
    EXPECT_EQ(d.CursorDot, 3);
    EXPECT_EQ(d.FirstVisibleDot, 0);
    // A dot is 60 px wide at zoom 1, so dot 3 stands at 180 px when the view starts at dot 0.
    EXPECT_DOUBLE_EQ(d.CursorX, 180.0);
    EXPECT_EQ(d.Zoom, 1.0);
    EXPECT_GT(d.VisibleDots, 3);
    EXPECT_EQ(d.FirstVisibleLine, 0);
    EXPECT_EQ(d.ListLines.LineCount > 0, true);

    // A cursor beyond the visible dots: the view starts there.
    const std::int32_t far = d.VisibleDots + 20;
    // The position is taken from the first window's visible dots, so the case does not depend on a
    // fixed picture width. It must stay below the 400 dots written here.
    answer = WriteFile("far.DPAT", 400, far);
    OpenDigitWave();
    Settle();
    const DigitWaveRecord& e = DigitWaves[1];
    ASSERT_TRUE(DigitSlotUsed[1]);
    EXPECT_EQ(e.FirstVisibleDot, far);
    EXPECT_DOUBLE_EQ(e.CursorX, 0.0);
    EXPECT_EQ(mdi::LastActiveTag, 11);
}

TEST_F(OpenedPattern, SaveRenamesTheWindowButKeepsItsStripLabel) {
    answer = WriteFile("first.DPAT", 64, 0);
    OpenDigitWave();
    Settle();
    DigitWaveFrm* w = digital_view::DigitWindowOf(0, false);
    ASSERT_NE(w, nullptr);
    // Without a path the save has to ask for a file, and `answer` then supplies the second name.
    DigitWaves[0].FilePath.clear();
    answer = TempFolder() + "/second.DPAT";
    ASSERT_TRUE(SaveDigitWave(0));
    EXPECT_EQ(w->Caption().toStdString(), answer);
    // The strip label still shows the path the window was opened with, while caption and title
    // follow the save.
    EXPECT_EQ(w->Titlelbl->text().toStdString(), TempFolder() + "/first.DPAT");
    EXPECT_EQ(DigitWaves[0].Title, "second.DPAT");
}

TEST_F(OpenedPattern, CommandsReachTheDigitalFiles) {
    answer = WriteFile("cmd.DPAT", 64, 0);
    OpenDigitWaveCommand();
    Settle();
    ASSERT_TRUE(DigitSlotUsed[0]);
    // Save and Save As of the digital tool set act on the active digital window.
    DigitWaves[0].Modified = true;
    SaveCommand();
    EXPECT_FALSE(DigitWaves[0].Modified);
    answer = TempFolder() + "/copy.DPAT";
    DigitWaves[0].Modified = true;
    SaveAsCommand();
    EXPECT_TRUE(std::ifstream(answer).good());
    // Save cleared the flag above; Save As writes the copy and leaves the document marked as
    // modified.
    EXPECT_TRUE(DigitWaves[0].Modified);
    // The eleventh window is refused before any dialog.
    for (int s = 1; s < MaxDigitWindows; ++s) {
        // Slots 1 to 9 are only marked as used and have no windows. With the real window in slot 0
        // the count reaches the limit of ten.
        DigitSlotUsed[s] = true;
        ++DigitWindowCount;
    }
    answer = "should-not-be-asked";
    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    OpenDigitWaveCommand();
    EXPECT_EQ(messages->LastText(), "数字波形文件数目达到上限");
    EXPECT_EQ(DigitWindowCount, 10);
}
