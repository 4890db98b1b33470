// The start-up benchmark's baseline: a bare QMainWindow with a menu bar, a
// toolbar and a status text, shown and painted once.
#include "bench/startup/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    for (const char* title : {"&File", "&Edit", "&View", "&Tool", "&Window", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(title);
        for (const char* item : {"New", "Open", "Save", "Close"}) menu->addAction(item);
    }
    QToolBar* tools = window.addToolBar("Tools");
    for (const char* item : {"New", "Open", "Save", "Cut", "Copy", "Paste", "Zoom"}) tools->addAction(item);
    window.statusBar()->showMessage("Ready");
    new StartupProbe(&window);
    window.show();
    return app.exec();
}
