#pragma once
// The program's application object: the one place every event of the
// program's own thread passes through, and so the last line of defence
// against memory running out in a command or a dialog.
#include <QApplication>

namespace quillon::app {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Delivers the event as QApplication does; a std::bad_alloc that its
    // handling lets out (a command or dialog that ran out of memory where
    // nothing closer caught it) is told in "Not enough memory." in the
    // program's language, the event counts as not handled, and the program
    // goes on instead of ending in std::terminate. (What Qt's own code was
    // doing between the handler and here stays half done: Debian builds
    // Qt's gui and widget libraries without exception handling, so nothing
    // in them is unwound. Handlers that can run out catch it themselves.)
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quillon::app
