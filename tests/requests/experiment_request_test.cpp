/*
 * Tests how a GivenExperiment is read into run, study and plan requests: the defaults applied when
 * little is given, how given values reach the basis and plan, and the hand-set bounds check
 * against the chosen pattern. They also cover memory limit parsing, which job a request selects,
 * and each field's refusal rule. ThreeWords builds a request every reader accepts and then applies
 * one change, so each case breaks exactly the rule it names. Refusals are compared through the
 * test_support helpers. The study, plan and run readers must state the same rule for each broken
 * field, and the first field refused follows a fixed reading order.
 */
#include "requests/experiment_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "estimation/worker_threads.h"
#include "experiment/parameter_checks.h"
#include "requests/refused.h"

namespace tesselo {
namespace {

using test_support::ExpectedRefusal;
using test_support::ExpectRefusal;
using test_support::RefusalOf;

using Change = std::function<void(GivenExperiment&)>;

// Held as Int64 so cases can give letters and counts that fall outside the ranges the readers
// allow.
const std::vector<std::vector<Int64>> kThreeWords = {{5, 18, 21}, {3, 11, 16}, {3, 16}};

// Three words, the second the pattern, and a seed: a request every builder accepts.
GivenExperiment ThreeWords(const Change& change = {}) {
  GivenExperiment given;
  given.words = kThreeWords;
  given.pattern = 2;
  // A fixed seed keeps the reader from taking the time as the seed.
  given.seed = 1;
  if (change) change(given);
  return given;
}

// Builds "1,1,...,1" with count ones, the value text of a word of ones; Ones(3) is "1,1,1", and
// any count below 2 gives "1".
std::string Ones(int count) {
  std::string text = "1";
  for (int i = 1; i < count; ++i) text += ",1";
  return text;
}

// The default thread count: the usable cores, capped at kMostThreads.
int AllThreads() { return std::min(UsableCores(), kMostThreads); }

TEST(ExperimentRequest, DefaultsApplyWhenNothingButTheWordsIsGiven) {
  GivenExperiment given;
  given.words = {{3, 11, 16}};
  // The reading is bracketed by two clock readings, because the default seed comes from the clock.
  const std::time_t before = std::time(nullptr);
  const RunRequest run = ReadRunRequest(given);
  const std::time_t after = std::time(nullptr);

  const ExperimentBasis& basis = run.basis;
  EXPECT_EQ(basis.words, (std::vector<std::vector<int>>{{3, 11, 16}}));
  EXPECT_EQ(basis.pattern, std::nullopt);
  EXPECT_EQ(basis.noiseLevels, std::vector<double>{0});
  EXPECT_EQ(basis.preset, SeriesPreset::kStandard200);
  EXPECT_EQ(basis.custom, std::nullopt);
  EXPECT_EQ(basis.countModes, std::vector<CountMode>{CountMode::kKnown});
  EXPECT_EQ(basis.threads, AllThreads());
  EXPECT_EQ(basis.memoryLimit, std::nullopt);
  // The seed is the time the request was read.
  EXPECT_GE(basis.seed, static_cast<std::uint32_t>(before));
  EXPECT_LE(basis.seed, static_cast<std::uint32_t>(after));

  const StudyRequest study = ReadStudyRequest(given);
  EXPECT_EQ(study.trials, 1);
  EXPECT_EQ(study.shard, std::nullopt);
  // With one level and one mode, the study's total is its one trial.
  EXPECT_EQ(study.TotalTrials(), 1);
  EXPECT_EQ(ReadPlanRequest(given).shards, 1);
  EXPECT_EQ(ReadThreads(std::nullopt), AllThreads());
}

TEST(ExperimentRequest, GivenValuesReachTheRequestAndItsPlan) {
  const GivenExperiment given = ThreeWords([](GivenExperiment& g) {
    g.noise = {150, 0, 60};
    g.params = 1200;
    g.count = {"unknown", "known"};
    // The largest 32-bit value is still accepted as a seed.
    g.seed = 4294967295;
    g.trials = 4;
    g.threads = kMostThreads;
    g.shard = {{2, 3}};
    // A size text with a suffix; M is 2^20, so the basis holds 512 << 20 bytes.
    g.memoryLimit = std::string("512M");
  });
  const StudyRequest study = ReadStudyRequest(given);
  const ExperimentBasis& basis = study.basis;
  EXPECT_EQ(basis.words, (std::vector<std::vector<int>>{{5, 18, 21}, {3, 11, 16}, {3, 16}}));
  EXPECT_EQ(basis.pattern, 2);
  EXPECT_EQ(basis.noiseLevels, (std::vector<double>{150, 0, 60}));
  EXPECT_EQ(basis.preset, SeriesPreset::kStandard1200);
  EXPECT_EQ(basis.countModes, (std::vector<CountMode>{CountMode::kUnknown, CountMode::kKnown}));
  EXPECT_EQ(basis.seed, 4294967295u);
  EXPECT_EQ(basis.threads, kMostThreads);
  EXPECT_EQ(basis.memoryLimit, Int64{512} << 20);
  EXPECT_EQ(study.trials, 4);
  // The total counts trials per noise level: 4 trials times 3 levels gives 12, and the two count
  // modes do not multiply it.
  EXPECT_EQ(study.TotalTrials(), 12);
  ASSERT_TRUE(study.shard);
  EXPECT_EQ(study.shard->index, 2);
  EXPECT_EQ(study.shard->count, 3);

  const StudyPlan plan = study.Plan();
  EXPECT_EQ(plan.noiseLevels, basis.noiseLevels);
  EXPECT_EQ(plan.countModes, basis.countModes);
  EXPECT_EQ(plan.trials, 4);
  // The plan's jobs come from the requested thread count.
  EXPECT_EQ(plan.jobs, kMostThreads);
  EXPECT_EQ(plan.shard.index, 2);
  EXPECT_EQ(plan.shard.count, 3);
  EXPECT_EQ(plan.memoryLimit, basis.memoryLimit);

  GivenExperiment planned = given;
  // The shard is cleared because planShards and shard exclude each other.
  planned.shard.reset();
  planned.planShards = 12;
  const PlanRequest plan12 = ReadPlanRequest(planned);
  EXPECT_EQ(plan12.shards, 12);
  EXPECT_EQ(plan12.study.trials, 4);
}

// Bounds set by hand in the order A+, B-, B, T_min, T_max, checked against the pattern: a
// series of at most 2 fragments holds the pattern of two letters, not the one of three.
TEST(ExperimentRequest, HandSetBoundsAreCheckedAgainstThePatternChosen) {
  // Only the pattern varies; the bounds give B = 100, A- = 0 and T_min = 60.
  const auto withPattern = [](Int64 pattern) {
    return ThreeWords([pattern](GivenExperiment& g) {
      g.pattern = pattern;
      g.custom = {0, 0, 100, 60, 60};
    });
  };
  const RunRequest shortPattern = ReadRunRequest(withPattern(3));
  EXPECT_EQ(shortPattern.basis.preset, SeriesPreset::kAnother);
  // The bounds are stored in the order T_min, T_max, A+, B-, B, so the given 0,0,100,60,60 becomes
  // 60,60,0,0,100.
  EXPECT_EQ(shortPattern.basis.custom, (SeriesParameters{60, 60, 0, 0, 100}));

  // Pattern 1 is the three-letter word, one letter more than the two fragments allow.
  const auto refused = RefusalOf([&] { ReadRunRequest(withPattern(1)); });
  ExpectRefusal(refused, {Field::kCustom, RefusalHead::kName, std::nullopt, "",
                          "the greatest number of fragments, floor((B - A-) / T_min) + 1 = 2 "
                          "(B = 100, A- = 0, T_min = 60), must be at least the pattern word's "
                          "length, 3 letters (the pattern's length took part in this check)"});
  // The field's rule is given along with the parameter checks' own message for incorrect bounds.
  EXPECT_EQ(refused->programMessage, parameter_messages::kIncorrect);
}

// Text may carry a suffix K, M, G or T, or a TiB form, each a power of 1024; a whole number is
// taken as bytes.
TEST(ExperimentRequest, MemoryLimitsReadAsSizesOrBytes) {
  const struct {
    GivenMemoryLimit given;
    Int64 bytes;
  } cases[] = {
      {std::string("1024"), 1024},
      {std::string("64K"), Int64{64} << 10},
      {std::string("8G"), Int64{8} << 30},
      {std::string("2TiB"), Int64{2} << 40},
      {Int64{1}, 1},
      {Int64{123456789}, 123456789},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadMemoryLimit(c.given), c.bytes);
}

// One trial, level and mode make a run; any second trial, level or mode, or a shard, makes a
// study; planShards makes a plan whatever else is given.
TEST(ExperimentRequest, JobFollowsFromTheValuesGiven) {
  const struct {
    const char* name;
    Change change;
    ExperimentJob job;
  } cases[] = {
      {"nothing more", {}, ExperimentJob::kRun},
      {"one trial", [](GivenExperiment& g) { g.trials = 1; }, ExperimentJob::kRun},
      {"one level", [](GivenExperiment& g) { g.noise = {60}; }, ExperimentJob::kRun},
      {"one mode", [](GivenExperiment& g) { g.count = {"unknown"}; }, ExperimentJob::kRun},
      {"two trials", [](GivenExperiment& g) { g.trials = 2; }, ExperimentJob::kStudy},
      {"two levels",
       [](GivenExperiment& g) {
         g.noise = {0, 60};
       },
       ExperimentJob::kStudy},
      {"two modes",
       [](GivenExperiment& g) {
         g.count = {"known", "unknown"};
       },
       ExperimentJob::kStudy},
      {"a shard of one trial",
       [](GivenExperiment& g) {
         g.shard = {{0, 1}};
       },
       ExperimentJob::kStudy},
      {"shards to plan", [](GivenExperiment& g) { g.planShards = 1; }, ExperimentJob::kPlan},
      {"shards to plan of a study",
       [](GivenExperiment& g) {
         g.trials = 8;
         g.planShards = 2;
       },
       ExperimentJob::kPlan},
  };
  for (const auto& c : cases) EXPECT_EQ(JobOf(ThreeWords(c.change)), c.job) << c.name;
}

TEST(ExperimentRequest, EachRuleRefusesItsFieldWithTheRuleBroken) {
  struct Case {
    const char* name;
    Change change;
    ExpectedRefusal expected;
    // Empty unless a case expects a message from the parameter checks, as the T_min case does.
    std::string_view programMessage = {};
  };
  const auto words = [](std::vector<std::vector<Int64>> w) {
    return [w](GivenExperiment& g) { g.words = w; };
  };
  // The largest 32-bit signed value, written as the rule texts spell it.
  const std::string kInt = "2147483647";
  const std::string kStudyOfSix =
      "the number of shards K must be at most the study's 6 trials (trials times the noise "
      "levels)";
  // 3 trials over 2 levels make a study of 6, so 7 shards or 7 planned shards exceed it.
  const auto studyOfSix = [](Change more) {
    return [more](GivenExperiment& g) {
      g.trials = 3;
      g.noise = {0, 60};
      more(g);
    };
  };
  using H = RefusalHead;
  const Case cases[] = {
      {"100 words",
       words(std::vector<std::vector<Int64>>(100, {1})),
       {Field::kWords, H::kName, std::nullopt, "", "100 words; the dictionary holds at most 99"}},
      {"letter 22",
       words({{1, 2}, {1, 22}}),
       {Field::kWords, H::kNameAndValue, 1, "1,22", "letter 22 is outside 1..21"}},
      {"letter 0 in the first word",
       words({{0}, {1, 22}}),
       {Field::kWords, H::kNameAndValue, 0, "0", "letter 0 is outside 1..21"}},
      {"empty word",
       words({{1}, {2}, {}}),
       {Field::kWords, H::kName, 2, "", "an empty word; a word has 1 to 99 letters"}},
      {"100 letters",
       words({std::vector<Int64>(100, 1)}),
       {Field::kWords, H::kName, 0, Ones(100), "a word of 100 letters; a word has at most 99"}},
      {"no words",
       words({}),
       {Field::kWords, H::kName, std::nullopt, "", "no dictionary: give at least one word"}},
      {"pattern beyond 32 bits",
       [](GivenExperiment& g) { g.pattern = Int64{1} << 31; },
       {Field::kPattern, H::kNameAndValue, std::nullopt, "2147483648",
        "2147483648 is beyond the 32-bit range"}},
      {"no noise level",
       [](GivenExperiment& g) { g.noise = std::vector<double>{}; },
       {Field::kNoise, H::kNameAndValue, std::nullopt, "", "give at least one noise level"}},
      {"negative noise",
       [](GivenExperiment& g) {
         g.noise = {0, -5};
       },
       {Field::kNoise, H::kNameAndValue, std::nullopt, "0,-5", "level -5 is outside 0.." + kInt}},
      {"noise beyond 32 bits",
       [](GivenExperiment& g) { g.noise = {3000000000}; },
       {Field::kNoise, H::kNameAndValue, std::nullopt, "3000000000",
        "level 3000000000 is outside 0.." + kInt}},
      {"no such preset",
       [](GivenExperiment& g) { g.params = 300; },
       {Field::kParams, H::kNameAndValue, std::nullopt, "300",
        "a standard preset is 200, 600 or 1200"}},
      // 2^32 + 200 would be 200 if it were cut to 32 bits.
      {"preset beyond 32 bits",
       [](GivenExperiment& g) { g.params = (Int64{1} << 32) + 200; },
       {Field::kParams, H::kNameAndValue, std::nullopt, "4294967496",
        "a standard preset is 200, 600 or 1200"}},
      {"preset and bounds",
       [](GivenExperiment& g) {
         g.params = 200;
         g.custom = {0, 150, 200, 40, 135};
       },
       {Field::kCustom, H::kName, std::nullopt, "",
        "params and custom exclude each other: give a standard preset or bounds of one's own"}},
      {"four bounds",
       [](GivenExperiment& g) {
         g.custom = {0, 150, 200, 40};
       },
       {Field::kCustom, H::kNameAndValue, std::nullopt, "0,150,200,40",
        "expected five whole numbers A+,B-,B,T_min,T_max"}},
      {"bound beyond 32 bits",
       [](GivenExperiment& g) {
         g.custom = {0, 150, 200, 40, Int64{1} << 32};
       },
       {Field::kCustom, H::kNameAndValue, std::nullopt, "4294967296",
        "4294967296 is beyond the 32-bit range"}},
      {"T_min within the fragment",
       [](GivenExperiment& g) {
         // A+ = 20 sets q = 20, and T_min = 10 is not above it.
         g.custom = {20, 150, 200, 10, 135};
       },
       {Field::kCustom, H::kName, std::nullopt, "",
        "T_min = 10 must be greater than the fragment length q = 20 and at most B = 200"},
       parameter_messages::kTMin},
      {"no such count",
       [](GivenExperiment& g) {
         g.count = {"known", "maybe"};
       },
       {Field::kCount, H::kNameAndValue, std::nullopt, "known,maybe",
        "\"maybe\" is neither known nor unknown"}},
      {"count twice",
       [](GivenExperiment& g) {
         g.count = {"known", "known"};
       },
       {Field::kCount, H::kNameAndValue, std::nullopt, "known,known", "known is given twice"}},
      {"no count",
       [](GivenExperiment& g) { g.count = std::vector<std::string>{}; },
       {Field::kCount, H::kNameAndValue, std::nullopt, "", "give known, unknown or both"}},
      {"negative seed",
       [](GivenExperiment& g) { g.seed = -1; },
       {Field::kSeed, H::kNameAndValue, std::nullopt, "-1", "give 0..4294967295"}},
      {"seed beyond 32 bits",
       [](GivenExperiment& g) { g.seed = Int64{1} << 32; },
       {Field::kSeed, H::kNameAndValue, std::nullopt, "4294967296", "give 0..4294967295"}},
      {"no trials",
       [](GivenExperiment& g) { g.trials = 0; },
       {Field::kTrials, H::kNameAndValue, std::nullopt, "0", "give 1.." + kInt}},
      {"no threads",
       [](GivenExperiment& g) { g.threads = 0; },
       {Field::kThreads, H::kNameAndValue, std::nullopt, "0", "give 1..1024"}},
      {"too many threads",
       [](GivenExperiment& g) { g.threads = 1025; },
       {Field::kThreads, H::kNameAndValue, std::nullopt, "1025", "give 1..1024"}},
      {"no shards",
       [](GivenExperiment& g) {
         g.shard = {{0, 0}};
       },
       {Field::kShard, H::kNameAndValue, std::nullopt, "0/0",
        "the number of shards K must be at least 1"}},
      {"shard K of K",
       [](GivenExperiment& g) {
         // Shard numbers run 0..K-1, so 2 of 2 is one too many.
         g.shard = {{2, 2}};
       },
       {Field::kShard, H::kNameAndValue, std::nullopt, "2/2", "the shard number must be in 0..1"}},
      {"negative shard",
       [](GivenExperiment& g) {
         g.shard = {{-1, 2}};
       },
       {Field::kShard, H::kNameAndValue, std::nullopt, "-1/2", "the shard number must be in 0..1"}},
      {"more shards than trials",
       studyOfSix([](GivenExperiment& g) {
         g.shard = {{0, 7}};
       }),
       {Field::kShard, H::kNameAndValue, std::nullopt, "0/7", kStudyOfSix}},
      {"no shards to plan",
       [](GivenExperiment& g) { g.planShards = 0; },
       {Field::kPlanShards, H::kNameAndValue, std::nullopt, "0", "give 1.." + kInt}},
      {"more shards to plan than trials",
       studyOfSix([](GivenExperiment& g) { g.planShards = 7; }),
       {Field::kPlanShards, H::kNameAndValue, std::nullopt, "7", kStudyOfSix}},
      {"a shard and shards to plan",
       studyOfSix([](GivenExperiment& g) {
         g.shard = {{0, 2}};
         g.planShards = 2;
       }),
       {Field::kPlanShards, H::kName, std::nullopt, "",
        "planShards and shard exclude each other: plan the shards first, then run each"}},
      {"no size",
       [](GivenExperiment& g) { g.memoryLimit = std::string("12Q"); },
       {Field::kMemoryLimit, H::kNameAndValue, std::nullopt, "12Q",
        "expected a size such as 512M or 8G (bytes, or K, M, G, T: powers of 1024)"}},
      {"no bytes",
       [](GivenExperiment& g) { g.memoryLimit = Int64{0}; },
       {Field::kMemoryLimit, H::kNameAndValue, std::nullopt, "0",
        "the limit must be a number of bytes greater than 0"}},
      {"negative bytes",
       [](GivenExperiment& g) { g.memoryLimit = Int64{-5}; },
       {Field::kMemoryLimit, H::kNameAndValue, std::nullopt, "-5",
        "the limit must be a number of bytes greater than 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GivenExperiment given = ThreeWords(c.change);
    // The study takes every value; the plan and the run read them alike.
    const auto refused = RefusalOf([&] { ReadStudyRequest(given); });
    ExpectRefusal(refused, c.expected);
    if (refused) {
      EXPECT_EQ(refused->programMessage, c.programMessage);
    }
    // The plan reader must state the same rule; its field and head are not compared here.
    const auto planRefused = RefusalOf([&] { ReadPlanRequest(given); });
    ASSERT_TRUE(planRefused);
    EXPECT_EQ(test_support::PlainRule(*planRefused), c.expected.rule);
    // In the studyOfSix cases a run would also refuse the two levels, but that check comes after
    // every value, so the field's own rule is what appears.
    const auto runRefused = RefusalOf([&] { ReadRunRequest(given); });
    ASSERT_TRUE(runRefused);
    EXPECT_EQ(test_support::PlainRule(*runRefused), c.expected.rule);
  }
}

// What a study takes and a run does not, refused once every value has been read.
TEST(ExperimentRequest, RunRefusesSeveralLevelsOrModes) {
  const auto twoLevels = ThreeWords([](GivenExperiment& g) { g.noise = {0, 60}; });
  ExpectRefusal(RefusalOf([&] { ReadRunRequest(twoLevels); }),
                {Field::kNoise, RefusalHead::kNameAndValue, std::nullopt, "0,60",
                 "a run has one noise level; a study has several"});
  const auto twoModes = ThreeWords([](GivenExperiment& g) { g.count = {"known", "unknown"}; });
  ExpectRefusal(RefusalOf([&] { ReadRunRequest(twoModes); }),
                {Field::kCount, RefusalHead::kNameAndValue, std::nullopt, "known,unknown",
                 "a run has one count mode; a study may have both"});
  // The same values the run refuses are read by the study without refusal.
  EXPECT_FALSE(RefusalOf([&] { ReadStudyRequest(twoLevels); }));
  EXPECT_FALSE(RefusalOf([&] { ReadStudyRequest(twoModes); }));
}

// Each case breaks two fields, and the one read first must be the one named.
TEST(ExperimentRequest, FirstValueRefusedInOrderIsNamed) {
  const struct {
    const char* name;
    Change change;
    Field named;
  } cases[] = {
      {"words before threads",
       [](GivenExperiment& g) {
         g.threads = 0;
         g.words = {{1, 22}};
       },
       Field::kWords},
      {"noise before trials",
       [](GivenExperiment& g) {
         g.trials = 0;
         g.noise = {-1};
       },
       Field::kNoise},
      {"count before seed",
       [](GivenExperiment& g) {
         g.seed = -1;
         g.count = {"maybe"};
       },
       Field::kCount},
      // The bounds set by hand are checked last, after the memory limit.
      {"memory limit before the bounds",
       [](GivenExperiment& g) {
         g.custom = {20, 150, 200, 10, 135};
         g.memoryLimit = std::string("12Q");
       },
       Field::kMemoryLimit},
      // A run's one level is checked after every value.
      {"threads before a run's one level",
       [](GivenExperiment& g) {
         g.noise = {0, 60};
         g.threads = 0;
       },
       Field::kThreads},
  };
  for (const auto& c : cases) {
    const auto refused = RefusalOf([&] { ReadRunRequest(ThreeWords(c.change)); });
    ASSERT_TRUE(refused) << c.name;
    EXPECT_EQ(refused->field, c.named) << c.name;
  }
}

}  // namespace
}  // namespace tesselo
