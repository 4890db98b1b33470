// Every line of a pattern of sixteen list lines opened from its file, with
// the view at the top and scrolled: the wave picture's band and the channel
// list's press pick the row or bus member on the line, its box is drawn, and
// the side bar's values, Delete, Cut and Paste write exactly its channel bits
// over the dots chosen; the saved file holds the words that result. Mouse
// and menus are the real window's and main window's.
#include "digital/DigitSelection.h"
#include "digital_view/DigitWaveFrm.h"
#include "files/DigitalFileCommands.h"
#include "files/FileFolders.h"
#include "platform/DrawnMenu.h"
#include "platform/FileDialog.h"
#include "shell/DigitalMenus.h"
#include "shell/ShellState.h"
#include "tests/digital_view/DigitWindowFixture.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::core;

namespace {

using namespace digital;

// The rows of the pattern: member 0 first (the most significant bit of a
// bus), channel bits in no order, two bits left free.
struct RowSpec {
    const char* name;
    std::vector<int> bits;
    bool expanded;
};
const RowSpec Rows[] = {
    {"CK", {9}, false},
    {"AD", {3, 12, 0}, true},
    {"EN", {15}, false},
    {"DB", {1, 10, 4, 13, 6, 2, 11, 8}, true},
    {"ZQ", {5}, false},
};
constexpr std::int32_t Dots = 40;
constexpr int Lines = 16;  // CK, AD and its 3 members, EN, DB and its 8, ZQ

std::uint32_t MaskOf(const std::vector<int>& bits) {
    std::uint32_t m = 0;
    for (int b : bits) m |= 1u << b;
    return m;
}

// The channel bits each document line shows: a row's head line all its
// bits, a member line of an expanded bus its own.
std::vector<std::uint32_t> LineMasks() {
    std::vector<std::uint32_t> lines;
    for (const RowSpec& r : Rows) {
        lines.push_back(MaskOf(r.bits));
        if (r.expanded)
            for (int b : r.bits) lines.push_back(1u << b);
    }
    return lines;
}

// A pattern file as the format lays it out: one item a line ending CR LF,
// a number with a blank before it unless negative and one after it.
std::string Number(long long v) { return (v >= 0 ? " " : "") + std::to_string(v) + " \r\n"; }
std::string PatternFile(const std::vector<std::uint32_t>& words) {
    std::uint32_t mask = 0;
    int channels = 0;
    for (const RowSpec& r : Rows) {
        mask |= MaskOf(r.bits);
        channels += static_cast<int>(r.bits.size());
    }
    std::string s = Number(Dots) + Number(1000) + Number(0) + Number(std::size(Rows)) + Number(channels) +
                    Number(Dots) + Number(mask);
    for (std::uint32_t w : words) s += Number(static_cast<std::int32_t>(w));
    int line = 0;
    for (const RowSpec& r : Rows) {
        const int width = static_cast<int>(r.bits.size());
        s += Number(RadixBinary) + Number(width > 1) + Number(width) + Number(r.expanded) + r.name + "\r\n" +
             Number(0) + Number(line) + Number(Dots);
        for (int b : r.bits) s += Number(b);
        line += r.expanded ? width + 1 : 1;
    }
    return s;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ListLineTargets : public DigitWindowTest {
protected:
    void SetUp() override {
        DigitWindowTest::SetUp();
        shell::WireDigitalMenus(*form);
        // The context menu is noted, not run: the test picks its item.
        WindowServices().popupMenu = [this](int position, int, int) { poppedMenu = position; };
        files::SetFileFolders(TempFolder() + "/program", TempFolder() + "/data");
        files::DigitFileWindows().ShowOpenedDigitWave = [](int slot, int previous, const std::string& path) {
            ShowOpenedDigitWave(slot, previous, path);
        };
        files::DigitFileWindows().SetDigitWindowCaption = [](int slot, const std::string& path) {
            SetDigitWindowCaption(slot, path);
        };
        previous_ = platform::SetFileDialogResponder(
            [this](const platform::FileDialogRequest&) -> std::optional<platform::FileDialogResult> {
                return platform::FileDialogResult{answer, 1};
            });
    }
    void TearDown() override {
        platform::SetFileDialogResponder(previous_);
        files::DigitFileWindows() = files::DigitFileWindowHooks{};
        files::SetFileFolders("", "");
        shell::DigitDialogs() = {};
        DigitWindowTest::TearDown();
    }

    static void Mouse(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Click(QWidget* w, QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(w, QEvent::MouseButtonPress, p, button, button);
        Mouse(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
        Settle();
    }
    // A band dragged over dots a..b along list line k, at zoom 1 from dot 0,
    // ending in the line's lower half or (`upper`) in its upper half.
    static void Band(DigitWaveFrm* w, int k, int a, int b, bool upper = false) {
        const float top = 30.0f * static_cast<float>(k - 1);
        const QPointF from(60 * a + 10, top + 8), to(60 * b + 50, top + (upper ? 12 : 25));
        Mouse(w->DigitWavePic, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(w->DigitWavePic, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(w->DigitWavePic, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(w->DigitWavePic, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        Settle();
    }
    // The vertical thumb dragged until the window starts on document line
    // `first`.
    static void ScrollTo(DigitWaveFrm* w, int first) {
        const DigitWaveRecord& d = DigitWaves[0];
        if (d.FirstVisibleLine == first) return;
        QWidget* panel = w->DigitBackWavePic;
        const QPointF thumb(d.VThumbX - 6, d.VThumbY);
        const int track = static_cast<int>(std::nearbyint(panel->height() - 63.5));
        const QPointF to(thumb.x(), 30.0 + static_cast<double>(first) * track / (Lines - d.VisibleLines));
        Mouse(panel, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
        Mouse(panel, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(panel, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        Settle();
    }

    // A value tool of the side bar on the active document; the side bar
    // offers them only while it has a selection.
    static void SideBarTool(int tool) {
        ASSERT_TRUE(shell::Services().DigitHasSelection(0));
        shell::Services().DigitSideBarTool(tool, 0);
        Settle();
    }

    std::string answer;
    int poppedMenu = 0;

private:
    platform::FileDialogResponder previous_;
};

TEST_F(ListLineTargets, EveryLinePicksItsRowOrMemberScrolledOrNot) {
    std::vector<std::uint32_t> words(Dots);
    std::uint32_t used = 0;
    for (const RowSpec& r : Rows) used |= MaskOf(r.bits);
    for (std::int32_t k = 0; k < Dots; ++k) words[k] = (static_cast<std::uint32_t>(k) * 2654435761u >> 7) & used;
    answer = TempFolder() + "/lines.DPAT";
    std::ofstream(answer, std::ios::binary) << PatternFile(words);
    files::OpenDigitWave();
    Settle();
    DigitWaveFrm* w = DigitWindowOf(0, false);
    ASSERT_NE(w, nullptr);
    DigitWaveRecord& d = DigitWaves[0];
    ASSERT_EQ(DocumentLineCount(d), Lines);
    ASSERT_EQ(d.VisibleLines, 10);
    ASSERT_TRUE(d.VScrollVisible);
    ASSERT_GE(d.VisibleDots, 7);
    const std::vector<std::uint32_t> lineMasks = LineMasks();
    platform::MenuForm* menus = form->MenuForm();
    auto now = [&] {
        std::vector<std::uint32_t> out;
        for (std::int32_t k = 0; k < Dots; ++k) out.push_back(static_cast<std::uint32_t>(d.Samples[k]));
        return out;
    };
    const platform::Surface& picture = w->DigitWavePic->Image();
    const platform::Rgb white = platform::MakeRgb(255, 255, 255);

    for (const int first : {0, 3, 6}) {
        ScrollTo(w, first);
        ASSERT_EQ(d.FirstVisibleLine, first);
        for (int k = 1; k <= d.VisibleLines; ++k) {
            const int line = first + k - 1;
            const std::uint32_t m = lineMasks[static_cast<std::size_t>(line)];
            SCOPED_TRACE("window from line " + std::to_string(first) + ", list line " + std::to_string(k));
            ASSERT_FALSE(d.HasSelection);

            // "1" over a band (on every other line one kept in the upper half
            // of the line), its box drawn first.
            const int a = k % 4, b = a + 2;
            Band(w, k, a, b, k % 2 == 0);
            const int y = 30 * (k - 1) + 5;
            EXPECT_EQ(picture.pixel(60 * a + 30, y), DigitSelectionColour) << "inside the box";
            EXPECT_EQ(picture.pixel(60 * b + 55, y), white) << "right of the box";
            SideBarTool(10);
            for (int dot = a; dot <= b; ++dot) words[dot] |= m;
            EXPECT_EQ(now(), words) << "1 over dots " << a << ".." << b;

            // The list's press takes the whole line; Invert.
            Click(w->DispParaListView, QPointF(40, 30 * k - 15));
            EXPECT_EQ(d.SelStartDot, 0);
            EXPECT_EQ(d.SelEndDot, Dots - 1);
            SideBarTool(11);
            for (std::uint32_t& word : words) word ^= m;
            EXPECT_EQ(now(), words) << "inverted";

            // Delete over a band.
            Band(w, k, a + 1, a + 3);
            menus->trigger("MnuDigitEdit_Delete");
            Settle();
            for (int dot = a + 1; dot <= a + 3; ++dot) words[dot] &= ~m;
            EXPECT_EQ(now(), words) << "deleted";

            // Cut dots 0..1 and paste them at dot 5 of the same line.
            Band(w, k, 0, 1);
            menus->trigger("MnuDigitEdit_Cut");
            Settle();
            const std::vector<std::uint32_t> cut = words;
            words[0] &= ~m;
            words[1] &= ~m;
            EXPECT_EQ(now(), words) << "cut";
            poppedMenu = 0;
            Click(w->DigitWavePic, QPointF(60 * 5 + 10, 30 * k - 15), Qt::RightButton);
            ASSERT_EQ(poppedMenu, 15) << "the wave picture's menu";
            menus->trigger("mnuDigitWavePicPopMenu_Paste");
            Settle();
            for (int i = 0; i < 2; ++i) words[5 + i] = (words[5 + i] & ~m) | (cut[i] & m);
            EXPECT_EQ(now(), words) << "pasted";
        }
    }

    d.FilePath.clear();
    answer = TempFolder() + "/saved.DPAT";
    ASSERT_TRUE(files::SaveDigitWave(0));
    EXPECT_EQ(ReadAll(answer), PatternFile(words));
}

}  // namespace
