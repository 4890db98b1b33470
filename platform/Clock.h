#pragma once
// Fixed sleeps, the explicit event pump of the user-interface thread, and
// the waits on devices that keep the program going behind a modal window.
#include <cstdint>
#include <functional>

namespace quillon::platform {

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

// Waits on something outside the program (a device, a socket, a port).
// `ready` waits at most the milliseconds it is given and tells whether the
// thing came. While a modal wait runs on the user-interface thread the wait
// is cut into slices of at most WaitSliceMs with the program's events let
// through between them, until the thing came or `milliseconds` have passed
// in all; otherwise `ready` gets the whole time at once, as a plain wait.
// A loop of waits that each come at once still lets the events through at
// least once a slice. True when it came.
constexpr int WaitSliceMs = 20;
bool WaitInSlices(int milliseconds, const std::function<bool(int sliceMs)>& ready);
// Runs a call that blocks in the system (a device read whose time-out the
// driver keeps) to its end. While a modal wait runs on the user-interface
// thread, the call runs on a thread of its own and the program's events go
// on meanwhile; otherwise it runs here. Either way it has ended when this
// returns: its thread is joined, never left behind, so whatever it uses
// (buffers, the device) may end with the caller. `work` must not throw.
void RunAside(const std::function<void()>& work);

// Test seam: with instant sleeps on, Sleep returns at once and adds the time
// to a total (and to the tick count) instead.
void SetInstantSleep(bool on);
std::int64_t SleptMilliseconds();
void ResetSleptMilliseconds();

}  // namespace quillon::platform
