#pragma once
// The steps at which a command that builds a window allocates what the
// window needs (the undo copy, the window itself, its drawing buffers). Each
// such step first calls AllocationStep(); the step's own allocation follows.
// A test installs a handler that throws std::bad_alloc at a chosen step, as
// that allocation would when memory runs out, and sees what the command does
// with it.
#include <functional>

namespace quillon::core {

void AllocationStep(const char* step);

using AllocationStepHandler = std::function<void(const char* step)>;
// Installs the handler (an empty one removes it); returns the previous one.
AllocationStepHandler SetAllocationStepHandler(AllocationStepHandler handler);

// The message of a command that ran out of memory, in the language given.
const char* NotEnoughMemoryText(bool english);

}  // namespace quillon::core
