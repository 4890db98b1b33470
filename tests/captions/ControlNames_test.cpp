// Every name the caption tables and the analog state routines address must
// be a control or menu item of the main window.
#include "captions/MainWindowCaptions.h"
#include "shell/AnalogMenuState.h"
#include "shell/AnalogToolbarState.h"
#include "shell/MainWindowControls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::captions;

namespace {

std::vector<std::string> Missing(const std::vector<std::string>& wanted) {
    const std::vector<std::string> all = MainWindowControlNames();
    const std::set<std::string> existing(all.begin(), all.end());
    std::vector<std::string> missing;
    for (const std::string& name : wanted)
        if (!existing.count(name)) missing.push_back(name);
    return missing;
}

TEST(ControlNames, EveryCaptionNameIsAControlOfTheMainWindow) {
    EXPECT_EQ(Missing(MainWindowCaptionControlNames()), std::vector<std::string>{});
}

TEST(ControlNames, EveryAnalogStateNameIsAControlOfTheMainWindow) {
    EXPECT_EQ(Missing(AnalogToolbarControlNames()), std::vector<std::string>{});
    EXPECT_EQ(Missing(AnalogMenuItemNames()), std::vector<std::string>{});
}

}  // namespace
