#include "model/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tesselo {
namespace {

std::vector<int> Draws(int count) {
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random_source::Draw());
  return draws;
}

TEST(RandomSource, StateOneGivesTheClassicSequence) {
  random_source::Seed(1);
  EXPECT_EQ(Draws(10),
            (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST(RandomSource, ReseedingRepeatsTheSequence) {
  random_source::Seed(12345);
  const std::vector<int> first = Draws(100);
  random_source::Seed(12345);
  EXPECT_EQ(Draws(100), first);
}

TEST(RandomSource, FollowsTheCongruentialRuleOverTheWholeStateRange) {
  // The state wraps modulo 2^32 and a draw is bits 16..30 of the new state.
  for (std::uint32_t seed : {0u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
    random_source::Seed(seed);
    const std::uint64_t next = (std::uint64_t{seed} * 214013 + 2531011) % (std::uint64_t{1} << 32);
    EXPECT_EQ(random_source::Draw(), static_cast<int>((next / 65536) % 32768)) << seed;
  }
}

TEST(RandomSource, DrawsStayWithinFifteenBits) {
  random_source::Seed(7);
  int lowest = random_source::kDrawMax;
  int highest = 0;
  for (int draw : Draws(200000)) {
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, random_source::kDrawMax);
}

}  // namespace
}  // namespace tesselo

namespace tesselo::random_source {
namespace {

// The pairs taken one draw at a time; returns how many first draws were 0 and taken again.
int TakePairs(int count) {
  int redrawn = 0;
  for (int i = 0; i < count; ++i) {
    while (Draw() == 0) ++redrawn;
    Draw();
  }
  return redrawn;
}

TEST(RandomSource, SkippingPairsTakesTheDrawsOfThePairs) {
  int redrawn = 0;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    for (const int count : {0, 1, 7, 8, 9, 1200}) {
      Seed(seed * 2654435761u);
      redrawn += TakePairs(count);
      const int next = Draw();
      Seed(seed * 2654435761u);
      SkipPairsDrawingFirstNonZero(count);
      EXPECT_EQ(Draw(), next) << "seed " << seed * 2654435761u << ", " << count << " pairs";
    }
  }
  EXPECT_GT(redrawn, 5) << "some first draws were 0";
}

}  // namespace
}  // namespace tesselo::random_source
