// A hook or service called while nothing installs it does nothing, gives the
// empty answer and, in a debug build, names itself once on the error output.
#include "core/Ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

// Calls an empty hook twice under one name and returns what reached the error output, so a
// repeated report would show as a second line. Reports are remembered by name, so each use needs a
// name of its own.
std::string CallTwice(const char* name) {
    std::function<int(int)> none;
    testing::internal::CaptureStderr();
    const int first = CallHook(name, none, 4);
    const int second = CallHook(name, none, 5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    return testing::internal::GetCapturedStderr();
}

TEST(UnsetHook, IsNamedOnceInADebugBuildAndSilentOtherwise) {
    const std::string out = CallTwice("Hooks.NotInstalledAnywhere");
#ifdef NDEBUG
    EXPECT_EQ(out, "");
#else
    EXPECT_EQ(out, "quillon: Hooks.NotInstalledAnywhere is not installed\n");
    // Another name is reported on its own.
    EXPECT_EQ(CallTwice("Services.AlsoNotInstalled"),
              "quillon: Services.AlsoNotInstalled is not installed\n");
#endif
}

TEST(UnsetHook, GivesTheEmptyAnswerOfItsType) {
    std::function<std::vector<int>()> list;
    std::function<bool(int)> flag;
    std::function<void(int&)> fill;
    int untouched = 7;
    EXPECT_TRUE(CallHook("Hooks.List", list).empty());
    EXPECT_FALSE(CallHook("Hooks.Flag", flag, 1));
    // With no return value to check, the reference argument shows that nothing ran: it keeps its
    // 7.
    CallHook("Hooks.Fill", fill, untouched);
    EXPECT_EQ(untouched, 7);
}

TEST(InstalledHook, GetsTheArgumentsByReferenceAndGivesItsAnswer) {
    std::function<bool(int, int&)> hook = [](int in, int& out) {
        out = in * 2;
        return true;
    };
    int out = 0;
    EXPECT_TRUE(CallHook("Hooks.Double", hook, 21, out));
    EXPECT_EQ(out, 42);
}

TEST(WindowHookStates, NameEveryEntryAndFollowWhatIsInstalled) {
    // Starts from an empty set so that hooks left by other tests are not counted.
    Hooks() = WindowHooks{};
    std::vector<HookState> states = WindowHookStates();
    // Catches a hook added to WindowHooks but not to the list: the struct's size must equal one
    // std::function for each listed entry, so a missing name makes the two sides differ.
    ASSERT_EQ(states.size() * sizeof(std::function<void()>), sizeof(WindowHooks));
    for (const HookState& s : states) EXPECT_FALSE(s.installed) << s.name;
    Hooks().UpdateDigitToolbar = [] {};
    int installed = 0;
    for (const HookState& s : WindowHookStates())
        if (s.installed) {
            ++installed;
            EXPECT_EQ(s.name, "UpdateDigitToolbar");
        }
    EXPECT_EQ(installed, 1);
    // Takes the hook out again so that later tests do not find it installed.
    Hooks() = WindowHooks{};
}

}  // namespace
