// The link's hot paths on 1,048,576 points: level codes framed in USB data
// blocks, the serial code lines, and a whole upload to the simulated
// instrument over its pty at 115200 baud with the instrument's pauses made
// instant, measured as the uploading thread's CPU time against the time the
// characters take on the wire.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "link/AnalogTransfer.h"
#include "link/Connection.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::core;

namespace {
constexpr std::size_t kPoints = 1048576;

// Built on the first call and then shared read-only. The block and line benchmarks call it before
// their timing loops, so filling the points is not part of what they measure.
const std::vector<WavePoint>& Wave() {
    static const std::vector<WavePoint> points = [] {
        // One element more than the wave has points; the fill loop stops at kPoints and leaves the
        // last element without a wave value.
        std::vector<WavePoint> p(kPoints + 1);
        for (std::size_t i = 0; i < kPoints; ++i) {
            p[i].X = static_cast<double>(i);
            p[i].Y = std::sin(static_cast<double>(i) * 0.0007) * 0.9;
        }
        return p;
    }();
    return points;
}

void BM_AnalogDataBlocks(benchmark::State& state) {
    const std::vector<WavePoint>& pts = Wave();
    std::vector<std::uint8_t> block;
    // Room for the head, the tag and two bytes per code is set aside here, so growth up to that
    // size costs no allocation inside the timed loop.
    block.reserve(link::BlockHeadLength + link::BlockTagLength + 2 * link::BlockCodes);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t s = 0; s < kPoints;) {
            // The test is >= so that a remainder of exactly BlockCodes is already the last block
            // and no empty one follows. If BlockCodes were 1000, the block at 1,047,000 would
            // still be an inner one and the block at 1,048,000 the last, with 576 codes.
            const bool last = s + link::BlockCodes >= kPoints;
            const std::size_t n = last ? kPoints - s : link::BlockCodes;
            link::BuildAnalogBlock(block, pts.data(), s, n, last);
            benchmark::DoNotOptimize(block.data());
            bytes += block.size();
            s += n;
        }
    }
    // The sum already runs over all iterations and counts whole blocks, head and tag included, so
    // it is not multiplied by the iteration count.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_AnalogDataBlocks)->Unit(benchmark::kMillisecond);

void BM_AnalogCodeLines(benchmark::State& state) {
    const std::vector<WavePoint>& pts = Wave();
    // The benchmark's argument is a baud rate, from which the line length follows.
    const std::size_t length = link::CodeLineLength(static_cast<std::int32_t>(state.range(0)));
    std::string line;
    line.reserve(length + 16);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t s = 0; s < kPoints;) {
            // The return value is the number of points the line took, and the loop advances by it;
            // a line that took none would keep the loop from ending.
            s += link::BuildCodeLine(line, link::AnalogLineHead(), pts.data(), s, kPoints, length);
            benchmark::DoNotOptimize(line.data());
            bytes += line.size() + 1;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_AnalogCodeLines)->Arg(9600)->Arg(115200)->Unit(benchmark::kMillisecond);

// Processor time of the calling thread alone: time it spends blocked or asleep does not count, nor
// does work done by other threads. 2 s and 500,000,000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The upload of the whole wave to quillon-sim over its pty.
void BM_UploadOverPty(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs apart. Clearing the folder matters because a leftover
    // usb.id would end the wait below before the new simulator is up.
    const fs::path dir = fs::temp_directory_path() / ("quillon-bench-sim-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The simulator is expected beside the benchmark's own executable, whatever the current
    // directory is.
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quillon-sim";
    const pid_t pid = ::fork();
    if (pid == 0) {
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::execl(exe.c_str(), exe.c_str(), "--dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Polls for at most 500 x 10 ms, about 5 s. If the file never appears the code goes on, and
    // the connection check below reports the failure.
    for (int i = 0; i < 500 && !fs::exists(dir / "usb.id"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::SetInstantSleep(true);
    link::ResetLinkState();
    link::SetSimulatorFolder(dir.string());
    link::SetSerialDevice(link::MakeQtSerialDevice());
    // ConnectInstrument takes no arguments, so the port kind, name and rate must be set before it
    // is called.
    IOType = link::IoSerial;
    ComPort = "COM1";
    BaudRate = 115200;
    link::ConnectInstrument();
    // SkipWithError does not return from the function, so the simulator is still stopped and its
    // folder removed at the end.
    if (!link::LinkConnected) state.SkipWithError("the simulator did not answer");
    AnalogWaveRecord wave;
    wave.Points = Wave();
    wave.DataDots = static_cast<std::int32_t>(kPoints);
    wave.Vpp = 2;
    wave.Period = 0.001;
    link::ModelFamily = 2;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        if (!link::LinkConnected) break;
        int progress = 0;
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        link::SendAnalogWaveToInstrument(wave, progress, {});
        cpu += ThreadCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        if (link::CommError) state.SkipWithError("the upload failed");
    }
    // Characters on the wire: every line and its CR.
    std::size_t chars = 0;
    // The lines are built again after the timed loop, only to count their characters for one
    // upload.
    std::string line;
    const std::size_t length = link::CodeLineLength(BaudRate);
    for (std::size_t s = 0; s < kPoints;) {
        s += link::BuildCodeLine(line, link::AnalogLineHead(), Wave().data(), s, kPoints, length);
        chars += line.size() + 1;
    }
    // Ten bit times per character, so 11,520 characters take one second. The iteration factor
    // matches cpu and wall, which are summed over the uploads.
    const double wire = static_cast<double>(chars) * 10.0 / 115200.0 * static_cast<double>(state.iterations());
    state.counters["chars"] = static_cast<double>(chars);
    state.counters["wire_s"] = wire;
    state.counters["cpu_s"] = cpu;
    state.counters["wall_s"] = wall;
    state.counters["cpu_of_wire_pct"] = wire > 0 ? 100.0 * cpu / wire : 0.0;
    link::ResetLinkState();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Comes after waitpid, when the simulator has ended and can no longer write into the folder.
    fs::remove_all(dir);
}
BENCHMARK(BM_UploadOverPty)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// Written out in place of BENCHMARK_MAIN so that a QCoreApplication exists for the whole run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
