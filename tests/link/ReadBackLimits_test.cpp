// A wave read back from the simulated instrument becomes a document only
// when the selected instrument takes its length and period; the documents it
// does become are saved as each file kind and opened again.
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "link/LinkState.h"
#include "link/ReadBack.h"
#include "tests/files/RoundTrip.h"
#include "tests/link/LinkFixture.h"

#include <algorithm>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;

namespace {

class ReadBackLimits : public LinkTest {
protected:
    // Reads `name` back; true when the dialog ended with a wave.
    bool Load(const std::string& name) {
        UploadAnalogModel dialog;
        dialog.Load();
        auto at = std::find(dialog.Items.begin(), dialog.Items.end(), name);
        if (at == dialog.Items.end()) {
            ADD_FAILURE() << name << " is not in the catalogue";
            return false;
        }
        dialog.cmbAllWave_Click(static_cast<int>(at - dialog.Items.begin()));
        LoadCancelled = true;
        dialog.LoadWave();
        return dialog.Done;
    }
};

TEST_F(ReadBackLimits, ShortWavesAndPeriodsOutOfRangeAreRefusedTheRestReopen) {
    LanguageIndex = LanguageEnglish;
    StartSim(false, {"--wave", "SHORT:7", "--wave", "EIGHT:8", "--wave", "LONG:3000"});
    ConnectOk();
    InstrumentType = InstrumentNornA;
    TenSlotModel = false;
    ApplyInstrumentLimits();

    // Seven points: no window, the length and the limit named.
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_FALSE(Load("SHORT"));
    EXPECT_EQ(messages->LastText(),
              "The wave SHORT cannot be opened: The wave has 7 points; the selected instrument, NornA, takes 8 "
              "to 4096.");
    EXPECT_EQ(AnalogWindowCount, 0);
    EXPECT_TRUE(std::none_of(AnalogSlotUsed.begin(), AnalogSlotUsed.end(), [](bool used) { return used; }));

    for (const char* name : {"EIGHT", "LONG"}) {
        ASSERT_TRUE(Load(name)) << name << (messages->shown.empty() ? "" : ": " + messages->LastText());
        const int slot = LoadedWaveIndex;
        ASSERT_TRUE(OpenLoadedAnalogWave(slot));
        roundtrip::ExpectEachKindReopens(AnalogWaves[static_cast<std::size_t>(slot)], TempFolder(), name);
        AnalogSlotUsed[static_cast<std::size_t>(slot)] = false;
        --AnalogWindowCount;
    }

    // 30 MHz is a period shorter than NornA's shortest.
    SendInstrumentCommand("APPLy:USER 30000000,20,0");
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_FALSE(Load("LONG"));
    EXPECT_EQ(messages->LastText(),
              "The wave LONG cannot be opened: The period of 3.33333E-08 s lies outside 2E-07 to "
              "1000000 s, the range of the selected instrument, NornA.");
    EXPECT_EQ(AnalogWindowCount, 0);

    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_FALSE(Load("SHORT"));
    EXPECT_EQ(messages->LastText(), "无法打开波形 SHORT：波形有 7 个点；所选仪器 NornA 可用 8 到 4096 个点。");
}

}  // namespace
