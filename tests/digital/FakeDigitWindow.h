#pragma once
// A digital window made of numbers: picture sizes the test sets, and a record
// of every redraw, list drawing, width change and list height the document
// code asks for. Texts measure `charWidth` px per character.
#include "digital/DigitWindowPort.h"

#include <map>
#include <string>
#include <vector>

using namespace quillon;

class FakeDigitWindow : public digital::DigitWindowPort {
public:
    FakeDigitWindow() { digital::SetDigitWindowPort(this); }
    ~FakeDigitWindow() override { digital::SetDigitWindowPort(nullptr); }

    struct Redraw {
        int slot;
        bool frame;
        bool traces;
    };

    int WavePictureWidth(int) override { return pictureWidth; }
    int WavePictureHeight(int) override { return pictureHeight; }
    int WavePanelWidth(int) override { return panelWidth; }
    void SetWavePictureWidth(int, int width) override {
        pictureWidth = width;
        widthChanges.push_back(width);
    }
    void RedrawDigitWave(int slot, bool frame, bool traces) override {
        redraws.push_back({slot, frame, traces});
        log.push_back("redraw");
    }
    void DrawDigitList(int slot) override {
        listDraws.push_back(slot);
        log.push_back("list");
    }
    void SetListPictureHeight(int, double height) override {
        listHeight = height;
        log.push_back("height");
    }
    int MeasureListText(int, const std::string& text) override {
        ++measures;
        return static_cast<int>(text.size()) * charWidth;
    }

    void ClearRecord() {
        redraws.clear();
        listDraws.clear();
        widthChanges.clear();
        log.clear();
        measures = 0;
    }

    int pictureWidth = 600;
    int pictureHeight = 300;
    int panelWidth = 606;
    int charWidth = 7;
    double listHeight = -1.0;
    int measures = 0;
    std::vector<Redraw> redraws;
    std::vector<int> listDraws;
    std::vector<int> widthChanges;
    std::vector<std::string> log;
};
