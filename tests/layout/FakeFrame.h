/*
 * Stands in for the main window while the layout functions run. Constructing one registers it as
 * the layout's frame view; from then on what the layout sets lands in public maps and fields keyed
 * by control name, and what it asks is answered from them. A test seeds widths, screen size or
 * flags, calls a layout function and reads the fields back.
 */
#pragma once
// A main window made of numbers: positions, visibility, layer sizes and the
// lines drawn on the toolbar picture, as the layout leaves them.
#include "layout/MainLayout.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace quillon;

class FakeFrame : public layout::FrameView {
public:
    FakeFrame() { layout::SetFrameView(this); }
    // Unregisters, so that the layout code is not left with a pointer to a destroyed frame.
    ~FakeFrame() override { layout::SetFrameView(nullptr); }

    struct Line {
        std::string picture;
        int x1, y1, x2, y2;
        std::uint32_t rgb;
    };

    void SetVisible(const std::string& c, bool v) override { visible[c] = v; }
    // Counts as a move; SetLeft does not.
    void Move(const std::string& c, int l, int t) override { left[c] = l; top[c] = t; ++moves; }
    void SetLeft(const std::string& c, int l) override { left[c] = l; }
    int Left(const std::string& c) const override { return Get(left, c, 0); }
    // No setter here fills width or layerWidth, so a test seeds them or the layout sees 0.
    int Width(const std::string& c) const override { return Get(width, c, 0); }
    void SetLayerExtent(const std::string& layer, int twips) override { extent[layer] = twips; }
    int LayerWidthTwips(const std::string& layer) const override { return Get(layerWidth, layer, 0); }
    void DrawLine(const std::string& p, int x1, int y1, int x2, int y2, std::uint32_t rgb) override {
        lines.push_back({p, x1, y1, x2, y2, rgb});
    }
    void SetMaxButtonImages(int n, int h, int p) override { maxImages = {n, h, p}; }
    bool IsMinimized() const override { return minimized; }
    void SetWindowWidth(int t) override { windowWidth = t; }
    void SetWindowHeight(int t) override { windowHeight = t; }
    // The window reports whole pixels, as a real one does.
    void SetWindowLeft(double t) override { windowLeft = Whole(t); }
    void SetWindowTop(double t) override { windowTop = Whole(t); }
    int WindowLeft() const override { return windowLeft; }
    int WindowTop() const override { return windowTop; }
    int WindowWidth() const override { return windowWidth; }
    int WindowHeight() const override { return windowHeight; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    layout::TwipRect AvailableArea() const override { return available; }

    bool IsVisible(const std::string& c) const { return Get(visible, c, false); }

    std::map<std::string, bool> visible;
    std::map<std::string, int> left, top, width, extent, layerWidth;
    std::vector<Line> lines;
    std::tuple<int, int, int> maxImages{0, 0, 0};
    bool minimized = false;
    int moves = 0;
    int windowLeft = 0, windowTop = 0, windowWidth = 0, windowHeight = 0;
    int screenWidth = 15360, screenHeight = 11520;
    layout::TwipRect available{0, 0, 15360, 11520};

private:
    // Rounds to the nearest pixel of 15 twips: 1642.5 / 15 + 0.5 is 110, which gives 1650.
    static int Whole(double twips) { return static_cast<int>(twips / 15 + 0.5) * 15; }
    // Looks up with find, so that asking for an unknown control adds no entry and tests can count
    // keys.
    template <typename M, typename V>
    static V Get(const M& m, const std::string& k, V fallback) {
        auto it = m.find(k);
        return it == m.end() ? fallback : it->second;
    }
};
