#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {
namespace {
bool instantSleep = false;
std::int64_t sleptTotal = 0;
std::int64_t skewMs = 0;
QElapsedTimer& Timer() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
}  // namespace

void Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    if (instantSleep) {
        sleptTotal += milliseconds;
        skewMs += milliseconds;
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void DoEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

std::int64_t TickCount() { return Timer().elapsed() + skewMs; }

void SetInstantSleep(bool on) { instantSleep = on; }
std::int64_t SleptMilliseconds() { return sleptTotal; }
void ResetSleptMilliseconds() { sleptTotal = 0; }

}  // namespace platform
