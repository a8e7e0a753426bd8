// Segmenting a signal by a grammar: every letter path and placement searched plainly on small
// signals, a word's grammar against the word's own placement, a rhythm recovered, threads, and
// the refusals.
#include "experiment/segmentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "estimation/memory_budget.h"
#include "support/experiment_setup.h"
#include "support/held_samples.h"

namespace tesselo {
namespace {

using Letters = std::vector<int>;
// Marks that no allowed sequence exists. Any real total is smaller, so std::min in Walk replaces
// it at the first sequence that reaches an end.
constexpr Int64 kNone = std::numeric_limits<Int64>::max();

// Builds a grammar that takes the word's letters in order, each as a run. It begins on the first
// letter and ends on the last, and each letter may repeat or pass to the next: {2, 1, 3} gives
// 2-2, 2-1, 1-1, 1-3 and 3-3. The empty distance fields leave the task's T_min..T_max in force.
Grammar Straight(const Letters& word) {
  Grammar grammar;
  grammar.starts.push_back({word.front(), {}});
  grammar.ends.push_back({word.back(), {}});
  for (std::size_t e = 0; e < word.size(); ++e) {
    grammar.transitions.push_back({word[e], word[e], {}, {}, {}});
    if (e + 1 < word.size()) grammar.transitions.push_back({word[e], word[e + 1], {}, {}, {}});
  }
  return grammar;
}

// The plain search: every sequence of fragments the grammar allows, each fragment with the best
// gain (the lowest of equal costs), costs whole numbers in units of 1 / D^2.
class PlainSearch {
 public:
  // Holds the task by reference, so the task must outlive the search, and keeps a copy of the
  // bounds. The test passes the bounds that Segment reports, so the window defaults are resolved
  // as Segment resolved them.
  PlainSearch(const SegmentationTask& task, const SegmentationBounds& bounds)
      : task_(task), b_(bounds) {}

  // The cost of letter l at p with the gain of index i.
  Int64 Cost(int l, int p, int i) const {
    const Letters& w = (*task_.letters)[l - 1];
    const Int64 k = task_.gains.Numerator(i);
    const Int64 D = task_.gains.denominator;
    Int64 cost = 0;
    // With gain g = k / D, each sample adds (g*w - x)^2 - x^2 = g^2 w^2 - 2 g w x, multiplied by
    // D^2 so that it stays whole. For D = 1, k = 1, w = {10, -10} and x = {10, -10} this gives 100
    // - 200 + 100 - 200 = -200.
    for (int j = 0; j < b_.q; ++j)
      cost += k * k * w[j] * w[j] - 2 * k * D * w[j] * task_.observation[p + j];
    return cost;
  }
  int BestGain(int l, int p) const {
    // The strict < keeps the lowest index among equal costs.
    int best = 0;
    for (int i = 1; i < task_.gains.count; ++i)
      if (Cost(l, p, i) < Cost(l, p, best)) best = i;
    return best;
  }

  // The least total cost of any sequence; kNone when none fits.
  Int64 Least() const {
    // Tries every letter that may begin at every start from 0 to min(A+, B), and walks all
    // continuations from each.
    Int64 least = kNone;
    for (const GrammarLetter& start : task_.grammar.starts)
      for (int p = 0; p <= std::min(b_.A_plus, b_.B); ++p) Walk(start.letter, p, 0, least);
    return least;
  }

  // Whether the fragments form a sequence the grammar allows within the bounds.
  bool Allows(const std::vector<SegmentFragment>& f) const {
    // The first fragment must be a beginning letter at or before A+. The last must be an ending
    // letter starting in B-..B. Every neighbouring pair needs a transition whose distance range
    // includes their gap.
    if (f.empty() || !Begins(f.front().letter) || f.front().start > b_.A_plus) return false;
    if (!Ends(f.back().letter) || f.back().start < b_.B_minus || f.back().start > b_.B)
      return false;
    for (std::size_t i = 1; i < f.size(); ++i)
      if (!Leads(f[i - 1].letter, f[i].letter, f[i].start - f[i - 1].start)) return false;
    return true;
  }

 private:
  bool Begins(int l) const {
    return std::ranges::any_of(task_.grammar.starts, [&](auto& s) { return s.letter == l; });
  }
  bool Ends(int l) const {
    return std::ranges::any_of(task_.grammar.ends, [&](auto& s) { return s.letter == l; });
  }
  // A transition's own T_min and T_max replace the bounds'. A pause can only raise the upper
  // distance: with T_max 5 and pause 9 the range goes up to 9, and with pause 3 it stays at 5.
  std::pair<int, int> Distances(const LetterTransition& t) const {
    const int hi = t.T_max.value_or(b_.T_max);
    return {t.T_min.value_or(b_.T_min), std::max(hi, b_.pause.value_or(hi))};
  }
  bool Leads(int from, int to, int distance) const {
    return std::ranges::any_of(task_.grammar.transitions, [&](const LetterTransition& t) {
      const auto [lo, hi] = Distances(t);
      return t.from == from && t.to == to && distance >= lo && distance <= hi;
    });
  }
  // Searches depth first over every continuation, adding this fragment's best-gain cost. It
  // records the total when the letter may end at or after B-, and it keeps going, because a
  // sequence may pass through an ending letter. Next starts run from p + lo to p + hi, cut at B.
  // The number of paths grows quickly with N, which is why the grammar table uses signals of 20 to
  // 26 samples.
  void Walk(int l, int p, Int64 before, Int64& least) const {
    const Int64 sum = before + Cost(l, p, BestGain(l, p));
    if (Ends(l) && p >= b_.B_minus) least = std::min(least, sum);
    for (const LetterTransition& t : task_.grammar.transitions) {
      if (t.from != l) continue;
      const auto [lo, hi] = Distances(t);
      for (int s = p + lo; s <= std::min(p + hi, b_.B); ++s) Walk(t.to, s, sum, least);
    }
  }

  const SegmentationTask& task_;
  SegmentationBounds b_;
};

// Two letters and 24 samples by default. Gains, pause and windows stay unset unless a case names
// them, so Segment chooses them.
struct GrammarCase {
  std::string name;
  int letters = 2;
  int N = 24;
  std::function<Grammar()> grammar;
  GainGrid gains{};
  std::optional<int> pause{};
  std::optional<int> A_plus{};
  std::optional<int> B_minus{};
};

void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

// Builds a small task that a seed reproduces: letters of q = 2 samples and a signal, all drawn
// from -6..6. T_min is 3 and T_max is 5; T_min above q keeps fragments from overlapping.
SegmentationTask SmallTask(const GrammarCase& c, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> sample(-6, 6);
  SegmentationTask task;
  task.letters.emplace(c.letters, Letters(2));
  for (Letters& letter : *task.letters)
    for (int& s : letter) s = sample(random);
  std::vector<int> x(c.N);
  for (int& s : x) s = sample(random);
  task.observation = Held(std::move(x));
  task.grammar = c.grammar();
  task.bounds = {3, 5, c.A_plus, c.B_minus};
  task.gains = c.gains;
  task.pause = c.pause;
  return task;
}

class GrammarTable : public ::testing::TestWithParam<GrammarCase> {};

// The least cost of every sequence the grammar allows, found by the programme for a sequence
// the grammar allows, each fragment with its best gain and its own cost.
TEST_P(GrammarTable, FindsTheLeastCostOfThePlainSearch) {
  const GrammarCase& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    SegmentationTask task = SmallTask(c, seed);
    // Seeds alternate between one and two workers, so threading meets the same expectations.
    task.estimation.workers = 1 + static_cast<int>(seed % 2);
    const Segmentation found = Segment(task);
    const PlainSearch plain(task, found.bounds);
    // Costs are whole numbers in units of 1 / D^2. Dividing the same integer by the same double
    // gives an exactly equal value, hence EXPECT_EQ.
    const double unit = static_cast<double>(task.gains.denominator) * task.gains.denominator;
    EXPECT_EQ(found.totalCost, static_cast<double>(plain.Least()) / unit);
    // The least cost alone is not enough: the returned sequence itself must be one that the
    // grammar and bounds allow.
    EXPECT_TRUE(plain.Allows(found.fragments));
    double sum = 0;
    for (const SegmentFragment& f : found.fragments) {
      // Each fragment must carry the plain search's best gain, the lowest index on ties, and that
      // gain's cost.
      const int best = plain.BestGain(f.letter, f.start);
      EXPECT_EQ(f.gain, task.gains.Value(best)) << "fragment at " << f.start;
      EXPECT_EQ(f.cost, static_cast<double>(plain.Cost(f.letter, f.start, best)) / unit);
      sum += f.cost;
    }
    // Here the comparison is DOUBLE_EQ, because summing the fragment costs in doubles may round
    // differently from the total.
    EXPECT_DOUBLE_EQ(sum, found.totalCost);
  }
}

// Begins with 1, may end on either letter and has no self transitions, so the letters strictly
// alternate.
Grammar Alternating() {
  Grammar g;
  g.starts = {{1, {}}};
  g.ends = {{1, {}}, {2, {}}};
  g.transitions = {{1, 2, {}, {}, {}}, {2, 1, {}, {}, {}}};
  return g;
}

// Letter 2 follows letter 1 soon, letter 1 follows letter 2 late; letter 3 only ends.
Grammar OwnDistances() {
  // Transition 2-1 asks for 5..6, above the case's T_max of 5, which tests that a transition's own
  // range overrides the bounds. Letter 3 has no transition out, so every walk stops there.
  Grammar g;
  g.starts = {{1, {}}, {2, {}}};
  g.ends = {{3, {}}};
  g.transitions = {
      {1, 1, {}, {}, {}}, {1, 2, 3, 3, {}}, {2, 1, 5, 6, {}}, {2, 3, {}, {}, {}}, {1, 3, 4, 4, {}}};
  return g;
}

// Fields in order: name, letters, N, grammar, gains, pause, A+ and B-. A pause of 9 widens every
// default range to 3..9. NarrowWindows allows first starts only in 0..1 and last starts only from
// 21.
INSTANTIATE_TEST_SUITE_P(
    Grammars, GrammarTable,
    ::testing::Values(
        GrammarCase{"Word", 3, 24,
                    [] {
                      // Three letters, so the alphabet holds letter 3 of the word.
                      return Straight({2, 1, 3});
                    }},
        GrammarCase{"Any", 2, 24, [] { return Grammar::Complete(2); }},
        GrammarCase{"AnyOfThree", 3, 20, [] { return Grammar::Complete(3); }},
        GrammarCase{"Alternating", 2, 24, Alternating},
        GrammarCase{"OwnDistances", 3, 24, OwnDistances},
        GrammarCase{"Gains", 2, 22, [] { return Grammar::Complete(2); }, GainGrid{4, 2, 1, 7}},
        GrammarCase{"UnevenGains", 2, 22, [] { return Grammar::Complete(2); },
                    GainGrid{10, 3, 7, 3}},
        GrammarCase{"Pause", 2, 26, [] { return Grammar::Complete(2); }, {}, 9},
        GrammarCase{"PauseAndGains", 2, 22, Alternating, GainGrid{2, 1, 1, 4}, 8},
        GrammarCase{"NarrowWindows", 2, 24, [] { return Grammar::Complete(2); }, {}, {}, 1, 21}),
    [](const auto& info) { return info.param.name; });

// A word's grammar, each letter going on as a series, places the word as the dictionary's
// search does, fragment for fragment and to the unit of cost.
TEST(Segmentation, PlacesAWordsGrammarAsTheWordSearch) {
  // Words of one to six letters, placed on simulated runs at three values of sigma.
  const std::vector<Letters> words = {{3, 11, 16}, {5, 18, 21}, {7}, {1, 2, 3, 4, 5, 6}};
  for (const double sigma : {0.0, 60.0, 400.0})
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      const SeriesModel run = test_support::Experiment(test_support::SeriesBounds::Preset(1000),
                                                       words, 1 + seed % 3, seed, sigma);
      // The span views the run's samples, and both tasks read it while run lives in this
      // iteration.
      const std::span<const int> x = Held(run.observable.samples);
      for (const Letters& word : words) {
        SCOPED_TRACE(::testing::Message() << "sigma " << sigma << ", seed " << seed << ", word "
                                          << word.size() << " letters from " << word[0]);
        // No fragment count is given, so the word search runs with the count unknown, like a
        // grammar that fixes no count.
        RecognitionTask byWord;
        byWord.observation = x;
        byWord.words = {word};
        SeriesModel m;
        const Recognition recognised = Recognize(m, byWord);
        SegmentationTask byGrammar;
        byGrammar.observation = x;
        byGrammar.grammar = Straight(word);
        const Segmentation found = Segment(byGrammar);
        // Word numbers start at 1, and the one-word dictionary holds only word 1. Its cost must
        // match the grammar's total to the unit.
        EXPECT_EQ(found.totalCost, static_cast<double>(*recognised.costs[1]));
        std::vector<int> starts;
        for (const SegmentFragment& f : found.fragments) starts.push_back(f.start);
        // The grammar's starts must equal the starts the word search recorded, fragment for
        // fragment.
        EXPECT_EQ(starts, std::vector<int>(m.estimation.RecordedStarts().begin(),
                                           m.estimation.RecordedStarts().end()));
        ASSERT_EQ(found.series.size(), word.size());
        for (std::size_t e = 0; e < word.size(); ++e) {
          EXPECT_EQ(found.series[e].letter, word[e]);
          // seriesEnds is numbered from 1, hence e + 1 for series e.
          EXPECT_EQ(found.series[e].last, m.estimation.seriesEnds[e + 1]);
        }
        // The residual sum of squares and both noise ratios must match too, so the two searches
        // describe the same estimate.
        EXPECT_EQ(found.residualSumOfSquares, static_cast<double>(recognised.residualSumOfSquares));
        EXPECT_EQ(found.ratios.all, recognised.ratios.all);
        EXPECT_EQ(found.ratios.fragments, recognised.ratios.fragments);
      }
    }
}

// Two letters of 20 samples in a rhythm that changes, each beat with its own gain, and a long
// pause: at low noise every start, letter and gain comes back.
TEST(Segmentation, RecoversAKnownRhythm) {
  std::mt19937 random(5);
  SegmentationTask task;
  task.letters.emplace();
  Letters normal(20);
  Letters premature(20);
  for (int j = 0; j < 20; ++j) {
    // A positive half sine with peak 1000 and a negative full sine with peak 800, each 20 samples
    // long.
    normal[j] = static_cast<int>(std::lround(1000 * std::sin(j * 3.14159 / 19)));
    premature[j] = static_cast<int>(std::lround(-800 * std::sin(j * 6.28318 / 19)));
  }
  *task.letters = {normal, premature};
  // Thirteen beats whose runs of equal letters form 7 series: 111, 2, 11, 22, 111, 2, 1.
  const Letters rhythm = {1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 2, 1};
  // Each beat's gain in tenths, from 0.8 to 1.2, inside the grid of 0.5..1.5 set below.
  const std::vector<int> tenths = {10, 9, 11, 12, 8, 10, 10, 9, 11, 12, 10, 8, 9};
  std::vector<int> x(1200, 0);
  std::vector<SegmentFragment> hidden;
  int start = 17;
  for (std::size_t k = 0; k < rhythm.size(); ++k) {
    const Letters& letter = (*task.letters)[rhythm[k] - 1];
    for (int j = 0; j < 20; ++j)
      x[start + j] = static_cast<int>(std::lround(letter[j] * tenths[k] / 10.0));
    // The cost of 0 is never compared; only start, letter and gain are checked.
    hidden.push_back({start, rhythm[k], tenths[k] / 10.0, 0});
    // Gaps of 50..70 match the bounds. After the seventh beat a gap of 400 exceeds T_max and is
    // reachable only through the pause of 450.
    start += k == 6 ? 400 : std::uniform_int_distribution<int>(50, 70)(random);
  }
  std::normal_distribution<double> noise(0, 20);
  for (int& s : x) s += static_cast<int>(std::lround(noise(random)));
  // The last letter ends at its start + 20, which leaves 20 samples after it.
  const int N = hidden.back().start + 40;
  x.resize(N);
  task.observation = Held(std::move(x));
  task.grammar = Grammar::Complete(2);
  // A+ = 20 admits the first start at 17. B- = N - 60 is the last start minus 20, so the last beat
  // lies in its window.
  task.bounds = {50, 70, 20, N - 60};
  task.gains = {10, 5, 1, 11};  // 0.5..1.5 by 0.1
  task.pause = 450;
  const Segmentation found = Segment(task);
  ASSERT_EQ(found.fragments.size(), hidden.size());
  for (std::size_t k = 0; k < hidden.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "fragment " << k + 1);
    EXPECT_EQ(found.fragments[k].start, hidden[k].start);
    EXPECT_EQ(found.fragments[k].letter, hidden[k].letter);
    EXPECT_DOUBLE_EQ(found.fragments[k].gain, hidden[k].gain);
  }
  // series[3] is the fourth series: the two premature beats 7 and 8, numbered from 1. The
  // 400-sample pause lies between them, so a series continues across it.
  EXPECT_EQ(found.series.size(), 7u);
  EXPECT_EQ(found.series[3].letter, 2);
  EXPECT_EQ(found.series[3].first, 7);
  EXPECT_EQ(found.series[3].last, 8);
}

// The result does not depend on how many threads compute the letters' costs.
TEST(Segmentation, SameForAnyNumberOfThreads) {
  // A long signal of five letters with five gains. The result at the default worker count is the
  // reference for 2 and 4 workers.
  GrammarCase c{"Large", 5, 600'000, [] { return Grammar::Complete(5); }, GainGrid{10, 8, 1, 5}};
  SegmentationTask task = SmallTask(c, 9);
  task.bounds = {3, 9, std::nullopt, std::nullopt};
  task.pause = 20;
  const Segmentation one = Segment(task);
  for (const int workers : {2, 4}) {
    task.estimation.workers = workers;
    const Segmentation many = Segment(task);
    EXPECT_EQ(many.fragments, one.fragments);
    EXPECT_EQ(many.totalCost, one.totalCost);
  }
}

TEST(Segmentation, RefusesTablesBeyondTheMemoryLimit) {
  GrammarCase c{"Limited", 2, 100'000, [] { return Grammar::Complete(2); }};
  SegmentationTask task = SmallTask(c, 1);
  // The limit is 1 MiB for 100,000 samples. The test expects the need to exceed 2 * 100,000 * 8 =
  // 1,600,000 bytes, which is above the limit of 1,048,576.
  task.estimation.memoryLimit = 1 << 20;
  try {
    Segment(task);
    FAIL() << "segmented beyond the limit";
  } catch (const EstimationMemoryError& error) {
    EXPECT_GT(error.Shortfall().needed, 2 * 100'000 * 8);
    EXPECT_EQ(error.Shortfall().limit, 1 << 20);
  }
}

// Each case edits the base task and gives a phrase that the refusal message must contain.
struct RefusalCase {
  std::string name;
  std::function<void(SegmentationTask&)> change;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheRuleThatFails) {
  // The base task has two letters of 2 samples, 24 samples of signal, every transition allowed,
  // and seed 3.
  SegmentationTask task = SmallTask({"Base", 2, 24, [] { return Grammar::Complete(2); }}, 3);
  GetParam().change(task);
  try {
    Segment(task);
    FAIL() << "not refused";
  } catch (const RecognitionRefusal& refusal) {
    // This is a substring match, so the message may carry more than the expected phrase.
    EXPECT_NE(std::string(refusal.what()).find(GetParam().message), std::string::npos)
        << refusal.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grammars, Refusals,
    ::testing::Values(
        RefusalCase{"UnknownLetter",
                    [](SegmentationTask& t) {
                      // A transition's last field is its source location, which prefixes the
                      // message.
                      t.grammar.transitions[1] = {1, 3, {}, {}, "g.txt:4"};
                    },
                    "g.txt:4: letter 3 is not in the alphabet of 2 letters"},
        RefusalCase{"UnknownStart",
                    [](SegmentationTask& t) {
                      // Letters are numbered from 1, so 0 is outside the alphabet.
                      t.grammar.starts = {{0, "g.txt:1"}};
                    },
                    "g.txt:1: letter 0 is not in the alphabet"},
        RefusalCase{"OverlappingFragments",
                    [](SegmentationTask& t) {
                      // A distance of 2 equals q = 2, so neighbouring fragments would overlap.
                      t.grammar.transitions[0] = {1, 1, 2, 5, "g.txt:2"};
                    },
                    "g.txt:2: T_min = 2 must exceed the letters' length q = 2"},
        RefusalCase{"EmptyDistances",
                    [](SegmentationTask& t) {
                      // The distance range 5..4 is empty.
                      t.grammar.transitions[0] = {1, 1, 5, 4, "g.txt:2"};
                    },
                    "g.txt:2: T_min = 5 exceeds T_max = 4"},
        RefusalCase{"NoStart", [](SegmentationTask& t) { t.grammar.starts.clear(); },
                    "no letter that may begin"},
        RefusalCase{"NoEnd", [](SegmentationTask& t) { t.grammar.ends.clear(); },
                    "no letter that may end"},
        RefusalCase{
            "NoPath",
            [](SegmentationTask& t) {
              // Letter 2 may end, but nothing leads to it from 1, and the only transition from 2
              // leaves it.
              t.grammar.starts = {{1, {}}};
              t.grammar.ends = {{2, {}}};
              t.grammar.transitions = {{1, 1, {}, {}, {}}, {2, 1, {}, {}, {}}};
            },
            "no path of the grammar leads from a letter that may begin to one that may end"},
        RefusalCase{"NoSequenceFits",
                    [](SegmentationTask& t) {
                      // With no self transitions, the only sequence is one 1 followed by one 2,
                      // 3..5 apart. The expected refusal shows that no such pair spans the start
                      // and end windows of 24 samples.
                      t.grammar.transitions = {{1, 2, {}, {}, {}}};
                      t.grammar.starts = {{1, {}}};
                      t.grammar.ends = {{2, {}}};
                    },
                    "no sequence of fragments fits the signal within the bounds"},
        RefusalCase{"ShorterThanALetter", [](SegmentationTask& t) { t.observation = Held({1}); },
                    "no sequence of fragments fits: the signal is shorter than a letter"},
        RefusalCase{"Bounds", [](SegmentationTask& t) { t.bounds.A_plus = 40; },
                    "the bounds are refused"},
        RefusalCase{"InexactSums",
                    [](SegmentationTask& t) {
                      // Read as the rhythm test's grid, this is a single gain of 1,000,000 /
                      // 1,000,000. Costs in units of 1 / D^2 then scale by 10^12, and with samples
                      // of 2,000,000 the refusal expects the sums to lose exactness.
                      t.gains = {1'000'000, 1'000'000, 1, 1};
                      t.observation = Held(std::vector<int>(24, 2'000'000));
                    },
                    "the samples are too large for exact sums"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tesselo
