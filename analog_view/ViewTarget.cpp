/*
 * Keeps a table with one plain pointer per analog slot to the pictures the drawing works on, so a
 * target must be taken out before it is destroyed.
 */
#include "analog_view/ViewTarget.h"

#include "analog_view/ViewGeometry.h"
#include "core/AnalogWave.h"

#include <algorithm>
#include <array>

namespace quillon::analog_view {
using namespace core;

namespace {
std::array<AnalogViewTarget*, AnalogSlotCount> targets{};
}

void SetAnalogViewTarget(int slot, AnalogViewTarget* target) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    targets[slot] = target;
}

AnalogViewTarget* AnalogViewTargetOf(int slot) {
    if (slot < 0 || slot >= AnalogSlotCount) return nullptr;
    return targets[slot];
}

void ClearAnalogViewTargets() { targets.fill(nullptr); }

// A frame of 0 by 0 would give the plot a negative size, hence the floor of 1.
MemoryViewTarget::MemoryViewTarget(int frameWidth, int frameHeight)
    : frame_(frameWidth, frameHeight, 0),
      plot_(std::max(PlotRectInFrame(frameWidth, frameHeight).width, 1),
            std::max(PlotRectInFrame(frameWidth, frameHeight).height, 1), 0) {}

}  // namespace quillon::analog_view
