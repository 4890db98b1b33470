/*
 * Checks how ArbConstruct spreads a row of node levels over a run of 16-bit words, in place: the
 * levels go in at the front of the same buffer that receives the result. A word carries its level
 * in the low 14 bits, with kNode marking a node and kEnd the last word of the run. The Build
 * helper prepares the buffers and makes the call, and the tests then compare whole words, marks
 * included.
 */
#include "corvex/Numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace quillon;

namespace {
constexpr uint16_t kNode = 0x8000, kEnd = 0x4000;

struct Build {
    std::vector<uint16_t> words, nodes;
    bool ok;
    Build(std::vector<uint16_t> levels, int n, uint8_t mode, size_t size = 0) {
        // The buffer must hold both the levels going in and the n words coming out, whichever is
        // longer.
        words.assign(std::max<size_t>({size, size_t(n), levels.size()}), 0);
        for (size_t i = 0; i < levels.size(); ++i) words[i] = levels[i];
        nodes.assign(levels.size(), 0);
        // The call takes the index of the last node, not the number of nodes.
        ok = corvex::ArbConstruct(words.data(), nodes.data(), int(levels.size()) - 1, mode, n);
    }
};
}  // namespace

// Twelve words for three nodes put the nodes four words apart, so the steps are 300 / 4 = 75.
// After the last node the line heads back to the first level: 600, 450, 300, 150.
TEST(CorvexArbWords, LinearSpreadOfThreeNodes) {
    Build b({0, 300, 600}, 12, 1);
    ASSERT_TRUE(b.ok);
    const std::vector<uint16_t> want = {kNode | 0, 75, 150, 225, uint16_t(kNode | 300), 375, 450,
                                        525, uint16_t(kNode | 600), 450, 300, uint16_t(kEnd | 150)};
    EXPECT_EQ(b.words, want);
    EXPECT_EQ(b.nodes, (std::vector<uint16_t>{0, 300, 600}));
}

TEST(CorvexArbWords, HoldSpreadOfThreeNodes) {
    Build b({0, 300, 600}, 12, 0);
    ASSERT_TRUE(b.ok);
    const std::vector<uint16_t> want = {0, 0, 0, 0, kNode | 0, 300, 300, 300, 300, 300, 300,
                                        uint16_t(kEnd | 300)};
    EXPECT_EQ(b.words, want);
}

TEST(CorvexArbWords, OneNodePerWordAsTheFileWriterPasses) {
    // A wave of 5000 points in a run of 524288 words: every point keeps its
    // code with the node marker, the last one the end marker, the rest 0.
    const int D = 5000;
    std::vector<uint16_t> words(524288, 0), nodes(524288, 0);
    // The remainder keeps the code within 14 bits, clear of both marks.
    for (int i = 0; i < D; ++i) words[i] = uint16_t(((i * 7) % 16384) | 0x8000);
    ASSERT_TRUE(corvex::ArbConstruct(words.data(), nodes.data(), D - 1, 1, D));
    int nonZero = 0;
    for (int i = 0; i < 524288; ++i) {
        // The node mark makes even a code of 0 count as nonzero, so a total of exactly D shows
        // that nothing was written past the run.
        if (words[i]) ++nonZero;
        if (i >= D) continue;
        uint16_t want = uint16_t(((i * 7) % 16384) | 0x8000);
        if (i == D - 1) want |= kEnd;
        ASSERT_EQ(words[i], want) << i;
    }
    EXPECT_EQ(nonZero, D);
}

TEST(CorvexArbWords, MoreNodesThanWordsAndSingleWord) {
    Build b({100, 200, 300, 400, 500}, 2, 1);  // b = 0.4: nodes 0..2 share word 0
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.words[0], kNode | 100);
    // The mask removes the two marks and leaves the level.
    EXPECT_EQ(b.words[1] & 0x3FFF, 400);  // node 3 opens the span to word 1
    EXPECT_EQ(b.words[1] & (kNode | kEnd), kNode | kEnd);

    // A single word is both a node and the end of the run, so it carries both marks.
    Build one({123}, 1, 1);
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.words[0], kNode | kEnd | 123);
}

TEST(CorvexArbWords, InvalidArgumentsChangeNothing) {
    struct Case { int last; int n; uint8_t mode; };
    // No words, a negative number of words, no nodes, and a single node in mode 0. A single node
    // is accepted in mode 1, as the test above shows.
    for (Case c : {Case{2, 0, 1}, Case{2, -4, 1}, Case{-1, 4, 1}, Case{0, 4, 0}}) {
        std::vector<uint16_t> words = {1, 2, 3, 4}, nodes = {9, 9, 9, 9};
        EXPECT_FALSE(corvex::ArbConstruct(words.data(), nodes.data(), c.last, c.mode, c.n));
        EXPECT_EQ(words, (std::vector<uint16_t>{1, 2, 3, 4}));
        EXPECT_EQ(nodes, (std::vector<uint16_t>{9, 9, 9, 9}));
    }
}
