/*
 * Runs studies through RunStudy, each from a freshly reset start state with a seeded random
 * source. Their rows are checked against trials replayed by the literal estimation, against each
 * other for any number of threads, shards or count modes, and against progress reports and stop
 * requests. Each plan holds three noise levels of five trials, so rows come level by level, one
 * per count mode. The remaining tests pin the statistics a row reports: Wilson's rate interval,
 * the start error's sample deviation with Student's interval, the t quantile and CompareLayouts'
 * findings.
 */
#include "experiment/study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "estimation/memory_budget.h"
#include "experiment/start_state.h"
#include "experiment/student_t.h"
#include "support/count_modes.h"
#include "support/experiment_setup.h"
#include "support/literal_estimation.h"

namespace tesselo {
namespace {

using test_support::Letters;
using test_support::SeriesBounds;

// The words given to the dictionary, in this order, and the pattern number chosen among them.
const std::vector<Letters> kWords = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
constexpr int kPattern = 2;
constexpr std::uint32_t kSeed = 77;
constexpr SeriesPreset kPreset = SeriesPreset::kStandard200;
constexpr CountMode kKnown = CountMode::kKnown;
constexpr CountMode kUnknown = CountMode::kUnknown;

// The program's start state with the words typed and the pattern chosen (0: none), and a random
// source seeded.
struct Started {
  SeriesModel model;
  DicTable dictionary;
  RandomSource random{kSeed};
};

// Each call resets a new model and dictionary, so every study it feeds starts from the same seed
// and state. A pattern of 0 skips ChoosePattern and leaves the dictionary without one.
Started StartStudy(const std::vector<Letters>& words = kWords, int pattern = kPattern) {
  Started started;
  ResetToStartState(started.model);
  for (const Letters& word : words) started.dictionary.AddWord(word);
  if (pattern) started.dictionary.ChoosePattern(pattern);
  return started;
}

// Runs the plan on a fresh start, so studies that differ only in their plan can be compared row
// for row.
StudyOutcome Study(const StudyPlan& plan, const std::vector<Letters>& words = kWords,
                   SeriesPreset params = kPreset) {
  Started started = StartStudy(words);
  return RunStudy(started.model, started.dictionary, started.random, params, plan);
}

// The random source's states where the study's blocks of `block` trials begin.
std::vector<std::uint32_t> BlockStarts(const StudyPlan& plan, Int64 block) {
  Started started = StartStudy();
  ShardStartsOutcome walked =
      ShardStarts(started.model, started.dictionary, started.random, kPreset, plan, block);
  // A refusal would leave the block starts empty, and the shard tests would then jump from
  // nothing.
  EXPECT_FALSE(walked.refused.refusal);
  return walked.blockStarts;
}

// Noise levels 0, 150 and 400 with five trials each give 15 trials. There is one row per level and
// count mode, level by level.
StudyPlan Plan(std::vector<CountMode> modes, int jobs = 1, Shard shard = {}) {
  return {{0, 150, 400}, std::move(modes), 5, jobs, shard};
}

// Copies a placement's count, starts and series ends into the FragmentSequence that CompareLayouts
// compares.
FragmentSequence AsSequence(const Placement& placement) {
  FragmentSequence s;
  s.count = placement.Count();
  s.starts = placement.starts;
  s.seriesEnds = placement.seriesEnds;
  return s;
}

// The trials replayed one by one, each estimated by the literal programmes.
TEST(Study, RowsAddUpTheTrialsAsTheLiteralEstimationFindsThem) {
  const StudyPlan plan = Plan({kKnown, kUnknown}, 2);
  const StudyOutcome study = Study(plan);
  ASSERT_FALSE(study.refused.refusal) << study.refused.refusal->message;
  ASSERT_EQ(study.rows.size(), 6u);

  std::vector<StudySums> expected(6);
  std::vector<std::vector<double>> startErrors(6);
  RandomSource random;
  // Experiment leaves the first trial already generated and observed from the seed. The loop
  // therefore generates anew only from trial 1 on, drawing from the same source in the same order
  // as the study.
  SeriesModel replay =
      test_support::Experiment(SeriesBounds::Preset(200), kWords, kPattern, kSeed, 0, &random);
  for (int trial = 0; trial < 15; ++trial) {
    // Five trials per level: trial 7 is the third of level 1, at noise 150.
    const int level = trial / 5;
    if (trial > 0) {
      ASSERT_TRUE(replay.Generate(test_support::StartAlphabet(), random));
      replay.observable.MakeObservation(plan.noiseLevels[level], replay.unobservable, replay.noise,
                                        random);
    }
    const NoiseRatios ratios = NoiseToSignal(replay.unobservable, replay.noise, replay.N, replay.q);
    // FindWord is not given the random source, so both count modes estimate the same generated
    // trial.
    for (const int mode : {0, 1}) {
      const test_support::literal::FoundWord found = test_support::literal::FindWord(
          replay, test_support::StartAlphabet(), plan.countModes[mode]);
      const TrialFindings findings = CompareLayouts(
          replay.unobservable, AsSequence(found.placement), found.number == kPattern);
      // Rows run level by level, in the plan's mode order: trial 12 in mode 1 adds to row 2 * 2 +
      // 1 = 5.
      expected[level * 2 + mode].Add(findings, ratios);
      if (findings.startError) startErrors[level * 2 + mode].push_back(*findings.startError);
    }
  }
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(study.rows[r].noiseLevel, plan.noiseLevels[r / 2]) << r;
    EXPECT_EQ(study.rows[r].count, plan.countModes[r % 2]) << r;
    EXPECT_EQ(study.rows[r].sums, expected[r]) << r;
    // The spread by hand: the deviations from the mean, squared.
    const std::vector<double>& errors = startErrors[r];
    const std::optional<double> sd = study.rows[r].sums.StartErrorSd();
    // The deviation needs at least two start errors; with fewer, StartErrorSd is empty.
    ASSERT_EQ(sd.has_value(), errors.size() >= 2) << r;
    if (!sd) continue;
    const double n = static_cast<double>(errors.size());
    double mean = 0;
    for (const double e : errors) mean += e / n;
    double squares = 0;
    for (const double e : errors) squares += (e - mean) * (e - mean);
    // The tolerance grows with the mean, since the study's sums round differently from this
    // two-pass form.
    EXPECT_NEAR(*sd, std::sqrt(squares / (n - 1)), 1e-12 * (1 + mean)) << r;
  }
  // Without noise, every trial with the count known finds the pattern with the exact layout.
  EXPECT_EQ(study.rows[0].sums.recognized, 5);
  EXPECT_EQ(study.rows[0].sums.layoutExact, 5);
}

// Each trial's estimations, in trial order and the plan's count modes, add up to the rows, and
// are the same for any number of threads.
TEST(Study, TrialRowsAddUpToTheRows) {
  // Unknown comes before known this time, so the trial rows are checked against the plan's order
  // rather than a fixed one.
  StudyPlan plan = Plan({kUnknown, kKnown}, 1);
  plan.keepTrials = true;
  const StudyOutcome one = Study(plan);
  // 15 trials, each with one trial row per count mode.
  ASSERT_EQ(one.trials.size(), 30u);
  std::vector<StudySums> sums(6);
  for (std::size_t t = 0; t < one.trials.size(); ++t) {
    const TrialRow& row = one.trials[t];
    // Trial rows come trial by trial, two per trial and ten per level: t = 13 is trial 6, mode
    // index 1, level 1.
    EXPECT_EQ(row.trial, static_cast<Int64>(t / 2));
    EXPECT_EQ(row.count, plan.countModes[t % 2]);
    EXPECT_EQ(row.noiseLevel, plan.noiseLevels[t / 10]);
    EXPECT_EQ(row.pattern, kPattern);
    EXPECT_EQ(row.findings.recognized, row.foundWord == kPattern);
    EXPECT_TRUE(row.margin.has_value());
    // Row t / 10 * 2 + t % 2, so t = 13 goes to row 3. The ratios are left empty, so below only
    // the sums that come from the findings are compared.
    sums[t / 10 * 2 + t % 2].Add(row.findings, {});
  }
  for (std::size_t r = 0; r < 6; ++r) {
    const StudySums& whole = one.rows[r].sums;
    EXPECT_EQ(sums[r].trials, whole.trials) << r;
    EXPECT_EQ(sums[r].recognized, whole.recognized) << r;
    EXPECT_EQ(sums[r].countFound, whole.countFound) << r;
    EXPECT_EQ(sums[r].layoutExact, whole.layoutExact) << r;
    EXPECT_EQ(sums[r].startErrorRuns, whole.startErrorRuns) << r;
    EXPECT_EQ(sums[r].startErrorSum, whole.startErrorSum) << r;
  }
  // The first trial starts where the study's seed does.
  EXPECT_EQ(one.trials.front().seedState, kSeed);
  // Three threads must give the same trial rows, in the same order, as one.
  plan.jobs = 3;
  EXPECT_EQ(Study(plan).trials, one.trials);
  // Without keepTrials, no trial rows are kept.
  plan.keepTrials = false;
  EXPECT_TRUE(Study(plan).trials.empty());
}

TEST(Study, RowsAreTheSameForEveryNumberOfThreads) {
  const StudyOutcome one = Study(Plan({kUnknown, kKnown}, 1));
  // The sums are compared exactly, not within a tolerance, for two threads and for seven.
  for (const int jobs : {2, 7}) {
    const StudyOutcome many = Study(Plan({kUnknown, kKnown}, jobs));
    ASSERT_EQ(many.rows.size(), one.rows.size());
    for (std::size_t r = 0; r < one.rows.size(); ++r)
      EXPECT_EQ(many.rows[r].sums, one.rows[r].sums) << jobs << " threads, row " << r;
  }
}

TEST(Study, OneJobRunsOnTheCallingThread) {
  Started started = StartStudy();
  std::set<std::thread::id> threads;
  // Each report's done count is one more than the last one's, and the total is 30: the trials
  // times the count modes.
  Int64 reports = 0;
  RunStudy(started.model, started.dictionary, started.random, kPreset, Plan({kKnown, kUnknown}, 1),
           [&](const StudyProgress& progress) {
             threads.insert(std::this_thread::get_id());
             EXPECT_EQ(progress.done, ++reports);
             EXPECT_EQ(progress.total, 30);
           });
  EXPECT_EQ(reports, 30);
  // Every report came from the calling thread alone.
  EXPECT_EQ(threads, std::set{std::this_thread::get_id()});
}

// A stop requested while the study runs ends it at the next trial with WorkStopped, in both
// one thread and several.
TEST(Study, AStopRequestEndsItBetweenTrials) {
  // Stopping is checked with one thread and with three.
  for (const int jobs : {1, 3}) {
    StopFlag stop;
    StudyPlan plan = Plan({kKnown, kUnknown}, jobs);
    plan.stop = &stop;
    Started started = StartStudy();
    Int64 done = 0;
    EXPECT_THROW(RunStudy(started.model, started.dictionary, started.random, kPreset, plan,
                          [&](const StudyProgress& progress) {
                            done = progress.done;
                            // The stop is asked for from within the fourth report, so the study
                            // must end before its thirtieth.
                            if (done == 4) stop.Request();
                          }),
                 WorkStopped);
    // With several threads, others may still report after the request, so only a range is fixed,
    // not the exact count.
    EXPECT_GE(done, 4) << jobs;
    EXPECT_LT(done, 30) << jobs;
  }
}

// The count mode changes nothing of the generation: a study in one mode has exactly the rows
// of that mode in the paired study.
TEST(Study, AStudyInOneModeHasThatModesRowsOfThePairedStudy) {
  // The paired plan puts known before unknown, so level l of a single mode matches paired row l *
  // 2 for known and l * 2 + 1 for unknown.
  const StudyOutcome paired = Study(Plan({kKnown, kUnknown}, 2));
  for (const CountMode mode : kBothCountModes) {
    const StudyOutcome single = Study(Plan({mode}, 2));
    ASSERT_EQ(single.rows.size(), 3u);
    for (std::size_t level = 0; level < 3; ++level)
      EXPECT_EQ(single.rows[level].sums, paired.rows[level * 2 + (mode == kKnown ? 0 : 1)].sums)
          << mode << " " << level;
  }
}

TEST(Shard, CountBelowCountsTheTrialsItHolds) {
  // Each shard, given as index, count and block size, is checked at every trial end from 0 to 80.
  for (const Shard shard :
       {Shard{0, 1, 1}, Shard{2, 3, 1}, Shard{0, 3, 4}, Shard{2, 3, 4}, Shard{4, 5, 7}}) {
    Int64 held = 0;
    // held grows by Holds(end) only after the assertion, so at each end it counts the held trials
    // below it, and CountBelow must agree.
    for (Int64 end = 0; end <= 80; held += shard.Holds(end), ++end)
      ASSERT_EQ(shard.CountBelow(end), held)
          << "shard " << shard.index << "/" << shard.count << " of blocks of " << shard.block
          << ", trials below " << end;
  }
}

// Shards of a study of 3 levels x 5 trials: blocks of one trial, of two, and of four, which
// straddle the levels; each stepping through the others' trials, or jumping over them from
// the random source's states at the blocks' starts.
TEST(Study, ShardsAddUpToTheWholeStudy) {
  // count shards in blocks of block trials. Each shard either steps the random source through the
  // other shards' trials or jumps from the recorded block starts.
  struct Sharding {
    int count;
    Int64 block;
    bool jumping;
  };
  const StudyOutcome whole = Study(Plan({kKnown, kUnknown}, 2));
  for (const auto& [count, block, jumping] :
       {Sharding{1, 1, false}, Sharding{4, 1, false}, Sharding{20, 1, false}, Sharding{4, 1, true},
        Sharding{15, 1, true}, Sharding{3, 2, false}, Sharding{3, 2, true}, Sharding{2, 4, true},
        Sharding{1, 4, true}}) {
    SCOPED_TRACE(testing::Message() << count << " shards, blocks of " << block
                                    << (jumping ? ", jumping" : ", stepping"));
    // Stepping gets no starts, so both studies of a shard below run the same plan.
    const std::vector<std::uint32_t> starts =
        jumping ? BlockStarts(Plan({kKnown, kUnknown}), block) : std::vector<std::uint32_t>{};
    std::vector<StudySums> merged(whole.rows.size());
    Int64 trials = 0;
    for (int index = 0; index < count; ++index) {
      StudyPlan plan = Plan({kKnown, kUnknown}, 2, {index, count, block});
      // Each shard runs twice: stepping, then from the block starts. Both runs must give identical
      // sums.
      const StudyOutcome stepped = Study(plan);
      plan.blockStarts = starts;
      const StudyOutcome part = Study(plan);
      ASSERT_EQ(part.rows.size(), whole.rows.size());
      for (std::size_t r = 0; r < merged.size(); ++r) {
        // The same trials, in the same order: the same sums to the last bit.
        EXPECT_EQ(part.rows[r].sums, stepped.rows[r].sums) << "shard " << index << ", row " << r;
        merged[r] += part.rows[r].sums;
      }
      // The shards' trials add up to 15, so every trial is held once. Twenty shards of one-trial
      // blocks leave five shards empty.
      trials += plan.ShardTrials();
    }
    EXPECT_EQ(trials, 15);
    for (std::size_t r = 0; r < merged.size(); ++r) {
      const StudySums& w = whole.rows[r].sums;
      const StudySums& m = merged[r];
      EXPECT_EQ(std::tie(m.trials, m.recognized, m.countFound, m.layoutExact, m.startErrorRuns,
                         m.nsrRuns, m.allNsrRuns),
                std::tie(w.trials, w.recognized, w.countFound, w.layoutExact, w.startErrorRuns,
                         w.nsrRuns, w.allNsrRuns))
          << "row " << r;
      // Sums of reals are added in another order than in the whole study, so they agree within a
      // relative 1e-12, while the counts agree exactly.
      EXPECT_NEAR(m.startErrorSum, w.startErrorSum, 1e-12 * std::abs(w.startErrorSum));
      EXPECT_NEAR(m.nsrSum, w.nsrSum, 1e-12 * std::abs(w.nsrSum));
      EXPECT_NEAR(m.allNsrSum, w.allNsrSum, 1e-12 * std::abs(w.allNsrSum));
    }
  }
}

TEST(Study, BlockStartsAreTheSourcesStatesBeforeEachBlock) {
  const StudyPlan plan = Plan({kKnown});
  const std::vector<std::uint32_t> starts = BlockStarts(plan, 4);
  ASSERT_EQ(starts.size(), 4u);  // 15 trials: three blocks of 4 and one of 3
  // The first block starts at the seed itself.
  EXPECT_EQ(starts[0], kSeed);
  // The third block begins at trial 8, whatever the blocks.
  EXPECT_EQ(BlockStarts(plan, 1)[8], starts[2]);
}

TEST(Study, RefusalsComeFromTheFirstTrialThatMeetsThem) {
  {
    SCOPED_TRACE("no pattern");
    // Two words, and no pattern chosen.
    Started started = StartStudy({{1, 2}, {3}}, 0);
    const StudyOutcome study =
        RunStudy(started.model, started.dictionary, started.random, kPreset, Plan({kKnown}, 2));
    // The same refusal comes from RunStudy and from ShardStarts, with no rows and no block starts.
    EXPECT_EQ(study.refused.refusal, Refusal(RefusalKind::kNoPattern));
    EXPECT_TRUE(study.rows.empty());
    const ShardStartsOutcome walked =
        ShardStarts(started.model, started.dictionary, started.random, kPreset, Plan({kKnown}), 2);
    EXPECT_EQ(walked.refused.refusal, Refusal(RefusalKind::kNoPattern));
    EXPECT_TRUE(walked.blockStarts.empty());
  }
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    StudyPlan plan = Plan({kUnknown}, jobs);
    // With the count unknown, the study needs more memory than this limit. It is refused with the
    // limit and the need reported, whatever the number of threads.
    plan.memoryLimit = 4096;
    const StudyOutcome study = Study(plan);
    EXPECT_EQ(study.refused.refusal, Refusal(RefusalKind::kOutOfMemory));
    ASSERT_TRUE(study.refused.memoryShortfall);
    EXPECT_EQ(study.refused.memoryShortfall->limit, 4096);
    EXPECT_GT(study.refused.memoryShortfall->needed, 4096);
    EXPECT_TRUE(study.rows.empty());
  }
}

// The bounds are given to six decimals, hence a tolerance of half a unit in the last place.
TEST(StudySums, RateIntervalIsWilsons) {
  struct Case {
    Int64 trials, recognized;
    double low, high;
  };
  // 5 of 10 gives an interval symmetric about one half: 0.236593 + 0.763407 = 1.
  const Case cases[] = {{10, 0, 0.0, 0.277533},
                        {10, 5, 0.236593, 0.763407},
                        {10, 10, 0.722467, 1.0},
                        {1000, 900, 0.879848, 0.917091}};
  for (const Case& c : cases) {
    StudySums sums;
    sums.trials = c.trials;
    sums.recognized = c.recognized;
    EXPECT_NEAR(sums.RateInterval().low, c.low, 5e-7) << c.recognized << "/" << c.trials;
    EXPECT_NEAR(sums.RateInterval().high, c.high, 5e-7) << c.recognized << "/" << c.trials;
  }
}

TEST(StudySums, RateIntervalEndsExactlyAtNoneAndAllRecognized) {
  // The counts reach sizes where rounding could easily miss the bound, yet all or none recognized
  // must end exactly at 1 or 0.
  for (const Int64 trials : {1, 3, 7, 48000, 100000, 123457}) {
    StudySums sums;
    sums.trials = trials;
    sums.recognized = trials;
    EXPECT_EQ(sums.RateInterval().high, 1.0) << trials;
    sums.recognized = 0;
    EXPECT_EQ(sums.RateInterval().low, 0.0) << trials;
  }
}

// Start errors 2, 3, 3, 4: mean 3, standard deviation sqrt(2/3), interval 3 -+ t(3) sd / 2;
// 1, 2, 4: mean 7/3, deviation sqrt(7/3), an interval that would reach below 0 stops there.
TEST(StudySums, StartErrorSpreadIsTheSampleDeviationAndStudentsInterval) {
  const auto sumsOf = [](const std::vector<double>& errors) {
    StudySums sums;
    for (const double e : errors) {
      TrialFindings findings;
      findings.startError = e;
      sums.Add(findings, {});
    }
    return sums;
  };
  const StudySums four = sumsOf({2, 3, 3, 4});
  // 2, 3, 3, 4 deviate from 3 by -1, 0, 0, 1; the squares sum to 2, divided by n - 1 = 3.
  const double sd = std::sqrt(2.0 / 3);
  EXPECT_NEAR(*four.StartErrorSd(), sd, 1e-15);
  // t(3) for four errors, times sd over sqrt 4 = 2.
  EXPECT_NEAR(four.StartErrorInterval()->low, 3 - 3.1824463052837095 * sd / 2, 1e-14);
  EXPECT_NEAR(four.StartErrorInterval()->high, 3 + 3.1824463052837095 * sd / 2, 1e-14);
  const StudySums three = sumsOf({1, 2, 4});
  EXPECT_NEAR(*three.StartErrorSd(), std::sqrt(7.0 / 3), 1e-15);
  // Mean 7/3 with sd about 1.53 gives a half width near 4.30 * 1.53 / 1.73, about 3.80. That
  // exceeds the mean, so the low end is 0.
  EXPECT_EQ(three.StartErrorInterval()->low, 0.0);
  EXPECT_NEAR(three.StartErrorInterval()->high,
              7.0 / 3 + 4.3026527297494637 * std::sqrt(7.0 / 3) / std::sqrt(3.0), 1e-14);
  // A single start error has no deviation and no interval.
  EXPECT_EQ(sumsOf({5}).StartErrorSd(), std::nullopt);
  EXPECT_EQ(sumsOf({5}).StartErrorInterval(), std::nullopt);
  // Equal errors give a deviation of exactly 0.
  EXPECT_EQ(*sumsOf({1.5, 1.5, 1.5}).StartErrorSd(), 0.0);
}

// Against quantiles computed to 30 digits from the regularized incomplete beta function, on
// both sides of the switch from the series to the expansion.
TEST(StudentT95, IsTheQuantileOfStudentsDistribution) {
  const std::pair<Int64, double> cases[] = {
      {1, 12.706204736174704},    {2, 4.3026527297494637},    {3, 3.1824463052837095},
      {5, 2.5705818356363155},    {10, 2.2281388519862747},   {30, 2.0422724563012383},
      {100, 1.9839715185235523},  {999, 1.96234146113345},    {1000, 1.9623390808264085},
      {1001, 1.9623367052808799}, {5000, 1.9604385517065079}, {100000, 1.9599877075346096}};
  // An absolute tolerance of 1e-12 at every number of degrees.
  for (const auto& [degrees, t] : cases) EXPECT_NEAR(StudentT95(degrees), t, 1e-12) << degrees;
}

TEST(CompareLayouts, StartErrorOnlyForTheRecognizedPatternWithTheHiddenCount) {
  FragmentSequence hidden;
  hidden.count = 3;
  hidden.starts = {0, 10, 60, 120};
  hidden.seriesEnds = {0, 1, 3};
  FragmentSequence exact = hidden;
  FragmentSequence shifted = hidden;
  // Starts off by 2, 0 and 1: a mean absolute error of 3 / 3 = 1.
  shifted.starts = {0, 12, 60, 119};
  FragmentSequence regrouped = hidden;
  // The same starts, grouped as fragments 1-2 and 3 instead of 1 and 2-3: the layout is not exact,
  // yet the start error is 0.
  regrouped.seriesEnds = {0, 2, 3};
  FragmentSequence shorter = hidden;
  // Two fragments against three hidden ones, so the count is not found.
  shorter.count = 2;
  shorter.starts = {0, 10, 60};

  struct Case {
    const char* name;
    // A reference to the sequences above, which outlive the cases.
    const FragmentSequence& found;
    bool recognized, countFound, layoutExact;
    std::optional<double> startError;
  };
  const Case cases[] = {{"exact", exact, true, true, true, 0.0},
                        {"shifted", shifted, true, true, false, 1.0},
                        {"regrouped", regrouped, true, true, false, 0.0},
                        {"another word", exact, false, true, false, std::nullopt},
                        {"another count", shorter, true, false, false, std::nullopt}};
  for (const Case& c : cases) {
    // The third argument says whether the found word is the pattern. The "another word" case
    // passes the exact layout and still gets no start error.
    const TrialFindings f = CompareLayouts(hidden, c.found, c.recognized);
    EXPECT_EQ(f.recognized, c.recognized) << c.name;
    EXPECT_EQ(f.countFound, c.countFound) << c.name;
    EXPECT_EQ(f.layoutExact, c.layoutExact) << c.name;
    EXPECT_EQ(f.startError, c.startError) << c.name;
  }
}

}  // namespace
}  // namespace tesselo
