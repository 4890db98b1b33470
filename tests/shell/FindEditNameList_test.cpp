// The digital find and point-edit panel's list of row names, open: it reads
// like the dialogs' lists, its current entry on the selection colour and the
// others on black, with the keys as with the list opened.
#include "platform/SharedPictureStyle.h"
#include "shell/MainForm.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/OpenListColours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {

class FindEditNameListTest : public MainWindowTest {};

TEST_F(FindEditNameListTest, TheCurrentRowNameShowsOnTheSelectionColour) {
    platform::InstallSharedPictureStyle();  // as the program's start-up does
    shell::MainForm& f = Load();
    f.resize(1300, 900);
    f.show();
    auto* names = qobject_cast<QComboBox*>(f.FindControl("cmbName"));
    ASSERT_NE(names, nullptr);
    // Shown as the panel shows it for a pattern of four rows.
    for (QWidget* w = names; w && w != &f; w = w->parentWidget()) w->show();
    names->addItems({"D0", "D1", "CLK", "DATA"});
    names->setCurrentIndex(2);
    names->showPopup();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QAbstractItemView* view = names->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(4, 2));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view, &down);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(BackgroundNames(EntryBackgrounds(view)), ExpectedBackgrounds(4, 3));
    names->hidePopup();
}

}  // namespace
