/*
 * Passes each named step to one process-wide handler, which may throw through AllocationStep into
 * the caller; while none is installed, a step does nothing.
 */
#include "core/MemorySteps.h"

#include <utility>

namespace quillon::core {

namespace {
// Created on first use, so a step is valid even during static initialisation.
AllocationStepHandler& Handler() {
    static AllocationStepHandler handler;
    return handler;
}
}  // namespace

void AllocationStep(const char* step) {
    if (Handler()) Handler()(step);
}

AllocationStepHandler SetAllocationStepHandler(AllocationStepHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

const char* NotEnoughMemoryText(bool english) { return english ? "Not enough memory." : "内存不足。"; }

}  // namespace quillon::core
