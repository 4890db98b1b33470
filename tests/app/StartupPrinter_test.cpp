// Start-up leaves the print system alone: the program started as main does
// it (built, wired, loaded and shown) has loaded no print support; the
// printer the first print asks for does.
#include "platform/PagePrint.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace quillon;

namespace {

// Whether a print support plugin (which asks the print system for its
// printers) is mapped into this process.
bool PrintSupportLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/printsupport/") != std::string::npos) return true;
    return false;
}

using StartupPrinterTest = WiredProgramTest;

TEST_F(StartupPrinterTest, NothingReachesThePrintSystemBeforeTheUserPrints) {
    ASSERT_FALSE(PrintSupportLoaded()) << "an earlier test of this program loaded the print support";
    StartProgram();
    form->show();
    Settle();
    EXPECT_FALSE(PrintSupportLoaded());
    ASSERT_NE(platform::PrintEngine(), nullptr);
    EXPECT_TRUE(PrintSupportLoaded());
    StopProgram();
}

}  // namespace
