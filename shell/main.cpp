// Quillon: the arbitrary-waveform editor.
#include "core/Globals.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillon");
    static QMainWindow* mainWindow = nullptr;
    platform::InstallQtDialogs([]() -> QWidget* { return mainWindow; });
    QMainWindow window;
    mainWindow = &window;
    window.setWindowTitle("Quillon");
    window.setCentralWidget(new QMdiArea(&window));
    LoadInstrumentSetting();
    InitGlobals();
    LanguageIndex = LanguageEnglish;
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
