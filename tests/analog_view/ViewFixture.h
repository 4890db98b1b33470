/*
 * Gives each test fresh globals and no registered view targets, so a window from one test cannot
 * leak into the next. FillWave turns a record into a drawable, unzoomed view; after a redraw, the
 * pixel helpers count colours in the resulting surfaces or compare two of them. Derived fixtures
 * call the base SetUp first and the base TearDown last.
 */
#pragma once
// A clean program state with the start-up colours, pens and margins, and
// helpers to build waves and read pictures.
#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/WaveBuffers.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class ViewTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        InitGlobals();
        analog_view::ClearAnalogViewTargets();
    }
    void TearDown() override {
        analog_view::ClearAnalogViewTargets();
        SetWavePictureSizeSource(nullptr);
        QuillonTest::TearDown();
    }
};

// A wave record of `n` points with levels from `level(i)`, fully defined,
// unzoomed, one free segment, display flags of a new window.
template <typename F>
void FillWave(AnalogWaveRecord& w, std::int32_t n, F level) {
    w.MaxDots = n;
    w.DataDots = n;
    w.LastIndex = n - 1;
    w.Points.resize(static_cast<std::size_t>(n));
    // X is the point's own index, so a wave of 601 points runs from 0 to 600.
    for (std::int32_t i = 0; i < n; ++i) w.Points[i] = {static_cast<double>(i), level(i)};
    w.Vpp = 2.0;
    w.Period = 0.001;
    w.ViewStart = 0;
    w.ViewEnd = n - 1;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
    w.ShowGrid = true;
    w.DotLink = true;
    w.ShowSegmentMarks = false;
    SegmentRecord seg;
    seg.Kind = SegmentFree;
    seg.StartIndex = seg.FirstIndex = 0;
    // The end index is inclusive, hence n - 1 beside a length of n.
    seg.EndIndex = n - 1;
    seg.Length = n;
    w.Segments = {seg};
    w.SegmentCount = 1;
}

inline std::vector<double> NoisyLevels(std::int32_t n, unsigned seed = 7) {
    // A fixed seed repeats the same noise on every run, within the view's levels of -1 to 1.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = d(gen);
    return v;
}

inline int CountColour(const platform::Surface& s, platform::Rgb c, int x0 = 0, int y0 = 0,
                       int x1 = -1, int y1 = -1) {
    // Both corners are inclusive, and a negative one means the last column or row: 709 for a width
    // of 710. Nothing is clipped, so other corners must lie inside the surface.
    if (x1 < 0) x1 = s.width() - 1;
    if (y1 < 0) y1 = s.height() - 1;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += s.pixel(x, y) == c;
    return n;
}

inline bool SamePixels(const platform::Surface& a, const platform::Surface& b) {
    // Surfaces of different size count as unequal, which also keeps the loops inside both.
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}
