/*
 * Tests RunExperiment, which takes the typed dictionary into the series model, generates a series
 * from the words, adds noise to make the observation, and estimates which word the observation
 * holds. Each run is checked against a step-by-step replay from the test support with the same
 * seed, and the random source's state tells what the run drew. Refusals for no pattern, overlong
 * words or pattern, no layout, too little memory and a stop are checked to keep the last
 * experiment's sequences and estimate, with only the steps before the refusal applied. Other tests
 * cover a run split into prepare, generate and adopt on a copy, and the least memory a run needs.
 */
#include "experiment/experiment_run.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "estimation/memory_budget.h"
#include "experiment/parameter_checks.h"
#include "experiment/start_state.h"
#include "support/count_modes.h"
#include "support/experiment_setup.h"
#include "support/literal_estimation.h"

namespace tesselo {
namespace {

using test_support::Letters;
using test_support::SeriesBounds;

// Runs and their replays share this seed, so their draws line up.
constexpr std::uint32_t kSeed = 2718;
// With pattern 2, the pattern is {3, 11, 16}.
const std::vector<Letters> kDictionary = {{5, 18, 21}, {3, 11, 16}, {3, 16}};

// The model as the program starts, the random source seeded, and a dictionary to type.
class ExperimentRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToStartState(model);
    random.Seed(kSeed);
  }

  // One experiment on the model, as "Create" runs it.
  ExperimentOutcome Run(CountMode known, double noiseLevel, SeriesPreset preset,
                        const EstimationSettings& estimation = {}) {
    // Estimation settings default to none, so no memory limit or stop unless a test passes them.
    return RunExperiment(model, dictionary, random, {known, noiseLevel, preset}, estimation);
  }

  // Types the words into a fresh dictionary, each finished, and chooses the pattern (0: none).
  void Type(const std::vector<Letters>& words, int pattern) {
    dictionary = DicTable{};
    for (const Letters& word : words) dictionary.AddWord(word);
    if (pattern) dictionary.ChoosePattern(pattern);
  }

  SeriesModel model;
  DicTable dictionary;
  // Reseeded by SetUp, which loops call again so each case starts from the same stream.
  RandomSource random;
};

// What a run leaves of the last experiment, and the random source's next draw.
struct LastExperiment {
  int M;
  FragmentSequence unobservable;
  Sequence observable;
  Sequence noise;
  FragmentSequence estimation;

  explicit LastExperiment(const SeriesModel& m)
      : M(m.M),
        unobservable(m.unobservable),
        observable(m.observable),
        noise(m.noise),
        estimation(m.estimation) {}

  void ExpectKeptIn(const SeriesModel& m) const {
    EXPECT_EQ(m.M, M);
    EXPECT_EQ(m.unobservable.samples, unobservable.samples);
    EXPECT_EQ(m.unobservable.starts, unobservable.starts);
    EXPECT_EQ(m.unobservable.seriesEnds, unobservable.seriesEnds);
    EXPECT_EQ(m.unobservable.count, unobservable.count);
    EXPECT_EQ(m.unobservable.length, unobservable.length);
    EXPECT_EQ(m.observable.samples, observable.samples);
    EXPECT_EQ(m.observable.length, observable.length);
    EXPECT_EQ(m.noise.samples, noise.samples);
    EXPECT_EQ(m.noise.length, noise.length);
    EXPECT_EQ(m.estimation.samples, estimation.samples);
    EXPECT_EQ(m.estimation.starts, estimation.starts);
    EXPECT_EQ(m.estimation.seriesEnds, estimation.seriesEnds);
    EXPECT_EQ(m.estimation.count, estimation.count);
  }
};

// Compares the fragments' count, starts and series ends as well as the samples.
void ExpectSameSeries(const FragmentSequence& actual, const FragmentSequence& expected) {
  EXPECT_EQ(actual.count, expected.count);
  EXPECT_EQ(actual.starts, expected.starts);
  EXPECT_EQ(actual.seriesEnds, expected.seriesEnds);
  EXPECT_EQ(actual.samples, expected.samples);
}

TEST_F(ExperimentRun, GeneratesObservesAndFindsTheWordAsTheStepsDoOneByOne) {
  for (const CountMode known : kBothCountModes) {
    for (const int noise : {0, 60, 400}) {
      SCOPED_TRACE(testing::Message() << "known " << known << ", noise " << noise);
      // SetUp again restores the start state and the seed for each count mode and noise level.
      SetUp();
      Type(kDictionary, 2);
      // The run finishes this open word as word 4, so the replay is typed with {7} appended, and
      // MinLen becomes 1.
      dictionary.AddLetter(7, false);  // an open word: the run finishes it
      const ExperimentOutcome outcome = Run(known, noise, SeriesPreset::kStandard200);
      std::vector<Letters> typed = kDictionary;
      typed.push_back({7});
      RandomSource replayed;
      const SeriesModel replay =
          test_support::Experiment(SeriesBounds::Preset(200), typed, 2, kSeed, noise, &replayed);
      EXPECT_EQ(random.State(), replayed.State()) << "the run draws only in generation";
      const test_support::literal::FoundWord expected =
          test_support::literal::FindWord(replay, *model.alphabet, known);

      EXPECT_TRUE(outcome.presetApplied);
      EXPECT_FALSE(outcome.refusal.has_value());
      EXPECT_EQ(dictionary.WordOpen, 0);
      EXPECT_EQ(dictionary.MinLen, 1);
      EXPECT_EQ(model.noiseLevel, noise);
      EXPECT_EQ(model.PatNum, 2);
      // The model's word carries a 0 at index 0 before the letters 3, 11, 16.
      EXPECT_EQ(model.word->letters, (std::vector<int>{0, 3, 11, 16}));
      ASSERT_EQ(model.words->count, 4);
      EXPECT_EQ(model.words->maxLength, 3);
      EXPECT_EQ(model.words->words[4].letters, (std::vector<int>{0, 7}));
      EXPECT_EQ(model.M, replay.M);
      ExpectSameSeries(model.unobservable, replay.unobservable);
      EXPECT_EQ(model.noise.samples, replay.noise.samples);
      EXPECT_EQ(model.observable.samples, replay.observable.samples);
      if (noise == 0) {
        EXPECT_EQ(model.observable.samples, model.unobservable.samples);
      }

      EXPECT_EQ(outcome.foundWord, expected.number);
      EXPECT_EQ(model.estimation.count, expected.placement.Count());
      // Five costs: index 0 and one for each of the four words.
      EXPECT_EQ(outcome.wordCosts.size(), 5u);
      EXPECT_EQ(outcome.wordCosts[expected.number], expected.placement.cost);
      // Without noise the observation is the generated series, and the estimate finds the pattern,
      // word 2.
      if (noise == 0) {
        EXPECT_EQ(outcome.foundWord, 2);
      }
    }
  }
}

// The second run draws on from where the first stopped: replaying the first run and then
// generating once more from the same source must give the second run's series, and it differs from
// the first.
TEST_F(ExperimentRun, SuccessiveRunsContinueOneRandomStream) {
  Type(kDictionary, 1);
  Run(CountMode::kKnown, 30, SeriesPreset::kStandard600);
  const FragmentSequence first = model.unobservable;
  Run(CountMode::kKnown, 30, SeriesPreset::kStandard600);

  RandomSource replayed;
  SeriesModel replay =
      test_support::Experiment(SeriesBounds::Preset(600), kDictionary, 1, kSeed, 30, &replayed);
  ExpectSameSeries(first, replay.unobservable);
  replay.Generate(*model.alphabet, replayed);
  replay.observable.MakeObservation(30, replay.unobservable, replay.noise, replayed);
  ExpectSameSeries(model.unobservable, replay.unobservable);
  EXPECT_EQ(model.observable.samples, replay.observable.samples);
  EXPECT_NE(model.unobservable.samples, first.samples);
}

// Which steps a refused run got through before it stopped.
enum class Stage { BeforeCopy, AfterCopy, AfterPatNum };

// A refused run's inputs, its expected refusal, and how far it got; stage says which model fields
// it already replaced.
struct RefusedRun {
  const char* what;
  std::vector<Letters> words;
  int pattern;
  SeriesPreset params;
  RefusalKind kind;
  Stage stage;
  int N;  // the model's length afterwards
};

// The preset is applied before any refusal: kStandard600 sets N to 600 even on an empty
// dictionary, while kAnother keeps the 200 of the run before.
const RefusedRun kRefusals[] = {
    {"empty dictionary",
     {},
     0,
     SeriesPreset::kStandard600,
     RefusalKind::kNoPattern,
     Stage::BeforeCopy,
     600},
    {"two words, no pattern",
     {{1}, {2}},
     0,
     SeriesPreset::kAnother,
     RefusalKind::kNoPattern,
     Stage::BeforeCopy,
     200},
    {"every word longer than M_max = 5",
     {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7}},
     1,
     SeriesPreset::kStandard200,
     RefusalKind::kWordsTooLong,
     Stage::AfterCopy,
     200},
    {"pattern longer than M_max = 5",
     {{1, 2, 3, 4, 5, 6}, {4}},
     1,
     SeriesPreset::kStandard200,
     RefusalKind::kPatternTooLong,
     Stage::AfterPatNum,
     200},
};

// Each refusal after a completed run (pattern 2 of two words): what it changed, and that
// the completed run's sequences, estimate and random stream are untouched.
TEST_F(ExperimentRun, RefusalsKeepTheLastExperimentAndWhatTheStepsBeforeChanged) {
  // Each case follows a completed run with pattern 2 of {3, 16} and {3, 11, 16}; reseeding with 99
  // afterwards shows any draw by the refused run.
  for (const RefusedRun& r : kRefusals) {
    SCOPED_TRACE(r.what);
    SetUp();
    Type({{3, 16}, {3, 11, 16}}, 2);
    ASSERT_FALSE(Run(CountMode::kKnown, 30, SeriesPreset::kStandard200).refusal);
    const LastExperiment last(model);
    random.Seed(99);

    Type(r.words, r.pattern);
    // Left open so the test shows the refused run still closes it.
    dictionary.WordOpen = 1;
    const ExperimentOutcome outcome = Run(CountMode::kUnknown, 77, r.params);

    ASSERT_EQ(outcome.refusal, Refusal(r.kind));
    EXPECT_EQ(outcome.presetApplied, PresetLength(r.params).has_value());
    EXPECT_EQ(dictionary.WordOpen, 0);
    // The noise level is stored even when the run is refused.
    EXPECT_EQ(model.noiseLevel, 77);
    EXPECT_EQ(model.N, r.N);
    last.ExpectKeptIn(model);
    EXPECT_EQ(random.State(), 99u) << "nothing was drawn";
    // Before the copy the model keeps the previous words, {3, 16} and pattern {3, 11, 16}; after
    // it, word 1 has the six letters and the pattern word is left unfilled.
    if (r.stage == Stage::BeforeCopy) {
      EXPECT_EQ(model.words->words[1].letters, (std::vector<int>{0, 3, 16}));
      EXPECT_EQ(model.word->letters, (std::vector<int>{0, 3, 11, 16}));
    } else {
      EXPECT_EQ(model.words->words[1].length, 6);
      EXPECT_EQ(model.word->length, kUnfilledWordLength);
    }
    // PatNum becomes 1 only when the refusal came after the pattern number was taken.
    EXPECT_EQ(model.PatNum, r.stage == Stage::AfterPatNum ? 1 : 2);
  }
}

// On an empty dictionary the run sets MinLen to 0 on its way to refusing for no pattern.
TEST_F(ExperimentRun, AnEmptyDictionaryTakesMinLenZeroOnTheWay) {
  const ExperimentOutcome outcome = Run(CountMode::kKnown, 0, SeriesPreset::kAnother);
  EXPECT_EQ(outcome.refusal, Refusal(RefusalKind::kNoPattern));
  EXPECT_FALSE(outcome.presetApplied);
  EXPECT_EQ(dictionary.MinLen, 0);
}

// N is B + 20: the stored 380 gives 400 here, the 1200 preset gives B_minus 1065, and the 200
// preset gives B 180.
TEST_F(ExperimentRun, CustomBoundsTakeEffectUntilAPresetIsChosen) {
  const Letters tenLetters = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Type({tenLetters, {4}}, 1);
  StoreSeriesParameters(model, {40, 135, 115, 245, 380});

  ExperimentOutcome outcome = Run(CountMode::kKnown, 45, SeriesPreset::kAnother);
  EXPECT_FALSE(outcome.presetApplied);
  ASSERT_FALSE(outcome.refusal);
  EXPECT_EQ(model.N, 400);
  EXPECT_EQ(model.M_max, 10);
  EXPECT_EQ(model.M_min, 2);
  EXPECT_EQ(model.unobservable.length, 400);
  EXPECT_EQ(model.M, 10);
  EXPECT_EQ(model.noiseLevel, 45);

  outcome = Run(CountMode::kKnown, 45, SeriesPreset::kStandard1200);
  EXPECT_TRUE(outcome.presetApplied);
  EXPECT_FALSE(outcome.refusal);
  EXPECT_EQ(model.N, 1200);
  EXPECT_EQ(model.B_minus, 1065);
  EXPECT_EQ(model.M_max, 30);

  outcome = Run(CountMode::kKnown, 45, SeriesPreset::kStandard200);
  EXPECT_TRUE(outcome.presetApplied);
  // The preset still applies, but its M_max is too short for the ten-letter pattern.
  EXPECT_EQ(outcome.refusal, Refusal(RefusalKind::kPatternTooLong));
  EXPECT_EQ(model.B, 180);
}

// 200, 600 and 1200 have presets; 400 and kAnother do not.
TEST(SeriesPresets, NameTheThreeStandardLengthsBothWays) {
  for (const int N : {200, 600, 1200}) EXPECT_EQ(PresetLength(*StandardPreset(N)), N);
  EXPECT_EQ(PresetLength(SeriesPreset::kAnother), std::nullopt);
  EXPECT_EQ(StandardPreset(400), std::nullopt);
}

TEST(Refusals, CarryTheProgramsOwnMessageOfTheirKind) {
  EXPECT_EQ(Refusal(RefusalKind::kNoPattern).message, refusal::kNoPattern);
  EXPECT_EQ(Refusal(RefusalKind::kWordsTooLong).message, refusal::kWordsTooLong);
  EXPECT_EQ(Refusal(RefusalKind::kPatternTooLong).message, refusal::kPatternTooLong);
  EXPECT_EQ(Refusal(RefusalKind::kNoLayout).message, refusal::kNoLayout);
  EXPECT_EQ(Refusal(RefusalKind::kOutOfMemory).message, refusal::kOutOfMemory);
}

// Runs that need more memory than allowed: the run is refused and the last experiment
// stays, whether the sequences themselves or the estimation's tables would be too large.
TEST_F(ExperimentRun, RunsBeyondTheMemoryBudgetAreRefusedAndKeepTheLastExperiment) {
  // 64 MiB, the limit both cases exceed.
  constexpr Int64 kLimit = Int64{64} << 20;
  EstimationSettings limit;
  limit.memoryLimit = kLimit;
  struct Case {
    const char* what;
    SeriesParameters bounds;
    bool draws;  // whether the generation ran before the refusal
  };
  // The first case's sequences alone exceed the limit, so it is refused before generation; the
  // second generates, drawing from the source, and is refused for the estimation's tables.
  const Case cases[] = {
      {"sequences of 2^31 samples", {40, 135, 115, INT_MAX - 200, INT_MAX - 20}, false},
      // Stages of up to a million starts, more than the limit holds on every checkpoint level.
      {"up to 50000 fragments", {40, 1'000'000, 1'000'000, 1'000'000, 1'999'980}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Type({{3, 16}, {1}}, 2);
    ASSERT_FALSE(Run(CountMode::kKnown, 30, SeriesPreset::kStandard200).refusal);
    const LastExperiment last(model);
    random.Seed(99);

    StoreSeriesParameters(model, c.bounds);
    const ExperimentOutcome outcome = Run(CountMode::kKnown, 30, SeriesPreset::kAnother, limit);
    EXPECT_EQ(outcome.refusal, Refusal(RefusalKind::kOutOfMemory));
    ASSERT_TRUE(outcome.memoryShortfall.has_value());
    EXPECT_GT(outcome.memoryShortfall->needed, kLimit);
    EXPECT_EQ(outcome.memoryShortfall->limit, kLimit);
    EXPECT_EQ(outcome.foundWord, 0);
    EXPECT_TRUE(outcome.wordCosts.empty());
    // N is set from the stored bounds even on refusal: 1,999,980 + 20 gives 2,000,000.
    EXPECT_EQ(model.N, c.bounds.B + 20);
    last.ExpectKeptIn(model);
    EXPECT_EQ(random.State() != 99u, c.draws);
  }
}

// Bounds stored without the dialog's checks, so that no count of fragments reaches the
// last-start window: the run refuses before observing anything.
TEST_F(ExperimentRun, AGenerationWithNoLayoutIsRefusedAndKeepsTheLastExperiment) {
  Type({{3, 16}, {1}}, 2);
  ASSERT_FALSE(Run(CountMode::kKnown, 30, SeriesPreset::kStandard200).refusal);
  const LastExperiment last(model);

  // Without the dialog's checks these bounds leave no fragment count that fits, so the run refuses
  // with kNoLayout.
  StoreSeriesParameters(model, {50, 50, 0, 180, 180});  // M_min = 5 > M_max = 4
  const ExperimentOutcome outcome = Run(CountMode::kKnown, 30, SeriesPreset::kAnother);
  EXPECT_EQ(outcome.refusal, Refusal(RefusalKind::kNoLayout));
  EXPECT_EQ(outcome.foundWord, 0);
  EXPECT_TRUE(outcome.wordCosts.empty());
  last.ExpectKeptIn(model);
}

// The desktop program runs "Create" on a copy beside the model it shows, and takes the copy's
// results back: the same outcome, model and random stream as a run on the model itself.
TEST_F(ExperimentRun, ARunOnACopyAdoptedIsTheRunOnTheModel) {
  for (const CountMode known : kBothCountModes) {
    SCOPED_TRACE(::testing::Message() << known);
    SetUp();
    Type(kDictionary, 2);
    ASSERT_FALSE(Run(CountMode::kKnown, 30, SeriesPreset::kStandard200).refusal);
    // The direct run gets the model's sequences and estimate, and its own copies of the dictionary
    // and random source, so the split run below starts from the same untouched state.
    SeriesModel direct = ExperimentCopy(model);
    direct.unobservable = model.unobservable;
    direct.observable = model.observable;
    direct.noise = model.noise;
    direct.estimation = model.estimation;
    DicTable directDictionary = dictionary;
    RandomSource directRandom = random;
    const ExperimentOutcome expected = RunExperiment(direct, directDictionary, directRandom,
                                                     {known, 60, SeriesPreset::kStandard600});

    SeriesModel copy = ExperimentCopy(model);
    ExperimentOutcome outcome;
    const RunChoice choice{known, 60, SeriesPreset::kStandard600};
    // Prepare, generate and adopt are the run done in steps; a falsy result means no refusal.
    ASSERT_FALSE(PrepareExperiment(copy, dictionary, 60, choice.preset, outcome));
    ASSERT_FALSE(GenerateAndEstimate(copy, random, choice, {}, outcome));
    // Adopting copies the split run's results back, which must equal the direct run's outcome,
    // random state and last experiment.
    AdoptExperiment(model, std::move(copy), true);
    EXPECT_EQ(outcome.foundWord, expected.foundWord);
    EXPECT_EQ(outcome.wordCosts, expected.wordCosts);
    EXPECT_EQ(random.State(), directRandom.State());
    EXPECT_EQ(model.N, direct.N);
    LastExperiment(direct).ExpectKeptIn(model);
  }
}

// A stop requested before the estimation's first word leaves the model's last experiment.
TEST_F(ExperimentRun, AStoppedRunPutsTheLastExperimentBack) {
  Type(kDictionary, 2);
  ASSERT_FALSE(Run(CountMode::kKnown, 30, SeriesPreset::kStandard200).refusal);
  const LastExperiment last(model);
  // The stop is requested before the run starts, so the estimation throws WorkStopped before its
  // first word.
  StopFlag stop;
  stop.Request();
  EstimationSettings stopped;
  stopped.stop = &stop;
  ExperimentOutcome outcome;
  const RunChoice choice{CountMode::kKnown, 30, SeriesPreset::kStandard200};
  EXPECT_THROW(GenerateAndEstimate(model, random, choice, stopped, outcome), WorkStopped);
  last.ExpectKeptIn(model);
}

// The least need is checked before a run starts: a budget one byte short of it is refused by
// the run itself, and with the count unknown the need is exactly what the run asks for.
TEST_F(ExperimentRun, TheLeastMemoryOfARunIsWhatItsBudgetMustHold) {
  for (const CountMode known : kBothCountModes) {
    SCOPED_TRACE(::testing::Message() << known);
    SetUp();
    Type(kDictionary, 2);
    // N = 199,980 + 20 = 200,000 samples, so the least need is larger than generation alone.
    StoreSeriesParameters(model, {40, 135, 115, 199'865, 199'980});
    ExperimentOutcome prepared;
    ASSERT_FALSE(PrepareExperiment(model, dictionary, 30, SeriesPreset::kAnother, prepared));
    const Int64 least = LeastExperimentBytes(model, known, 1);
    EXPECT_GT(least, GenerationBytes(model));

    EstimationSettings limit;
    limit.memoryLimit = least - 1;
    ExperimentOutcome checked;
    // One byte below the least need is refused, and the shortfall reports both the need and the
    // limit.
    EXPECT_EQ(CheckLeastMemory(model, known, limit, checked), RefusalKind::kOutOfMemory);
    ASSERT_TRUE(checked.memoryShortfall);
    EXPECT_EQ(checked.memoryShortfall->needed, least);
    EXPECT_EQ(checked.memoryShortfall->limit, least - 1);
    limit.memoryLimit = least;
    EXPECT_FALSE(CheckLeastMemory(model, known, limit, checked));
    limit.memoryLimit = least - 1;
    const RandomSource start = random;
    ExperimentOutcome refused = Run(known, 30, SeriesPreset::kAnother, limit);
    EXPECT_EQ(refused.refusal, Refusal(RefusalKind::kOutOfMemory));
    // With the count unknown, a budget of exactly the least need lets the run through; the random
    // source is reset so it draws as the refused run would have.
    if (known == CountMode::kUnknown) {
      random = start;
      limit.memoryLimit = least;
      EXPECT_FALSE(Run(known, 30, SeriesPreset::kAnother, limit).refusal);
    }
  }
}

}  // namespace
}  // namespace tesselo
