// A dialog's OK writes Quillon.ini once, however many values it keeps, and
// the file then holds every one of them.
#include "analog_ops/StandardWaveModel.h"
#include "platform/Settings.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/analog_ops/PropertyFixture.h"
#include "tests/support/FileWrites.h"
#include "tests/support/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;

namespace {

// Measures what a dialog's OK does to the settings file: the fields are filled first, a
// FileWriteCounter is then put on the folder, OK runs, and IniSection reads the result back from
// this path. The counter must watch the same folder and file name that this path names, and it
// must be created after the fields are set so that only the writes of OK are counted.
std::string IniFile() { return platform::SettingsFolder() + "/Quillon.ini"; }

class StandardWaveWrites : public StandardWaveEditTest {
protected:
    void SetUp() override {
        StandardWaveEditTest::SetUp();
        // Made up front because the counter is put on the folder before OK has written anything
        // into it.
        std::filesystem::create_directories(platform::SettingsFolder());
    }
};

TEST_F(StandardWaveWrites, OkOfEveryWaveTypeWritesTheFileOnceWithAllItsValues) {
    struct Case {
        int type;
        std::map<std::string, std::string> kept;  // beyond DotNum and Offset
    } cases[] = {
        {WaveSine, {{"Ampl", "1"}, {"Period", "1"}, {"Phase", "0"}}},
        {WaveSquare, {{"Ampl", "1"}, {"Period", "1"}, {"Phase", "0"}, {"Duty", "50"}}},
        {WaveRamp, {{"Ampl", "1"}, {"Period", "1"}, {"Phase", "0"}, {"symmetry", "50"}}},
        {WaveExpRise, {{"Ampl", "1"}, {"Period", "1"}, {"Phase", "0"}, {"Damp", "-5"}}},
        {WaveSinc, {{"Ampl", "1"}, {"Period", "1"}, {"Phase", "0"}, {"Overzero", "10"}}},
        {WaveNoise, {{"Ampl", "1"}}},
        {WaveDC, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Starting without the file keeps one type's keys out of the next: a Duty left by the
        // square wave would break the comparison for the ramp.
        std::filesystem::remove(IniFile());
        Open(0, {}, 4096);
        StandardWaveModel model;
        ASSERT_TRUE(model.Load());
        model.SelectType(c.type);
        model.SetText(StandardWaveModel::DotnumTxt, "100");
        FileWriteCounter writes(platform::SettingsFolder(), "Quillon.ini");
        ASSERT_TRUE(writes.Watching());
        ASSERT_TRUE(model.Ok());
        EXPECT_EQ(writes.Take(), 1);

        std::map<std::string, std::string> expected = c.kept;
        expected["DotNum"] = "100";
        expected["Offset"] = "0";
        expected["WaveTypeIndex"] = std::to_string(c.type);
        // The whole section is compared, so a key too many fails just like a missing or wrong one.
        EXPECT_EQ(IniSection(IniFile(), "Quillon_InsertWave"), expected);
    }
}

using PropertyWrites = PropertyTest;

TEST_F(PropertyWrites, OkWritesTheFileOnceWithTheFourDefaults) {
    std::filesystem::create_directories(platform::SettingsFolder());
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "1000");
    model.SetText(PropertyField::Amplitude, "5");
    model.Leave(PropertyField::Amplitude);
    FileWriteCounter writes(platform::SettingsFolder(), "Quillon.ini");
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(writes.Take(), 1);
    const auto kept = IniSection(IniFile(), "Quillon_Property");
    EXPECT_EQ(kept.at("MaxDots"), "1000");
    // The key is matched letter for letter as the dialog writes it. The size check below also
    // catches a fifth value.
    EXPECT_EQ(kept.at("Ampltude"), "5");
    EXPECT_EQ(kept.size(), 4u);
}

}  // namespace
