// Save and open of a 1,048,576-point analog wave in each file kind. The
// Format benchmarks measure the writers alone (bytes made, nothing written);
// Save goes through the whole safe save (argument 0: temporary file, fsync,
// rename; 1: the file has a second name, so its old content is copied and
// synced, then it is rewritten in place and synced);
// Open reads the file back into a document (argument: the reader's threads,
// 0 for its own choice). FromCharsLoop is the text readers' baseline: the
// same file read whole and each line's number read by a plain std::from_chars
// loop; NumpyLoadtxt the other, numpy.loadtxt over the same file (its time
// measured inside Python, the interpreter's start left out; skipped where
// python3 has no numpy). Save and Open rates are by the wall clock; Format
// rates by the processor time of one core. Settings (and the user's cache
// folder) go to a temporary folder.
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace {

constexpr int Points = 1048576;

struct Setup {
    Setup() {
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        DecimalSeparator = '.';
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-files-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        platform::SetSettingsFolder(folder + "/settings");
        // The copies an in-place save keeps of the old content, too.
        ::setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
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
    ~Setup() { std::filesystem::remove_all(folder); }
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
    const std::string second = path + ".second";
    std::string reason;
    std::filesystem::remove(second);
    if (state.range(0) == 1) {
        if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError(reason.c_str());
        std::filesystem::create_hard_link(path, second);
    }
    for (auto _ : state) {
        if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError(reason.c_str());
    }
    if (state.range(0) == 1 && std::filesystem::hard_link_count(path) != 2)
        state.SkipWithError("the file lost its second name");
    std::filesystem::remove(second);
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) *
                            state.iterations());
}

void Open(benchmark::State& state, const char* ext) {
    Setup& env = Env();
    const std::string path = env.Path(ext);
    std::string reason;
    if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError("could not write");
    const TextReadSplit own = TextReadSplitInUse();
    if (state.range(0) > 0) SetTextReadSplit({static_cast<int>(state.range(0)), own.minimumBytes});
    for (auto _ : state) {
        AnalogReadResult r = ReadAnalogFile(path, AnalogFileKindOf(path));
        if (r.Status != ReadStatus::Ok || r.Data.DataDots != Points) state.SkipWithError("refused");
        benchmark::DoNotOptimize(r.Data.Points.data());
    }
    SetTextReadSplit(own);
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) *
                            state.iterations());
}

// The plain loop: the file read whole, then for each of the point lines the
// number after its leading blank (text) or after its comma (CSV) read with
// std::from_chars into a vector reserved beforehand; a CSV value is made the
// level the reader keeps (2 volts / Vpp).
void FromCharsLoop(benchmark::State& state, const char* ext, int headerLines, int linesPerPoint) {
    Setup& env = Env();
    const std::string path = env.Path(ext);
    std::string reason;
    if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError("could not write");
    const bool csv = std::strcmp(ext, "csv") == 0;
    const double vpp = env.wave.Vpp;
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
        file.seekg(0);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(Points) * linesPerPoint);
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        for (int i = 0; i < headerLines; ++i) p = static_cast<const char*>(std::memchr(p, '\n', end - p)) + 1;
        for (int i = 0; i < Points * linesPerPoint; ++i) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* number = csv ? static_cast<const char*>(std::memchr(p, ',', eol - p)) + 1 : p + (*p == ' ');
            double v = 0.0;
            std::from_chars(number, eol, v);
            values.push_back(csv ? 2 * v / vpp : v);
            p = eol + 1;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) *
                            state.iterations());
}

// numpy.loadtxt over the file, as a user of numpy reads it: the header lines
// skipped, the point lines alone taken (the CSV's second column). Each iteration's time is the best
// of three loads timed by Python itself.
void NumpyLoadtxt(benchmark::State& state, const char* ext, int headerLines, int linesPerPoint) {
    Setup& env = Env();
    const std::string path = env.Path(ext);
    std::string reason;
    if (!WriteAnalogWaveFile(env.wave, path, reason)) state.SkipWithError("could not write");
    const bool csv = std::strcmp(ext, "csv") == 0;
    const std::string script =
        "import sys, time\n"
        "try:\n import numpy\nexcept ImportError:\n sys.exit(3)\n"
        "best = 1e9\n"
        "for _ in range(3):\n"
        " t = time.perf_counter()\n"
        " numpy.loadtxt(sys.argv[1], skiprows=" + std::to_string(headerLines) +
        ", max_rows=" + std::to_string(Points * linesPerPoint) +
        (csv ? ", delimiter=',', usecols=1" : "") +
        ")\n"
        " best = min(best, time.perf_counter() - t)\n"
        "print(best)\n";
    for (auto _ : state) {
        double seconds = -1.0;
        // The first python3 on the path, else the system's (where numpy
        // packages of the distribution go).
        for (const char* python : {"python3", "/usr/bin/python3"}) {
            const std::string command =
                std::string(python) + " -c \"" + script + "\" '" + path + "' 2>/dev/null";
            FILE* pipe = ::popen(command.c_str(), "r");
            if (!pipe) continue;
            if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
            ::pclose(pipe);
            if (seconds > 0.0) break;
        }
        if (seconds <= 0.0) {
            state.SkipWithError("python3 with numpy is not there");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FormatText(benchmark::State& s) { Format<WriteAnalogTextFile>(s); }
void BM_FormatCsv(benchmark::State& s) { Format<WriteAnalogCsvFile>(s); }
void BM_SaveText(benchmark::State& s) { Save(s, "txt"); }
void BM_SaveCsv(benchmark::State& s) { Save(s, "csv"); }
void BM_SaveArb(benchmark::State& s) { Save(s, "qwf"); }
void BM_OpenText(benchmark::State& s) { Open(s, "txt"); }
void BM_OpenCsv(benchmark::State& s) { Open(s, "csv"); }
void BM_OpenArb(benchmark::State& s) { Open(s, "qwf"); }
void BM_FromCharsLoopText(benchmark::State& s) { FromCharsLoop(s, "txt", 8, 2); }
void BM_FromCharsLoopCsv(benchmark::State& s) { FromCharsLoop(s, "csv", 4, 1); }
void BM_NumpyLoadtxtText(benchmark::State& s) { NumpyLoadtxt(s, "txt", 8, 2); }
void BM_NumpyLoadtxtCsv(benchmark::State& s) { NumpyLoadtxt(s, "csv", 4, 1); }

BENCHMARK(BM_FormatText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveArb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NumpyLoadtxtText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FromCharsLoopText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NumpyLoadtxtCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FromCharsLoopCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCsv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenArb)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
