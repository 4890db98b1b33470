#pragma once
// Fixed sleeps and the explicit event pump of the user-interface thread.
#include <cstdint>
#include <functional>

namespace platform {

// Waits `milliseconds`. While a modal wait runs (below) the wait keeps the
// program's events going (painting, timers, the port) for its whole time and
// never ends earlier; otherwise it blocks the thread.
void Sleep(int milliseconds);
// Lets pending window, timer and port events through.
void DoEvents();
// Milliseconds since an arbitrary start, monotonic.
std::int64_t TickCount();

// A modal wait: the window side has put up a modal window (nothing else can
// be started through it), so the pauses of a long exchange may let events
// through. Nested begins count; every begin has its end.
void BeginModalWait();
void EndModalWait();
bool ModalWaitRunning();

// Test seam: with instant sleeps on, Sleep returns at once and adds the time
// to a total (and to the tick count) instead.
void SetInstantSleep(bool on);
std::int64_t SleptMilliseconds();
void ResetSleptMilliseconds();

}  // namespace platform
