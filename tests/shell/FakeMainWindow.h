#pragma once
// The main window's frame as numbers, for the rules of the skinned frame.
#include "shell/MainFrame.h"
#include "tests/layout/FakeFrame.h"

using namespace quillon;

class FakeMainWindow : public FakeFrame, public shell::MainFrameWindow {
public:
    // FrameView through the fake frame.
    void SetVisible(const std::string& c, bool v) override { FakeFrame::SetVisible(c, v); }
    void Move(const std::string& c, int l, int t) override { FakeFrame::Move(c, l, t); }
    void SetLeft(const std::string& c, int l) override { FakeFrame::SetLeft(c, l); }
    int Left(const std::string& c) const override { return FakeFrame::Left(c); }
    int Width(const std::string& c) const override { return FakeFrame::Width(c); }
    void SetLayerExtent(const std::string& l, int t) override { FakeFrame::SetLayerExtent(l, t); }
    int LayerWidthTwips(const std::string& l) const override { return FakeFrame::LayerWidthTwips(l); }
    void DrawLine(const std::string& p, int a, int b, int c, int d, std::uint32_t rgb) override {
        FakeFrame::DrawLine(p, a, b, c, d, rgb);
    }
    void SetMaxButtonImages(int n, int h, int p) override { FakeFrame::SetMaxButtonImages(n, h, p); }
    bool IsMinimized() const override { return FakeFrame::IsMinimized(); }
    void SetWindowWidth(int t) override { FakeFrame::SetWindowWidth(t); }
    void SetWindowHeight(int t) override { FakeFrame::SetWindowHeight(t); }
    void SetWindowLeft(double t) override { FakeFrame::SetWindowLeft(t); }
    void SetWindowTop(double t) override { FakeFrame::SetWindowTop(t); }
    int WindowLeft() const override { return FakeFrame::WindowLeft(); }
    int WindowTop() const override { return FakeFrame::WindowTop(); }
    int WindowWidth() const override { return FakeFrame::WindowWidth(); }
    int WindowHeight() const override { return FakeFrame::WindowHeight(); }
    int ScreenWidth() const override { return FakeFrame::ScreenWidth(); }
    int ScreenHeight() const override { return FakeFrame::ScreenHeight(); }
    layout::TwipRect AvailableArea() const override { return FakeFrame::AvailableArea(); }

    bool IsPlatformMaximized() const override { return platformMaximized; }
    void SetNormalState() override { platformMaximized = false; }
    void SetMinimizedState() override { minimized = true; }
    void StartMove() override { ++moveStarts; }

    // A screen of w x h pixels with a panel of `panel` pixels at its bottom.
    void Screen(int w, int h, int panel = 0) {
        screenWidth = w * 15;
        screenHeight = h * 15;
        available = {0, 0, w * 15, (h - panel) * 15};
    }
    void Place(int left, int top, int width, int height) {
        windowLeft = left;
        windowTop = top;
        windowWidth = width;
        windowHeight = height;
    }
    std::tuple<int, int, int, int> Rect() const { return {windowLeft, windowTop, windowWidth, windowHeight}; }

    bool platformMaximized = false;
    int moveStarts = 0;
};
