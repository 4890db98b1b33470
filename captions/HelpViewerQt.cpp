// The desktop's default handler for a file, through Qt's desktop services.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <optional>
#include <string>

namespace quillon::captions {

namespace {
// Whether the desktop names a default application for the file's type; no
// answer when the desktop's own query tool is missing or fails.
std::optional<bool> DesktopHasHandlerFor(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return std::nullopt;
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(500);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return std::nullopt;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
}  // namespace

bool OpenFileWithDesktopHandler(const std::string& path) {
    // Without a GUI application there is no desktop session to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString file = QString::fromStdString(path);
    // The launcher itself starts even when nothing can show the file, so ask
    // first where the desktop can tell.
    if (DesktopHasHandlerFor(file) == false) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace quillon::captions
