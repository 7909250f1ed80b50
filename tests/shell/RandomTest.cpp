// The 15-bit generator and the ranges drawn from it.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "shell/Random.h"

namespace {

TEST(Random, ClassicSequenceFromSeed) {
    // seed * 214013 + 2531011, bits 16-30; worked out by hand from seed 1.
    ts::SeedRandom(1);
    // The first step gives 1 * 214013 + 2531011 = 2745024, and shifting that right by 16 bits
    // leaves 41.
    EXPECT_EQ(ts::Rand(), 41);
    EXPECT_EQ(ts::Rand(), 18467);
    EXPECT_EQ(ts::Rand(), 6334);
    ts::SeedRandom(1);
    EXPECT_EQ(ts::Rand(), 41);
}

TEST(Random, StateIsPerThread) {
    // This thread's state is moved well away from seed 1, so a state shared between threads would
    // not give 41 in the new one.
    ts::SeedRandom(12345);
    ts::Rand();
    int first = -1;
    std::thread t([&] { first = ts::Rand(); });  // a new thread starts at seed 1
    t.join();
    EXPECT_EQ(first, 41);
}

TEST(Random, RangeStaysInsideAndReachesBothEnds) {
    // The bounds may come in either order. The last range spans all of int, where the distance
    // between the ends no longer fits an int.
    struct Case { int a, b; } cases[] = {{1, 5}, {5, 1}, {3, 3}, {-4, 4}, {0, 32767}, {-2147483647 - 1, 2147483647}};
    ts::SeedRandom(7);
    for (const Case& c : cases) {
        const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = ts::RandomRange(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        // The distance is widened first, as it would overflow for the full range. Only narrow
        // ranges must show every value; 20000 draws are plenty for the nine values of -4..4.
        if (static_cast<long long>(hi) - lo < 10) {
            EXPECT_EQ(seen.size(), size_t(hi - lo + 1)) << c.a << ".." << c.b;
        }
    }
}

TEST(Random, Random32PartsStayBelow32767) {
    ts::SeedRandom(99);
    bool lowBitsVary = false;
    for (int i = 0; i < 5000; ++i) {
        const uint32_t v = ts::Random32();
        EXPECT_LT((v >> 17) & 0x7fff, 32767u);
        EXPECT_LT((v >> 2) & 0x7fff, 32767u);
        lowBitsVary |= (v & 3) != 0;
    }
    EXPECT_TRUE(lowBitsVary);
    // The word is built from three draws in order.
    ts::SeedRandom(1);
    // The first draw fills bits 17 to 31, the second bits 2 to 16 and the third the lowest two:
    // (41 * 32768 + 18467) * 4 + 2 = 5447822.
    const uint32_t expect = ((uint32_t(41 % 32767) << 15 | uint32_t(18467 % 32767)) << 2) | (6334 % 4);
    EXPECT_EQ(ts::Random32(), expect);
}

}  // namespace
