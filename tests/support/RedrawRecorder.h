#pragma once
// The analog windows' redraws as the window side does them, recorded: every
// slot gets an in-memory plot picture of a given size (none while a side is
// 0) with the grid buffer of its window, so that the real redraw runs. A
// redraw that reaches the screen asks its target for a repaint, which is
// recorded with the slot and whether the redraw was full (a full redraw draws
// a new grid into the grid buffer; the others take the grid from it).
#include "analog_view/DrawAnalogWave.h"
#include "analog_view/ViewTarget.h"
#include "core/AnalogWave.h"
#include "core/WaveBuffers.h"
#include "platform/Surface.h"

#include <array>
#include <memory>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class RedrawRecorder {
public:
    // Records into `redrawn` (the slots) and `fulls`; the plot pictures follow `width` and
    // `height` as they change.
    RedrawRecorder(std::vector<int>& redrawn, std::vector<bool>& fulls, const int& width, const int& height)
        : slots_(redrawn), fulls_(fulls), width_(width), height_(height) {
        for (int slot = 0; slot < AnalogSlotCount; ++slot) {
            targets_[slot] = std::make_unique<Target>(*this, slot);
            analog_view::SetAnalogViewTarget(slot, targets_[slot].get());
        }
    }
    ~RedrawRecorder() {
        for (int slot = 0; slot < AnalogSlotCount; ++slot)
            if (analog_view::AnalogViewTargetOf(slot) == targets_[slot].get())
                analog_view::SetAnalogViewTarget(slot, nullptr);
    }
    RedrawRecorder(const RedrawRecorder&) = delete;
    RedrawRecorder& operator=(const RedrawRecorder&) = delete;

private:
    class Target final : public analog_view::AnalogViewTarget {
    public:
        Target(RedrawRecorder& owner, int slot)
            : owner_(owner), slot_(slot), grids_(analog_view::ScratchOf(slot).gridGeneration) {}
        platform::Surface* FramePicture() override { return nullptr; }
        platform::Surface* PlotPicture() override {
            const int w = owner_.width_, h = owner_.height_;
            if (w <= 0 || h <= 0) return nullptr;
            if (!plot_ || plot_->width() != w || plot_->height() != h)
                plot_ = std::make_unique<platform::Surface>(w, h, 0);
            // The window's grid buffer at the picture's size.
            const SurfacePtr& grid = AnalogWaves[slot_].GridBuffer;
            if (!grid || grid->width() != w || grid->height() != h) {
                WavePictureSizes sizes;
                sizes.plotWidth = sizes.frameWidth = w;
                sizes.plotHeight = sizes.frameHeight = h;
                CreateWaveBuffers(slot_, sizes);
            }
            return plot_.get();
        }
        void RequestRepaint() override {
            const unsigned long long grids = analog_view::ScratchOf(slot_).gridGeneration;
            owner_.slots_.push_back(slot_);
            owner_.fulls_.push_back(grids != grids_);
            grids_ = grids;
        }

    private:
        RedrawRecorder& owner_;
        int slot_;
        unsigned long long grids_;
        std::unique_ptr<platform::Surface> plot_;
    };

    std::vector<int>& slots_;
    std::vector<bool>& fulls_;
    const int& width_;
    const int& height_;
    std::array<std::unique_ptr<Target>, AnalogSlotCount> targets_;
};
