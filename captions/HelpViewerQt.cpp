// The desktop's default handler for a file, through Qt's desktop services.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

#include <string>

bool OpenFileWithDesktopHandler(const std::string& path) {
    // Without a GUI application there is no desktop session to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
