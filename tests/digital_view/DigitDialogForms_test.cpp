// The digital dialogs' forms, offscreen: every captioned control exists, the
// captions in both languages, Enter is OK, a paste is filtered, the close
// button cancels.
#include "digital/ArbitraryValueDialog.h"
#include "digital/CountDialog.h"
#include "digital/DigitPropertyDialog.h"
#include "digital/EvaluateDialog.h"
#include "digital/InsertNodeDialog.h"
#include "digital_view/ArbitraryValueFrm.h"
#include "digital_view/CountFrm.h"
#include "digital_view/DigitDialogs.h"
#include "digital_view/DigitPropertyFrm.h"
#include "digital_view/EvaluateFrm.h"
#include "digital_view/InsertNodeFrm.h"
#include "platform/AresButton.h"
#include "tests/digital/DigitFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTimer>

#include <memory>
#include <vector>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::core;

namespace {

using namespace digital;

// Keys as the user types them: each one goes through the widget's filters.
void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) Key(w, c.toUpper().unicode(), QString(c));
}

class DigitDialogFormsTest : public DigitTest {
protected:
    void SetUp() override {
        DigitTest::SetUp();
        LanguageIndex = LanguageEnglish;
        DocBuilder().Bus("D", {0, 1, 2, 3, 4}).Channel("C", 5).Build();
        Doc().Rows[0].DataSelected = true;
        Doc().Rows[0].ListSelected = true;
        Doc().Rows[0].SelEnd = 9;
        EvaluateRow = 0;
        EvaluateIsMember = false;
    }
    struct Caption {
        const char* control;
        const char* english;
        const char* chinese;
    };
    // Every control is a child of the form and shows its text in the language.
    static void ExpectCaptions(platform::DialogFrame& form, const std::vector<Caption>& captions, int language) {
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
        auto* box = form.findChild<QComboBox*>(list);
        ASSERT_NE(box, nullptr) << list;
        const QStringList want = language == LanguageEnglish
                                     ? QStringList{"Binary", "Hexadecimal", "Octal", "Unsigned Decimal"}
                                     : QStringList{"二进制", "十六进制", "八进制", "无符号十进制"};
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_TRUE(items == want) << list << ": " << items.join(", ").toStdString();
    }
};

TEST_F(DigitDialogFormsTest, EveryFormCarriesItsCaptionsInBothLanguages) {
    for (int language : {LanguageEnglish, LanguageChinese}) {
        SCOPED_TRACE(language);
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
    QApplication::clipboard()->setText("1x0\n1");
    num->paste();
    EXPECT_EQ(num->text(), "101");
    EXPECT_EQ(arb.EnteredValue, 5u);
    Key(num, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Level(0, 3), 0);
    EXPECT_EQ(Level(2, 3), 1);
}

TEST_F(DigitDialogFormsTest, CloseButtonAndCancelLeaveTheDocument) {
    for (const char* button : {"ExitAresBtn", "CancelAtn"}) {
        InsertNodeModel node;
        ASSERT_TRUE(node.Load());
        digital_view::InsertNodeFrm form(node);
        form.show();
        auto* name = form.findChild<QLineEdit*>("DigitNameTxt");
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
    EXPECT_EQ(Doc().RowCount, 3);
    EXPECT_EQ(Doc().Rows[2].Name, "N");
}

TEST_F(DigitDialogFormsTest, PropertyDialogEntryAndItsTimer) {
    SetDigitPropertyDialogShow({});
    // New mode through the entry, the user answering with Enter on the dots.
    bool shown = false;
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
    emit form.findChild<platform::AresButton*>("DotNumUp")->MouseDown(-1, 1, 0, 0, 0);
    EXPECT_TRUE(form.Timer1()->isActive());
    form.findChild<platform::AresButton*>("CancelAresBtn")->click();
    EXPECT_FALSE(form.Timer1()->isActive());
    EXPECT_EQ(Doc().RowCount, 2) << "Cancel keeps the document";
}

}  // namespace
