#include "core/WaveBuffers.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "platform/Surface.h"

#include <array>
#include <memory>
#include <new>

namespace quillon::core {

namespace {

WavePictureSizeSource& SizeSource() {
    static WavePictureSizeSource source;
    return source;
}

// The plot size each slot's buffers were last made at; 0 x 0 while the slot
// has none.
struct PlotSize {
    int width = 0, height = 0;
};
std::array<PlotSize, AnalogSlotCount> madeAt{};
// The slots whose last CreateWaveBuffers ran out of memory for a buffer.
std::array<bool, AnalogSlotCount> shortOfMemory{};

// Pictures beyond this many pixels are refused rather than attempted.
constexpr long long MaxBufferPixels = 64LL * 1024 * 1024;

// A black buffer of the size; null when it has no pixels or too many, and
// null with `outOfMemory` set when its pixels could not be had. The buffers
// a window is built with (`outOfMemory` given) are allocation steps of the
// command building it.
SurfacePtr MakeBuffer(int width, int height, bool* outOfMemory) {
    if (width <= 0 || height <= 0) return nullptr;
    if (static_cast<long long>(width) * height > MaxBufferPixels) return nullptr;
    try {
        if (outOfMemory) AllocationStep("drawing buffer");
        auto surface = std::make_shared<platform::Surface>(width, height, 0);
        if (surface->image().isNull() || surface->width() != width ||
            surface->height() != height) {
            if (outOfMemory) *outOfMemory = true;
            return nullptr;
        }
        return surface;
    } catch (const std::bad_alloc&) {
        if (outOfMemory) *outOfMemory = true;
        return nullptr;
    }
}

SurfacePtr MakeBuffer(int width, int height) { return MakeBuffer(width, height, nullptr); }

}  // namespace

void SetWavePictureSizeSource(WavePictureSizeSource source) { SizeSource() = std::move(source); }

WavePictureSizes WavePictureSizesOf(int slot) {
    if (SizeSource()) {
        if (auto sizes = SizeSource()(slot)) return *sizes;
    }
    WavePictureSizes s;
    if (slot < 0 || slot >= AnalogSlotCount) return s;
    const AnalogWaveRecord& w = AnalogWaves[slot];
    s.plotWidth = w.PlotWidth;
    s.plotHeight = w.PlotHeight;
    s.frameWidth = w.PlotWidth + PlotMarginLeft + PlotMarginRight;
    s.frameHeight = w.PlotHeight + PlotMarginTop + PlotMarginBottom;
    return s;
}

void CreateWaveBuffers(int slot) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    CreateWaveBuffers(slot, WavePictureSizesOf(slot));
}

void CreateWaveBuffers(int slot, const WavePictureSizes& sizes) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    ReleaseWaveBuffers(slot);
    AnalogWaveRecord& w = AnalogWaves[slot];
    bool outOfMemory = false;
    w.GridBuffer = MakeBuffer(sizes.plotWidth, sizes.plotHeight, &outOfMemory);
    w.PlotBuffer = MakeBuffer(sizes.plotWidth, sizes.plotHeight, &outOfMemory);
    madeAt[static_cast<std::size_t>(slot)] = {sizes.plotWidth, sizes.plotHeight};
    shortOfMemory[static_cast<std::size_t>(slot)] = outOfMemory;
}

bool WaveBuffersShortOfMemory(int slot) {
    return slot >= 0 && slot < AnalogSlotCount && shortOfMemory[static_cast<std::size_t>(slot)];
}

platform::Surface* OverlayBufferOf(int slot) {
    if (slot < 0 || slot >= AnalogSlotCount) return nullptr;
    AnalogWaveRecord& w = AnalogWaves[slot];
    const PlotSize size = madeAt[static_cast<std::size_t>(slot)];
    if (!w.OverlayBuffer) w.OverlayBuffer = MakeBuffer(size.width, size.height);
    return w.OverlayBuffer.get();
}

bool KeepLimitBuffer(int slot, bool shown) {
    if (slot < 0 || slot >= AnalogSlotCount) return false;
    AnalogWaveRecord& w = AnalogWaves[slot];
    if (!shown) {
        if (!w.LimitBuffer) return false;
        w.LimitBuffer.reset();
        return true;
    }
    if (w.LimitBuffer) return false;
    const PlotSize size = madeAt[static_cast<std::size_t>(slot)];
    w.LimitBuffer = MakeBuffer(size.width, size.height);
    return static_cast<bool>(w.LimitBuffer);
}

void KeepThumbBuffers(AnalogWaveRecord& w, int frameWidth, int frameHeight, bool horizontal,
                      bool vertical) {
    // A thumb's buffer only carries the box under the thumb within one draw,
    // copied from the frame first: windows whose frames have one size draw
    // their thumbs in the same pair of buffers.
    static std::weak_ptr<platform::Surface> sharedH, sharedV;
    auto keep = [&](SurfacePtr& buffer, std::weak_ptr<platform::Surface>& shared, bool drawn) {
        auto fits = [&](const SurfacePtr& b) {
            return b && b->width() == frameWidth && b->height() == frameHeight;
        };
        if (!drawn) {
            buffer.reset();
        } else if (!fits(buffer)) {
            buffer.reset();
            buffer = shared.lock();
            if (!fits(buffer)) {
                buffer = MakeBuffer(frameWidth, frameHeight);
                if (buffer) shared = buffer;
            }
        }
    };
    keep(w.HThumbBuffer, sharedH, horizontal);
    keep(w.VThumbBuffer, sharedV, vertical);
}

void ReleaseWaveBuffers(int slot) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    w.OverlayBuffer.reset();
    w.GridBuffer.reset();
    w.PlotBuffer.reset();
    w.LimitBuffer.reset();
    w.VThumbBuffer.reset();
    w.HThumbBuffer.reset();
    madeAt[static_cast<std::size_t>(slot)] = {};
    shortOfMemory[static_cast<std::size_t>(slot)] = false;
}

}  // namespace quillon::core
