// The five fields the Counting and Evaluating dialogs share, in both dialogs:
// what the third field holds (Counting: the count interval; Evaluating:
// nothing checked under operations 0-3, the arbitrary value in the radix
// under 4, the count interval under 5), the values each dialog reads from
// and writes to its own settings section, and the refusal of an empty field.
#include "digital/CountDialog.h"
#include "digital/EvaluateDialog.h"
#include "digital/Radix.h"
#include "platform/Settings.h"
#include "tests/digital/DigitFixture.h"
#include "tests/support/IniFile.h"

#include <filesystem>
#include <map>
#include <string>

using namespace quillon;
using namespace quillon::core;

namespace {

using namespace digital;
using platform::MsgAnswer;
using Keys = std::map<std::string, std::string>;

constexpr int kCounting = -1;  // the Counting dialog; 0..5 the Evaluating operations
constexpr const char* kCountSection = "Quillon_CountingValue";
constexpr const char* kEvalSection = "Quillon_EvaluateValue";

std::string Dialog(int dialog) {
    return dialog == kCounting ? "counting" : "evaluating, operation " + std::to_string(dialog);
}

class CountEvaluateFieldsTest : public DigitTest {
protected:
    void SetUp() override {
        DigitTest::SetUp();
        LanguageIndex = LanguageEnglish;
        EvaluateRow = 0;
        EvaluateIsMember = false;
        EvaluateMember = 0;
    }
    // A new document and no settings. Row 0: a 3-bit bus (values 0..7), the
    // Evaluating target; 20 dots.
    static void Fresh() {
        DocBuilder().Bus("D", {4, 1, 2}).Channel("C", 0).Dots(20).Build();
        std::filesystem::create_directories(platform::SettingsFolder());
        std::filesystem::remove(platform::SettingsFolder() + "/Quillon.ini");
    }
    // Opens the dialog (fresh) and runs `body` on its model.
    template <typename Body>
    void With(int dialog, Body body) {
        if (dialog == kCounting) {
            CountModel count;
            ASSERT_TRUE(count.Load());
            body(count);
        } else {
            EvaluateOperation = dialog;
            EvaluateModel eval;
            ASSERT_TRUE(eval.Load());
            body(eval);
        }
    }
    static Keys Stored(const char* section) {
        return IniSection(platform::SettingsFolder() + "/Quillon.ini", section);
    }
};

TEST_F(CountEvaluateFieldsTest, TheThirdFieldFollowsTheDialogAndTheOperation) {
    const struct {
        int dialog;
        bool radixThird;           // the third field takes the radix's characters
        const char* typed;         // "12" typed in decimal over dots 2..11 (interval at most 9, value at most 7)
        const char* inBinary;      // the third field after the radix changes to binary
        const char* countPos;      // stored by OK
        const char* arbValue;      // stored by OK (Evaluating only)
    } cases[] = {
        {kCounting, false, "9", "9", "9", nullptr},
        {0, false, "12", "12", "1", "1"},
        {1, false, "12", "12", "1", "1"},
        {2, false, "12", "12", "1", "1"},
        {3, false, "12", "12", "1", "1"},
        {4, true, "7", "111", "1", "7"},
        {5, false, "9", "9", "9", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Dialog(c.dialog));
        Fresh();
        SelectData(0, 2, 11);
        With(c.dialog, [&](auto& m) {
            m.SelectRadix(RadixHex);
            // The value fields always take hexadecimal digits, the positions never.
            EXPECT_TRUE(m.KeyAllowed(EvalStartValue, 'A', 0, false));
            EXPECT_TRUE(m.CharAllowed(EvalIncrement, U'f'));
            EXPECT_FALSE(m.KeyAllowed(EvalStartPos, 'A', 0, false));
            EXPECT_EQ(m.KeyAllowed(EvalFourth, 'A', 0, false), c.radixThird);
            EXPECT_EQ(m.CharAllowed(EvalFourth, U'f'), c.radixThird);
            EXPECT_TRUE(m.KeyAllowed(EvalFourth, '5', 0, false));

            m.SelectRadix(RadixDecimal);
            m.SetText(EvalStartPos, "2");
            m.SetText(EvalEndPos, "11");
            m.SetText(EvalFourth, "12");
            EXPECT_EQ(m.Text(EvalFourth), c.typed);
            m.SelectRadix(RadixBinary);
            EXPECT_EQ(m.Text(EvalFourth), c.inBinary);

            EXPECT_EQ(m.Ok(), DialogOutcome::Close);
            EXPECT_TRUE(m.Applied());
        });
        Keys want = {{"DataType", "0"}, {"StartValue", "0"}, {"IncrementValue", "1"},
                     {"StartPos", "2"}, {"EndPos", "11"},   {"CountPos", c.countPos}};
        if (c.arbValue) want["ArbValue"] = c.arbValue;
        EXPECT_EQ(Stored(c.dialog == kCounting ? kCountSection : kEvalSection), want);
        EXPECT_TRUE(Doc().CanUndo);
        ExpectSound();
    }
}

TEST_F(CountEvaluateFieldsTest, EachDialogOpensWithItsOwnSettingsAndDefaults) {
    const struct {
        int dialog;
        bool stored;  // the section holds values
        const char* texts[EvalFieldCount];  // start value, increment, third, start, end
    } cases[] = {
        // Counting without a data selection counts one bit wide; its end defaults to 1.
        {kCounting, false, {"0", "1", "1", "0", "1"}},
        // Evaluating a 3-bit bus, in binary; its end defaults to the last dot.
        {5, false, {"000", "001", "1", "0", "19"}},
        {4, false, {"000", "001", "001", "0", "19"}},
        // Stored (decimal): a text that is not a number keeps the default,
        // a negative one reads 0, blanks around a number are skipped.
        {kCounting, true, {"1", "0", "1", "4", "7"}},
        {5, true, {"1", "0", "1", "4", "7"}},
        {4, true, {"1", "0", "6", "4", "7"}},
        {0, true, {"1", "0", "1", "4", "7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Dialog(c.dialog) + (c.stored ? ", stored" : ""));
        Fresh();
        if (c.stored)
            for (const char* section : {kCountSection, kEvalSection})
                for (const auto& [key, text] : Keys{{"DataType", "3"},
                                                    {"StartValue", "1"},
                                                    {"IncrementValue", "-5"},
                                                    {"StartPos", " 4 "},
                                                    {"EndPos", "7"},
                                                    {"CountPos", "x"},
                                                    {"ArbValue", "6"}})
                    platform::SaveSetting("Quillon", section, key, text);
        With(c.dialog, [&](auto& m) {
            EXPECT_EQ(m.Radix(), c.stored ? RadixDecimal : RadixBinary);
            for (int f = 0; f < EvalFieldCount; ++f) EXPECT_EQ(m.Text(f), c.texts[f]) << "field " << f;
        });
    }
}

TEST_F(CountEvaluateFieldsTest, AnEmptyFieldIsRefusedAndChangesNothing) {
    for (int dialog : {kCounting, 5}) {
        for (int field = 0; field < EvalFieldCount; ++field) {
            SCOPED_TRACE(Dialog(dialog) + ", field " + std::to_string(field));
            Fresh();
            With(dialog, [&](auto& m) {
                m.SetText(field, "");
                messages->Expect(MsgAnswer::Ok);
                EXPECT_EQ(m.Ok(), DialogOutcome::Stay);
                EXPECT_EQ(messages->LastText(), "You have input the empty value , Please input again!");
                messages->Expect(MsgAnswer::Cancel);
                EXPECT_EQ(m.EnterInField(field == EvalEndPos ? EvalStartPos : field), DialogOutcome::Close);
                EXPECT_FALSE(m.Applied());
            });
            EXPECT_TRUE(Stored(dialog == kCounting ? kCountSection : kEvalSection).empty());
            EXPECT_FALSE(Doc().CanUndo);
        }
    }
}

}  // namespace
