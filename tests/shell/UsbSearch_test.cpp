/*
 * Checks the search for a USB instrument against a scripted list of VISA resources. The fake hands
 * out the names in order, the first from FindRsrc and the rest from FindNext, and counts the
 * calls. The tests compare the chosen name, the number of further reads and whether the list and
 * the resource manager were closed again.
 */
#include "shell/StartupSteps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillon;

namespace {

// VISA resources as a list; counts what is opened and closed.
class FakeVisa : public shell::VisaResourceFinder {
public:
    explicit FakeVisa(std::vector<std::string> names, bool fail = false) : names_(std::move(names)), fail_(fail) {}
    int OpenDefaultRM() override { ++rmOpened; return 0; }
    // A failure leaves the outputs untouched and opens no list, so there is none to close. On
    // success next_ starts at 1, because names_[0] has already been handed out.
    int FindRsrc(const std::string& expression, std::string& first, int& count) override {
        expressions.push_back(expression);
        if (fail_ || names_.empty()) return -1073807343;  // nothing found
        ++listsOpened;
        first = names_[0];
        count = static_cast<int>(names_.size());
        next_ = 1;
        return 0;
    }
    int FindNext(std::string& name) override {
        // Counted before the end check, so a read past the last name would show up in the count.
        ++nextCalls;
        if (next_ >= names_.size()) return -1073807343;
        name = names_[next_++];
        return 0;
    }
    void CloseFindList() override { ++listsClosed; }
    void CloseResourceManager() override { ++rmClosed; }

    int rmOpened = 0, rmClosed = 0, listsOpened = 0, listsClosed = 0, nextCalls = 0;
    std::vector<std::string> expressions;

private:
    std::vector<std::string> names_;
    bool fail_;
    size_t next_ = 0;
};

// A match in first place ends the search without further reads. Otherwise all the rest are read
// and the last match wins: four names take three reads and give USB0::B. Neither "usb0" nor "USB1"
// counts as a match.
TEST(UsbSearch, ChoosesTheFirstUsbResourceOrElseTheLastFurtherOne) {
    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> expected;
        int nextCalls;
    } cases[] = {
        {{}, std::nullopt, 0},
        {{"ASRL1::INSTR", "USB0::0x1234::0x0001::SN1::INSTR"}, "USB0::0x1234::0x0001::SN1::INSTR", 1},
        {{"USB0::A::INSTR", "USB0::B::INSTR"}, "USB0::A::INSTR", 0},
        {{"ASRL1::INSTR", "USB0::A::INSTR", "GPIB0::1::INSTR", "USB0::B::INSTR"}, "USB0::B::INSTR", 3},
        {{"ASRL1::INSTR", "USB0::A::INSTR", "ASRL2::INSTR"}, "USB0::A::INSTR", 2},
        {{"ASRL1::INSTR", "usb0::x::INSTR", "USB1::y::INSTR"}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.empty() ? std::string("none") : c.names.front());
        FakeVisa visa(c.names);
        EXPECT_EQ(shell::FindUsbInstrument(visa), c.expected);
        EXPECT_EQ(visa.expressions, std::vector<std::string>{"?*"});
        EXPECT_EQ(visa.nextCalls, c.nextCalls);
        // Everything the search opened is closed again.
        EXPECT_EQ(visa.rmOpened, 1);
        EXPECT_EQ(visa.rmClosed, 1);
        // Compared with the opened count rather than 1, since the empty case opens no list.
        EXPECT_EQ(visa.listsClosed, visa.listsOpened);
    }
}

TEST(UsbSearch, AFailedFindIsSilentAndRemembersNothing) {
    // The list holds a name that would match, so the empty result comes from the failure alone.
    FakeVisa visa({"USB0::A::INSTR"}, /*fail=*/true);
    EXPECT_EQ(shell::FindUsbInstrument(visa), std::nullopt);
    EXPECT_EQ(visa.rmClosed, 1);
    EXPECT_EQ(visa.listsOpened, 0);
    EXPECT_EQ(visa.listsClosed, 0);
}

}  // namespace
