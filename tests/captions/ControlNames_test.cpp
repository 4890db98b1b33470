// Every name the caption tables and the analog state routines address must
// be a control or menu item of the main window. The main window lists its
// controls through shell/MainWindowControls.h; until it does, the check is
// skipped.
#include "captions/MainWindowCaptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#if __has_include("shell/MainWindowControls.h")
#include "shell/AnalogMenuState.h"
#include "shell/AnalogToolbarState.h"
#include "shell/MainWindowControls.h"
#define QUILLON_HAS_CONTROL_LIST 1
#endif

namespace {

#ifdef QUILLON_HAS_CONTROL_LIST
std::vector<std::string> Missing(const std::vector<std::string>& wanted) {
    const std::vector<std::string> all = MainWindowControlNames();
    const std::set<std::string> existing(all.begin(), all.end());
    std::vector<std::string> missing;
    for (const std::string& name : wanted)
        if (!existing.count(name)) missing.push_back(name);
    return missing;
}
#endif

TEST(ControlNames, EveryCaptionNameIsAControlOfTheMainWindow) {
#ifdef QUILLON_HAS_CONTROL_LIST
    EXPECT_EQ(Missing(MainWindowCaptionControlNames()), std::vector<std::string>{});
#else
    GTEST_SKIP() << "the main window does not list its controls yet "
                    "(shell/MainWindowControls.h: MainWindowControlNames())";
#endif
}

TEST(ControlNames, EveryAnalogStateNameIsAControlOfTheMainWindow) {
#ifdef QUILLON_HAS_CONTROL_LIST
    EXPECT_EQ(Missing(AnalogToolbarControlNames()), std::vector<std::string>{});
    EXPECT_EQ(Missing(AnalogMenuItemNames()), std::vector<std::string>{});
#else
    GTEST_SKIP() << "the main window does not list its controls yet "
                    "(shell/MainWindowControls.h: MainWindowControlNames())";
#endif
}

}  // namespace
