// The instrument's names at their edges: a name of twelve characters and
// one of thirteen, and a catalogue of stored patterns longer than the
// dialog's list of them.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "link/Catalog.h"
#include "link/SendAnalogModel.h"
#include "tests/link/LinkFixture.h"

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;

// A wave name the instrument holds: 1 to 12 of the capitals A-Z, the digits
// and "_"; anything else in a catalogue reply is passed over.
TEST(LinkNames, WaveNamesAreOneToTwelveCapitalsDigitsOrUnderscores) {
    struct Case {
        const char* name;
        bool taken;
    };
    const Case cases[] = {
        {"A", true},          {"ABCDEFGHIJKL", true}, {"ABCDEFGHIJKLM", false}, {"", false},
        {"SINE_2", true},     {"Z9_", true},          {"a", false},             {"AB CD", false},
        {"AB-CD", false},     {"@", false},           {"[", false},             {"/", false},
        {":", false},         {"`", false},           {"{", false},             {"0123456789_Z", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWaveNameText(c.name), c.taken) << '"' << c.name << '"';
}

// The analog send dialog reads the stored patterns' names for its slot
// table: it keeps the first eleven, however many the instrument lists, and
// never a name it could not hold.
TEST_F(LinkTest, TheSendDialogKeepsElevenStoredPatternNames) {
    std::vector<std::string> args;
    std::vector<std::string> names;
    for (int i = 0; i < 13; ++i) {
        names.push_back("P" + std::to_string(i));
        args.insert(args.end(), {"--digit", names.back()});
    }
    StartSim(false, args);
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 100, 100);
    w.Points.assign(101, WavePoint{});
    w.Period = 0.001;
    w.Vpp = 2;
    ui->activeTag = 0;
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    EXPECT_FALSE(CommError);
    const WaveCatalog& c = dialog.Catalog;
    ASSERT_EQ(c.StoredDigitCount, WaveCatalog::MaxDigitNames);
    for (int i = 0; i < WaveCatalog::MaxDigitNames; ++i)
        EXPECT_EQ(c.StoredDigitNames[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(i)]) << i;
}
