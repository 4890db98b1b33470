#pragma once
// The program's entry procedure and its splash form.
#include <QWidget>

namespace shell {

// `FlashFrm`: the splash, a borderless picture centred on the screen; any
// press on it removes it.
class FlashFrm : public QWidget {
public:
    FlashFrm();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

// Shows the splash, loads the main window (its whole initialisation), waits
// 100 ms, removes the splash, shows the main window and runs the program.
int Main(int argc, char** argv);

}  // namespace shell
