// Writes the seed inputs of the file and number fuzz targets into
// corpus/<target>/ of the folder given: small documents saved by the
// program's own writers (.txt, .csv, .qwf, .DPAT), a small scope file and a
// few number texts, each behind the head byte its target reads first.
//   make_fuzz_seeds <corpus folder>
// The settings files are written as the program saves them (the instrument
// choice, the property defaults, the link settings); the link seeds and
// hand-made settings files are written by make_seeds.py beside this file.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "core/NumberText.h"
#include "files/DigitalFiles.h"
#include "link/LinkState.h"
#include "platform/Settings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& folder, const std::string& name, char head, const std::string& bytes, bool withHead = true) {
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    if (withHead) out.put(head);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Saved(const AnalogWaveRecord& w, const std::string& path) {
    std::string reason;
    if (!WriteAnalogWaveFile(w, path, reason)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), reason.c_str());
        std::exit(1);
    }
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

AnalogWaveRecord Wave(std::int32_t dots, std::int32_t maxDots, bool segments) {
    AnalogWaveRecord w;
    w.MaxDots = maxDots;
    w.DataDots = dots;
    w.LastIndex = dots - 1;
    w.Vpp = 2.5;
    w.Period = 0.001;
    w.Quantization = 12;
    w.Points.assign(static_cast<std::size_t>(maxDots) + 1, WavePoint{});
    for (std::int32_t i = 0; i < dots; ++i)
        w.Points[static_cast<std::size_t>(i)] = WavePoint{double(i), std::sin(i * 0.7) * (i % 3 ? 0.9 : 1.0)};
    SegmentRecord free{};
    free.Kind = SegmentFree;
    free.EndIndex = dots - 1;
    free.Length = dots;
    if (!segments) {
        w.Segments = {free, SegmentRecord{}};
        w.SegmentCount = 1;
        return w;
    }
    SegmentRecord sine{};
    sine.Kind = SegmentStandard;
    sine.StartIndex = sine.FirstIndex = dots / 2;
    sine.EndIndex = dots - 1;
    sine.Length = dots - dots / 2;
    sine.WaveType = WaveSine;
    sine.Amplitude = 1.0f;
    sine.Offset = 0.25f;
    sine.Cycles = 2;
    sine.Phase = 90.0f;
    sine.Duty = 50;
    sine.PulseWidth = 1;
    sine.Symmetry = 50;
    sine.OverZero = 10;
    free.EndIndex = dots / 2 - 1;
    free.Length = dots / 2;
    w.Segments = {free, sine, SegmentRecord{}};
    w.SegmentCount = 2;
    return w;
}

std::string Scope() {
    std::vector<std::uint8_t> b(272 + 8, 0);
    const std::int32_t count = 8, ch1Scale = 1000000;
    const float rate = 1000000.0f;
    std::memcpy(&b[28], &count, 4);
    std::memcpy(&b[36], &ch1Scale, 4);
    b[49] = 1;
    std::memcpy(&b[100], &rate, 4);
    const std::uint8_t codes[8] = {100, 125, 150, 175, 150, 125, 100, 75};
    std::memcpy(&b[272], codes, 8);
    return std::string(b.begin(), b.end());
}

digital::DigitWaveRecord Pattern(bool bus) {
    using namespace digital;
    DigitWaveRecord d;
    d.MaxDots = 8;
    d.Rate = bus ? 12345.678 : 100000;
    d.Position = 1;
    d.SampleLength = bus ? 8 : 4;
    d.Samples = bus ? DigitWords{1, 6, 7, 0, -2147483647 - 1, 5, 2, 3, 0}
                    : DigitWords{1, 0, 1, 0, 0};
    DigitEntryRecord clk;
    clk.Name = "CLK";
    clk.Width = 1;
    clk.Length = d.SampleLength;
    d.Rows = {clk};
    if (bus) {
        DigitEntryRecord b;
        b.Name = "A_B";
        b.IsBus = true;
        b.Expanded = true;
        b.Radix = RadixHex;
        b.Width = 2;
        b.StartNumber = 3;
        b.FirstLine = 1;
        b.Length = 6;
        b.MemberBits[0] = 2;
        b.MemberBits[1] = 1;
        d.Rows.push_back(b);
    }
    d.RowCount = static_cast<int>(d.Rows.size());
    d.Rows.push_back(DigitEntryRecord{});
    d.ChannelCount = bus ? 3 : 1;
    d.ChannelMask = bus ? 7u : 1u;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    // A folder of this run's own, so that nothing left by another run (or
    // made by one running at the same time) gets into the seeds.
    std::string pattern = (fs::temp_directory_path() / "quillon-fuzz-seeds-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("make_fuzz_seeds: mkdtemp");
        return 1;
    }
    const fs::path scratch = pattern;
    platform::SetSettingsFolder((scratch / "settings").string());
    ResetGlobals();
    InitGlobals();

    const AnalogWaveRecord waves[] = {Wave(16, 16, false), Wave(40, 64, true), Wave(3, 3, false)};
    const char* kinds[] = {"txt", "csv", "qwf"};
    for (int k = 0; k < 3; ++k) {
        for (int n = 0; n < 3; ++n) {
            const std::string bytes = Saved(waves[n], (scratch / ("seed." + std::string(kinds[k]))).string());
            const std::string name = std::string("wave") + char('0' + n) + "." + kinds[k];
            Put(corpus / "analog_open", name, char(k), bytes);
            Put(corpus / "save_reopen", name, char(k), bytes);
        }
    }
    Put(corpus / "scope_import", "scope.wfm", 0, Scope(), false);
    Put(corpus / "save_reopen", "scope.wfm", 3, Scope());

    for (int bus = 0; bus < 2; ++bus) {
        StringSink sink;
        WriteDigitalPatternFile(Pattern(bus != 0), sink);
        Put(corpus / "digital_open", std::string("pattern") + char('0' + bus) + ".DPAT", 0, sink.bytes);
    }
    {
        DecimalSeparator = ',';
        StringSink sink;
        WriteDigitalPatternFile(Pattern(true), sink);
        Put(corpus / "digital_open", "pattern_comma.DPAT", 1, sink.bytes);
        DecimalSeparator = '.';
    }

    const char* numbers[] = {"1.5", "-2.25E-3", " 42 ", "1e308", "0.000001", "+7.", "1,5"};
    for (int i = 0; i < 7; ++i) Put(corpus / "number_text", "number" + std::to_string(i), char(i % 2), numbers[i]);
    Put(corpus / "corvex_exports", "zeros", 0, std::string(64, '\0'), false);
    for (int op = 0; op < 8; ++op) {
        std::string bytes(96, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37 + op) & 0x3f);
        Put(corpus / "corvex_exports", "op" + std::to_string(op), static_cast<char>(op), bytes);
    }
    // Settings files as the program saves them: a 16-bit length of
    // Quillon.ini, its bytes, then NornCArb.ini.
    for (int variant = 0; variant < 2; ++variant) {
        const fs::path folder = scratch / ("ini" + std::to_string(variant));
        platform::SetSettingsFolder(folder.string());
        DecimalSeparator = variant ? ',' : '.';
        platform::SaveSetting("Quillon", "Quillon_Instrument", "Instrument", std::to_string(variant + 1));
        platform::SaveSetting("Quillon", "Quillon_Property", "MaxDots", GeneralNumberText(variant ? 4096 : 65536));
        platform::SaveSetting("Quillon", "Quillon_Property", "Ampltude", GeneralNumberText(variant ? 2.5 : 10));
        platform::SaveSetting("Quillon", "Quillon_Property", "Quanit", GeneralNumberText(variant ? 14 : 12));
        platform::SaveSetting("Quillon", "Quillon_Property", "Period", GeneralNumberText(variant ? 0.002 : 1e-6));
        IOType = variant ? link::IoSerial : link::IoUsb;
        GpibAddress = "1";
        ComPort = variant ? "COM2" : "COM1";
        BaudRate = variant ? 115200 : 9600;
        link::ParityDataBits = variant;
        link::HandShake = variant ? "RTS" : "None";
        link::SaveIoSettings();
        std::ifstream q(folder / "Quillon.ini", std::ios::binary), n(folder / "NornCArb.ini", std::ios::binary);
        const std::string quillon((std::istreambuf_iterator<char>(q)), std::istreambuf_iterator<char>());
        const std::string norn((std::istreambuf_iterator<char>(n)), std::istreambuf_iterator<char>());
        std::string bytes(2, '\0');
        bytes[0] = static_cast<char>(quillon.size() & 0xFF);
        bytes[1] = static_cast<char>(quillon.size() >> 8);
        Put(corpus / "startup_settings", "saved" + std::to_string(variant), 0, bytes + quillon + norn, false);
    }
    DecimalSeparator = '.';
    fs::remove_all(scratch);
    return 0;
}
