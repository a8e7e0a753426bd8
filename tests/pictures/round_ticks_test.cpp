/*
 * Tests for round tick steps, each a mantissa times a power of ten, such as {2, -1} for 0.2, and
 * for the tick sets built from them. A step yields its value, its multiples and its count of
 * decimals, and it advances through the 1, 2, 5 sequence. The tick functions take a range and a
 * smallest step, and some also take an accept callback. TicksCovering widens the range out to
 * multiples of the step, ChooseTicks and TicksWithin try growing steps until the callback accepts
 * one, ThinnedTicksWithin keeps only the multiples inside the range, and MultiplesWithin lists
 * those multiples.
 */
#include "pictures/round_ticks.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesselo {
namespace {

TEST(RoundStep, MultiplesAreTheNearestDoubles) {
  const RoundStep fifth{2, -1};
  // EXPECT_EQ compares doubles exactly, so Times must land on the literal itself: 3 * 0.2 in
  // doubles is 0.6000000000000001, and 7 * 0.2 is 1.4000000000000001.
  EXPECT_EQ(fifth.Times(3), 0.6);
  EXPECT_EQ(fifth.Times(7), 1.4);
  EXPECT_EQ((RoundStep{5, -2}.Times(-3)), -0.15);
  EXPECT_EQ((RoundStep{5, 1}.Times(4)), 200);
  // One decimal for steps of tenths; for a positive exponent such as {1, 2}, which is 100, there
  // are none, never a negative count.
  EXPECT_EQ(fifth.Decimals(), 1);
  EXPECT_EQ((RoundStep{1, 2}.Decimals()), 0);
}

TEST(RoundStep, StepsGoOneTwoFiveTen) {
  RoundStep step{1, -1};
  std::vector<double> values;
  // Next advances the mantissa 1 to 2 to 5, and after 5 it moves to 1 at the next power of ten, so
  // seven steps from 0.1 reach 10.
  for (int i = 0; i < 7; ++i, step = step.Next()) values.push_back(step.Value());
  EXPECT_EQ(values, (std::vector<double>{0.1, 0.2, 0.5, 1, 2, 5, 10}));
}

TEST(RoundStep, LeastRoundStepAtOrAboveAValue) {
  const struct {
    double value, step;
  } cases[] = {{1, 1},   {1.01, 2}, {2, 2},    {3, 5},     {7, 10},   {10, 10},
               {12, 20}, {50, 50},  {51, 100}, {0.3, 0.5}, {0.2, 0.2}};
  // Any excess over a round value moves to the next one: 1.01 gives 2 and 51 gives 100, while
  // exact round values such as 2, 10, 50 and 0.2 are kept.
  for (const auto& c : cases) EXPECT_EQ(RoundStepAtLeast(c.value).Value(), c.step) << c.value;
}

TEST(AxisTicks, TicksCoverTheRangeFromMultipleToMultiple) {
  const struct {
    double low, high;
    RoundStep step;
    std::vector<double> values;
  } cases[] = {
      {0, 200, {2, 1}, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
      {0, 99, {2, 1}, {0, 20, 40, 60, 80, 100}},
      {13, 47, {1, 1}, {10, 20, 30, 40, 50}},
      {0, 0.6, {2, -1}, {0, 0.2, 0.4, 0.6}},  // 0.6 / 0.2 is a hair below 3
      {0, 5.15, {2, 0}, {0, 2, 4, 6}},
      {60, 60, {5, 0}, {60, 65}},  // one interval at least
  };
  for (const auto& c : cases) {
    // The range's ends are moved out to multiples of the step: 13..47 by 10 runs from 10 to 50,
    // and 0..99 by 20 runs from 0 to 100.
    const AxisTicks ticks = TicksCovering(c.low, c.high, c.step);
    EXPECT_EQ(ticks.values, c.values) << c.low << ".." << c.high;
    // Intervals is one fewer than the number of ticks.
    EXPECT_EQ(ticks.Intervals(), static_cast<int>(c.values.size()) - 1);
  }
}

TEST(AxisTicks, ChoiceTakesTheFirstAcceptedStepWithinTheIntervals) {
  std::vector<double> tried;
  // The callback sees only the candidates that give at most ten intervals over 0..200; it records
  // each step it is offered and accepts the first of at least 50.
  const AxisTicks ticks = ChooseTicks(0, 200, {1, 0}, 10, [&](const AxisTicks& t) {
    tried.push_back(t.step.Value());
    return t.step.Value() >= 50;
  });
  // Steps 1, 2, 5 and 10 give more than ten intervals and are not offered.
  EXPECT_EQ(tried, (std::vector<double>{20, 50}));
  EXPECT_EQ(ticks.values, (std::vector<double>{0, 50, 100, 150, 200}));
}

TEST(AxisTicks, ChoiceEndsWithOneIntervalWhenNothingIsAccepted) {
  const auto never = [](const AxisTicks&) { return false; };
  // When the callback accepts nothing, the steps keep growing: 0..200 ends at step 200, and 40..80
  // ends at step 100 covering 0..100; -5..5, which straddles 0, ends at -5, 0, 5.
  EXPECT_EQ(ChooseTicks(0, 200, {1, 0}, 10, never).values, (std::vector<double>{0, 200}));
  EXPECT_EQ(ChooseTicks(40, 80, {1, 0}, 10, never).values, (std::vector<double>{0, 100}));
  EXPECT_EQ(ChooseTicks(-5, 5, {1, 0}, 10, never).values, (std::vector<double>{-5, 0, 5}));
}

// An axis of a fixed range: the multiples of a step inside it, the range's ends as they are.
TEST(AxisTicks, TicksWithinARangeAreTheMultiplesOfTheFirstAcceptedStep) {
  // Builds an accept callback that takes the first step whose value is at least least.
  const auto stepAtLeast = [](double least) {
    return [least](const AxisTicks& t) { return t.step.Value() >= least; };
  };
  const struct {
    double high;
    RoundStep smallest;
    double least;
    std::vector<double> values;
  } cases[] = {
      {1, {2, -1}, 0, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {1, {2, -1}, 0.3, {0, 0.5, 1}},
      {1, {2, -1}, 1, {0, 1}},
      {6, {2, 0}, 0, {0, 2, 4, 6}},
      {6, {2, 0}, 3, {0, 5}},
      {6, {2, 0}, 7, {0, 6}},  // nothing accepted: the ends alone
  };
  for (const auto& c : cases) {
    // Both ends of the range stay the axis ends. Only multiples of the accepted step become
    // values, so 0..6 at step 5 is 0 and 5, and when nothing is accepted the values are the two
    // ends.
    const AxisTicks ticks = TicksWithin(0, c.high, c.smallest, stepAtLeast(c.least));
    EXPECT_EQ(ticks.values, c.values) << c.high << " " << c.least;
    EXPECT_EQ(ticks.low, 0);
    EXPECT_EQ(ticks.high, c.high);
  }
}

// An axis whose ends are no round values: the multiples of the first accepted step, or fewer
// and fewer until one is left, never the ends.
TEST(AxisTicks, ThinnedTicksWithinARangeNeverLabelItsEnds) {
  // Builds the same kind of accept callback as in the test above.
  const auto stepAtLeast = [](double least) {
    return [least](const AxisTicks& t) { return t.step.Value() >= least; };
  };
  const struct {
    double low, high;
    RoundStep smallest;
    double least;
    std::vector<double> values;
  } cases[] = {
      {-189.45, 238.45, {1, 2}, 0, {-100, 0, 100, 200}},
      {-189.45, 238.45, {1, 2}, 150, {0, 200}},
      {-189.45, 238.45, {1, 2}, 1000, {0}},  // step 500: one multiple left
      {-1.45, 1.45, {5, -1}, 1, {-1, 0, 1}},
      {-1.45, 1.45, {5, -1}, 2, {0}},
      // Steps of 0.2 leave 0.2 and 0.4, those of 0.5 none: of the two, the one nearer 0.
      {0.19, 0.41, {2, -1}, 1, {0.2}},
      {-0.41, -0.19, {2, -1}, 1, {-0.2}},
  };
  for (const auto& c : cases) {
    // Neither end is ever a value unless it is a multiple. The values thin out as the accepted
    // step grows, down to a single multiple, and when no multiple of the accepted step lies
    // inside, the value kept is the finer step's multiple that lies nearest 0.
    const AxisTicks ticks = ThinnedTicksWithin(c.low, c.high, c.smallest, stepAtLeast(c.least));
    EXPECT_EQ(ticks.values, c.values) << c.low << ".." << c.high << " " << c.least;
    EXPECT_EQ(ticks.low, c.low);
    EXPECT_EQ(ticks.high, c.high);
  }
}

TEST(AxisTicks, MultiplesWithinARangeIncludeItsEndsWhenTheyAreMultiples) {
  EXPECT_EQ(MultiplesWithin(0, 1, {2, -1}).values, (std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1}));
  EXPECT_EQ(MultiplesWithin(11200, 12200, {2, 2}).values,
            (std::vector<double>{11200, 11400, 11600, 11800, 12000, 12200}));
  EXPECT_EQ(MultiplesWithin(10.5, 20.25, {5, 0}).values, (std::vector<double>{15, 20}));
  // No multiple of 0.2 lies between 0.21 and 0.39, so the list is empty.
  EXPECT_EQ(MultiplesWithin(0.21, 0.39, {2, -1}).values, (std::vector<double>{}));
}

}  // namespace
}  // namespace tesselo
