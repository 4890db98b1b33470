// Save and open of a 1,048,576-dot digital pattern file: an 8-bit bus and
// eight single channels over every dot. Format measures the writer alone;
// Save goes through the safe save (temporary file, fsync, rename); Open reads
// and checks the file into a new record.
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "files/DigitalFiles.h"
#include "platform/SafeWrite.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

// Times three operations on one pattern record that is built once and then shared. Env() builds
// the record on its first call, ahead of the timed loops. The format benchmark writes it to a sink
// that only counts, the save benchmark puts the same writer behind the safe save, and the open
// benchmark saves the file before reading it back, so it does not depend on the save benchmark
// having run.
constexpr int Dots = 1048576;

struct Setup {
    Setup() {
        DecimalSeparator = '.';
        folder = (std::filesystem::temp_directory_path() / "quillon-pattern-bench").string();
        std::filesystem::create_directories(folder);
        doc.MaxDots = Dots;
        doc.Rate = 1234567.5;
        doc.Position = 12;
        doc.SampleLength = Dots;
        // Holds one element beyond SampleLength: index 1048576, which the loop does not reach and
        // which is zeroed after it.
        doc.Samples.resize(Dots + 1);
        // The unsigned product wraps and its low 16 bits are kept: dot 0 gives 0, dot 1 gives
        // 0x79B1, dot 2 gives 0xF362. The multiplier is odd, so 65536 successive dots take 65536
        // different values.
        for (int i = 0; i < Dots; ++i) doc.Samples[i] = static_cast<std::int32_t>((i * 2654435761u) & 0xFFFF);
        doc.Samples[Dots] = 0;
        digital::DigitEntryRecord bus;
        bus.Name = "DATA";
        bus.IsBus = true;
        bus.Width = 8;
        bus.Radix = digital::RadixHex;
        bus.Length = Dots;
        // Members run from bit 7 down to bit 0. The single channels below take bits 8 to 15, so no
        // two rows share a bit.
        for (int j = 0; j < 8; ++j) bus.MemberBits[j] = static_cast<std::uint8_t>(7 - j);
        doc.Rows.push_back(bus);
        for (int c = 8; c < 16; ++c) {
            digital::DigitEntryRecord row;
            row.Name = "C" + std::to_string(c);
            row.Width = 1;
            row.MemberBits[0] = static_cast<std::uint8_t>(c);
            row.FirstLine = c - 7;
            row.Length = Dots;
            doc.Rows.push_back(row);
        }
        // Adds a default row after the nine filled ones, so Rows has ten elements while RowCount
        // stays at 9.
        doc.Rows.emplace_back();
        doc.RowCount = 9;
        doc.ChannelCount = 16;
        doc.ChannelMask = 0xFFFF;
        path = folder + "/bench.DPAT";
    }

    digital::DigitWaveRecord doc;
    std::string folder, path;
};

Setup& Env() {
    static Setup s;
    return s;
}

class CountingSink final : public ByteSink {
public:
    bool Write(const char*, std::size_t size) override {
        bytes += size;
        return true;
    }
    std::size_t bytes = 0;
};

bool Save(const Setup& env, std::string& reason) {
    return platform::SaveFileSafely(
        env.path, [&env](ByteSink& s) { return WriteDigitalPatternFile(env.doc, s); }, reason);
}

void BM_FormatPattern(benchmark::State& state) {
    Setup& env = Env();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        benchmark::DoNotOptimize(WriteDigitalPatternFile(env.doc, sink));
        // The sink lives for one iteration, so its count is carried out for the byte rate.
        bytes = sink.bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_SavePattern(benchmark::State& state) {
    Setup& env = Env();
    std::string reason;
    for (auto _ : state)
        if (!Save(env, reason)) state.SkipWithError(reason.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(env.path)) * state.iterations());
}

void BM_OpenPattern(benchmark::State& state) {
    Setup& env = Env();
    std::string reason;
    if (!Save(env, reason)) state.SkipWithError("could not write");
    for (auto _ : state) {
        DigitalReadResult r = ReadDigitalPatternFile(env.path);
        if (r.Status != ReadStatus::Ok || r.Doc.SampleLength != Dots) state.SkipWithError("refused");
        benchmark::DoNotOptimize(r.Doc.Samples.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(env.path)) * state.iterations());
}

BENCHMARK(BM_FormatPattern)->Unit(benchmark::kMillisecond);
// Wall time is used here and for opening because waiting on the disk does not count as CPU time.
BENCHMARK(BM_SavePattern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
