/*
 * Checks three sources of random numbers: RandomGenerator against the standard library's mt19937,
 * Rand15 against a known sequence, and Framework's helpers for range and repeatability.
 * RandomGenerator keeps its state in the object, Rand15 keeps one state per thread, and Framework
 * is seeded through a static call, so its tests seed it before they draw.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>

#include "framework/core/Framework.h"
#include "framework/core/Rand15.h"
#include "framework/core/RandomGenerator.h"

namespace {

TEST(RandomGenerator, MatchesTheReferenceMt19937) {
  for (unsigned seed : {0u, 1u, 5489u, 123456789u, 0xFFFFFFFFu}) {
    RandomGenerator ours(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.Next(), reference()) << "seed " << seed << " draw " << i;
  }
}

TEST(RandomGenerator, ReseedingRestartsTheSequence) {
  RandomGenerator g(42);
  uint32_t first = g.Next();
  g.Next();
  g.Seed(42);
  EXPECT_EQ(g.Next(), first);
}

TEST(RandomGenerator, RandIntBounds) {
  RandomGenerator g(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(g.RandInt(5, 5), 5u);
  // A lower bound above the upper one is not swapped here, unlike in Framework::RandInt: it gives
  // this fixed value.
  EXPECT_EQ(g.RandInt(7, 3), 0x80000000u);
  std::set<unsigned> seen;
  for (int i = 0; i < 2000; ++i) {
    unsigned v = g.RandInt(10, 13);
    ASSERT_GE(v, 10u);
    ASSERT_LE(v, 13u);
    seen.insert(v);
  }
  // Both bounds can be drawn: 10, 11, 12 and 13 make four values.
  EXPECT_EQ(seen.size(), 4u);
  for (int i = 0; i < 2000; ++i) ASSERT_GE(g.RandInt(0xFFFFFFF0u, 0xFFFFFFFEu), 0xFFFFFFF0u);
  for (int i = 0; i < 100; ++i) ASSERT_LT(g.RandReal(), 1.0);
}

TEST(Rand15, ClassicSequence) {
  Rand15::Seed(1);
  // The well-known first outputs of this generator for seed 1.
  EXPECT_EQ(Rand15::Next(), 41);
  EXPECT_EQ(Rand15::Next(), 18467);
  EXPECT_EQ(Rand15::Next(), 6334);
}

TEST(Rand15, IsPerThread) {
  Rand15::Seed(1);
  int other = -1;
  std::thread t([&] {
    // The same seed as on the main thread: with a shared state, the main thread's next draw would
    // be 18467 instead of 41.
    Rand15::Seed(1);
    other = Rand15::Next();
  });
  t.join();
  EXPECT_EQ(other, 41);
  EXPECT_EQ(Rand15::Next(), 41);  // not advanced by the other thread
}

TEST(FrameworkRandom, RandIntStaysInRangeInEitherOrder) {
  struct {
    int a, b;
  } cases[] = {{1, 6}, {6, 1}, {-3, 3}, {0, 0}, {-2147483647 - 1, 2147483647}, {0, 100000}};
  Framework::SetSeed(99);
  for (auto& c : cases) {
    int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 5000; ++i) {
      int v = Framework::RandInt(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  std::set<int> dice;
  for (int i = 0; i < 1000; ++i) dice.insert(Framework::RandInt(6, 1));
  EXPECT_EQ(dice, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(FrameworkRandom, SeedRepeatsAndRandFloatStaysNearRange) {
  Framework::SetSeed(5);
  int a = Framework::RandInt(0, 1000);
  Framework::SetSeed(5);
  EXPECT_EQ(Framework::RandInt(0, 1000), a);
  for (int i = 0; i < 1000; ++i) {
    float f = Framework::RandFloat(2.0f, 0.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 2.0f + 1e-5f);
  }
}

}  // namespace
