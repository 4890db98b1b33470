// The digital transfer's own work on a 1,048,576-dot pattern, the
// instrument's pauses left out: encoding every data block of a send, and
// assembling a read-back's bytes into its sixteen-channel document.
#include "digital/DigitRecords.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace quillon;

namespace {

// Measures the host-side cost of a send and of a read-back on fixed synthetic data, so every run
// handles the same input. The send benchmark builds a one-bit-per-row pattern once, then in each
// pass maps its channels and encodes it block by block into one reused buffer. The read-back
// benchmark turns a prepared byte array into a new document each pass.
constexpr std::int32_t Dots = 1048576;

digital::DigitWaveRecord MakePattern() {
    digital::DigitWaveRecord d;
    d.MaxDots = Dots;
    d.Rate = 100000;
    d.SampleLength = Dots;
    d.Samples.resize(Dots + 1);
    // The product wraps modulo 2^32 and the mask keeps its low 16 bits: dot 1 gives 0x79B1, dot 2
    // gives 0xF362. The multiplier is odd, so each 16-bit value appears exactly 16 times.
    for (std::int32_t i = 0; i < Dots; ++i) d.Samples[i] = static_cast<std::int32_t>((i * 2654435761u) & 0xFFFF);
    d.Samples[Dots] = 0;
    d.Rows.resize(17);
    for (int r = 0; r < 16; ++r) {
        d.Rows[r].Name = "D" + std::to_string(r);
        d.Rows[r].Width = 1;
        d.Rows[r].MemberBits[0] = static_cast<std::uint8_t>(r);
        d.Rows[r].FirstLine = r;
        d.Rows[r].Length = Dots;
    }
    d.RowCount = 16;
    d.ChannelCount = 16;
    d.ChannelMask = 0xFFFF;
    return d;
}

void BM_EncodeSendBlocks(benchmark::State& state) {
    const digital::DigitWaveRecord d = MakePattern();
    std::vector<std::uint8_t> block;
    block.reserve(link::DigitBlockBudget);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::array<std::uint8_t, 16> map{};
        if (!link::DigitChannelMap(d, map)) state.SkipWithError("no map");
        // Reset in each pass, so after the loop it holds one pass's total, which is then
        // multiplied by the iteration count.
        bytes = 0;
        for (std::int32_t s = 0; s < Dots;) {
            // The final block takes only the dots that remain, so s lands exactly on Dots and the
            // loop ends.
            const bool last = s + link::DigitBlockWords >= Dots;
            const std::int32_t n = last ? Dots - s : link::DigitBlockWords;
            link::BuildDigitalDataBlock(d, map, s, n, last, block);
            benchmark::DoNotOptimize(block.data());
            bytes += static_cast<std::int64_t>(block.size());
            s += n;
        }
    }
    state.SetBytesProcessed(bytes * state.iterations());
}

void BM_AssembleReadBack(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(Dots));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    for (auto _ : state) {
        // Built anew in each pass, so no pass inherits storage from the one before.
        digital::DigitWaveRecord doc;
        link::FillReadBackDocument(doc, bytes, Dots, 100000, "P1");
        benchmark::DoNotOptimize(doc.Samples.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}

BENCHMARK(BM_EncodeSendBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
