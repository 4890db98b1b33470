#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

namespace quillon::platform {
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

// Whether the waits of this thread may let events through now.
bool EventsDuringWaits() {
    const QCoreApplication* app = QCoreApplication::instance();
    return modalWaits > 0 && app && QThread::currentThread() == app->thread();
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
    if (EventsDuringWaits()) {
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

bool WaitInSlices(int milliseconds, const std::function<bool(int)>& ready) {
    const int total = std::max(milliseconds, 0);
    if (!EventsDuringWaits()) return ready(total);
    // When the waits last let the events through. A device that answers
    // every wait at once (a port taking or giving bytes steadily) ends each
    // wait in its first slice; the caller's loop of such waits still lets
    // the events through once a slice.
    static QElapsedTimer sinceEvents;
    auto letEventsThrough = [] {
        DoEvents();
        sinceEvents.start();
    };
    QElapsedTimer since;
    since.start();
    for (;;) {
        const qint64 left = total - since.elapsed();
        if (ready(static_cast<int>(std::clamp<qint64>(left, 0, WaitSliceMs)))) {
            if (!sinceEvents.isValid() || sinceEvents.elapsed() >= WaitSliceMs) letEventsThrough();
            return true;
        }
        if (since.elapsed() >= total) return false;
        letEventsThrough();
    }
}

void RunAside(const std::function<void()>& work) {
    if (!EventsDuringWaits()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop ends with the call, or earlier when the program is told to
    // quit; the join then waits for the call, which ends by itself.
    if (!done) loop.exec();
    worker.join();
}

void SetInstantSleep(bool on) { instantSleep = on; }
std::int64_t SleptMilliseconds() { return sleptTotal; }
void ResetSleptMilliseconds() { sleptTotal = 0; }

}  // namespace quillon::platform
