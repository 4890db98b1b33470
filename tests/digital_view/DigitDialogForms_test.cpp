// The digital dialogs' forms, offscreen: every captioned control exists, the
// captions in both languages, Enter is OK, a paste is filtered, the close
// button cancels.
#include "digital/ArbitraryValueDialog.h"
#include "digital/CountDialog.h"
#include "digital/DigitPropertyDialog.h"
#include "digital/EvaluateDialog.h"
#include "digital/InsertNodeDialog.h"
#include "digital/Radix.h"
#include "digital_view/ArbitraryValueFrm.h"
#include "digital_view/CountFrm.h"
#include "digital_view/DigitDialogs.h"
#include "digital_view/DigitPropertyFrm.h"
#include "digital_view/EvaluateFrm.h"
#include "digital_view/InsertNodeFrm.h"
#include "platform/AresButton.h"
#include "platform/Settings.h"
#include "tests/digital/DigitFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::core;

namespace {

using namespace digital;

// Keys as the user types them: each one goes through the widget's filters.
void Key(QWidget* w, int key, const QString& text = {}) {
    // sendEvent delivers synchronously, so the filters and handlers have finished when Key
    // returns. It doesn't take ownership of the event, which is why both events can live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
void Type(QWidget* w, const QString& text) {
    // Qt's key codes for letters and digits equal their upper-case ASCII codes, while the text
    // keeps the case as typed: "a" is sent as key 0x41 with text "a". An empty text sends nothing.
    for (const QChar c : text) Key(w, c.toUpper().unicode(), QString(c));
}

// Gives the tests a two-row document in the current slot: a five-bit bus on channels 0 to 4 and a
// single channel on 5. The dialogs' models load from this document and from the globals set here,
// so SetUp must finish before a test calls Load.
class DigitDialogFormsTest : public DigitTest {
protected:
    void SetUp() override {
        DigitTest::SetUp();
        // The language is a global, and the caption test leaves it at Chinese, so it has to be set
        // again for the next test.
        LanguageIndex = LanguageEnglish;
        DocBuilder().Bus("D", {0, 1, 2, 3, 4}).Channel("C", 5).Build();
        // The bus is the selected row and its selection ends at dot 9. The tests that look at dot
        // 3 after OK rely on that dot lying inside the selection.
        Doc().Rows[0].DataSelected = true;
        Doc().Rows[0].ListSelected = true;
        Doc().Rows[0].SelEnd = 9;
        EvaluateRow = 0;
        EvaluateIsMember = false;
    }
    // One control by its object name, with the text expected in both languages. The strings are
    // UTF-8 and are converted where they are compared.
    struct Caption {
        const char* control;
        const char* english;
        const char* chinese;
    };
    // Every control is a child of the form and shows its text in the language.
    static void ExpectCaptions(platform::DialogFrame& form, const std::vector<Caption>& captions, int language) {
        // The name is tried as a button first and then as a label. A missing control is recorded
        // with ADD_FAILURE instead of an assertion that returns, so the rest of the table is still
        // checked in the same run.
        for (const Caption& c : captions) {
            const QString want = QString::fromUtf8(language == LanguageEnglish ? c.english : c.chinese);
            if (auto* b = form.findChild<platform::AresButton*>(c.control))
                EXPECT_EQ(b->caption(), want) << c.control;
            else if (auto* l = form.findChild<QLabel*>(c.control))
                EXPECT_EQ(l->text(), want) << c.control;
            else
                ADD_FAILURE() << "no control " << c.control;
        }
    }
    // The radix list holds the four radixes in order.
    static void ExpectRadixItems(platform::DialogFrame& form, const char* list, int language) {
        // ASSERT in this helper ends the helper alone; the calling test carries on after it.
        auto* box = form.findChild<QComboBox*>(list);
        ASSERT_NE(box, nullptr) << list;
        const QStringList want = language == LanguageEnglish
                                     ? QStringList{"Binary", "Hexadecimal", "Octal", "Unsigned Decimal"}
                                     : QStringList{"二进制", "十六进制", "八进制", "无符号十进制"};
        // Comparing whole lists checks the number of entries, their texts and their order
        // together. The order matters because the radix constants serve as list indexes, as where
        // RadixHex is passed to setCurrentIndex.
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_TRUE(items == want) << list << ": " << items.join(", ").toStdString();
    }
};

// Builds the five dialogs once per language over the same document. None of them is shown or
// answered, so the second pass starts from the same rows as the first.
TEST_F(DigitDialogFormsTest, EveryFormCarriesItsCaptionsInBothLanguages) {
    for (int language : {LanguageEnglish, LanguageChinese}) {
        SCOPED_TRACE(language);
        // Set before the models are loaded and the forms constructed, because the captions are
        // read from forms built afresh in this pass.
        LanguageIndex = language;
        InsertNodeModel node;
        ASSERT_TRUE(node.Load());
        digital_view::InsertNodeFrm insert(node);
        ExpectCaptions(insert,
                       {{"InsertNodeTitlelab", "Insert Node or Bus", "插入数字波形"},
                        {"NameLab", "Name", "名称"},
                        {"RadixLab", "Radix", "进制"},
                        {"BusLab", "Bus", "总线数"},
                        {"StartLab", "Start", "起始序号"},
                        {"okatn", "Ok", "确定"},
                        {"CancelAtn", "Cancel", "取消"}},
                       language);
        ExpectRadixItems(insert, "DigitRadixCmb", language);
        // Index 0 is Binary, the first of the four entries just checked, so the insert dialog
        // starts in binary.
        EXPECT_EQ(insert.findChild<QComboBox*>("DigitRadixCmb")->currentIndex(), 0);
        node.Unload();
        ArbitraryValueModel arb;
        ASSERT_TRUE(arb.Load());
        digital_view::ArbitraryValueFrm arbitrary(arb);
        ExpectCaptions(arbitrary,
                       {{"ArbitraryTitlelab", "Arbitrary Value", "任意值"},
                        {"RadixLab", "Radix", "进制"},
                        {"NUmLab", "Numric", "数值"},
                        {"okatn", "Ok", "确定"},
                        {"CancelAtn", "Cancel", "取消"}},
                       language);
        ExpectRadixItems(arbitrary, "RadixCmb", language);
        CountModel count;
        ASSERT_TRUE(count.Load());
        digital_view::CountFrm counting(count);
        ExpectCaptions(counting,
                       {{"CountTitlelab", "Counting", "计数器操作"},
                        {"RadixLab", "Radix", "进制"},
                        {"StartValueLab", "Start Value", "起始数值"},
                        {"IncrementValueLab", "Increment Value", "增量数值"},
                        {"StartPosLab", "Start Position", "起始位置"},
                        {"EndPosLab", "End Position", "终止位置"},
                        {"CountIntervalLab", "Count Interval", "计数间隔位置值"},
                        {"CouningLab", "Counting", "计数"},
                        {"PosLab", "Position", "位置"},
                        {"OkAresBtn", "Ok", "确定"},
                        {"CancelAresBtn", "Cancel", "取消"}},
                       language);
        ExpectRadixItems(counting, "RadixCmb", language);
        EvaluateModel eval;
        ASSERT_TRUE(eval.Load());
        digital_view::EvaluateFrm evaluate(eval);
        ExpectCaptions(evaluate,
                       {{"EvaluateTitlelab", "Evaluating", "赋值操作"},
                        {"lblName", "Name", "通道名称"},
                        {"RadixLab", "Radix", "进制"},
                        {"StartValueLab", "Start Value", "起始数值"},
                        {"IncrementValueLab", "Increment Value", "增量数值"},
                        {"StartPosLab", "Start Position", "起始位置"},
                        {"EndPosLab", "End Position", "终止位置"},
                        {"OkAresBtn", "Ok", "确定"},
                        {"CancelAresBtn", "Cancel", "取消"}},
                       language);
        ExpectRadixItems(evaluate, "RadixCmb", language);
        DigitPropertyModel prop;
        // false is the mode for a new document; true, used in later tests, is the mode that
        // changes the existing one.
        ASSERT_TRUE(prop.Load(false));
        digital_view::DigitPropertyFrm property(prop);
        // DotAmplLab keeps its design caption in English.
        ExpectCaptions(property,
                       {{"PropertyTitleLab", "Property Setting", "属性设置"},
                        {"DotNumLab", "Dot", "点数"},
                        {"FreqLab", "Rate", "速率"},
                        {"OkAresBtn", "Ok", "确定"},
                        {"CancelAresBtn", "Cancel", "取消"},
                        {"CallipersLbl", "Callipers", "卡尺位置"},
                        {"PosionLbl", "Position", "位置"},
                        {"DotAmplLab", "点数", "点数"}},
                       language);
        EXPECT_EQ(property.windowTitle(), language == LanguageEnglish ? "Property Setting" : "属性设置");
    }
}

// Follows one value from the keyboard and the clipboard through the field's filter into the model,
// and then through Enter into the bus's samples.
TEST_F(DigitDialogFormsTest, TypingPastingAndEnterInTheArbitraryValueDialog) {
    ArbitraryValueModel arb;
    ASSERT_TRUE(arb.Load());
    digital_view::ArbitraryValueFrm form(arb);
    form.show();
    auto* num = form.findChild<QLineEdit*>("NumTxt");
    num->setFocus();
    Type(num, "12101");  // binary, five bits: "2" dropped
    EXPECT_EQ(num->text(), "1101");
    num->clear();
    // The clipboard text holds a letter and a line break between binary digits. The filter removes
    // just those characters and keeps the rest, giving 101 instead of refusing the whole paste.
    QApplication::clipboard()->setText("1x0\n1");
    num->paste();
    EXPECT_EQ(num->text(), "101");
    // The model already holds 5 before Enter: the field passes its value on while it is edited,
    // and OK applies it later.
    EXPECT_EQ(arb.EnteredValue, 5u);
    Key(num, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Member 0 is the highest bit, so 5 on five bits is 00101: member 0 (weight 16) is low and
    // member 2 (weight 4) is high.
    EXPECT_EQ(Level(0, 3), 0);
    EXPECT_EQ(Level(2, 3), 1);
}

// Counting (-1) and Evaluating's arbitrary value (4) through their forms:
// the radix list, each field's typing filter and live check, the end
// position's check on leaving, and Enter as OK.
TEST_F(DigitDialogFormsTest, CountingAndEvaluatingFormsCheckTheirFieldsAndEnterIsOk) {
    // Both forms use the same object names for the fields touched here, so one table and one
    // lambda can drive them. The third field means a count interval in one and an arbitrary value
    // in the other, hence the two expected texts.
    const struct {
        int dialog;
        const char* third;  // "A5" typed in hexadecimal into the third field
        std::vector<int> levels;  // bits 0..4 (the bus, member 0 first) at dot 0 after OK
    } cases[] = {
        {-1, "5", {0, 0, 0, 1, 1}},  // a count interval takes no letter; the counter starts at 3
        {4, "1F", {1, 1, 1, 1, 1}},  // the arbitrary value above 5 bits becomes the largest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // OK in the previous pass wrote into the samples, so the document is built again.
        // Otherwise the check that dot 1 is still low could see old levels.
        DocBuilder().Bus("D", {0, 1, 2, 3, 4}).Channel("C", 5).Build();
        Doc().Rows[0].DataSelected = true;
        Doc().Rows[0].SelEnd = 9;
        auto run = [&](platform::DialogFrame& form) {
            form.show();
            auto* radix = form.findChild<QComboBox*>("RadixCmb");
            // setCurrentIndex doesn't emit activated, which Qt sends for a user's choice. The
            // signal is emitted by hand so that the form reacts as it would to a pick from the
            // list.
            radix->setCurrentIndex(RadixHex);
            emit radix->activated(RadixHex);
            auto* start = form.findChild<QLineEdit*>("CountStartValuetxt");
            // Five bits need two hexadecimal digits, so zero is shown as 00.
            EXPECT_EQ(start->text(), "00") << "the start value in hexadecimal";
            if (c.dialog == -1) {
                // With the old text selected, the first key replaces it. The counter starts at 3,
                // which is 00011 on the bus, so members 3 and 4 are high at dot 0.
                start->selectAll();
                Type(start, "3");
            }
            auto* third = form.findChild<QLineEdit*>("CountInteTxt");
            third->selectAll();
            // As a count interval, the A is dropped and 5 remains. As an arbitrary value, A (10)
            // fits five bits, but A5 (165) exceeds the largest value 31, so the text turns into
            // 1F.
            Type(third, "A5");
            EXPECT_EQ(third->text(), c.third);
            auto* end = form.findChild<QLineEdit*>("TimeEndTxt");
            end->selectAll();
            Key(end, Qt::Key_Backspace);
            EXPECT_EQ(end->text(), "");
            // The FocusOut event is sent directly, so the check made on leaving the field runs
            // without depending on where the focus really is offscreen.
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(end, &leave);
            EXPECT_EQ(end->text(), "0") << "an empty end reads 0 on leaving";
            // With the end at 0 the range shrinks to dot 0, the one dot whose levels are compared
            // below.
            Key(third, Qt::Key_Return);
            EXPECT_EQ(form.result(), QDialog::Accepted);
        };
        if (c.dialog == -1) {
            CountModel count;
            ASSERT_TRUE(count.Load());
            digital_view::CountFrm form(count);
            run(form);
        } else {
            // The operation is a global and is set before Load, so that the model and the form
            // built on it take the arbitrary-value variant.
            EvaluateOperation = c.dialog;
            EvaluateModel eval;
            ASSERT_TRUE(eval.Load());
            digital_view::EvaluateFrm form(eval);
            run(form);
        }
        std::vector<int> levels;
        // The bus's members are channels 0 to 4, so the loop reads them from the highest bit to
        // the lowest, in the order of the table's levels.
        for (int bit = 0; bit < 5; ++bit) levels.push_back(Level(bit, 0));
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(Level(4, 1), 0) << "dot 1 is outside the range";
    }
}

// Enter typed in every entry field of the digital dialogs, on the real forms:
// the field's own check runs, then OK, and the dialog closes with the value
// applied. The counting fields are in binary, the default radix; the
// document is 100 dots long.
TEST_F(DigitDialogFormsTest, EnterInEveryFieldRunsItsCheckThenOk) {
    // Names the dialog a case opens; the switch below loads the matching model and builds the
    // form.
    enum class Dialog { InsertNode, ArbitraryValue, Count, Evaluate, Property };
    struct Case {
        Dialog dialog;
        // Typed in order (an empty text empties the field); Enter goes to
        // the last field.
        std::vector<std::pair<const char*, const char*>> typed;
        // Runs after the dialog has closed, so it looks at what OK left in the document, the
        // settings or the slot, not at the form.
        std::function<void()> check;
    };
    auto counting = [](const char* key) {
        return platform::GetSetting("Quillon", "Quillon_CountingValue", key, "<none>");
    };
    auto evaluating = [](const char* key) {
        return platform::GetSetting("Quillon", "Quillon_EvaluateValue", key, "<none>");
    };
    // The document starts with two rows, so an inserted one has index 2. If the count is wrong, an
    // empty record is returned, and the case fails without indexing past the rows.
    auto inserted = [this] {
        EXPECT_EQ(Doc().RowCount, 3);
        return Doc().RowCount == 3 ? Doc().Rows[2] : DigitEntryRecord{};
    };
    // A field may be typed for setup before the one under test: the insert cases give a name
    // first, and two counting cases set the end to 9. The field under test stands last because it
    // receives Enter.
    const Case cases[] = {
        {Dialog::InsertNode, {{"DigitNameTxt", "N"}}, [&] { EXPECT_EQ(inserted().Name, "N"); }},
        // An emptied width is 1 once checked.
        {Dialog::InsertNode, {{"DigitNameTxt", "N"}, {"DigitBusTXt", ""}}, [&] { EXPECT_EQ(inserted().Width, 1); }},
        {Dialog::InsertNode, {{"DigitNameTxt", "N"}, {"DigitStartTxt", "7"}},
         [&] { EXPECT_EQ(inserted().StartNumber, 7); }},
        // 101 on the bus's bits, member 0 the highest.
        {Dialog::ArbitraryValue, {{"NumTxt", "101"}}, [&] {
             // 101 is 00101 on five bits: members 2 and 4 are high and member 3 between them is
             // low.
             EXPECT_EQ(Level(2, 3), 1);
             EXPECT_EQ(Level(3, 3), 0);
             EXPECT_EQ(Level(4, 3), 1);
         }},
        {Dialog::Count, {{"CountStartValuetxt", "11"}}, [&] { EXPECT_EQ(counting("StartValue"), "3"); }},
        {Dialog::Count, {{"CountIncValueTxt", "10"}}, [&] { EXPECT_EQ(counting("IncrementValue"), "2"); }},
        {Dialog::Count, {{"TimeEndTxt", "9"}, {"CountInteTxt", "4"}}, [&] { EXPECT_EQ(counting("CountPos"), "4"); }},
        {Dialog::Count, {{"TimeEndTxt", "9"}, {"TimeStartTxt", "3"}}, [&] { EXPECT_EQ(counting("StartPos"), "3"); }},
        // An emptied end reads 0 once checked.
        {Dialog::Count, {{"TimeEndTxt", ""}}, [&] { EXPECT_EQ(counting("EndPos"), "0"); }},
        {Dialog::Evaluate, {{"CountStartValuetxt", "11"}}, [&] { EXPECT_EQ(evaluating("StartValue"), "3"); }},
        {Dialog::Evaluate, {{"CountIncValueTxt", "10"}}, [&] { EXPECT_EQ(evaluating("IncrementValue"), "2"); }},
        {Dialog::Evaluate, {{"CountInteTxt", "4"}}, [&] { EXPECT_EQ(evaluating("CountPos"), "4"); }},
        {Dialog::Evaluate, {{"TimeStartTxt", "3"}}, [&] { EXPECT_EQ(evaluating("StartPos"), "3"); }},
        // The end takes the start's number once checked.
        {Dialog::Evaluate, {{"TimeStartTxt", "30"}, {"TimeEndTxt", ""}}, [&] { EXPECT_EQ(evaluating("EndPos"), "30"); }},
        // New: slot 1. Too few dots become 8 once checked.
        {Dialog::Property, {{"DotnumTxt", "5"}}, [&] { EXPECT_EQ(DigitWaves[1].MaxDots, 8); }},
        // The stored position 5 emptied reads 0 once checked.
        {Dialog::Property, {{"PositionTxt", ""}}, [&] { EXPECT_EQ(DigitWaves[1].Position, 0); }},
        // An emptied rate is the least (1 bps) once checked.
        {Dialog::Property, {{"Freqtxt", ""}}, [&] { EXPECT_DOUBLE_EQ(DigitWaves[1].Rate, 1.0); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The last field typed gets Enter and also names the case in failure messages.
        const char* field = c.typed.back().first;
        SCOPED_TRACE(std::string(field) + " \"" + c.typed.back().second + "\"");
        // Each case has its own settings folder. OK saves its values there, so with a shared
        // folder a "StartValue" of "3" left by an earlier case could satisfy a later check that
        // wrote nothing.
        const std::string folder = TempFolder() + "/case" + std::to_string(index++);
        std::filesystem::create_directories(folder);
        platform::SetSettingsFolder(folder);
        // Stored before the property model loads, so that the position field opens with 5. The
        // case that empties it then shows a real change to 0.
        platform::SaveSetting("Quillon", "Quillon_DigitProperty", "Position", "5");
        // The slots are reset before the document is built again. The property cases all expect
        // the new document in slot 1, which needs the same starting state whatever an earlier case
        // did to the slots.
        ResetDigitDocuments();
        InitDigitDefaults();
        DocBuilder().Bus("D", {0, 1, 2, 3, 4}).Channel("C", 5).Build();
        Doc().Rows[0].DataSelected = true;
        Doc().Rows[0].SelEnd = 9;
        // The models are declared before the form, so the form is destroyed first, while the model
        // it was built on still exists. One of the five is loaded in a given case.
        InsertNodeModel node;
        ArbitraryValueModel arbitrary;
        CountModel count;
        EvaluateModel evaluate;
        DigitPropertyModel property;
        std::unique_ptr<platform::DialogFrame> form;
        switch (c.dialog) {
            case Dialog::InsertNode:
                ASSERT_TRUE(node.Load());
                form = std::make_unique<InsertNodeFrm>(node);
                break;
            case Dialog::ArbitraryValue:
                ASSERT_TRUE(arbitrary.Load());
                form = std::make_unique<ArbitraryValueFrm>(arbitrary);
                break;
            case Dialog::Count:
                ASSERT_TRUE(count.Load());
                form = std::make_unique<CountFrm>(count);
                break;
            case Dialog::Evaluate:
                EvaluateOperation = 5;  // counting: every field in use
                ASSERT_TRUE(evaluate.Load());
                form = std::make_unique<EvaluateFrm>(evaluate);
                break;
            case Dialog::Property:
                ASSERT_TRUE(property.Load(false));
                // The built document occupies slot 0, so a new one must get slot 1. The checks
                // read DigitWaves[1] by number and would look at the wrong record otherwise.
                ASSERT_EQ(property.Slot(), 1);
                form = std::make_unique<DigitPropertyFrm>(property);
                break;
        }
        form->show();
        for (const auto& [name, keys] : c.typed) {
            auto* edit = form->findChild<QLineEdit*>(name);
            ASSERT_NE(edit, nullptr) << name;
            // A disabled widget ignores key events. Stopping here names that cause instead of a
            // text mismatch further down.
            ASSERT_TRUE(edit->isEnabled()) << name;
            edit->selectAll();
            // Backspace deletes the selected text, so an empty entry leaves the field empty, as
            // Type then sends no keys.
            Key(edit, Qt::Key_Backspace);
            Type(edit, keys);
            // The raw text must still be in the field at this point: "5" for the dots, for
            // example, not yet 8. No FocusOut is sent here, so the correction seen later comes
            // from Enter.
            ASSERT_EQ(edit->text().toStdString(), keys) << name;
        }
        // Enter must run the field's check before OK reads the values. In the other order, the
        // uncorrected entry, such as 5 dots or an empty end, would be applied.
        Key(form->findChild<QLineEdit*>(field), Qt::Key_Return);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_FALSE(form->isVisible());
        c.check();
        // Called in every pass, also when another dialog was tested and node was never loaded, so
        // Unload has to accept that state.
        node.Unload();
    }
}

// Both ways of leaving the insert dialog must discard a name already typed. A second part then
// confirms Enter on the same field, so the unchanged row count is not due to the field being
// ignored.
TEST_F(DigitDialogFormsTest, CloseButtonAndCancelLeaveTheDocument) {
    for (const char* button : {"ExitAresBtn", "CancelAtn"}) {
        InsertNodeModel node;
        ASSERT_TRUE(node.Load());
        digital_view::InsertNodeFrm form(node);
        form.show();
        auto* name = form.findChild<QLineEdit*>("DigitNameTxt");
        // The name field drops the space, so seven typed characters leave six.
        Type(name, "New row");
        EXPECT_EQ(name->text(), "Newrow");
        form.findChild<platform::AresButton*>(button)->click();
        EXPECT_EQ(form.result(), QDialog::Rejected) << button;
        EXPECT_EQ(Doc().RowCount, 2) << button;
        node.Unload();
    }
    // Enter in the name box inserts the row.
    InsertNodeModel node;
    ASSERT_TRUE(node.Load());
    digital_view::InsertNodeFrm form(node);
    form.show();
    auto* name = form.findChild<QLineEdit*>("DigitNameTxt");
    Type(name, "N");
    Key(name, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The new row is appended behind the bus and the channel, at index 2.
    EXPECT_EQ(Doc().RowCount, 3);
    EXPECT_EQ(Doc().Rows[2].Name, "N");
}

TEST_F(DigitDialogFormsTest, PropertyDialogEntryAndItsTimer) {
    // With an empty function set, RunDigitPropertyDialog opens the real form, which the callback
    // below finds as the active modal widget.
    SetDigitPropertyDialogShow({});
    // New mode through the entry, the user answering with Enter on the dots.
    bool shown = false;
    // RunDigitPropertyDialog doesn't return until the dialog closes, so the answer is queued
    // beforehand and runs inside the dialog's own event loop. An ASSERT here leaves just the
    // lambda; the flag shown tells the test that the answer was really given.
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<digital_view::DigitPropertyFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shown = true;
        auto* dots = form->findChild<QLineEdit*>("DotnumTxt");
        dots->selectAll();
        Type(dots, "5");
        Key(dots, Qt::Key_Return);
    });
    EXPECT_TRUE(RunDigitPropertyDialog(false));
    EXPECT_TRUE(shown);
    EXPECT_EQ(DigitWaves[1].MaxDots, 8) << "the next free slot, held to 8 dots";
    // A spin press starts the timer; hiding the dialog stops it.
    DigitPropertyModel model;
    ASSERT_TRUE(model.Load(true));
    digital_view::DigitPropertyFrm form(model);
    form.show();
    // The press is emitted without a release, so the repeat timer is still running when Cancel
    // hides the form. Hiding must stop it, or it would go on stepping a closed dialog.
    emit form.findChild<platform::AresButton*>("DotNumUp")->MouseDown(-1, 1, 0, 0, 0);
    EXPECT_TRUE(form.Timer1()->isActive());
    form.findChild<platform::AresButton*>("CancelAresBtn")->click();
    EXPECT_FALSE(form.Timer1()->isActive());
    EXPECT_EQ(Doc().RowCount, 2) << "Cancel keeps the document";
}

// In change mode the pattern is emptied only after a Yes: Enter in the dots
// field or the OK button, answered No, leaves the dialog open over the
// document as it was.
TEST_F(DigitDialogFormsTest, PropertyChangeAnsweredNoStaysOpen) {
    DigitPropertyModel model;
    ASSERT_TRUE(model.Load(true));
    digital_view::DigitPropertyFrm form(model);
    form.show();
    auto* dots = form.findChild<QLineEdit*>("DotnumTxt");
    dots->setFocus();
    dots->selectAll();
    Type(dots, "64");
    // The answer is queued before the key is sent, because the question comes up and is answered
    // while Key is still running.
    messages->Expect(platform::MsgAnswer::No);
    Key(dots, Qt::Key_Return);
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The refused entry stays in the field, so the user can correct it or press OK again without
    // retyping.
    EXPECT_EQ(dots->text(), "64");
    messages->Expect(platform::MsgAnswer::No);
    // The button must ask the same question again; the earlier No is not remembered. The count of
    // shown messages therefore goes from 1 to 2.
    form.findChild<platform::AresButton*>("OkAresBtn")->click();
    EXPECT_EQ(messages->shown.size(), 2u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Doc().RowCount, 2);
    EXPECT_EQ(Doc().MaxDots, 100);

    // Yes on the same open form completes the change: both rows are removed and the length goes
    // from 100 to the 64 dots typed at the start.
    messages->Expect(platform::MsgAnswer::Yes);
    form.findChild<platform::AresButton*>("OkAresBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Doc().RowCount, 0);
    EXPECT_EQ(Doc().MaxDots, 64);
}

}  // namespace
