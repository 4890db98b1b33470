/*
 * Checks bit operations on rows of 32-bit words, where one bit position across the row acts as a
 * channel. Each test fills small arrays, calls a corvex function on their raw pointers and
 * compares the words or output values with results worked out by hand. Counting is also run on
 * random rows against a separate word-by-word model in this file. Refused calls are followed in
 * several tests by a look at the old data, so a false result must also mean nothing was written.
 */
#include "corvex/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

using namespace quillon;

using Words = std::vector<uint32_t>;

TEST(CorvexDigital, DealValueSetsAndClearsWithTheEditorsMask) {
    Words w = {0xFFFF0000u, 0x00000000u, 0x12345678u};
    // The mask 65535 - 16 is 0xFFEF, so a word becomes (word & 0xFFEF) | 0x10: 0xFFFF0000 turns
    // into 0x10.
    ASSERT_TRUE(corvex::DealValue(w.data(), 3, 4, 65535 - 16, 1));
    EXPECT_EQ(w, (Words{0x10u, 0x10u, 0x5678u | 0x10u}));  // bits 16..31 cleared by the mask
    // The count of 2 leaves the third word alone, which the check on w[2] confirms.
    ASSERT_TRUE(corvex::DealValue(w.data(), 2, 4, 65535 - 16, 0));
    EXPECT_EQ(w[0], 0u);
    EXPECT_EQ(w[2], 0x5678u | 0x10u);
    // These calls pass a mask of 0, which would wipe the words if a bad bit number were noticed
    // after masking.
    for (int bit : {-1, 32, 40}) EXPECT_FALSE(corvex::DealValue(w.data(), 3, bit, 0, 1));
    EXPECT_FALSE(corvex::DealValue(w.data(), -1, 3, 0, 1));
    EXPECT_EQ(w[2], 0x5678u | 0x10u);
}

TEST(CorvexDigital, DealInvTogglesOneOrTwoBits) {
    Words w = {0x00F00000u, 0x8u};
    // Naming the same bit twice flips it once; two flips would cancel and leave 0x8 in the second
    // word.
    ASSERT_TRUE(corvex::DealInv(w.data(), 2, 3, 3));
    EXPECT_EQ(w, (Words{0x00F00008u, 0x0u}));  // keeps bits 16..31
    ASSERT_TRUE(corvex::DealInv(w.data(), 2, 3, 5));
    EXPECT_EQ(w, (Words{0x00F00020u, 0x28u}));
    ASSERT_TRUE(corvex::DealInv(w.data(), 1, 31, 31));
    EXPECT_EQ(w[0], 0x80F00020u);
    // One bad position refuses the whole call, so the valid bit 3 is not toggled either.
    EXPECT_FALSE(corvex::DealInv(w.data(), 2, 3, 32));
    EXPECT_EQ(w[1], 0x28u);
}

TEST(CorvexDigital, DealClockStartsLowAndClearsHighBitsOfLowWords) {
    Words w(5, 1u << 20);
    ASSERT_TRUE(corvex::DealClock(w.data(), 5, 2, 2));
    // Even words go low through a 16-bit mask and lose bit 20, while odd words just have bit 2
    // OR-ed in and keep it.
    EXPECT_EQ(w, (Words{0, (1u << 20) | 4, 0, (1u << 20) | 4, 0}));
    Words v = {0xFFu, 0u, 0xFFu};
    ASSERT_TRUE(corvex::DealClock(v.data(), 3, 1, 6));
    // Two different positions move together: bits 1 and 6 make 0x42, so 0xFF goes low as 0xBD.
    EXPECT_EQ(v, (Words{0xFFu & ~0x42u, 0x42u, 0xFFu & ~0x42u}));
}

TEST(CorvexDigital, CountingWritesTheCounterIntoTheListedBits) {
    struct Case { int start, maximum, increment, hold; std::vector<int> values; };
    const std::vector<Case> cases = {
        {0, 3, 1, 2, {0, 0, 1, 1, 2, 2, 3, 3, 0, 0}},
        {5, 3, 1, 1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},  // start above the maximum: 0 first
        {2, 3, 1, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},  // hold 0 never advances
        {3, 3, -1, 1, {3, 2, 1, 0, -1 & 3, -2 & 3, -3 & 3, -4 & 3, -5 & 3, -6 & 3}},
    };
    const int32_t bits[] = {5, 4};  // bit 5 takes the value's bit 1, bit 4 its bit 0
    // The maximum limits upward counting alone. In the last case the counter runs on below 0, and
    // the two listed bits show its low bits: -1 & 3 is 3, -2 & 3 is 2.
    for (const Case& c : cases) {
        Words w(10, 0xABCD0001u);
        ASSERT_TRUE(corvex::Counting(w.data(), 10, c.start, c.maximum, c.increment, c.hold, bits, 2));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(w[i], 0x0001u | (uint32_t(c.values[i]) << 4)) << c.start << " i=" << i;
    }
    Words w(3, 0);
    // The skipped entry still uses up its place: value bit 1 belongs to 40 and is lost, so the
    // values 0, 1, 2 leave 0, 1, 0 in bit 0.
    const int32_t withBad[] = {40, 0};  // a bit outside 0..31 is skipped
    ASSERT_TRUE(corvex::Counting(w.data(), 3, 0, 7, 1, 1, withBad, 2));
    EXPECT_EQ(w, (Words{0, 1, 0}));
}

// The counter word by word: each word takes the value of its run, whose bits
// are written into the listed bits one after another (value bit p into
// bits[bitCount - 1 - p], through the editor's mask 0xFFFF - 2^b; bits 32 and
// above of the value are its sign bit).
void CountingReference(Words& words, int32_t start, int32_t maximum, int32_t increment,
                       int32_t hold, const std::vector<int32_t>& bits) {
    const int32_t bitCount = static_cast<int32_t>(bits.size());
    int32_t v = start;
    // As unsigned, a hold of -1 becomes 4294967295, a run far longer than the rows tested here.
    uint32_t h = static_cast<uint32_t>(hold);
    bool runStart = true;
    for (uint32_t& word : words) {
        if (runStart && v > maximum) v = 0;
        const auto u = static_cast<uint32_t>(v);
        for (int32_t p = 0; p < bitCount; ++p) {
            const int32_t b = bits[static_cast<size_t>(bitCount - 1 - p)];
            if (b < 0 || b > 31) continue;
            // Shifting a 32-bit value by 32 or more is undefined, so longer bit lists take the
            // sign bit here.
            const uint32_t bit = p < 32 ? (u >> p) & 1u : u >> 31;
            // Order matters: writing a bit below 16 clears bits 16..31, including one set a step
            // earlier. With bits {4, 20}, bit 20 is written first and then erased by the write to
            // bit 4. For b above 16 the subtraction wraps: b = 20 gives 0xFFF0FFFF, which clears
            // bits 16..19 and keeps bit 20, so a 1 already there stays.
            word = (word & (0xFFFFu - (uint32_t{1} << b))) | (bit << b);
        }
        runStart = false;
        if (h != 0 && --h == 0) {  // hold 0 never advances
            // Adding as unsigned wraps at 2^32, so INT32_MAX plus 1 goes on to INT32_MIN; signed
            // overflow would be undefined.
            v = static_cast<int32_t>(u + static_cast<uint32_t>(increment));
            h = static_cast<uint32_t>(hold);
            runStart = true;
        }
    }
}

TEST(CorvexDigital, CountingMatchesTheWordByWordCounterOnRandomWords) {
    // The fixed seed repeats the same rounds on every run, so the round number in a failure
    // message can be reproduced.
    std::mt19937 rng(31);
    auto pick = [&](std::initializer_list<int32_t> choices) {
        return *(choices.begin() + rng() % choices.size());
    };
    for (int round = 0; round < 3000; ++round) {
        const int32_t count = pick({0, 1, 7, 511, 512, 513, 1500, 4099});
        const int32_t start = pick({0, 1, 5, 255, 65535, -3, INT32_MAX, INT32_MIN, int32_t(rng())});
        const int32_t maximum = pick({0, 1, 3, 7, 255, 511, 1023, 65535, 1000000, INT32_MAX, -1, -100});
        const int32_t increment = pick({0, 1, 2, 3, -1, -7, 1000, 65536, INT32_MAX, int32_t(rng())});
        const int32_t hold = pick({0, 1, 1, 1, 2, 3, 5, 511, 512, 600, -1, int32_t(rng() % 5000)});
        std::vector<int32_t> bits(pick({1, 1, 2, 4, 8, 16, 31, 32, 33, 40}));
        // About one entry in eight is out of range, and valid ones may repeat, so the order of
        // writes to a shared bit is tested too.
        for (int32_t& b : bits) b = rng() % 8 == 0 ? pick({-1, 32, 40}) : int32_t(rng() % 32);
        Words words(static_cast<size_t>(count));
        for (uint32_t& w : words) w = rng();
        // Counting works in place, so the model needs its own copy taken before the call.
        Words expected = words;
        CountingReference(expected, start, maximum, increment, hold, bits);
        ASSERT_TRUE(corvex::Counting(words.data(), count, start, maximum, increment, hold,
                                     bits.data(), static_cast<int32_t>(bits.size())));
        ASSERT_EQ(words, expected) << "round " << round << ": count " << count << " start " << start
                                   << " maximum " << maximum << " increment " << increment
                                   << " hold " << hold << " bits " << bits.size();
    }
}

TEST(CorvexDigital, CopyPasteDataMovesBitsBetweenChannels) {
    const Words src = {0b0001u, 0b0010u, 0b0011u};
    Words dst = {0xFFFF0000u | 0b1100u, 0b0000u, 0b1111u};
    const int16_t sb[] = {0, 1}, db[] = {3, 2};
    // Pairs run source bit 0 to bit 3 and 1 to 2. Word 0 holds 0b0001, so bit 3 is set, bit 2 is
    // cleared and the high half is lost.
    ASSERT_TRUE(corvex::CopyPasteData(src.data(), dst.data(), 3, sb, db, 2));
    EXPECT_EQ(dst, (Words{0b1000u, 0b0100u, 0b1111u}));
    // Unlike DealValue, out-of-range channels are skipped and the call still succeeds.
    const int16_t bad[] = {-1, 33};
    Words keep = dst;
    ASSERT_TRUE(corvex::CopyPasteData(src.data(), dst.data(), 3, bad, bad, 2));
    EXPECT_EQ(dst, keep);
}

TEST(CorvexDigital, GetBusDifPosFindsTheEndOfARun) {
    // Bus of members (bit 1, bit 0): values 2, 2, 3, 3, 1.
    const Words w = {0b10u, 0b10u, 0b11u, 0b11u, 0b01u};
    const uint8_t members[] = {1, 0};
    struct Case { int first, last, value; int position; double runEnd; };
    // The position is the first dot whose value differs, or last + 1 if none does: 1..1 gives 2.
    // The empty range 3..2 gives its first dot and leaves the run end alone.
    for (Case c : {Case{0, 4, 2, 2, 2.0}, Case{2, 4, 3, 4, 4.0}, Case{1, 1, 2, 2, 2.0},
                   Case{0, 4, 3, 0, -1.0},      // first dot differs: run end unchanged
                   Case{5, 8, 0, 9, 9.0},       // past the row: value 0 everywhere
                   Case{3, 2, 3, 3, -1.0}}) {
        double runEnd = -1;
        int32_t position = -7;
        ASSERT_TRUE(corvex::GetBusDifPos(w.data(), 5, c.first, c.last, c.value, &runEnd, &position, 2, members));
        EXPECT_EQ(position, c.position) << c.first << ".." << c.last;
        EXPECT_EQ(runEnd, c.runEnd) << c.first << ".." << c.last;
    }
    double runEnd = -1;
    int32_t position = -7;
    EXPECT_FALSE(corvex::GetBusDifPos(w.data(), 5, -1, 3, 0, &runEnd, &position, 2, members));
    EXPECT_EQ(position, -7);
}

TEST(CorvexDigital, GetLinkOnePixelSeesBothLevels) {
    const Words w = {0, 0, 0, 0, 0, 8, 8, 0};
    struct Case { double first, last; int dots; uint8_t flag; };
    // Fractions are cut off: 4.9 reads up to word 4 and misses the high word 5. The flag needs
    // both levels, so 5..6, all high, gives 0. A last dot of 100 stops at the dot count.
    for (Case c : {Case{2.7, 5.2, 8, 1}, Case{0, 4.9, 8, 0}, Case{5, 6, 8, 0}, Case{4, 100, 8, 1},
                   Case{4, 100, 5, 0}, Case{8, 9, 8, 0}, Case{9, 12, 8, 0}}) {
        uint8_t flag = 7;
        ASSERT_TRUE(corvex::GetLinkOnePixel(w.data(), c.first, c.last, 3, c.dots, &flag));
        EXPECT_EQ(flag, c.flag) << c.first << ".." << c.last << " of " << c.dots;
    }
    uint8_t flag = 7;
    EXPECT_FALSE(corvex::GetLinkOnePixel(w.data(), NAN, 3, 3, 8, &flag));
    EXPECT_FALSE(corvex::GetLinkOnePixel(w.data(), 0, 3, 32, 8, &flag));
    EXPECT_FALSE(corvex::GetLinkOnePixel(w.data(), -1, 3, 3, 8, &flag));
    EXPECT_EQ(flag, 7);
}

TEST(CorvexDigital, TheFunctionsTheEditorDoesNotCall) {
    Words w = {0b0001u, 0b0010u};
    const Words src = {0b1u, 0b11u};
    // The 3 shifts the source left by 2 places before OR-ing: 0b11 becomes 0b1100, and with 0b0010
    // gives 0b1110.
    ASSERT_TRUE(corvex::RepeatPaste(w.data(), 2, 3, src.data()));
    EXPECT_EQ(w, (Words{0b0101u, 0b1110u}));
    EXPECT_FALSE(corvex::RepeatPaste(w.data(), 2, 0, src.data()));
    EXPECT_FALSE(corvex::RepeatPaste(w.data(), 2, 33, src.data()));

    Words out(2);
    const Words s2 = {0x80000010u, 0x30u};
    // Channel 5 means an arithmetic shift right by 4, so 0x80000010 becomes 0xF8000001.
    ASSERT_TRUE(corvex::StallChannel(s2.data(), 2, 5, 0xFFFFFFFFu, out.data()));
    EXPECT_EQ(out, (Words{0xF8000001u, 0x3u}));  // the sign bit copied down

    Words d = {0b1101u, 0xFFFC0000u | 0b0110u};
    // Positions count from 1 here, and the fields 2..1 and 4..3 trade places: 0b1101 becomes
    // 0b0111. Giving a field low end first is refused.
    ASSERT_TRUE(corvex::DownValue(d.data(), 2, 2, 1, 4, 3));
    EXPECT_EQ(d, (Words{0b0111u, 0b1001u}));  // bits 18..31 cleared
    EXPECT_FALSE(corvex::DownValue(d.data(), 2, 1, 2, 4, 3));

    Words e(3, 0);
    const Words es = {4, 5, 6};
    ASSERT_TRUE(corvex::EvaluateArray(e.data(), 3, es.data()));
    EXPECT_EQ(e, es);

    Words sorted = {0x1u, 0x0u};
    const Words sw = {0xF0u, 0x0Fu};
    // The masked word is scaled and OR-ed into the target: 0xF0 / 16 is 0xF, joined with 0x1. The
    // second word has no bits under the mask and adds nothing.
    ASSERT_TRUE(corvex::SortValueRefresh(sw.data(), 2, sorted.data(), 0xF0u, 1.0 / 16));
    EXPECT_EQ(sorted, (Words{0xFu, 0x0u}));
    ASSERT_TRUE(corvex::SortValueRefresh(sw.data(), 2, sorted.data(), 0x0Fu, 4));
    EXPECT_EQ(sorted, (Words{0xFu, 0x3Cu}));
    EXPECT_FALSE(corvex::SortValueRefresh(sw.data(), 2, sorted.data(), 0xFu, NAN));
    // A finite factor whose product with a word is not finite: nothing changes
    // (found by fuzzing; the product used to become an integer from NaN).
    const Words wide = {0x1u, 0xFFFFFFFFu};
    Words kept = {0x5u, 0x6u};
    // The first word's product is still finite, so an unchanged kept[0] shows that no write
    // happens before the second word fails.
    EXPECT_FALSE(corvex::SortValueRefresh(wide.data(), 2, kept.data(), 0xFFFFFFFFu, 1e308));
    EXPECT_FALSE(corvex::SortValueRefresh(wide.data(), 2, kept.data(), 0xFFFFFFFFu, -1e308));
    EXPECT_EQ(kept, (Words{0x5u, 0x6u}));
    // The same factor on words whose products stay finite goes on.
    const Words zero = {0x0u, 0x0u};
    ASSERT_TRUE(corvex::SortValueRefresh(zero.data(), 2, kept.data(), 0xFFFFFFFFu, 1e308));
    EXPECT_EQ(kept, (Words{0x5u, 0x6u}));

    Words c = {0xFFFFFFFFu, 0x0000FFFFu};
    const uint8_t lines[] = {0, 15, 200};
    ASSERT_TRUE(corvex::ClearChannelValue(c.data(), 2, 3, lines));
    EXPECT_EQ(c, (Words{0x7FFEu, 0x7FFEu}));
}
