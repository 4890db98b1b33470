#pragma once
// Fixed sleeps and the explicit event pump of the user-interface thread.
#include <cstdint>
#include <functional>

namespace platform {

void Sleep(int milliseconds);
// Lets pending window, timer and port events through.
void DoEvents();
// Milliseconds since an arbitrary start, monotonic.
std::int64_t TickCount();

// Test seam: with instant sleeps on, Sleep returns at once and adds the time
// to a total (and to the tick count) instead.
void SetInstantSleep(bool on);
std::int64_t SleptMilliseconds();
void ResetSleptMilliseconds();

}  // namespace platform
