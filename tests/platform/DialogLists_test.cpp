// The dialogs' drop-down lists, open and painted as the program's style
// paints them: the current entry (the one the list opened on, the one the
// keys moved to, the one under the pointer) is drawn on the selection
// colour and every other entry on black, and Return picks the entry shown
// so; in both languages and both text colours.
#include "platform/DialogFrame.h"
#include "platform/SharedPictureStyle.h"
#include "tests/support/OpenListColours.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

#include <string>
#include <vector>

using namespace quillon;

namespace {

class ListForm : public platform::DialogFrame {
public:
    ListForm(const QStringList& items, const QColor& text) : DialogFrame(nullptr, "ListForm", 4500, 3000) {
        list = MakeList("TypeCmb", QRect(300, 300, 2400, 300), text);
        list->addItems(items);
    }
    void RunOk() override {}
    QComboBox* list = nullptr;

protected:
    bool KeyAllowed(int, int, int, bool) const override { return true; }
    bool CharAllowed(int, char32_t) const override { return true; }
    void FieldEdited(int, const std::string&) override {}
};

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void MoveOver(QAbstractItemView* view, int row) {
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

TEST(DialogLists, TheCurrentEntryShowsOnTheSelectionColourWithKeysAndPointer) {
    platform::InstallSharedPictureStyle();  // as the program's start-up does
    const QStringList english = {"Sine", "Square", "Triangle", "Ramp", "Noise"};
    const QStringList chinese = {"正弦波", "方波", "三角波", "锯齿波", "噪声"};
    struct Case {
        const char* name;
        QStringList items;
        QColor text;
    } cases[] = {
        {"English, yellow", english, platform::DialogFrame::YellowText()},
        {"Chinese, yellow", chinese, platform::DialogFrame::YellowText()},
        {"English, green", english, platform::DialogFrame::GreenText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListForm form(c.items, c.text);
        form.show();
        form.list->setCurrentIndex(1);
        form.list->setFocus();
        Settle();
        const int rows = static_cast<int>(c.items.size());

        // Opened on the current entry.
        form.list->showPopup();
        Settle();
        QAbstractItemView* view = form.list->view();
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(rows, 1));

        // Down, Down: the entry the keys reached.
        Key(view, Qt::Key_Down);
        Key(view, Qt::Key_Down);
        Settle();
        EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(rows, 3));

        // The pointer over another entry.
        MoveOver(view, 0);
        Settle();
        EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(rows, 0));
        MoveOver(view, 4);
        Settle();
        EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(rows, 4));

        // Up, then Return picks the entry shown on the selection colour.
        Key(view, Qt::Key_Up);
        Settle();
        EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(rows, 3));
        Key(view, Qt::Key_Return);
        Settle();
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(form.list->currentIndex(), 3);
    }
}

}  // namespace
