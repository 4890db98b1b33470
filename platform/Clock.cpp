#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace platform {
namespace {
bool instantSleep = false;
std::int64_t sleptTotal = 0;
std::int64_t skewMs = 0;
int modalWaits = 0;
QElapsedTimer& Timer() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Runs the event loop until `milliseconds` have passed; the rest, should
// the loop come back early, is slept.
void RunEventsFor(int milliseconds) {
    QElapsedTimer since;
    since.start();
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(milliseconds);
    loop.exec();
    const qint64 left = milliseconds - since.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
}
}  // namespace

void Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    if (instantSleep) {
        sleptTotal += milliseconds;
        skewMs += milliseconds;
        return;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (modalWaits > 0 && app && QThread::currentThread() == app->thread()) {
        RunEventsFor(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void DoEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

std::int64_t TickCount() { return Timer().elapsed() + skewMs; }

void BeginModalWait() { ++modalWaits; }
void EndModalWait() {
    if (modalWaits > 0) --modalWaits;
}
bool ModalWaitRunning() { return modalWaits > 0; }

void SetInstantSleep(bool on) { instantSleep = on; }
std::int64_t SleptMilliseconds() { return sleptTotal; }
void ResetSleptMilliseconds() { sleptTotal = 0; }

}  // namespace platform
