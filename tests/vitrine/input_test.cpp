// The host's input: dragging, the window menu, the duplicate check, a control
// without a usable host, and the real Qt menu and message box behind the seams.
#include "tests/vitrine/VitrineFixture.h"

#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

using namespace quillon;

using namespace vitrine_test;
using vitrine::Vitrine;

namespace {

const QString kDuplicateText =
    "Only one Vitrine control is allowed or needed on a single form.\r\n\r\n"
    "All Vitrine functionality will be disabled for this form.";

// Each of the 14 rows runs with all three buttons on a fresh rig, 42 in total, so no row inherits
// a follow or a disabled control from the one before.
TEST_F(VitrineTest, OnlyALeftPressDragsAndOnlyWhenAutoDragAllowsIt) {
    struct DragCase {
        int autoDrag;
        bool transparent;
        bool disabled;  // a second Vitrine on the host
        bool leftDrags;
    };
    // 1 drags whatever Transparent says and 2 only while it is true; 0, 5 and -1 match neither
    // value the event filter tests for, so they do not drag. A disabled control refuses all of
    // them.
    const DragCase cases[] = {
        {0, true, false, false},  {0, false, false, false}, {0, true, true, false},
        {1, true, false, true},   {1, false, false, true},  {1, true, true, false},
        {1, false, true, false},  {2, true, false, true},   {2, false, false, false},
        {2, true, true, false},   {2, false, true, false},  {5, true, false, false},
        {5, false, false, false}, {-1, true, false, false},
    };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    for (const auto& c : cases) {
        for (Qt::MouseButton button : buttons) {
            SCOPED_TRACE(testing::Message() << "AutoDrag " << c.autoDrag << " Transparent "
                                            << c.transparent << " disabled " << c.disabled
                                            << " button " << int(button));
            // The check in ReadProperties counts the controls on a host, so a second one is enough
            // to disable both.
            Rig rig(BorderedPicture(), c.disabled ? 2 : 1);
            rig.ReadAll({{"AutoDrag", c.autoDrag}, {"Transparent", c.transparent}});
            const QPoint start = rig.host->pos();
            rig.Press(button, QPoint(12, 9));
            // The release handed to the host is queued, so the log is checked only after the event
            // queue has run.
            Settle();
            const bool drags = c.leftDrags && button == Qt::LeftButton;
            EXPECT_EQ(rig.moveStarts, drags ? 1 : 0);
            if (drags) {
                // The release the window manager keeps comes to the host queued.
                ASSERT_EQ(rig.log.releases.size(), 1u);
                EXPECT_EQ(rig.log.releases[0].pos, QPoint(12, 9));
                EXPECT_EQ(rig.log.releases[0].button, Qt::LeftButton);
                EXPECT_EQ(rig.log.releases[0].buttons, Qt::NoButton);
            } else {
                EXPECT_TRUE(rig.log.releases.empty());
            }
            // The position holds even when a drag starts: a starter that accepts takes over the
            // move, so the control begins no follow of its own.
            EXPECT_EQ(rig.host->pos(), start);
        }
    }
}

// The press is still being handled when the drag starts. A release sent straight away would reach
// the host before its own press, so it is queued: none before Settle, one after.
TEST_F(VitrineTest, ReleaseArrivesOnlyAfterThePressHasBeenHandled) {
    Rig rig(BorderedPicture());
    rig.ReadAll();
    rig.Press(Qt::LeftButton, QPoint(20, 10));
    EXPECT_EQ(rig.moveStarts, 1);
    EXPECT_TRUE(rig.log.releases.empty());
    Settle();
    EXPECT_EQ(rig.log.releases.size(), 1u);
}

TEST_F(VitrineTest, RefusedSystemMoveLetsTheWindowFollowTheMouseUntilRelease) {
    // The offscreen platform refuses QWindow::startSystemMove, so the default
    // starter is tried for real here.
    Rig rig(BorderedPicture(), 1, /*scripted=*/false);
    rig.ReadAll();
    const QPoint start = rig.host->pos();
    const QPoint pressGlobal = rig.host->mapToGlobal(QPoint(10, 10));
    rig.Press(Qt::LeftButton, QPoint(10, 10));
    // Offsets count from the press, not from the previous move: (25, -7) and then (40, 30) leave
    // the window at start + (40, 30), not at start + (65, 23).
    rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, pressGlobal + QPoint(25, -7));
    EXPECT_EQ(rig.host->pos(), start + QPoint(25, -7));
    rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, pressGlobal + QPoint(40, 30));
    EXPECT_EQ(rig.host->pos(), start + QPoint(40, 30));
    rig.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pressGlobal + QPoint(40, 30));
    rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, pressGlobal + QPoint(90, 90));
    Settle();
    EXPECT_EQ(rig.host->pos(), start + QPoint(40, 30));
    EXPECT_EQ(rig.log.releases.size(), 1u);  // only the real one

    // A release that never reaches the host: the next move without the button
    // ends the drag.
    rig.host->setMouseTracking(true);
    const QPoint here = rig.host->pos();
    rig.Press(Qt::LeftButton, QPoint(10, 10));
    const QPoint grip = rig.host->mapToGlobal(QPoint(10, 10));
    // This move ends the drag without applying its own offset, so the window stays in place even
    // when the next move claims the button again.
    rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, grip + QPoint(5, 5));
    rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grip + QPoint(50, 50));
    EXPECT_EQ(rig.host->pos(), here);
}

// Each control finds two on the host and keeps its own warned flag, hence two messages rather than
// one.
TEST_F(VitrineTest, TwoControlsOnOneHostEachWarnOnceAndBothStandDown) {
    Rig rig(BorderedPicture(), 2);
    rig.host->setMask(QRegion(0, 0, 5, 5));
    rig.ReadAll();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.host, rig.host.get());
        EXPECT_EQ(m.text, kDuplicateText);
        EXPECT_EQ(m.title, "Multiple Vitrine Controls");
    }
    for (auto* control : rig.controls) EXPECT_TRUE(control->Disabled());
    EXPECT_TRUE(rig.host->mask().isEmpty());

    // Disabled for good: no shape, no drag, no menu, and no second warning.
    rig.ReadAll();
    rig.First().SetTransparent(true);
    rig.controls[1]->Refresh();
    rig.Activate();
    EXPECT_TRUE(rig.host->mask().isEmpty());
    rig.Press(Qt::LeftButton, QPoint(20, 10));
    for (auto* control : rig.controls) control->PopupSysMenu(0, 5, 5);
    Settle();
    EXPECT_EQ(rig.moveStarts, 0);
    EXPECT_EQ(rig.menuRuns, 0);
    EXPECT_EQ(messages.size(), 2u);
}

// ReadProperties returns before it sets a host, installs the event filter or counts controls. The
// control is therefore disabled without any warning, and later calls find no host to act on.
TEST_F(VitrineTest, ControlWithoutATopLevelParentStaysQuiet) {
    Rig rig(BorderedPicture(), 0);
    auto* panel = new QWidget(rig.host.get());
    auto* nested = new Vitrine(panel);
    rig.Script(nested);
    rig.host->setMask(QRegion(0, 0, 5, 5));
    nested->ReadProperties({});
    EXPECT_TRUE(nested->Disabled());
    EXPECT_EQ(nested->Host(), nullptr);
    nested->Refresh();
    nested->SetTransparent(true);
    nested->PopupSysMenu();
    rig.Press(Qt::LeftButton, QPoint(20, 10));
    Settle();
    EXPECT_TRUE(messages.empty());
    // Unlike a duplicate, which clears the mask, a control without a host leaves it as it was.
    EXPECT_EQ(rig.host->mask(), QRegion(0, 0, 5, 5));
    EXPECT_EQ(rig.menuRuns + rig.moveStarts, 0);

    Vitrine orphan;  // no parent at all
    orphan.ReadProperties({});
    EXPECT_TRUE(orphan.Disabled());
    EXPECT_TRUE(messages.empty());
}

// Until ReadProperties runs there is neither a host pointer nor an event filter, so an activation
// or a press on the window goes unnoticed and the direct calls do nothing to it.
TEST_F(VitrineTest, ControlThatHasNotReadItsPropertiesLeavesTheHostAlone) {
    Rig rig(BorderedPicture());
    rig.host->setMask(QRegion(0, 0, 5, 5));
    rig.First().Refresh();
    rig.First().SetTransparent(true);
    rig.First().PopupSysMenu(0, 1, 1);
    rig.Activate();
    rig.Press(Qt::LeftButton, QPoint(20, 10));
    Settle();
    EXPECT_EQ(rig.host->mask(), QRegion(0, 0, 5, 5));
    EXPECT_EQ(rig.host->size(), QSize(200, 150));
    EXPECT_EQ(rig.menuRuns + rig.moveStarts, 0);
    EXPECT_FALSE(rig.First().Disabled());
}

TEST_F(VitrineTest, MenuPopsAtTheGivenHostPixelOrAtTheCursor) {
    struct MenuCase {
        const char* name;
        int flags;
        std::optional<int> x, y;
        QPoint hostPoint;  // used when x or y is given
        // Applied to the menu's size below and cut to whole pixels, as the control's integer
        // halving does: a width of 101 with 0.5 takes off 50.
        double alignX, alignY;  // share of the menu size taken off the point
    };
    // A coordinate left out counts as 0 once the other is given, so x = 15 alone means host point
    // (15, 0). Only when both are missing does the cursor decide.
    const MenuCase cases[] = {
        {"x only", 0, 15, std::nullopt, {15, 0}, 0, 0},
        {"y only", 0, std::nullopt, 12, {0, 12}, 0, 0},
        {"x and y", 0, 15, 12, {15, 12}, 0, 0},
        {"neither: the cursor", 0, std::nullopt, std::nullopt, {}, 0, 0},
        {"right and bottom aligned", vitrine::RightAlign | vitrine::BottomAlign, 15, 12, {15, 12}, 1, 1},
        {"centred", vitrine::CenterAlign | vitrine::VCenterAlign, 15, 12, {15, 12}, 0.5, 0.5},
        {"other bits ignored", 0x100 | 0x2 | 0x40000, 15, 12, {15, 12}, 0, 0},
    };
    QCursor::setPos(333, 277);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(BorderedPicture());
        rig.ReadAll();
        const QPoint cursor = QCursor::pos();
        rig.First().PopupSysMenu(c.flags, c.x, c.y);
        ASSERT_EQ(rig.menuRuns, 1);
        QPoint expected = (c.x || c.y) ? rig.host->mapToGlobal(c.hostPoint) : cursor;
        expected -= QPoint(int(rig.menuSize.width() * c.alignX), int(rig.menuSize.height() * c.alignY));
        EXPECT_EQ(rig.menuAt, expected);
    }

    Rig disabled(BorderedPicture(), 2);
    disabled.ReadAll();
    disabled.First().PopupSysMenu(0, 15, 12);
    EXPECT_EQ(disabled.menuRuns, 0);
}

TEST_F(VitrineTest, MenuItemsFollowTheWindowState) {
    const QString restore = "&Restore", move = "&Move", size = "&Size", minimize = "Mi&nimize",
                  maximize = "Ma&ximize", close = "&Close";
    struct StateCase {
        const char* name;
        std::function<void(QWidget&)> setUp;
        QStringList enabled;
    };
    // A fixed size means equal minimum and maximum sizes, which takes away Size and Maximize. A
    // minimized window may still be maximized but not moved or sized.
    const StateCase cases[] = {
        {"normal", [](QWidget&) {}, {move, size, minimize, maximize, close}},
        {"maximized", [](QWidget& w) { w.showMaximized(); }, {restore, minimize, close}},
        {"minimized", [](QWidget& w) { w.showMinimized(); }, {restore, maximize, close}},
        {"fixed size", [](QWidget& w) { w.setFixedSize(40, 30); }, {move, minimize, close}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(BorderedPicture());
        rig.ReadAll();
        c.setUp(*rig.host);
        rig.First().PopupSysMenu(0, 1, 1);
        EXPECT_EQ(rig.enabledItems, c.enabled);
    }
}

// The menu lives inside PopupSysMenu and the command is posted to the event queue, so the two
// stages can be told apart: after the call the menu is destroyed, after Settle the command has
// run.
TEST_F(VitrineTest, ChosenCommandRunsAfterTheMenuHasClosed) {
    struct ChoiceCase {
        const char* item;
        std::function<void(QWidget&)> setUp;
        std::function<bool(QWidget&)> done;
    };
    const ChoiceCase cases[] = {
        {"Mi&nimize", [](QWidget&) {}, [](QWidget& w) { return w.isMinimized(); }},
        {"Ma&ximize", [](QWidget&) {}, [](QWidget& w) { return w.isMaximized(); }},
        {"&Restore", [](QWidget& w) { w.showMaximized(); },
         [](QWidget& w) { return !w.isMaximized() && !w.isMinimized(); }},
        {"&Close", [](QWidget&) {}, [](QWidget& w) { return !w.isVisible(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Rig rig(BorderedPicture());
        rig.ReadAll();
        c.setUp(*rig.host);
        // The end state must not hold already, or the check after Settle would prove nothing;
        // Restore therefore starts from a maximized window.
        ASSERT_FALSE(c.done(*rig.host));
        const QString item = c.item;
        rig.choose = [item](QMenu& menu) { return Item(menu, item); };
        rig.First().PopupSysMenu(0, 5, 5);
        EXPECT_TRUE(rig.lastMenu.isNull());  // the menu is gone...
        EXPECT_FALSE(c.done(*rig.host));     // ...and the command has not run yet
        Settle();
        EXPECT_TRUE(c.done(*rig.host));
    }

    Rig dismissed(BorderedPicture());
    dismissed.ReadAll();
    const QRect geometry = dismissed.host->geometry();
    dismissed.First().PopupSysMenu();
    Settle();
    EXPECT_EQ(dismissed.menuRuns, 1);
    EXPECT_TRUE(dismissed.host->isVisible());
    EXPECT_EQ(dismissed.host->windowState(), Qt::WindowNoState);
    EXPECT_EQ(dismissed.host->geometry(), geometry);
}

TEST_F(VitrineTest, MenuMoveAndSizeFollowTheMouseUntilAClickOrEnter) {
    struct FollowCase {
        const char* item;
        int endKey;  // 0: a click ends it
        QPoint moved;
        QSize sized;
    };
    const QPoint start(100, 100);
    const QSize picture(40, 30);
    // The mouse goes (30, 20) from where the follow began: Move takes (100, 100) to (130, 120),
    // Size takes 40 by 30 to 70 by 50, and Escape brings back the starting geometry.
    const FollowCase cases[] = {
        {"&Move", 0, start + QPoint(30, 20), picture},
        {"&Move", Qt::Key_Return, start + QPoint(30, 20), picture},
        {"&Move", Qt::Key_Escape, start, picture},
        {"&Size", 0, start, picture + QSize(30, 20)},
        {"&Size", Qt::Key_Enter, start, picture + QSize(30, 20)},
        {"&Size", Qt::Key_Escape, start, picture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " ended by key " << c.endKey);
        Rig rig(BorderedPicture());
        rig.ReadAll();
        ASSERT_EQ(rig.host->geometry(), QRect(start, picture));
        const QString item = c.item;
        rig.choose = [item](QMenu& menu) { return Item(menu, item); };
        rig.First().PopupSysMenu(0, 5, 5);
        // The follow starts from the queued command, which takes the cursor position at that
        // moment as its origin. The cursor read on the next line is that same point, so the
        // offsets below are exact.
        Settle();
        const QPoint cursor = QCursor::pos();
        rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, cursor + QPoint(30, 20));
        if (c.endKey)
            rig.Key(c.endKey);
        else
            rig.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, cursor + QPoint(30, 20));
        EXPECT_EQ(rig.host->pos(), c.moved);
        EXPECT_EQ(rig.host->size(), c.sized);
        // Ended: the mouse no longer moves the window, and the ending press did
        // not start a drag.
        rig.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, cursor + QPoint(70, 70));
        EXPECT_EQ(rig.host->geometry(), QRect(c.moved, c.sized));
        // By default a left press on a transparent host drags. The count stays at zero because the
        // follow swallows the ending click before the drag check sees it.
        EXPECT_EQ(rig.moveStarts, 0);
        // Move and Size grab both devices, and a grab left behind would keep input from the other
        // widgets of the program.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    }
}

// The real QMenu behind the default runner: an item picked with the keyboard
// runs, Escape dismisses the menu.
TEST_F(VitrineTest, RealMenuPopsAtThePointAndReturnsTheChoice) {
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "picked" : "dismissed");
        Rig rig(BorderedPicture(), 1, /*scripted=*/false);
        rig.ReadAll();
        QPoint shownAt;
        QStringList items;
        // PopupSysMenu blocks while the real menu is open. A timer set beforehand fires inside the
        // menu's own event loop and can press the key there; without it the test would hang.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shownAt = menu->pos();
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) items << action->text();
            // Return triggers the active item, so one is made active first; Escape needs none and
            // makes the menu return no action.
            if (pick) menu->setActiveAction(Item(*menu, "Mi&nimize"));
            QKeyEvent key(QEvent::KeyPress, pick ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(menu, &key);
        });
        rig.First().PopupSysMenu(0, 15, 12);
        EXPECT_EQ(shownAt, rig.host->mapToGlobal(QPoint(15, 12)));
        EXPECT_EQ(items, QStringList({"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"}));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Settle();
        EXPECT_EQ(rig.host->isMinimized(), pick);
    }
}

// The real Qt box behind the default message handler.
TEST_F(VitrineTest, RealWarningBoxShowsTheDuplicateMessage) {
    Vitrine::SetMessageHandler(defaultHandler_);
    struct Seen {
        QString text, title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QWidget* parent;
    };
    std::vector<Seen> seen;
    // Each box blocks ReadProperties in its own event loop, so a repeating timer is needed: it
    // ticks inside that loop, closes the first box and then finds the second.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Everything is copied before the click, since the box is a local of the handler and is
        // gone once its loop ends.
        seen.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                        box->parentWidget()});
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(5);
    Rig rig(BorderedPicture(), 2);
    rig.ReadAll();
    poll.stop();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& s : seen) {
        // The pairs of \r\n have become single newlines by the time the box shows them.
        EXPECT_EQ(s.text,
                  "Only one Vitrine control is allowed or needed on a single form.\n\n"
                  "All Vitrine functionality will be disabled for this form.");
        EXPECT_EQ(s.title, "Multiple Vitrine Controls");
        EXPECT_EQ(s.icon, QMessageBox::Warning);
        EXPECT_EQ(s.buttons, QMessageBox::Ok);
        EXPECT_EQ(s.parent, rig.host.get());
    }
}

}  // namespace
