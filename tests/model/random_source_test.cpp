/*
 * Pins down RandomSource: a 32-bit state stepped as state * 214013 + 2531011 modulo 2^32, with
 * each draw taken from bits 16 to 30 of the new state. The tests fix its starting sequence,
 * reseeding, the independence of separate sources, the full range of draws, and
 * SkipPairsDrawingFirstNonZero against a plain loop of draws.
 */
#include "model/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tesselo {
namespace {

std::vector<int> Draws(RandomSource& random, int count) {
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.Draw());
  return draws;
}

TEST(RandomSource, StateOneGivesTheClassicSequence) {
  // The default state is 1: 214013 + 2531011 = 2745024, and 2745024 / 65536 truncates to 41, the
  // first draw.
  RandomSource random;
  EXPECT_EQ(Draws(random, 10),
            (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST(RandomSource, ReseedingRepeatsTheSequence) {
  RandomSource random(12345);
  const std::vector<int> first = Draws(random, 100);
  random.Seed(12345);
  EXPECT_EQ(Draws(random, 100), first);
}

TEST(RandomSource, EachSourceKeepsItsOwnStream) {
  RandomSource one(12345);
  RandomSource other(12345);
  const std::vector<int> first = Draws(one, 50);
  Draws(one, 7);
  EXPECT_EQ(Draws(other, 50), first) << "drawing from one source leaves the other where it was";
}

TEST(RandomSource, FollowsTheCongruentialRuleOverTheWholeStateRange) {
  // The state wraps modulo 2^32 and a draw is bits 16..30 of the new state.
  for (std::uint32_t seed : {0u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
    RandomSource random(seed);
    // The product is formed in 64 bits so it does not wrap before the explicit modulo; seed 0
    // gives 2531011, whose draw is 2531011 / 65536 = 38.
    const std::uint64_t next = (std::uint64_t{seed} * 214013 + 2531011) % (std::uint64_t{1} << 32);
    EXPECT_EQ(random.Draw(), static_cast<int>((next / 65536) % 32768)) << seed;
  }
}

TEST(RandomSource, DrawsStayWithinFifteenBits) {
  RandomSource random(7);
  int lowest = RandomSource::kDrawMax;
  int highest = 0;
  for (int draw : Draws(random, 200000)) {
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, RandomSource::kDrawMax);
}

// The pairs taken one draw at a time; returns how many first draws were 0 and taken again.
int TakePairs(RandomSource& random, int count) {
  int redrawn = 0;
  for (int i = 0; i < count; ++i) {
    while (random.Draw() == 0) ++redrawn;
    random.Draw();
  }
  return redrawn;
}

TEST(RandomSource, SkippingPairsTakesTheDrawsOfThePairs) {
  int redrawn = 0;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    for (const int count : {0, 1, 7, 8, 9, 1200}) {
      // The multiplier is odd, so the 400 seeds map to 400 different states; the product wraps
      // modulo 2^32.
      RandomSource taken(seed * 2654435761u);
      redrawn += TakePairs(taken, count);
      RandomSource skipped(seed * 2654435761u);
      skipped.SkipPairsDrawingFirstNonZero(count);
      EXPECT_EQ(skipped.State(), taken.State())
          << "seed " << seed * 2654435761u << ", " << count << " pairs";
    }
  }
  // Confirms that the zero-redraw path was exercised at least a few times.
  EXPECT_GT(redrawn, 5) << "some first draws were 0";
}

}  // namespace
}  // namespace tesselo
