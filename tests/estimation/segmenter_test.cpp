// The grammar's programme against its plain form: whole placements, gains and costs alike, on
// signals of small samples where equal costs abound, so that the choice among equals is tested
// too; with shared windows, windows of their own, gains and pauses, on one thread and several.
#include "estimation/segmenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/literal_segmentation.h"

namespace tesselo {
namespace {

struct ProgrammeCase {
  std::string name;
  int letters = 3;
  int q = 4;
  int amplitude = 1;  // samples in -amplitude..amplitude: small ones tie often
  int N = 1500;
  bool complete = true;  // every arc, at the common distances; else random arcs and distances
  GainGrid gains{};
  int pause = 0;  // widens every arc's T_max to it when greater
};

void PrintTo(const ProgrammeCase& c, std::ostream* os) { *os << c.name; }

struct Made {
  Alphabet alphabet;
  std::vector<int> x;
  GrammarProgramme programme;
};

void MakeProgramme(const ProgrammeCase& c, std::uint32_t seed, Made& made) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> sample(-c.amplitude, c.amplitude);
  std::vector<std::vector<int>> letters(c.letters, std::vector<int>(c.q));
  for (auto& letter : letters)
    for (int& s : letter) s = sample(random);
  made.alphabet.Assign(letters);
  made.x.resize(c.N);
  for (int& s : made.x) s = sample(random) + sample(random);
  GrammarProgramme& g = made.programme;
  g.observation = made.x;
  g.alphabet = &made.alphabet;
  g.A_plus = 12;
  g.B_minus = c.N - c.q - 12;
  g.gains = c.gains;
  std::bernoulli_distribution coin(0.5);
  std::uniform_int_distribution<int> low(c.q + 1, c.q + 4);
  for (int l = 1; l <= c.letters; ++l) {
    if (l == 1 || coin(random)) g.beginning.push_back(l);
    if (l == c.letters || coin(random)) g.ending.push_back(l);
    for (int to = 1; to <= c.letters; ++to) {
      if (!c.complete && !coin(random)) continue;
      const int T_min = c.complete ? c.q + 1 : low(random);
      const int T_max = T_min + (c.complete ? 6 : low(random) - c.q);
      g.arcs.push_back({l, to, T_min, std::max(T_max, c.pause)});
    }
  }
}

class Programme : public ::testing::TestWithParam<ProgrammeCase> {};

TEST_P(Programme, PlacesAsThePlainForm) {
  const ProgrammeCase& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Made made;
    MakeProgramme(c, seed, made);
    const GrammarPlacement expected = test_support::literal::PlaceByGrammar(made.programme);
    for (const int workers : {1, 3}) {
      EstimationSettings settings;
      settings.workers = workers;
      const GrammarPlacement found = PlaceByGrammar(made.programme, settings);
      ASSERT_EQ(found.found, expected.found);
      EXPECT_EQ(found.cost, expected.cost);
      EXPECT_EQ(found.starts, expected.starts);
      EXPECT_EQ(found.letters, expected.letters);
      EXPECT_EQ(found.gainIndices, expected.gainIndices);
      EXPECT_EQ(found.costs, expected.costs);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grammars, Programme,
    ::testing::Values(ProgrammeCase{"CompleteSharesItsWindow"},
                      ProgrammeCase{"OwnArcsAndDistances", 4, 4, 1, 1500, false},
                      ProgrammeCase{"LargerSamples", 3, 6, 40, 2000, false},
                      ProgrammeCase{"Gains", 3, 4, 2, 1200, true, GainGrid{4, 1, 1, 9}},
                      ProgrammeCase{"GainsOfOwnArcs", 3, 5, 3, 1200, false, GainGrid{10, 5, 3, 6}},
                      ProgrammeCase{"Pause", 3, 4, 1, 1500, true, {}, 30},
                      ProgrammeCase{"PauseOfOwnArcs", 2, 4, 1, 1500, false, {}, 25}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tesselo
