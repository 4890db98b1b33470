/*
 * Builds key and mouse events by hand and delivers them straight to a widget, so the widget has
 * handled each one before the helper returns. Typing, retyping and Enter all go through one key
 * helper, which sends the press without a release. Effects that come later, from a timer for
 * example, need the event loop, which runs only in the waiting helper.
 */
#pragma once
// Keys and typing sent to the offscreen forms of the analog dialogs.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cctype>
#include <string>

inline void Key(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

inline void Type(QLineEdit* edit, const std::string& keys) {
    for (char c : keys) {
        // Qt numbers letter keys by their capitals, so 'k' is sent as Key_K while its text stays
        // 'k'.
        const int key = (c >= '0' && c <= '9') ? Qt::Key_0 + (c - '0')
                        : c == '.'             ? Qt::Key_Period
                        : c == '-'             ? Qt::Key_Minus
                                               : Qt::Key_A + (std::toupper(c) - 'A');
        Key(edit, key, QString(QChar(c)));
    }
}

inline void Enter(QWidget* target) { Key(target, Qt::Key_Return, "\r"); }

inline void Retype(QLineEdit* edit, const std::string& keys) {
    // With everything selected, one Backspace empties the field, so its rule for an emptied text
    // runs before the first new character.
    edit->selectAll();
    Key(edit, Qt::Key_Backspace, "\b");
    Type(edit, keys);
}

#include <QElapsedTimer>
#include <QMouseEvent>

#include <functional>

inline void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent event(type, at, target->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Runs the event loop until `done` holds or `ms` have passed.
inline bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met during the last pass counts even when the time has run
    // out.
    return done();
}
