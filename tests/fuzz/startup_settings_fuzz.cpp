// The settings the program reads at start-up, from fuzzed Quillon.ini and
// NornCArb.ini files (a 16-bit length of the first, then its bytes, then
// the second): the digital feature switch, the instrument type and its
// limits, the link settings, the serial device of the port, and the
// property defaults a .qwf file opens with. Every value read lies within its
// range (a refused one is its default), reading changes neither file and
// gives the same again, and link settings saved and read back are the same.
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "platform/Settings.h"
#include "shell/StartupSteps.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDocuments.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

struct StartupState {
    bool digitalFeature = false;
    int instrumentType = 0;
    std::int32_t maxPoints = 0;
    int ioType = 0;
    std::string gpibAddress, comPort, handShake, serialPath;
    std::int32_t baudRate = 0;
    int parityDataBits = 0;
    double vpp = 0, period = 0;
    int quantization = 0;

    bool operator==(const StartupState&) const = default;
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A .qwf file of a few points, written once: it opens with the property
// defaults of the settings.
const std::string& QwfFile() {
    static const std::string path = [] {
        const std::string p = fuzz::Folder() + "/defaults.qwf";
        fuzz::OpenKnownDocument();
        std::string reason;
        FUZZ_FAIL_IF(!WriteAnalogWaveFile(AnalogWaves[0], p, reason));
        return p;
    }();
    return path;
}

// The start-up reads in the order the main window makes them.
StartupState ReadAtStartup() {
    ResetGlobals();
    link::ResetLinkState();
    StartupState s;
    s.digitalFeature = shell::ReadDigitalFeatureSetting();
    LoadInstrumentSetting();
    InitGlobals();
    link::InitInstrumentLink();
    s.instrumentType = InstrumentType;
    s.maxPoints = MaxPoints;
    s.ioType = IOType;
    s.gpibAddress = GpibAddress;
    s.comPort = ComPort;
    s.baudRate = BaudRate;
    s.parityDataBits = link::ParityDataBits;
    s.handShake = link::HandShake;
    s.serialPath = link::SerialDevicePath(ComPort);
    const AnalogReadResult qwf = ReadAnalogFile(QwfFile(), AnalogFileKind::Arb);
    FUZZ_FAIL_IF(qwf.Status != ReadStatus::Ok);
    s.vpp = qwf.Data.Vpp;
    s.period = qwf.Data.Period;
    s.quantization = qwf.Data.Quantization;
    return s;
}

void CheckRanges(const StartupState& s) {
    FUZZ_FAIL_IF(s.instrumentType < 0 || s.instrumentType > 2);
    FUZZ_FAIL_IF(s.ioType < 0 || s.ioType > 2);
    FUZZ_FAIL_IF(std::find(link::BaudRates.begin(), link::BaudRates.end(), s.baudRate) == link::BaudRates.end());
    FUZZ_FAIL_IF(s.parityDataBits < 0 || s.parityDataBits > 2);
    FUZZ_FAIL_IF(!(s.vpp >= MinVpp && s.vpp <= MaxVpp) || !(s.period >= MinPeriod && s.period <= MaxPeriod));
    FUZZ_FAIL_IF(s.quantization < MinQuantBits || s.quantization > MaxQuantBits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::size_t first = std::min<std::size_t>(in.Take<std::uint16_t>(), size > 2 ? size - 2 : 0);
    const std::string rest = in.Rest();
    const std::string quillon = rest.substr(0, std::min(first, rest.size()));
    const std::string norn = rest.substr(std::min(first, rest.size()));

    // A folder of its own for every input: the settings store may keep what
    // it read of a file by its name.
    static int run = 0;
    const std::string folder = fuzz::Folder() + "/settings" + std::to_string(run++);
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/Quillon.ini", quillon);
    WriteFile(folder + "/NornCArb.ini", norn);
    platform::SetSettingsFolder(folder);

    const StartupState read = ReadAtStartup();
    CheckRanges(read);
    FUZZ_FAIL_IF(fuzz::FileBytes(folder + "/Quillon.ini") != quillon ||
                 fuzz::FileBytes(folder + "/NornCArb.ini") != norn);  // reading writes nothing
    FUZZ_FAIL_IF(!(ReadAtStartup() == read));

    // What the settings dialog saves of the link is read back the same.
    const std::string saved = folder + "/saved";
    platform::SetSettingsFolder(saved);
    IOType = read.ioType;
    GpibAddress = read.gpibAddress;
    ComPort = read.comPort;
    BaudRate = read.baudRate;
    link::ParityDataBits = read.parityDataBits;
    link::HandShake = read.handShake;
    link::SaveIoSettings();
    link::LoadIoSettings();
    FUZZ_FAIL_IF(IOType != read.ioType || GpibAddress != read.gpibAddress || ComPort != read.comPort ||
                 BaudRate != read.baudRate || link::ParityDataBits != read.parityDataBits ||
                 link::HandShake != read.handShake);

    platform::SetSettingsFolder(fuzz::Folder() + "/settings");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
