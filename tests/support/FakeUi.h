#pragma once
// A main window made of names: records what the document code sets on each
// control, and plays the active child window.
#include "core/Ports.h"

#include <map>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class FakeUi : public ControlPort {
public:
    FakeUi() { SetUi(this); }
    ~FakeUi() override { SetUi(nullptr); }

    void SetEnabled(const std::string& c, bool on) override { enabled[c] = on; log.push_back("enabled " + c); }
    void SetVisible(const std::string& c, bool on) override { visible[c] = on; log.push_back("visible " + c); }
    void SetCaption(const std::string& c, const std::string& t) override { caption[c] = t; log.push_back("caption " + c); }
    void SetFace(const std::string& c, int id) override { face[c] = id; log.push_back("face " + c); }
    void SetText(const std::string& c, const std::string& t) override { text[c] = t; log.push_back("text " + c); }
    void SetToolTip(const std::string& c, const std::string& t) override { toolTip[c] = t; log.push_back("tooltip " + c); }
    void SetChecked(const std::string& c, bool on) override { checked[c] = on; log.push_back("checked " + c); }
    void SetLocked(const std::string& c, bool on) override { locked[c] = on; log.push_back("locked " + c); }
    void SetListItems(const std::string& c, const std::vector<std::string>& items, int selected) override {
        listItems[c] = items;
        listIndex[c] = selected;
        log.push_back("list " + c);
    }
    int ActiveChildTag() const override { return activeTag; }
    bool Enabled(const std::string& c) const override { return IsEnabled(c, true); }

    // Enabled state of a control; `fallback` when nothing set it.
    bool IsEnabled(const std::string& c, bool fallback = false) const {
        auto it = enabled.find(c);
        return it == enabled.end() ? fallback : it->second;
    }
    bool WasSet(const std::string& c) const { return enabled.count(c) != 0; }
    // How many times the log holds `entry` ("visible picIdle", ...).
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log) n += e == entry;
        return n;
    }
    // How many times the analog information panel was shown: each showing
    // sets the visibility of every panel of the strip.
    int InfoPanelShows() const { return Count("visible picLineDraw"); }
    // Enabled state as 1 on, 0 off, -1 never set.
    int State(const std::string& c) const { return WasSet(c) ? IsEnabled(c) : -1; }

    int activeTag = -1;
    std::map<std::string, bool> enabled, visible, checked, locked;
    std::map<std::string, std::vector<std::string>> listItems;
    std::map<std::string, int> listIndex;
    std::map<std::string, std::string> caption, text, toolTip;
    std::map<std::string, int> face;
    std::vector<std::string> log;
};
