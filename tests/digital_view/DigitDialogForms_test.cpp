// The digital dialogs' forms, offscreen: every captioned control exists, the
// captions in both languages, Enter is OK, a paste is filtered, the close
// button cancels.
#include "captions/DigitDialogCaptions.h"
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
    // Every control a caption table names is a child of the form, and shows
    // the table's text in the language.
    static void ExpectCaptions(platform::DialogFrame& form, const CaptionTable& table, int language) {
        for (const CaptionRow& row : table.rows) {
            const QString name = QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size()));
            const QString text = QString::fromStdString(std::string(CaptionText(row, language)));
            if (row.property == CaptionProperty::Item) {
                auto* list = form.findChild<QComboBox*>(name);
                ASSERT_NE(list, nullptr) << name.toStdString();
                EXPECT_NE(list->findText(text), -1) << text.toStdString();
            } else if (auto* b = form.findChild<platform::AresButton*>(name)) {
                EXPECT_EQ(b->caption(), text) << name.toStdString();
            } else if (auto* l = form.findChild<QLabel*>(name)) {
                EXPECT_EQ(l->text(), text) << name.toStdString();
            } else {
                ADD_FAILURE() << "no control " << name.toStdString() << " on " << table.form;
            }
        }
    }
};

TEST_F(DigitDialogFormsTest, EveryFormCarriesItsCaptionsInBothLanguages) {
    for (int language : {LanguageEnglish, LanguageChinese}) {
        LanguageIndex = language;
        InsertNodeModel node;
        ASSERT_TRUE(node.Load());
        digital_view::InsertNodeFrm insert(node);
        ExpectCaptions(insert, InsertNodeCaptionTable(), language);
        EXPECT_EQ(insert.findChild<QComboBox*>("DigitRadixCmb")->currentIndex(), 0);
        node.Unload();
        ArbitraryValueModel arb;
        ASSERT_TRUE(arb.Load());
        digital_view::ArbitraryValueFrm arbitrary(arb);
        ExpectCaptions(arbitrary, ArbitraryValueCaptionTable(), language);
        CountModel count;
        ASSERT_TRUE(count.Load());
        digital_view::CountFrm counting(count);
        ExpectCaptions(counting, CountingCaptionTable(), language);
        EvaluateModel eval;
        ASSERT_TRUE(eval.Load());
        digital_view::EvaluateFrm evaluate(eval);
        ExpectCaptions(evaluate, EvaluateCaptionTable(), language);
        DigitPropertyModel prop;
        ASSERT_TRUE(prop.Load(false));
        digital_view::DigitPropertyFrm property(prop);
        ExpectCaptions(property, DigitPropertyCaptionTable(), language);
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
