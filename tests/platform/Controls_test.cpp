/*
 * Drives the button, the side bar and the drawn menu without a user: mouse, key and focus events
 * are built by hand and sent straight to the widget, and the other actions are called directly.
 * sendEvent returns after the event has been handled, so each result can be checked on the next
 * line. What the widgets report is collected by lambdas connected to their signals, or by handlers
 * given to the menu, and compared with the expected sequence. Each test builds its own widgets, so
 * none depends on another having run.
 */
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/SideBar.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;

namespace {

// RGB32 pixels read back as opaque, so pixel() can be compared directly with a qRgb value.
QImage Solid(QRgb colour) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // Qt gives the buttons held after the event: a press includes its own button, a release no
    // longer does.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Records a button's signals in the order they arrive. The lambdas keep the address of this
// object, so it must not be copied or moved, and must live as long as the button can still emit.
struct ButtonEvents {
    std::vector<int> clicks;
    std::vector<std::string> log;
    explicit ButtonEvents(platform::AresButton& b) {
        QObject::connect(&b, &platform::AresButton::MouseClick, [this](int i) { clicks.push_back(i); });
        QObject::connect(&b, &platform::AresButton::MouseDown,
                         [this](int, int button, int, int, int) { log.push_back("down " + std::to_string(button)); });
        QObject::connect(&b, &platform::AresButton::MouseUp,
                         [this](int, int, int, int, int) { log.push_back("up"); });
        // The key comes by reference and a handler may change it; this one only reads it.
        QObject::connect(&b, &platform::AresButton::KeyPress,
                         [this](int, int& key) { log.push_back("key " + std::to_string(key)); });
    }
};

TEST(AresButton, ClickIsAPressAndReleaseInsideAndCarriesTheArrayIndex) {
    platform::AresButton b(nullptr, 3);
    b.resize(24, 24);
    ButtonEvents events(b);
    Mouse(&b, QEvent::MouseButtonPress, {5, 5});
    // The pressed face shows between press and release, so it has to be checked before the release
    // is sent.
    EXPECT_EQ(b.shownFace(), 2);
    Mouse(&b, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(events.clicks, std::vector<int>{3});
    EXPECT_EQ(events.log, (std::vector<std::string>{"down 1", "up"}));
    // Released outside: no click.
    Mouse(&b, QEvent::MouseButtonPress, {5, 5});
    // x = 40 lies outside the 24 pixel wide button, so the count stays at the one click from
    // before.
    Mouse(&b, QEvent::MouseButtonRelease, {40, 5});
    EXPECT_EQ(events.clicks.size(), 1u);
    // A right press and release reports both but is no click.
    Mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    Mouse(&b, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    EXPECT_EQ(events.clicks.size(), 1u);
    EXPECT_EQ(events.log.back(), "up");
}

TEST(AresButton, EnterActsAsAClickOtherKeysOnlyReportThemselves) {
    platform::AresButton b(nullptr, -1);
    ButtonEvents events(b);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&b, &enter);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&b, &a);
    EXPECT_EQ(events.clicks, std::vector<int>{-1});
    // The number reported is the character code of the event's text, not the Qt key: "\r" gives 13
    // and "a" gives 97, while Qt::Key_A is 65.
    EXPECT_EQ(events.log, (std::vector<std::string>{"key 13", "key 97"}));
    // A handler that drops the Enter key keeps the click from happening.
    QObject::connect(&b, &platform::AresButton::KeyPress, [](int, int& key) { key = 0; });
    // Handlers run in the order they were connected, so the recorder still sees 13 before the new
    // one sets the key to 0. The button decides about the click after both have run.
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(events.clicks.size(), 1u);
}

TEST(AresButton, DisabledButtonRaisesNoClick) {
    platform::AresButton b(nullptr, 0);
    b.resize(24, 24);
    ButtonEvents events(b);
    b.setEnabled(false);
    // Neither way to a click, the direct call or the Enter key, gets through while disabled. The
    // click after enabling shows that the recorder was connected all along.
    b.click();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(events.clicks.empty());
    b.setEnabled(true);
    b.click();
    EXPECT_EQ(events.clicks.size(), 1u);
}

TEST(AresButton, FocusLookKeepsTheNormalFaceInTheSpareAndPutsItBack) {
    platform::AresButton b;
    b.setFocusLook(true);
    b.setPictureNormal(Solid(qRgb(10, 10, 10)));
    b.setPictureHover(Solid(qRgb(200, 200, 200)));
    QFocusEvent in(QEvent::FocusIn);
    // The button is never shown and cannot take real focus, so the focus events are sent by hand.
    QApplication::sendEvent(&b, &in);
    // Gaining focus moves the normal picture (10) to the spare and puts the hover picture (200) in
    // its place; losing it copies the spare back.
    EXPECT_EQ(b.pictureNormal().pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(b.pictureSpare().pixel(0, 0), qRgb(10, 10, 10));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&b, &out);
    EXPECT_EQ(b.pictureNormal().pixel(0, 0), qRgb(10, 10, 10));
}

TEST(SideBar, ToolsAreShownPerToolSetAndReportTheirIndex) {
    QMainWindow host;
    platform::SideBar bar;
    host.addDockWidget(Qt::LeftDockWidgetArea, &bar);
    for (int i = 0; i < 15; ++i) bar.addTool(QString("T%1").arg(i), QString::number(i), QImage());
    std::vector<int> clicks;
    QObject::connect(&bar, &platform::SideBar::ToolClick, [&](int t) { clicks.push_back(t); });
    // Tools 0 to 8 stay visible, 9 to 14 are hidden.
    for (int i = 9; i < 15; ++i) bar.setToolVisible(i, false);
    bar.clickTool(2);
    bar.clickTool(11);  // hidden: nothing
    EXPECT_EQ(clicks, std::vector<int>{2});
    // Hiding removes nothing: a hidden tool still counts, and keeps its index and its name.
    EXPECT_EQ(bar.toolCount(), 15);
    EXPECT_EQ(bar.toolName(14), QString("T14"));
    bar.setBandCaption("Analog Waveform");
    EXPECT_EQ(bar.bandCaption(), QString("Analog Waveform"));
}

TEST(SideBar, DockingReportsTheEdgeAndUndocking) {
    QMainWindow host;
    platform::SideBar bar;
    host.addDockWidget(Qt::LeftDockWidgetArea, &bar);
    std::vector<int> docked;
    int undocked = 0;
    // Connected after the first docking, so the initial left edge is not in the list.
    QObject::connect(&bar, &platform::SideBar::BandDocked, [&](int p) { docked.push_back(p); });
    QObject::connect(&bar, &platform::SideBar::BandUndocked, [&] { ++undocked; });
    host.addDockWidget(Qt::RightDockWidgetArea, &bar);
    host.addDockWidget(Qt::LeftDockWidgetArea, &bar);
    // Floating is reported by BandUndocked alone and adds no entry to the docked list.
    bar.setFloating(true);
    EXPECT_EQ(docked, (std::vector<int>{platform::SideBar::DockRight, platform::SideBar::DockLeft}));
    EXPECT_EQ(undocked, 1);
    EXPECT_EQ(bar.dockPosition(), platform::SideBar::DockFloating);
}

TEST(DrawnMenu, HiddenTopLevelMenusTakeNoPositionAndItemsAreFoundByName) {
    using platform::MenuItemSpec;
    std::vector<platform::MenuSpec> table = {
        {"A", "A", true, {MenuItemSpec{"A_1", "One", true, {}}, MenuItemSpec{"", "-", true, {}}}},
        {"Hidden", "H", false, {MenuItemSpec{"H_1", "One", true, {}}}},
        {"B", "B", true,
         {MenuItemSpec{"B_Sub", "Sub", true, {MenuItemSpec{"B_Sub_1", "Inner", true, {}}}},
          MenuItemSpec{"B_2", "Two", false, {}}}},
    };
    platform::MenuForm form(table);
    EXPECT_EQ(form.menuCount(), 2);
    // Positions count visible menus only: "Hidden" is skipped, so "B", third in the table, is at
    // position 1, and position 2 is past the end and gives null.
    EXPECT_EQ(form.subMenu(1)->objectName(), QString("B"));
    EXPECT_EQ(form.subMenu(2), nullptr);
    ASSERT_NE(form.item("B_Sub_1"), nullptr);
    EXPECT_EQ(form.item("B_Sub_1")->text(), QString("Inner"));
    EXPECT_FALSE(form.item("B_2")->isVisible());
    // Items of a hidden menu can still be found by name.
    EXPECT_NE(form.item("H_1"), nullptr);
    EXPECT_FALSE(form.isVisible());

    QMenu* shown = nullptr;
    form.setPopupRecorder([&](QMenu* m, const QPoint&) { shown = m; });
    int runs = 0;
    // Set before the popup, because the enabled state checked after it depends on whether an item
    // has a handler: B_Sub_1 has one, A_1 has none.
    form.setHandler("B_Sub_1", [&] { ++runs; });
    form.popup(1, QPoint(10, 10));
    EXPECT_EQ(shown, form.subMenu(1));
    EXPECT_TRUE(form.item("B_Sub_1")->isEnabled());
    form.popup(0, QPoint(10, 10));
    EXPECT_FALSE(form.item("A_1")->isEnabled()) << "no handler: shown disabled";
    // Disabled by hand after the popup; trigger respects this even though the handler is still
    // set.
    form.item("B_Sub_1")->setEnabled(false);
    form.trigger("B_Sub_1");
    EXPECT_EQ(runs, 0) << "a disabled item does nothing";
    form.item("B_Sub_1")->setEnabled(true);
    form.trigger("B_Sub_1");
    EXPECT_EQ(runs, 1);
}

}  // namespace
