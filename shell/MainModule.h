#pragma once
// The program's entry procedure and its splash form.
#include <QWidget>

#include <functional>

namespace quillon::shell {

// `FlashFrm`: the splash, a borderless picture centred on the screen; any
// press on it removes it.
class FlashFrm : public QWidget {
public:
    FlashFrm();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

class MainForm;

// Shows the splash, loads the main window (its whole initialisation), waits
// 100 ms, removes the splash, shows the main window and runs the program.
// `wire` runs once the main window exists and before its load: it installs
// the services of the other subsystems. It runs under the application object
// main made, or makes a plain one when there is none.
int Main(int argc, char** argv, const std::function<void(MainForm&)>& wire = {});

}  // namespace quillon::shell
