// Settings saved in a batch: held until the outermost batch ends, read back
// from what is held, then written once per file with every value.
#include "platform/Settings.h"
#include "tests/support/FileWrites.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillon;

namespace {

using SettingsBatchTest = QuillonTest;

TEST_F(SettingsBatchTest, NestedBatchesWriteEachFileOnceAtTheOutermostEnd) {
    const std::string folder = platform::SettingsFolder();
    std::filesystem::create_directories(folder);
    platform::SaveSetting("Quillon", "S", "Old", "1");
    FileWriteCounter quillon(folder, "Quillon.ini"), link(folder, "NornCArb.ini");
    {
        platform::SettingsBatch outer;
        platform::SaveSetting("Quillon", "S", "A", "1");
        {
            platform::SettingsBatch inner;
            platform::SaveSetting("Quillon", "S", "A", "2");  // the last value wins
            platform::SaveSetting("NornCArb", "RS232", "Port", "COM2");
        }
        EXPECT_EQ(quillon.Take() + link.Take(), 0) << "the inner batch must not write";
        EXPECT_EQ(platform::GetSetting("Quillon", "S", "A", ""), "2");
        EXPECT_EQ(platform::GetSetting("Quillon", "S", "Old", ""), "1");
        platform::SaveSetting("Quillon", "S", "B", "x y");
    }
    EXPECT_EQ(quillon.Take(), 1);
    EXPECT_EQ(link.Take(), 1);
    platform::SettingsBatch none;  // an empty batch writes nothing
    EXPECT_EQ(platform::GetSetting("Quillon", "S", "A", ""), "2");
    EXPECT_EQ(platform::GetSetting("Quillon", "S", "B", ""), "x y");
    EXPECT_EQ(platform::GetSetting("Quillon", "S", "Old", ""), "1");
    EXPECT_EQ(platform::GetSetting("NornCArb", "RS232", "Port", ""), "COM2");
}

}  // namespace
