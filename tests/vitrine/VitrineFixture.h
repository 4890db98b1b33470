/*
 * Lets tests drive Vitrine controls without a user. Rig builds the host and its controls and,
 * unless told otherwise, replaces their move and menu callbacks with ones that note each call and
 * answer from its own fields. Input events go straight to the host through sendEvent, so their
 * direct effects can be checked as soon as the call returns. VitrineTest collects the controls'
 * messages in a list for as long as a test runs.
 */
#pragma once
// A host window with Vitrine controls whose seams record what they are asked.
#include "vitrine/Vitrine.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace quillon;

namespace vitrine_test {

// The alpha byte must be FF: QImage::pixel returns opaque values for an RGB32 picture, and
// PixelsOtherThan compares all 32 bits.
constexpr QRgb kGrey = 0xFFC0C0C0;
constexpr QRgb kRed = 0xFFD02020;
constexpr QRgb kBlue = 0xFF2040D0;

inline bool SameRegion(const QRegion& a, const QRegion& b) { return (a ^ b).isEmpty(); }

// The pixels of picture whose colour is not cut, found one by one.
inline QRegion PixelsOtherThan(const QImage& picture, QRgb cut) {
    QRegion region;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != cut)
                region += QRect(x, y, 1, 1);
    return region;
}

// 40 x 30: a 3-pixel grey border around a body whose left half is red and right
// half blue, with a 6 x 6 grey hole in the red half.
inline QImage BorderedPicture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter p(&image);
    p.fillRect(3, 3, 17, 24, QColor::fromRgb(kRed));
    p.fillRect(20, 3, 17, 24, QColor::fromRgb(kBlue));
    // The hole covers x 8 to 13 and y 10 to 15, inside the red half (x 3 to 19), so cutting grey
    // out leaves a region with an inner gap as well as an outer edge.
    p.fillRect(8, 10, 6, 6, QColor::fromRgb(kGrey));
    return image;
}

struct ShownMessage {
    QWidget* host = nullptr;
    QString text;
    QString title;
};

// Records the mouse releases the host receives.
class ReleaseLog : public QObject {
public:
    struct Release {
        QPoint pos;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    };
    std::vector<Release> releases;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            releases.push_back({e->position().toPoint(), e->button(), e->buttons()});
        }
        // False lets the host still receive the event; the log only listens.
        return false;
    }
};

// A shown top-level host at (100, 100), 200 x 150, with `controls` Vitrines.
struct Rig {
    std::unique_ptr<QWidget> host;
    std::vector<vitrine::Vitrine*> controls;
    ReleaseLog log;

    bool acceptMove = true;  // what the scripted move starter answers
    int moveStarts = 0;

    // Scripted menu: choose returns the action picked (nullptr dismisses).
    std::function<QAction*(QMenu&)> choose;
    int menuRuns = 0;
    QPoint menuAt;
    QSize menuSize;
    QStringList enabledItems;
    QPointer<QMenu> lastMenu;

    // The picture is set before any control is made, and a null one leaves the property unset.
    // With `scripted` false the controls keep their own move and menu behaviour.
    explicit Rig(const QImage& picture, int count = 1, bool scripted = true) {
        host = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        host->setGeometry(100, 100, 200, 150);
        if (!picture.isNull()) host->setProperty("Picture", picture);
        host->installEventFilter(&log);
        for (int i = 0; i < count; ++i) {
            auto* control = new vitrine::Vitrine(host.get());
            if (scripted) Script(control);
            controls.push_back(control);
        }
        host->show();
    }

    void Script(vitrine::Vitrine* control) {
        // The callbacks read the rig's fields when called, so a test may change `acceptMove` or
        // `choose` after the rig is built.
        control->SetMoveStarter([this](QWidget* h) {
            EXPECT_EQ(h, host.get());
            ++moveStarts;
            return acceptMove;
        });
        control->SetMenuRunner([this](QMenu& menu, const QPoint& at) -> QAction* {
            ++menuRuns;
            menuAt = at;
            menuSize = menu.sizeHint();
            // A guarded pointer: it turns null once the menu is deleted, so a test can look at it
            // after the run without touching a dead object.
            lastMenu = &menu;
            enabledItems.clear();
            for (QAction* action : menu.actions())
                if (!action->isSeparator() && action->isEnabled()) enabledItems << action->text();
            return choose ? choose(menu) : nullptr;
        });
    }

    void ReadAll(const QVariantMap& bag = {}) {
        for (auto* control : controls) control->ReadProperties(bag);
    }

    vitrine::Vitrine& First() { return *controls.front(); }

    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& global) {
        // The host's position is derived from the global point at the time of sending. With the
        // host at (100, 100), Press at (5, 5) sends global (105, 105), which maps back to (5, 5);
        // after a move of the host the same global point gives another local one.
        QMouseEvent e(type, QPointF(host->mapFromGlobal(global)), QPointF(global), button,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(host.get(), &e);
    }
    void Press(Qt::MouseButton button, const QPoint& local) {
        Mouse(QEvent::MouseButtonPress, button, button, host->mapToGlobal(local));
    }
    void Key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(host.get(), &e);
    }
    void Activate() {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(host.get(), &e);
    }
};

inline QAction* Item(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    // The null returned here, passed on by `choose`, dismisses the menu, so a wrong text fails the
    // test without ending it.
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

inline void Settle() {
    // Handling one event may post others, hence more than one pass.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class VitrineTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultHandler_ = vitrine::Vitrine::SetMessageHandler(
            [this](QWidget* host, const QString& text, const QString& title) {
                messages.push_back({host, text, title});
            });
    }
    // The handler set in SetUp holds a pointer to this fixture, so it must be replaced before the
    // fixture is destroyed.
    void TearDown() override { vitrine::Vitrine::SetMessageHandler(defaultHandler_); }

    std::vector<ShownMessage> messages;
    vitrine::Vitrine::MessageHandler defaultHandler_;
};

}  // namespace vitrine_test
