// Save and open of a 1,048,576-point analog wave in each file kind. The
// Format benchmarks measure the writers alone (bytes made, nothing written);
// Save goes through the whole safe save (temporary file, fsync, rename);
// Open reads the file back into a document. Save and Open rates are by the
// wall clock; Format rates by the processor time of one core.
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

constexpr int Points = 1048576;

struct Setup {
    Setup() {
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        DecimalSeparator = '.';
        folder = (std::filesystem::temp_directory_path() / "quillon-files-bench").string();
        std::filesystem::create_directories(folder);
        platform::SetSettingsFolder(folder + "/settings");
        wave.MaxDots = Points;
        wave.DataDots = Points;
        wave.Vpp = 2.5;
        wave.Period = 0.001;
        wave.Quantization = 14;
        wave.LastIndex = Points - 1;
        wave.Points.resize(Points + 1);
        for (int i = 0; i < Points; ++i) {
            wave.Points[i].X = i;
            wave.Points[i].Y = std::sin(i * 0.001) * 0.8 + std::sin(i * 0.0371) * 0.15;
        }
        wave.SegmentCount = 1;
        wave.Segments = SingleFreeSegment(Points);
    }
    std::string Path(const char* ext) const { return folder + "/bench." + ext; }

    AnalogWaveRecord wave;
    std::string folder;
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

template <bool (*Writer)(const AnalogWaveRecord&, ByteSink&)>
void Format(benchmark::State& state) {
    Setup& env = Env();
    CountingSink measure;
    Writer(env.wave, measure);
    const auto bytes = static_cast<int64_t>(measure.bytes);
    for (auto _ : state) {
        CountingSink sink;
        benchmark::DoNotOptimize(Writer(env.wave, sink));
    }
    state.SetBytesProcessed(bytes * static_cast<int64_t>(state.iterations()));
}

void Save(benchmark::State& state, const char* ext) {
    Setup& env = Env();
    const std::string path = env.Path(ext);
    std::string reason;
    for (auto _ : state) {
        if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError(reason.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) *
                            state.iterations());
}

void Open(benchmark::State& state, const char* ext) {
    Setup& env = Env();
    const std::string path = env.Path(ext);
    std::string reason;
    if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError("could not write");
    for (auto _ : state) {
        AnalogReadResult r = ReadAnalogFile(path, AnalogFileKindOf(path));
        if (r.Status != ReadStatus::Ok || r.Data.DataDots != Points) state.SkipWithError("refused");
        benchmark::DoNotOptimize(r.Data.Points.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) *
                            state.iterations());
}

void BM_FormatText(benchmark::State& s) { Format<WriteAnalogTextFile>(s); }
void BM_FormatCsv(benchmark::State& s) { Format<WriteAnalogCsvFile>(s); }
void BM_SaveText(benchmark::State& s) { Save(s, "txt"); }
void BM_SaveCsv(benchmark::State& s) { Save(s, "csv"); }
void BM_SaveArb(benchmark::State& s) { Save(s, "qwf"); }
void BM_OpenText(benchmark::State& s) { Open(s, "txt"); }
void BM_OpenCsv(benchmark::State& s) { Open(s, "csv"); }
void BM_OpenArb(benchmark::State& s) { Open(s, "qwf"); }

BENCHMARK(BM_FormatText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveArb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenArb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
