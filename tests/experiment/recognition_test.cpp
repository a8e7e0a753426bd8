// Recognising a researcher's own signal: alphabets of other sizes and letter lengths against
// the literal estimation, and the refusals.
#include "experiment/recognition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "estimation/memory_budget.h"
#include "support/experiment_setup.h"
#include "support/held_samples.h"
#include "support/literal_estimation.h"

namespace tesselo {
namespace {

using Letters = std::vector<int>;

struct AlphabetCase {
  std::string name;
  int letters;
  int length;     // q
  int amplitude;  // letter samples lie in -amplitude..amplitude
  int N;
  int T_min;
  int T_max;
  int fragments;  // the known count
};

void PrintTo(const AlphabetCase& c, std::ostream* os) { *os << c.name; }

// A task with random letters and words; the observation holds the first word's letters at
// starts T_min..T_max apart from the first-start window on, each letter repeated, under
// Gaussian noise of a third of the amplitude.
RecognitionTask RandomTask(const AlphabetCase& c, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> sample(-c.amplitude, c.amplitude);
  std::uniform_int_distribution<int> letter(1, c.letters);
  std::uniform_int_distribution<int> length(1, 4);
  std::uniform_int_distribution<int> step(c.T_min, c.T_max);
  std::normal_distribution<double> noise(0, c.amplitude / 3.0);
  RecognitionTask task;
  task.letters.emplace(c.letters, Letters(c.length));
  for (Letters& samples : *task.letters)
    for (int& s : samples) s = sample(random);
  for (int w = 0; w < 5; ++w) {
    Letters& word = task.words.emplace_back(length(random));
    for (int& l : word) l = letter(random);
  }
  std::vector<int> observation(c.N, 0);
  const Letters& hidden = task.words.front();
  int start = std::uniform_int_distribution<int>(0, c.T_max - c.length)(random);
  for (int k = 0; start + c.length <= c.N; ++k, start += step(random)) {
    const Letters& shape =
        (*task.letters)[hidden[std::min<std::size_t>(k / 2, hidden.size() - 1)] - 1];
    for (int j = 0; j < c.length; ++j) observation[start + j] = shape[j];
  }
  for (int& x : observation) x += static_cast<int>(std::lround(noise(random)));
  task.observation = Held(std::move(observation));
  task.bounds = {c.T_min, c.T_max, std::nullopt, std::nullopt};
  return task;
}

std::vector<int> Used(const std::vector<int>& entries, int count) {
  return {entries.begin(), entries.begin() + std::min<int>(count + 1, entries.size())};
}

class CustomAlphabet : public ::testing::TestWithParam<AlphabetCase> {};

// Every word's cost, the word found and its placement, in both count modes and with the
// words shared out among threads, as the literal programmes find them.
TEST_P(CustomAlphabet, MatchesTheLiteralEstimation) {
  const AlphabetCase& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    for (const bool known : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << (known ? ", known" : ", unknown"));
      RecognitionTask task = RandomTask(c, seed);
      if (known) task.fragments = c.fragments;
      task.estimation.workers = 1 + static_cast<int>(seed % 3);
      SeriesModel m;
      const Recognition found = Recognize(m, task);
      const CountMode mode = known ? CountMode::kKnown : CountMode::kUnknown;
      EXPECT_EQ(found.count, mode);
      ASSERT_EQ(m.alphabet->AlSize, c.letters);
      ASSERT_EQ(m.q, c.length);

      SeriesModel::WordCosts expectedCosts(task.words.size() + 1);
      for (int w = 1; w <= m.words->count; ++w) {
        const Word& word = m.words->words[w];
        if (word.length > (known ? m.M : m.M_max)) continue;
        expectedCosts[w] = known ? test_support::literal::PlaceKnownCount(m, word, *m.alphabet).cost
                                 : test_support::literal::DividePattern(m, word, *m.alphabet).cost;
      }
      EXPECT_EQ(found.costs, expectedCosts);
      const test_support::literal::FoundWord expected =
          test_support::literal::FindWord(m, *m.alphabet, mode);
      ASSERT_EQ(found.foundWord, expected.number);
      EXPECT_EQ(Used(m.estimation.starts, m.estimation.count), expected.placement.starts);
      EXPECT_EQ(Used(m.estimation.seriesEnds, static_cast<int>(found.seriesLetters.size())),
                expected.placement.seriesEnds);
      EXPECT_EQ(found.seriesLetters, task.words[found.foundWord - 1]);
      EXPECT_EQ(found.ranking.front().word, found.foundWord);

      // The cost is the squared distance to the estimate less the observation's energy.
      Int64 energy = 0;
      for (const int x : task.observation) energy += Int64{x} * x;
      EXPECT_EQ(found.residualSumOfSquares, energy + expected.placement.cost);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Alphabets, CustomAlphabet,
    ::testing::Values(AlphabetCase{"ThreeLettersOfTwo", 3, 2, 5, 60, 3, 9, 9},
                      AlphabetCase{"SevenLettersOfFive", 7, 5, 1000, 150, 8, 20, 10},
                      AlphabetCase{"FortyLettersOfThirtyThree", 40, 33, 100000, 400, 40, 90, 6},
                      AlphabetCase{"NineHundredNinetyNineLetters", 999, 4, 50, 120, 6, 15, 12}),
    [](const auto& info) { return info.param.name; });

// The program's own letters and distances when the task names none, as the desktop program
// starts with them.
TEST(Recognition, TakesTheProgramsAlphabetByDefault) {
  RecognitionTask task;
  task.observation = Held(std::vector<int>(300, 0));
  task.words = {{3, 11}};
  SeriesModel m;
  PrepareRecognition(m, task);
  const Alphabet& start = test_support::StartAlphabet();
  ASSERT_EQ(m.alphabet->AlSize, 21);
  for (int l = 1; l <= 21; ++l) EXPECT_EQ(m.alphabet->letters[l].samples, start.letters[l].samples);
  // Bounds derived as a run derives them from N = 300: A+ = T_max - q, B- = N - T_max.
  EXPECT_EQ(m.T_min, 40);
  EXPECT_EQ(m.T_max, 135);
  EXPECT_EQ(m.N, 300);
  EXPECT_EQ(m.B, 280);
  EXPECT_EQ(m.A_plus, 115);
  EXPECT_EQ(m.B_minus, 165);
  EXPECT_EQ(m.M_max, 8);
}

// The ranking, the margin and ties: three words of one letter each, one of them twice, and a
// word longer than the count.
TEST(Recognition, RanksEveryWordAndKeepsTheEarlierOnEqualCosts) {
  RecognitionTask task;
  task.letters = {{{10, -10}, {-10, 10}}};
  task.observation = Held({0, 0, 10, -10, 0, 0, 0, 0, 0, 0});  // starts 2 and 6 alone fit
  task.words = {{2}, {1}, {1}, {1, 2, 1}};
  task.bounds = {3, 4, std::nullopt, std::nullopt};
  task.fragments = 2;  // too few for the three-letter word
  SeriesModel m;
  const Recognition found = Recognize(m, task);
  EXPECT_EQ(found.foundWord, 2);
  ASSERT_EQ(found.ranking.size(), 3u);
  EXPECT_EQ(found.ranking[0].word, 2);
  EXPECT_EQ(found.ranking[1].word, 3);
  EXPECT_EQ(found.ranking[2].word, 1);
  EXPECT_EQ(found.ranking[0].cost, 0);
  EXPECT_EQ(found.ranking[2].cost, 800);
  EXPECT_EQ(found.margin, 0);
  EXPECT_FALSE(found.costs[4].has_value());
}

struct RefusalCase {
  std::string name;
  RecognitionTask task;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

RecognitionTask Plain(int N, std::optional<int> fragments = std::nullopt) {
  RecognitionTask task;
  task.observation = Held(std::vector<int>(N, 0));
  task.words = {{3, 11}, {5}};
  task.bounds = {40, 135, std::nullopt, std::nullopt};
  task.fragments = fragments;
  return task;
}

RecognitionTask WithSamples(RecognitionTask task, int letter, int observed) {
  task.letters = {{{letter, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0}}};
  std::vector<int> samples(task.observation.begin(), task.observation.end());
  samples.back() = observed;
  task.observation = Held(std::move(samples));
  return task;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheFailingCondition) {
  SeriesModel m;
  try {
    Recognize(m, GetParam().task);
    FAIL() << "accepted";
  } catch (const RecognitionRefusal& refusal) {
    EXPECT_EQ(refusal.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, Refusal,
    ::testing::Values(
        RefusalCase{"ShorterThanALetter", Plain(19),
                    "the observation has 19 samples, fewer than a letter's 20"},
        RefusalCase{"TooShortForTheBounds", Plain(100),
                    "the bounds are refused: A+ = 115 must be within 0..B = 0..80"},
        RefusalCase{"TMinNotAboveQ",
                    [] {
                      RecognitionTask t = Plain(300);
                      t.bounds.T_min = 20;
                      return t;
                    }(),
                    "the bounds are refused: T_min = 20 must be greater than the fragment "
                    "length q = 20 and at most B = 280"},
        RefusalCase{"CountBeyondTheBounds", Plain(300, 9),
                    "no placement of 9 fragments fits the bounds; the counts that fit are 2..8"},
        RefusalCase{"CountZero", Plain(300, 0),
                    "no placement of 0 fragments fits the bounds; the counts that fit are 2..8"},
        RefusalCase{"NoWordAsShortAsTheCount",
                    [] {
                      RecognitionTask t = Plain(300, 2);
                      t.words = {{1, 2, 3}};
                      return t;
                    }(),
                    "no word of the dictionary can be placed in the observation within the "
                    "bounds as 2 fragments"},
        RefusalCase{"SamplesTooLarge", WithSamples(Plain(300), 2'000'000'000, 200'000'000),
                    "the samples are too large for exact sums: N * (W + X)^2 with N = 300, the "
                    "letters' greatest magnitude W = 2000000000 and the observation's X = "
                    "200000000 exceeds 2^63 - 1 (and W + X must be at most 2^31 - 1); scale "
                    "them down (scale)"},
        RefusalCase{"SquaresTooLarge", WithSamples(Plain(300), 100'000'000, 100'000'000),
                    "the samples are too large for exact sums: N * (W + X)^2 with N = 300, the "
                    "letters' greatest magnitude W = 100000000 and the observation's X = "
                    "100000000 exceeds 2^63 - 1 (and W + X must be at most 2^31 - 1); scale "
                    "them down (scale)"}),
    [](const auto& info) { return info.param.name; });

// At the bound itself the sums are exact: the largest accepted magnitude for N = 300.
TEST(Recognition, SamplesAtTheMagnitudeBoundAreRecognisedExactly) {
  RecognitionTask task = WithSamples(Plain(300), 87'000'000, 88'000'000);
  task.bounds.T_min = 3;
  task.bounds.T_max = 290;
  task.words = {{1}};
  SeriesModel m;
  const Recognition found = Recognize(m, task);
  EXPECT_EQ(found.foundWord, 1);
  const Placement expected =
      test_support::literal::DividePattern(m, m.words->words[1], *m.alphabet);
  EXPECT_EQ(found.costs[1], expected.cost);
}

// A stop requested before the word search ends it before the first word, with no estimate
// left in the model, in either count mode.
TEST(Recognition, AStopRequestEndsTheWordSearch) {
  for (const bool known : {false, true}) {
    RecognitionTask task = Plain(2000, known ? std::optional<int>(20) : std::nullopt);
    task.words = {{3}, {5}, {7}, {9}};
    StopFlag stop;
    task.estimation.stop = &stop;
    stop.Request();
    SeriesModel m;
    EXPECT_THROW(Recognize(m, task), WorkStopped) << known;
    EXPECT_EQ(m.estimation.count, 0) << known;
  }
}

// The tables are measured against the budget before anything is placed.
TEST(Recognition, RefusesTablesBeyondTheMemoryBudget) {
  RecognitionTask task = Plain(20000);
  task.estimation.memoryLimit = Int64{1} << 16;
  SeriesModel m;
  try {
    Recognize(m, task);
    FAIL() << "accepted";
  } catch (const EstimationMemoryError& error) {
    EXPECT_GT(error.Shortfall().needed, Int64{1} << 16);
    EXPECT_EQ(error.Shortfall().limit, Int64{1} << 16);
  }
}

}  // namespace
}  // namespace tesselo
