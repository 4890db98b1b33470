#include "shell/MainModule.h"

#include "platform/Clock.h"
#include "platform/QtDialogs.h"
#include "platform/Resources.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>

#include <future>
#include <optional>

namespace quillon::shell {
using namespace resources;

FlashFrm::FlashFrm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("FlashFrm");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(471, 341);  // 7065 x 5115 twips
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect screen = s->geometry();
        move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    }
}

void FlashFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, platform::LoadBitmapResource(resources::SplashPicture));
}

void FlashFrm::mousePressEvent(QMouseEvent*) { close(); }

namespace {
QPointer<MainForm> mainWindow;

// Draws the start-up pictures on a pool thread; waits for it before going.
class ArtworkWorker {
public:
    ArtworkWorker() : drawn_(done_.get_future()) {
        // The raster engine hands large fills of this thread out to the
        // pool and waits for them: one pool thread besides the worker stays
        // free for them, also on a machine of one core (else this thread
        // could wait for the worker while the worker waits for a picture
        // this thread is drawing).
        QThreadPool* pool = QThreadPool::globalInstance();
        if (pool->maxThreadCount() < 2) pool->setMaxThreadCount(2);
        pool->start([this] {
            resources::PrepareMainWindowArtwork();
            done_.set_value();
        });
    }
    ~ArtworkWorker() { Wait(); }
    ArtworkWorker(const ArtworkWorker&) = delete;
    ArtworkWorker& operator=(const ArtworkWorker&) = delete;
    void Wait() { drawn_.wait(); }

private:
    std::promise<void> done_;
    std::future<void> drawn_;
};

QWidget* DialogParent() { return mainWindow.data(); }
}  // namespace

int Main(int argc, char** argv, const std::function<void(MainForm&)>& wire) {
    // The program's own application object when main made one.
    std::optional<QApplication> own;
    if (!QCoreApplication::instance()) own.emplace(argc, argv);
    QApplication::setApplicationName("Quillon");
    RegisterArtwork();
    // The splash and the main window's pictures are drawn on a worker of the
    // global thread pool while this thread makes the splash and builds the
    // window. (Drawing on a pool thread also keeps the raster engine from
    // handing each large fill out to the pool's other threads.)
    ArtworkWorker artwork;
    platform::InstallQtDialogs(&DialogParent);

    // 1-2. The splash, centred, painted at once.
    FlashFrm splash;
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    // 3. The main window loaded, not shown.
    MainForm form;
    mainWindow = &form;
    if (wire) wire(form);
    form.MDIForm_Load();
    artwork.Wait();

    // 4-6. A short pause, the splash gone, the main window shown.
    platform::Sleep(100);
    splash.close();
    form.show();
    int result = QApplication::exec();
    mainWindow = nullptr;
    return result;
}

}  // namespace quillon::shell
