/*
 * Tests the experiment jobs, which take a GivenExperiment read into a run, study or plan request
 * and run it through RunJob, StudyJob, PlanJob or MergeJob. The helpers ThreeWords, SmallStudy and
 * PlannedStudy build a seeded request and apply a test's Change last, so each test overrides only
 * what it needs. The tests check that a run's layout and document follow from the seed alone, and
 * that study rows do not depend on the thread count. They check that planned shards, run
 * separately and merged in any order, give the whole study's sums. They also check that refusals
 * carry their message, advice and memory shortfall, and that merge refusals name the shard at
 * fault.
 */
#include "requests/experiment_jobs.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "experiment/field_text.h"
#include "formats/shard_document.h"
#include "requests/merge_request.h"
#include "requests/refused.h"
#include "support/temp_files.h"

namespace tesselo {
namespace {

using test_support::ExpectedRefusal;
using test_support::ExpectRefusal;
using test_support::RefusalOf;

using Change = std::function<void(GivenExperiment&)>;

// Three words, the second the pattern, seeded: the seed, level and words whose layout the
// experiment command's tests know (starts 10 56 130 at noise 60 with seed 12345).
GivenExperiment ThreeWords(const Change& change = {}) {
  GivenExperiment given;
  given.words = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
  given.pattern = 2;
  given.noise = {60};
  given.seed = 12345;
  // One thread by default; tests that compare thread counts set 3 through the change and expect
  // the same results.
  given.threads = 1;
  // The change runs after every default is set, so whatever it assigns wins; an empty function
  // leaves the defaults as they are.
  if (change) change(given);
  return given;
}

// Copies the span into a vector so EXPECT_EQ can compare it with a vector literal.
std::vector<int> Listed(std::span<const int> values) { return {values.begin(), values.end()}; }

// Renders the whole run record as document text, so one string comparison checks every recorded
// value at once.
std::string RunText(const GivenExperiment& given) {
  return formats::RunDocumentText(RunJob(ReadRunRequest(given)).Record());
}

TEST(ExperimentJobs, BeginStartsFromTheProgramsStartWithTheBasis) {
  const RunRequest handSet = ReadRunRequest(ThreeWords([](GivenExperiment& g) {
    // With the pattern reset and one word left, the pattern falls to 1; the five hand-set bounds
    // reach the model as A+ = 10, B- = 120, B = 300, T_min = 45, T_max = 90.
    g.pattern.reset();
    g.words = {{3, 16}};
    g.custom = {10, 120, 300, 45, 90};
  }));
  const ExperimentStart start = Begin(handSet.basis);
  EXPECT_EQ(start.dictionary.NWords, 1);
  EXPECT_EQ(start.dictionary.PatNum, 1);  // a single word is the pattern
  // The random generator starts from the request's seed, before any draw is made.
  EXPECT_EQ(start.random.State(), 12345u);
  EXPECT_EQ(start.model.A_plus, 10);
  EXPECT_EQ(start.model.B_minus, 120);
  EXPECT_EQ(start.model.B, 300);
  EXPECT_EQ(start.model.T_min, 45);
  EXPECT_EQ(start.model.T_max, 90);
}

TEST(ExperimentJobs, SeededRunFindsTheLayoutOfItsSeed) {
  const CompletedRun run = RunJob(ReadRunRequest(ThreeWords()));
  EXPECT_EQ(run.seed, 12345u);
  EXPECT_EQ(run.count, CountMode::kKnown);
  EXPECT_EQ(run.run.dictionary.PatNum, 2);
  // Each recorded start is paired with a series end, here 1, 2 and 3 for the three starts.
  EXPECT_EQ(Listed(run.run.model.unobservable.RecordedStarts()), (std::vector<int>{10, 56, 130}));
  EXPECT_EQ(Listed(run.run.model.unobservable.RecordedSeriesEnds()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.outcome.refusal, std::nullopt);

  const CompletedRun unknown =
      RunJob(ReadRunRequest(ThreeWords([](GivenExperiment& g) { g.count = {"unknown"}; })));
  EXPECT_EQ(unknown.count, CountMode::kUnknown);
}

TEST(ExperimentJobs, RunDocumentFollowsFromTheSeedAlone) {
  const std::string text = RunText(ThreeWords());
  EXPECT_EQ(RunText(ThreeWords()), text);
  // Three threads and one thread give the same text, while a seed one higher changes it.
  EXPECT_EQ(RunText(ThreeWords([](GivenExperiment& g) { g.threads = 3; })), text);
  EXPECT_NE(RunText(ThreeWords([](GivenExperiment& g) { g.seed = 12346; })), text);
}

// Two noise levels, both count modes, five trials each.
GivenExperiment SmallStudy(const Change& change = {}) {
  // Builds on ThreeWords, and the caller's change runs after this study's own values, so it can
  // override them too.
  return ThreeWords([&](GivenExperiment& g) {
    g.noise = {0, 150};
    g.count = {"known", "unknown"};
    g.trials = 5;
    if (change) change(g);
  });
}

TEST(ExperimentJobs, StudyRowsAreTheSameOnAnyNumberOfThreads) {
  const CompletedStudy one = StudyJob(ReadStudyRequest(SmallStudy()));
  const CompletedStudy three =
      StudyJob(ReadStudyRequest(SmallStudy([](GivenExperiment& g) { g.threads = 3; })));
  ASSERT_EQ(one.rows.size(), 4u);
  // Rows come out level by level in the given order, with each level's count modes in their given
  // order.
  const struct {
    int level;
    CountMode count;
  } order[] = {{0, CountMode::kKnown},
               {0, CountMode::kUnknown},
               {150, CountMode::kKnown},
               {150, CountMode::kUnknown}};
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(one.rows[r].noiseLevel, order[r].level);
    EXPECT_EQ(one.rows[r].count, order[r].count);
    EXPECT_EQ(one.rows[r].sums.trials, 5);
  }
  // Noise 0 hides nothing: every trial is recognised with its count known.
  EXPECT_EQ(one.rows[0].sums.recognized, 5);
  ASSERT_EQ(three.rows.size(), 4u);
  // The thread count must not change any row's sums; the row index is streamed so a failure names
  // its row.
  for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(three.rows[r].sums, one.rows[r].sums) << r;
  EXPECT_EQ(one.definition, three.definition);
  // With no shard given, the study is its own single shard.
  EXPECT_EQ(one.shard.count, 1);
}

TEST(ExperimentJobs, DefinitionRecordsWhatTheStudyIsMadeOf) {
  // DefinitionOf describes the study from the request alone, without running any trial.
  const formats::StudyDefinition study = DefinitionOf(ReadStudyRequest(SmallStudy()));
  EXPECT_EQ(study.program, "tesselo-experiment");
  EXPECT_EQ(study.seed, 12345u);
  EXPECT_EQ(study.noiseLevels, (std::vector<double>{0, 150}));
  EXPECT_EQ(study.countModes, (std::vector<CountMode>{CountMode::kKnown, CountMode::kUnknown}));
  EXPECT_EQ(study.trials, 5);
  EXPECT_EQ(study.words, (std::vector<std::vector<int>>{{5, 18, 21}, {3, 11, 16}, {3, 16}}));
  EXPECT_EQ(study.pattern, 2);
  // With no preset or bounds given, the parameters are those of the 200 preset.
  EXPECT_EQ(study.parameters.N, 200);

  const struct {
    const char* name;
    Change change;
    int pattern;
    int N;
  } cases[] = {
      {"a single word is the pattern",
       [](GivenExperiment& g) {
         g.words = {{3, 11, 16}};
         g.pattern.reset();
       },
       1, 200},
      {"a number with no word is kept", [](GivenExperiment& g) { g.pattern = 5; }, 5, 200},
      {"the preset prepared", [](GivenExperiment& g) { g.params = 600; }, 2, 600},
      // N = B + q.
      {"the bounds set by hand",
       [](GivenExperiment& g) {
         g.custom = {10, 120, 300, 45, 90};
       },
       2, 320},
  };
  for (const auto& c : cases) {
    const formats::StudyDefinition definition =
        DefinitionOf(ReadStudyRequest(ThreeWords(c.change)));
    EXPECT_EQ(definition.pattern, c.pattern) << c.name;
    EXPECT_EQ(definition.parameters.N, c.N) << c.name;
  }
}

TEST(ExperimentJobs, RefusedExperimentGivesItsMessageAndAdvice) {
  // Shared tail of each advice text; only the part before it differs from case to case.
  const std::string givePattern = "give pattern N (the word's number), or give exactly one words";
  const struct {
    const char* name;
    Change change;
    std::string advice;
  } cases[] = {
      {"no pattern among two words",
       [](GivenExperiment& g) {
         g.words = {{1, 2}, {3}};
         g.pattern.reset();
       },
       "no pattern among 2 words: " + givePattern},
      {"a pattern with no word", [](GivenExperiment& g) { g.pattern = 5; },
       "pattern 5 names no word of the 3: " + givePattern},
      {"no words",
       [](GivenExperiment& g) {
         // An absent words field is refused by the jobs with the no-pattern message, while an
         // empty list is refused earlier by the reader under the words field.
         g.words.reset();
         g.pattern.reset();
       },
       "the dictionary is empty: give its words with words L1,L2,... (letters 1..21); " +
           givePattern},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GivenExperiment given = ThreeWords(c.change);
    // Each of the three jobs must refuse the same request with the same message and advice.
    const std::vector<std::function<void()>> jobs = {
        [&] { RunJob(ReadRunRequest(given)); },
        [&] { StudyJob(ReadStudyRequest(given)); },
        [&] {
          GivenExperiment planned = given;
          // A plan job is chosen only when planShards is given, so one shard is asked for here.
          planned.planShards = 1;
          PlanJob(ReadPlanRequest(planned));
        },
    };
    for (const auto& job : jobs) {
      try {
        job();
        // Reached only when the job returned instead of throwing.
        ADD_FAILURE() << "not refused";
      } catch (const ExperimentRefused& refused) {
        EXPECT_EQ(refused.Refusal().programMessage, refusal::kNoPattern);
        EXPECT_EQ(refused.what(), refusal::kNoPattern);
        EXPECT_EQ(refused.Refusal().advice.Spelled(PlainSpelling()), c.advice);
        // A missing pattern is not a memory matter, so no shortfall is attached.
        EXPECT_EQ(refused.Refusal().shortfall, std::nullopt);
      }
    }
  }
}

TEST(ExperimentJobs, RunOutOfMemoryCarriesTheShortfall) {
  try {
    // A 1024-byte limit is too small for this run, so the job refuses before running.
    RunJob(ReadRunRequest(ThreeWords([](GivenExperiment& g) { g.memoryLimit = Int64{1024}; })));
    ADD_FAILURE() << "not refused";
  } catch (const ExperimentRefused& refused) {
    EXPECT_EQ(refused.Refusal().programMessage, refusal::kOutOfMemory);
    ASSERT_TRUE(refused.Refusal().shortfall);
    EXPECT_EQ(refused.Refusal().shortfall->limit, 1024);
    EXPECT_GT(refused.Refusal().shortfall->needed, 1024);
    const std::string advice = refused.Refusal().advice.Spelled(PlainSpelling());
    // The advice spells the limit in bytes, in binary units, and names the field that set it.
    EXPECT_NE(advice.find("1024 bytes (1.0 KiB) (memoryLimit)"), std::string::npos) << advice;
  }
}

// 2 noise levels of 40 trials: a plan for 2 shards gives blocks of 80 / 32 = 2 trials.
GivenExperiment PlannedStudy(const Change& change = {}) {
  return ThreeWords([&](GivenExperiment& g) {
    g.noise = {0, 150};
    g.trials = 40;
    if (change) change(g);
  });
}

// Runs one of two shards of the planned study, with the plan or with nullptr for none, and packs
// the result as a shard document would hold it.
formats::ShardResult ShardOf(const formats::ShardPlan* plan, int index) {
  const CompletedStudy shard = StudyJob(ReadStudyRequest(PlannedStudy([&](GivenExperiment& g) {
                                          g.shard = {{index, 2}};
                                        })),
                                        {}, plan);
  return {shard.definition, shard.shard, shard.rows};
}

TEST(ExperimentJobs, PlannedShardsMergeIntoTheWholeStudy) {
  const formats::ShardPlan plan =
      PlanJob(ReadPlanRequest(PlannedStudy([](GivenExperiment& g) { g.planShards = 2; })));
  EXPECT_EQ(plan.shards, 2);
  EXPECT_EQ(plan.block, 2);
  // 80 trials in blocks of 2 give 40 blocks, each with its own starting seed.
  EXPECT_EQ(plan.blockStarts.size(), 40u);
  // The first block starts from the study's seed itself.
  EXPECT_EQ(plan.blockStarts.front(), 12345u);
  const CompletedStudy whole = StudyJob(ReadStudyRequest(PlannedStudy()));
  // The plan describes exactly the study that would run unsharded.
  EXPECT_EQ(plan.definition, whole.definition);

  // Without the plan a shard takes every other trial; with it, every other block.
  EXPECT_EQ(ShardOf(nullptr, 1).shard.block, 1);
  const formats::ShardResult first = ShardOf(&plan, 0);
  const formats::ShardResult second = ShardOf(&plan, 1);
  EXPECT_EQ(second.shard.index, 1);
  EXPECT_EQ(second.shard.count, 2);
  EXPECT_EQ(second.shard.block, 2);

  // The shards are given out of order and under made-up names; the merge must still match the
  // whole study.
  const formats::ShardResult merged = MergeJob({{"second", formats::ShardDocumentText(second)},
                                                {"first", formats::ShardDocumentText(first)}});
  EXPECT_EQ(merged.definition, whole.definition);
  ASSERT_EQ(merged.rows.size(), whole.rows.size());
  for (std::size_t r = 0; r < whole.rows.size(); ++r) {
    const StudySums& got = merged.rows[r].sums;
    const StudySums& want = whole.rows[r].sums;
    // Each merged row counts every trial of its level, 40, split between the two shards.
    EXPECT_EQ(got.trials, 40);
    EXPECT_EQ(got.trials, want.trials);
    EXPECT_EQ(got.recognized, want.recognized);
    EXPECT_EQ(got.countFound, want.countFound);
    EXPECT_EQ(got.layoutExact, want.layoutExact);
    EXPECT_EQ(got.startErrorRuns, want.startErrorRuns);
    EXPECT_DOUBLE_EQ(got.startErrorSum, want.startErrorSum);
    EXPECT_EQ(got.nsrRuns, want.nsrRuns);
    EXPECT_DOUBLE_EQ(got.nsrSum, want.nsrSum);
  }
}

TEST(MergeJob, RefusalsNameTheShard) {
  // A study of two trials in two shards: each holds one.
  const auto shardText = [](int index) {
    // Two trials split over two shards, so each shard holds exactly one trial.
    const CompletedStudy shard = StudyJob(ReadStudyRequest(ThreeWords([&](GivenExperiment& g) {
      g.trials = 2;
      g.shard = {{index, 2}};
    })));
    return formats::ShardDocumentText({shard.definition, shard.shard, shard.rows});
  };
  const std::string first = shardText(0);
  test_support::TempFolder folder;
  // A path inside the temporary folder that is never created, so reading it fails.
  const std::string missing = folder / "missing.json";
  const struct {
    const char* name;
    std::vector<ShardSource> shards;
    std::string rule;
  } cases[] = {
      {"none", {}, "no shard results to merge"},
      {"not a document",
       {{"a.json", "not json"}},
       "a.json: not a JSON document (a syntax error at byte 2)"},
      {"missing file",
       {{missing, std::nullopt}},
       missing + ": cannot be read: No such file or directory"},
      {"twice", {{"a", first}, {"b", first}}, "b: shard 0 of 2 again (a holds it too)"},
      {"one missing",
       {{"a", first}},
       "shard 1 of 2 missing (1): give the shard result of every I in shard I/2, each once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every merge refusal names the shardResults field with no head, and the rule names the shard
    // source where one is at fault.
    ExpectRefusal(RefusalOf([&] { MergeJob(c.shards); }),
                  {Field::kShardResults, RefusalHead::kNone, std::nullopt, "", c.rule});
  }
  // The two distinct shards together merge cleanly into a row of both trials.
  EXPECT_EQ(MergeJob({{"a", first}, {"b", shardText(1)}}).rows.front().sums.trials, 2);
}

}  // namespace
}  // namespace tesselo
