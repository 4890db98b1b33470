// The built shared library: its export table and the exported functions.
#include "corvex/Corvex.h"
#include "tests/support/ReferenceFir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {
// dlsym looks these up by exact spelling, so an entry that loses its C linkage or its visibility
// shows up as a null address under its own name.
const char* const kExported[] = {
    "Repeatpastec", "Stallchannel", "Dealvalue", "Dealinv", "DealClock", "Downvalue", "Counting",
    "Evaluatearray", "Sortvaluerefresh", "MaxMin", "drawcurves", "clipboardet", "resizewv",
    "smoothcode", "CorvexDot", "Fir_Calculate", "CopyPasteData", "GetBusDifPos",
    "GetLinkOnePixel", "ClearChannelValue", "stoInitArbConstruct"};
}  // namespace

TEST(CorvexLibrary, ExportsTheTwentyOneFunctionsAndTheSkeleton) {
    ASSERT_EQ(std::size(kExported), 21u);
    // RTLD_NOW resolves the library's undefined symbols at load, so a missing dependency fails
    // here with dlerror's text and not later in a call.
    void* lib = dlopen(CORVEX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : kExported) EXPECT_NE(dlsym(lib, name), nullptr) << name;

    auto fn = reinterpret_cast<int (*)()>(dlsym(lib, "fnCorvex"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    EXPECT_EQ(fn(), 42);
    auto n = static_cast<int32_t*>(dlsym(lib, "nCorvex"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(*n, 0);
    // C++ members are found by their mangled names, so a changed signature or namespace breaks
    // these lookups even when callers still compile.
    EXPECT_NE(dlsym(lib, "_ZN7CCorvexC1Ev"), nullptr);       // CCorvex::CCorvex()
    EXPECT_NE(dlsym(lib, "_ZN7CCorvexaSERKS_"), nullptr);    // CCorvex::operator=
    // The internal routines stay hidden.
    EXPECT_EQ(dlsym(lib, "_ZN7quillon6corvex10FirLowPassEP15CorvexWavePointiidi"), nullptr);
    EXPECT_EQ(dlsym(lib, "_ZN7quillon6corvex10FftInPlaceEPNS0_7ComplexEi"), nullptr);
    dlclose(lib);
}

TEST(CorvexLibrary, SkeletonClassAssignsNothing) {
    CCorvex a, b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(fnCorvex(), 42);
    EXPECT_EQ(nCorvex, 0);
}

TEST(CorvexLibrary, ExportedFunctionsWorkThroughTheFlatInterface) {
    std::vector<CorvexWavePoint> p(8);
    // Shape 1 with two cycles over eight points gives periods of four; at duty 50 the first two
    // points of each are 1 and the other two -1.
    drawcurves(p.data(), 0, 8, 1, 1.0f, 0.0f, 2, 0.0f, 50, 0, 0, 50, 1, 0.0f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p[i].X, i);
        EXPECT_EQ(p[i].Y, (i % 4) < 2 ? 1.0 : -1.0);
    }
    double mx = -1, mn = -1;
    // The run passed starts at p[1] with levels 1, -1, -1, 1, so the first maximum is at 0 and the
    // first minimum at 1: positions count from the pointer given, not from X.
    MaxMin(p.data() + 1, 7, &mx, &mn);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(mn, 1);

    std::vector<int32_t> words(4, 0);
    // Bit 2 is set through the mask 65531, which has every one of the low 16 bits but bit 2, so a
    // zero word becomes 4.
    Dealvalue(words.data(), 4, 2, 65535 - 4, 1);
    EXPECT_EQ(words[3], 4);
    Dealvalue(words.data(), 4, 99, 0, 1);  // a bit outside 0..31: nothing happens
    EXPECT_EQ(words[3], 4);

    std::vector<int16_t> arb = {0, 300, 600, 0, 0, 0, 0, 0, 0, 0, 0, 0}, nodes(3);
    stoInitArbConstruct(arb.data(), nodes.data(), 2, 1, 12);
    // The cast matters: with bit 15 set the int16_t is negative and would promote to a negative
    // int, unequal to 33068.
    EXPECT_EQ(static_cast<uint16_t>(arb[4]), 0x8000 | 300);
    EXPECT_EQ(static_cast<uint16_t>(arb[11]), 0x4000 | 150);

    // Noise differs from a flat level and stays below B + A.
    std::vector<CorvexWavePoint> noise(200);
    drawcurves(noise.data(), 0, 200, 6, 1.0f, 0.0f, 1, 0.0f, 50, 0, 0, 50, 1, 0.0f);
    double lo = 2, hi = -2;
    for (const auto& q : noise) {
        lo = std::min(lo, q.Y);
        hi = std::max(hi, q.Y);
    }
    // Two hundred draws should reach both outer quarters of -1..1; a constant or one-sided
    // generator fails here.
    EXPECT_LT(lo, -0.5);
    EXPECT_LT(hi, 1.0);
    EXPECT_GT(hi, 0.5);

    // Invalid input: a no-op, never a crash.
    std::vector<CorvexWavePoint> keep = p;
    Fir_Calculate(p.data(), 8, 3, NAN, 16);
    Fir_Calculate(p.data(), 8, 3, 0.5, 12);
    resizewv(p.data(), keep.data(), 0, 2, 100, 0);
    drawcurves(p.data(), 0, -8, 1, 1.0f, 0.0f, 2, NAN, 50, 0, 0, 50, 1, 0.0f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i].Y, keep[i].Y);
    int32_t count = 5;
    // The visible span 3..3 is empty, so the count must be reset from 5 to 0 and the null pixel
    // array must not be written.
    CorvexDot(p.data(), nullptr, 0, 7, 3, 3, 1, -1, &count, 100, 100);
    EXPECT_EQ(count, 0);
    smoothcode(p.data(), 0, 8, 3, nullptr);
    clipboardet(nullptr, nullptr, 3, 1);
}

// The exported filter entry, looked up in the built library as the editor
// binds it, on the waves where count + taps - 1 lies within 2 of a power of
// two: the dialog's smallest cut-off and FFT size, taps n - 1, n and n + 1;
// every output against the term-by-term filter, every X kept.
TEST(CorvexLibrary, TheFilterEntryAtCountsNearPowersOfTwo) {
    void* lib = dlopen(CORVEX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fir = void (*)(CorvexWavePoint*, int32_t, int32_t, double, int32_t);
    auto fir = reinterpret_cast<Fir>(dlsym(lib, "Fir_Calculate"));
    ASSERT_NE(fir, nullptr);
    int runs = 0;
    for (int p = 4; p <= 4096; p *= 2) {
        for (int n = 1; n <= 2100; ++n) {
            // The smallest power of two not below 3n: n = 5 gives 16, and the cut-off is then 2 /
            // 16.
            int l = 1;
            while (l < 3 * n) l *= 2;
            for (int taps = n - 1; taps <= n + 1; ++taps) {
                if (taps < 2 || std::abs(n + taps - 1 - p) > 2) continue;
                std::mt19937 gen(static_cast<unsigned>(n * 3 + taps));
                std::uniform_real_distribution<double> dist(-1, 1);
                std::vector<double> y(static_cast<std::size_t>(n));
                std::vector<CorvexWavePoint> points(static_cast<std::size_t>(n));
                // The inner assignment keeps the raw level in y, because the filter overwrites
                // points in place and the reference needs the unfiltered input.
                for (int i = 0; i < n; ++i) points[static_cast<std::size_t>(i)] = {double(i), y[static_cast<std::size_t>(i)] = dist(gen)};
                fir(points.data(), n, taps, 2.0 / l, l);
                const std::vector<double> ref = quillon::test::ReferenceFirOutputs(y, taps, 2.0 / l);
                for (int t = 0; t < n; ++t) {
                    ASSERT_NEAR(points[static_cast<std::size_t>(t)].Y, ref[static_cast<std::size_t>(t)], 1e-12)
                        << "n=" << n << " taps=" << taps << " t=" << t;
                    ASSERT_EQ(points[static_cast<std::size_t>(t)].X, t);
                }
                ++runs;
            }
        }
    }
    // Guards against a skip condition that drops everything: each of the 11 powers gives eight
    // combinations, less n = 2 with one tap, so 87 run.
    EXPECT_GT(runs, 40);
    dlclose(lib);
}
