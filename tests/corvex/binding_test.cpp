// The editor's binding of the library: found beside the program, or reported.
#include "corvex/CorvexBinding.h"

#include "core/Globals.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::corvex;
using namespace quillon::core;

namespace {

// The library path and the language outlive a single test, so the fixture resets the path on both
// sides of each test and puts the language back afterwards. Boxes are recorded in messages.shown,
// which lets the tests count what the user would have seen.
class CorvexBinding : public ::testing::Test {
protected:
    void SetUp() override {
        SetCorvexLibraryPath("");
        language = LanguageIndex;
    }
    void TearDown() override {
        // The path is reset before the folder it may point into is removed.
        SetCorvexLibraryPath("");
        LanguageIndex = language;
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // A fresh folder for files named like the library.
    std::string Folder() {
        // The folder is made on first use and kept, so later calls in the same test get the same
        // one.
        if (folder.empty()) {
            // mkdtemp writes the final name over the X characters, so this has to be a writable
            // array and not a pointer to a literal.
            char name[] = "/tmp/corvex-binding-XXXXXX";
            folder = ::mkdtemp(name) ? name : "";
        }
        return folder;
    }
    ScriptedMessages messages;
    int language = LanguageEnglish;
    std::string folder;
};

// X runs from 0 to n - 1 while Y stays at a hundredth of it, so a result shows which of the two it
// came from.
std::vector<WavePoint> Points(int n) {
    std::vector<WavePoint> p(n);
    for (int i = 0; i < n; ++i) p[i] = {double(i), 0.01 * i};
    return p;
}

}  // namespace

TEST_F(CorvexBinding, FindsTheLibraryBesideTheProgram) {
    EXPECT_EQ(std::filesystem::path(CorvexLibraryPath()).filename(), "libcorvex.so");
    EXPECT_TRUE(std::filesystem::exists(CorvexLibraryPath()));
    std::vector<WavePoint> p(8);
    ASSERT_TRUE(CorvexDrawCurves(p.data(), 0, 8, 8, 0.0f, 0.5f, 1, 0, 50, 0, 0, 50, 1, 0));
    // 0.5 is exact both as a float and as a double, so the end level can be compared without a
    // tolerance.
    EXPECT_EQ(p[7].Y, 0.5);
    double mx = -1, mn = -1;
    ASSERT_TRUE(CorvexMaxMin(Points(5).data(), 5, mx, mn));
    // The extremes are those of X: the largest Y of these five points is only 0.04.
    EXPECT_EQ(mx, 4);
    EXPECT_EQ(mn, 0);

    std::vector<PixelPoint> px(5);
    int32_t n = 0;
    ASSERT_TRUE(CorvexDot(Points(5).data(), px.data(), 0, 4, 0, 4, 1, -1, n, 40, 21));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(px[4].X, 40);

    // The next calls work on the same four words, each building on the result before it, so their
    // order matters.
    std::vector<uint32_t> words(4, 0);
    ASSERT_TRUE(CorvexDealInv(words.data(), 4, 1, 1));
    ASSERT_TRUE(CorvexDealClock(words.data(), 4, 0, 0));
    // Bit 1 is set in each word and bit 0 alternates.
    EXPECT_EQ(words, (std::vector<uint32_t>{2, 3, 2, 3}));
    const int32_t bits[] = {3};
    ASSERT_TRUE(CorvexCounting(words.data(), 4, 0, 1, 1, 1, bits, 1));
    // Bit 3, the one listed in bits, is now set in the second and fourth words: 3 + 8 = 11.
    EXPECT_EQ(words, (std::vector<uint32_t>{2, 11, 2, 11}));
    // The start value is neither 0 nor 1, so the check fails if the call leaves the flag alone.
    uint8_t flag = 9;
    ASSERT_TRUE(CorvexGetLinkOnePixel(words.data(), 0, 3, 3, 4, flag));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CorvexBinding, MissingLibraryIsReportedOnceAndChangesNothing) {
    SetCorvexLibraryPath("/nonexistent/folder/libcorvex.so");
    // One answer is prepared because one box is expected, however many calls follow.
    messages.Expect(platform::MsgAnswer::Ok);
    std::vector<WavePoint> p = Points(16);
    const std::vector<WavePoint> before = p;
    // The first wrapper called is the one that meets the missing file and raises the box.
    EXPECT_FALSE(CorvexFir(p.data(), 16, 5, 0.2, 64));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.LastText().find("/nonexistent/folder/libcorvex.so"), std::string::npos);
    EXPECT_EQ(messages.shown[0].icon, platform::MsgIcon::Critical);

    // Every other wrapper fails the same way, without a second box.
    std::vector<WavePoint> scratch(16);
    // The outputs start with values the calls would not plausibly produce, so a failing wrapper
    // that wrote to one would be noticed below.
    double mx = -3, mn = -3;
    int32_t count = -3;
    std::vector<PixelPoint> px(16);
    std::vector<int16_t> arb(16, 5), nodes(16, 5);
    std::vector<uint32_t> words(4, 7);
    double runEnd = -3;
    int32_t position = -3;
    uint8_t flag = 3;
    const int32_t bits[] = {0};
    const int16_t sb[] = {0};
    const uint8_t mb[] = {0};
    EXPECT_FALSE(CorvexDrawCurves(p.data(), 0, 16, 0, 1, 0, 1, 0, 50, 0, 0, 50, 1, 0));
    EXPECT_FALSE(CorvexResize(p.data(), scratch.data(), 16, 4, 100, 0));
    EXPECT_FALSE(CorvexMaxMin(p.data(), 16, mx, mn));
    EXPECT_FALSE(CorvexDot(p.data(), px.data(), 0, 15, 0, 15, 1, -1, count, 100, 100));
    EXPECT_FALSE(CorvexArbWords(arb.data(), nodes.data(), 3, 1, 4));
    EXPECT_FALSE(CorvexDealValue(words.data(), 4, 0, 0, 1));
    EXPECT_FALSE(CorvexDealInv(words.data(), 4, 0, 0));
    EXPECT_FALSE(CorvexDealClock(words.data(), 4, 0, 0));
    EXPECT_FALSE(CorvexCounting(words.data(), 4, 0, 3, 1, 1, bits, 1));
    EXPECT_FALSE(CorvexCopyPasteData(words.data(), words.data(), 4, sb, sb, 1));
    EXPECT_FALSE(CorvexGetBusDifPos(words.data(), 4, 0, 3, 0, runEnd, position, 1, mb));
    EXPECT_FALSE(CorvexGetLinkOnePixel(words.data(), 0, 3, 0, 4, flag));
    EXPECT_EQ(messages.shown.size(), 1u);
    // A redraw's worth of calls: the library is not looked for again.
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(CorvexMaxMin(p.data(), 16, mx, mn));
    EXPECT_EQ(messages.shown.size(), 1u);
    // More than a thousand calls made a single attempt, so a failed load is remembered and a
    // redraw does not go back to the disk.
    EXPECT_EQ(CorvexLoadAttempts(), 1);

    // The points went to several of the failing wrappers, some of which edit them in place when
    // they work.
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].X, before[i].X);
        EXPECT_EQ(p[i].Y, before[i].Y);
    }
    EXPECT_EQ(mx, -3);
    EXPECT_EQ(count, -3);
    EXPECT_EQ(arb, std::vector<int16_t>(16, 5));
    EXPECT_EQ(words, std::vector<uint32_t>(4, 7));
    EXPECT_EQ(runEnd, -3);
    EXPECT_EQ(position, -3);
    EXPECT_EQ(flag, 3);

    // Back to the library beside the program: it binds and works.
    SetCorvexLibraryPath("");
    // Setting the path again also forgets the earlier failure, so the next call tries afresh. The
    // answer 15 is the largest X of the sixteen points.
    EXPECT_TRUE(CorvexMaxMin(p.data(), 16, mx, mn));
    EXPECT_EQ(mx, 15);
}

TEST_F(CorvexBinding, MissingEntriesAreReportedByNameInOneMessage) {
    // This file can be loaded but lacks entries the binding needs, which is a different failure
    // from a missing file.
    SetCorvexLibraryPath(CORVEX_STUB_FILE);
    messages.Expect(platform::MsgAnswer::Ok);
    std::vector<WavePoint> p = Points(4);
    double mx = -1, mn = -1;
    // Both calls fail, but only the first may raise a box.
    EXPECT_FALSE(CorvexMaxMin(p.data(), 4, mx, mn));
    EXPECT_FALSE(CorvexMaxMin(p.data(), 4, mx, mn));
    ASSERT_EQ(messages.shown.size(), 1u);
    // Searching with the quotes included matches the whole entry name and not part of a longer
    // one. The message uses the library's own spelling, which can differ from the wrapper's, as
    // Dealinv does from CorvexDealInv.
    EXPECT_NE(messages.LastText().find("\"MaxMin\""), std::string::npos);
    // The other missing entries are named in the same message, not in boxes
    // of their own when they are first called.
    EXPECT_NE(messages.LastText().find("\"Dealinv\""), std::string::npos);
    std::vector<uint32_t> w(2, 0);
    EXPECT_FALSE(CorvexDealInv(w.data(), 2, 0, 0));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(mx, -1);
    EXPECT_EQ(w, (std::vector<uint32_t>{0, 0}));
}

// Whatever is wrong with the file, the first call meets it and tells the
// user once, in the user's language; no later call tries the file again, and
// every call returns false with its outputs untouched.
TEST_F(CorvexBinding, UnusableLibraryIsTriedOnceAndReportedOnce) {
    // Each case pairs a kind of bad file with a language and a piece of text that only the right
    // message would hold.
    struct Case {
        const char* name;
        int language;
        std::string file;     // the library path; "text" makes a text file there
        const char* reason;   // a piece of the message
    };
    const Case cases[] = {
        {"missing", LanguageEnglish, "/nonexistent/folder/libcorvex.so", "could not be loaded"},
        {"missing, Chinese", LanguageChinese, "/nonexistent/folder/libcorvex.so", "无法加载数值运算库"},
        {"text file", LanguageEnglish, "text", "could not be loaded"},
        {"without the entries", LanguageEnglish, CORVEX_STUB_FILE, "\"CorvexDot\""},
        {"without the entries, Chinese", LanguageChinese, CORVEX_STUB_FILE, "数值运算库缺少这些函数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.file;
        if (path == "text") {
            path = Folder() + "/libcorvex.so";
            // The temporary stream is closed at the end of this statement, so the text is in the
            // file before the first call tries to load it.
            std::ofstream(path) << "not a library\n";
        }
        // The language has to be in place before the first wrapper call, because that is when the
        // message is written.
        LanguageIndex = c.language;
        SetCorvexLibraryPath(path);
        // Boxes from the case before are dropped, so the count below belongs to this case alone.
        messages.shown.clear();
        messages.Expect(platform::MsgAnswer::Ok);
        // Setting the path starts the count again but loads nothing; the attempt waits for the
        // first call.
        EXPECT_EQ(CorvexLoadAttempts(), 0);

        std::vector<WavePoint> p = Points(64);
        std::vector<PixelPoint> px(64, PixelPoint{-5, -5});
        for (int call = 0; call < 2000; ++call) {
            // A fresh start value in each round lets the check catch a write by any one of the
            // calls.
            int32_t count = -9;
            EXPECT_FALSE(CorvexDot(p.data(), px.data(), 0, 63, 0, 63, 1, -1, count, 100, 100));
            EXPECT_EQ(count, -9);
        }
        // Other wrappers share the remembered failure, so these two add neither an attempt nor a
        // box.
        EXPECT_FALSE(CorvexFir(p.data(), 64, 5, 0.2, 128));
        std::vector<uint32_t> words(4, 6);
        EXPECT_FALSE(CorvexDealValue(words.data(), 4, 0, 1, 1));

        EXPECT_EQ(CorvexLoadAttempts(), 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string text = messages.LastText();
        // For the text file this is the path made above and not the word in the table.
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(messages.shown[0].icon, platform::MsgIcon::Critical);
        for (int i = 0; i < 64; ++i) {
            // This repeats the expression that filled the points, so exact equality holds if
            // nothing wrote to them.
            ASSERT_EQ(p[i].Y, 0.01 * i);
            ASSERT_EQ(px[i].X, -5);
        }
        EXPECT_EQ(words, std::vector<uint32_t>(4, 6));
    }
}
