// Corvex's numeric entries with fuzzed arguments (counts, bits, masks,
// factors, shapes): none reads or writes outside its buffers, and a call that
// refuses (false) leaves every buffer as it was.
#include "corvex/Numeric.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <vector>

using namespace quillon;

namespace {

template <class T>
std::vector<T> Buffer(FuzzInput& in, std::size_t n) {
    std::vector<T> b(n);
    for (T& v : b) v = in.Take<T>();
    return b;
}

template <class Call>
void Check(std::vector<std::uint32_t>& words, Call call) {
    const std::vector<std::uint32_t> before = words;
    if (!call() && words != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const int which = in.Take<std::uint8_t>() % 8;
    // The buffers hold `room` items; the count the call is given may be less
    // or (negative) nonsense, never more than the buffers hold.
    const std::int32_t room = in.Count(64);
    std::int32_t count = in.Take<std::int8_t>();
    if (count > room) count = room;
    std::vector<std::uint32_t> words = Buffer<std::uint32_t>(in, static_cast<std::size_t>(room));
    const std::vector<std::uint32_t> source = Buffer<std::uint32_t>(in, static_cast<std::size_t>(room));
    const auto a = in.Take<std::int32_t>(), b = in.Take<std::int32_t>();
    const auto c = in.Take<std::int32_t>(), d = in.Take<std::int32_t>();
    switch (which) {
        case 0: Check(words, [&] { return corvex::DealValue(words.data(), count, a, static_cast<std::uint32_t>(b), c); }); break;
        case 1: Check(words, [&] { return corvex::DealInv(words.data(), count, a, b); }); break;
        case 2: Check(words, [&] { return corvex::DealClock(words.data(), count, a, b); }); break;
        case 3: Check(words, [&] { return corvex::DownValue(words.data(), count, a, b, c, d); }); break;
        case 4: {
            const double factor = in.Take<double>();
            Check(words, [&] {
                return corvex::SortValueRefresh(source.data(), count, words.data(), static_cast<std::uint32_t>(a), factor);
            });
            break;
        }
        case 5: {
            const std::int32_t bitCount = in.Count(40);
            const std::vector<std::int32_t> bits = Buffer<std::int32_t>(in, static_cast<std::size_t>(bitCount));
            Check(words, [&] { return corvex::Counting(words.data(), count, a, b, c, d, bits.data(), bitCount); });
            break;
        }
        case 6: Check(words, [&] { return corvex::RepeatPaste(words.data(), count, a, source.data()); }); break;
        case 7: {
            // A shape drawn into a point buffer of `room` points.
            std::vector<corvex::Point> points(static_cast<std::size_t>(room) + 1);
            corvex::ShapeArgs args;
            args.waveType = in.Take<std::int16_t>();
            args.amplitude = in.Take<float>();
            args.offset = in.Take<float>();
            args.cycles = in.Take<std::int32_t>();
            args.phase = in.Take<float>();
            args.duty = in.Take<std::int16_t>();
            args.pulseWidth = in.Take<std::int32_t>();
            args.pulseSlope = in.Take<std::int32_t>();
            args.symmetry = in.Take<std::int16_t>();
            args.overZero = in.Take<std::int16_t>();
            args.damping = in.Take<float>();
            const std::int32_t first = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) % (room + 1));
            const std::int32_t n = std::min<std::int32_t>(count, room + 1 - first);
            const std::vector<corvex::Point> before = points;
            const bool ok = corvex::DrawCurves(points.data(), first, n, args, static_cast<std::uint32_t>(b));
            if (!ok) {
                for (std::size_t i = 0; i < points.size(); ++i)
                    if (points[i].X != before[i].X || points[i].Y != before[i].Y) std::abort();
            }
            break;
        }
    }
    return 0;
}
