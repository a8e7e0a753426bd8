// The segmentation's request: gains as whole numerators over one denominator, the pause, and the
// grammar from each of its sources.
#include "requests/segmentation_request.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "requests/refused.h"
#include "support/temp_files.h"

namespace tesselo {
namespace {

using test_support::RefusalOf;

struct GridCase {
  GainRange range;
  GainGrid grid;
};

// The least power of ten that makes the range whole, and the values up to the highest: a
// highest gain off the steps is not reached.
TEST(SegmentationRequest, ReadsGainsAsWholeNumeratorsOverOneDenominator) {
  const std::vector<GridCase> cases = {
      {{0.5, 2, 0.05}, {100, 50, 5, 31}},  {{1, 1, 1}, {1, 1, 1, 1}},
      {{0.3, 1.7, 0.7}, {10, 3, 7, 3}},    {{0.25, 1, 0.1}, {100, 25, 10, 8}},
      {{2, 8, 3}, {1, 2, 3, 3}},           {{0.000001, 0.000003, 0.000001}, {1000000, 1, 1, 3}},
      {{0.1, 100, 0.1}, {10, 1, 1, 1000}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.range.low << ":" << c.range.high << ":" << c.range.step);
    EXPECT_EQ(ReadGainRange(c.range), c.grid);
  }
  const auto refused = RefusalOf([] { ReadGainRange({0.1, 100.1, 0.1}); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->field, Field::kGain);
  EXPECT_EQ(test_support::PlainRule(*refused),
            "1001 gains, more than 1000: give a coarser step or a narrower range");
}

// The pause is measured against T_max, the program's own when none is given.
TEST(SegmentationRequest, ThePauseIsAtLeastTMax) {
  GivenSegmentation given;
  given.observation = std::string("-");
  given.pause = 135;
  EXPECT_EQ(ReadSegmentationRequest(given).pause, 135);
  given.pause = 134;
  EXPECT_TRUE(RefusalOf([&] { ReadSegmentationRequest(given); }));
  given.tmin = 30;
  given.tmax = 60;
  given.pause = 60;
  EXPECT_EQ(ReadSegmentationRequest(given).pause, 60);
}

TEST(SegmentationRequest, TakesTheGrammarFromEachSource) {
  test_support::TempFolder folder;
  test_support::Write(folder / "rules.txt", "start 2\nend 1\n2 -> 1\n");
  const std::vector<int> samples(50, 1);
  GivenSegmentation given;
  given.observation = std::span<const int>(samples);
  given.alphabet = std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}};
  given.tmin = 3;
  given.tmax = 6;
  std::istringstream none;

  SegmentationInput any = ReadSegmentationInput(ReadSegmentationRequest(given), none);
  EXPECT_EQ(any.task.grammar, Grammar::Complete(3));
  EXPECT_EQ(any.source.grammar, "any");

  given.grammar = folder / "rules.txt";
  const SegmentationInput file = ReadSegmentationInput(ReadSegmentationRequest(given), none);
  EXPECT_EQ(file.task.grammar.transitions,
            (std::vector<LetterTransition>{{2, 1, {}, {}, folder / "rules.txt:3"}}));
  EXPECT_EQ(file.source.grammar, folder / "rules.txt");

  Grammar held;
  held.starts = {{1, "start[0]"}};
  given.grammar = held;
  const SegmentationInput rules = ReadSegmentationInput(ReadSegmentationRequest(given), none);
  EXPECT_EQ(rules.task.grammar, held);
  EXPECT_EQ(rules.source.grammar, "rules");
}

}  // namespace
}  // namespace tesselo
