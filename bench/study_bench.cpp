// study_bench: a study on one thread and on several, and what a shard pays beyond its share of
// the study. The heavy study is the heavy batch's (N = 1200, 20 words of 10 letters, noise
// 90); the light one the README's paired study (N = 200, words 5,18,21 3,11,16 3,16, pattern
// 2, noise 0, 50, 100 and 200). Prints the time and the throughput of each number of threads
// with its speed-up over one; then, for each K, a shard that steps through every trial of
// the study beside one that starts at its own trials from the plan's block starts, the walk
// that makes the plan, and all K planned shards one after another against the whole study.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "experiment/start_state.h"
#include "experiment/study.h"
#include "model/random_source.h"
#include "support/experiment_setup.h"

namespace tesselo {
namespace {

constexpr std::uint32_t kSeed = 2026;

// The heavy study's dictionary: 20 words of 10 letters, word 7 the pattern.
DicTable HeavyDictionary() {
  std::vector<test_support::Letters> words = test_support::RandomDictionary(2026, 20, 10);
  DicTable dictionary;
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i].resize(10, static_cast<int>(1 + i % 21));
    dictionary.AddWord(words[i]);
  }
  dictionary.ChoosePattern(7);
  return dictionary;
}

// The light study's dictionary: three short words, word 2 the pattern.
DicTable LightDictionary() {
  DicTable dictionary;
  for (const test_support::Letters& word :
       {test_support::Letters{5, 18, 21}, test_support::Letters{3, 11, 16},
        test_support::Letters{3, 16}})
    dictionary.AddWord(word);
  dictionary.ChoosePattern(2);
  return dictionary;
}

// A study's dictionary and series preset; its plan is given apart.
struct BenchStudy {
  std::function<DicTable()> dictionary;
  SeriesPreset preset;
};

// The model, dictionary and random source of `study` in the state a study begins in, from seed
// kSeed.
struct StudyStart {
  SeriesModel model;
  DicTable dictionary;
  RandomSource random{kSeed};
};

StudyStart StartStudy(const BenchStudy& study) {
  StudyStart start{{}, study.dictionary()};
  ResetToStartState(start.model);
  return start;
}

// The least time of `repeats` calls of `work`, in seconds.
double LeastTime(int repeats, const std::function<void()>& work) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    best = std::min(best, time.count());
  }
  return best;
}

// The least time of `repeats` runs of the study, in seconds, and its rows.
double TimeStudy(const BenchStudy& study, const StudyPlan& plan, int repeats,
                 StudyOutcome* outcome = nullptr) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    StudyStart start = StartStudy(study);
    StudyOutcome result;
    best = std::min(best, LeastTime(1, [&] {
                      result =
                          RunStudy(start.model, start.dictionary, start.random, study.preset, plan);
                    }));
    if (result.refused.refusal)
      std::fprintf(stderr, "refused: %s\n", std::string(result.refused.refusal->message).c_str());
    if (outcome) *outcome = std::move(result);
  }
  return best;
}

std::vector<CountMode> CountModes(const std::string& count) {
  if (count == "known") return {CountMode::kKnown};
  if (count == "unknown") return {CountMode::kUnknown};
  return {CountMode::kKnown, CountMode::kUnknown};
}

void CompareJobs(const BenchStudy& study, const StudyPlan& base, const std::vector<int>& jobs,
                 int repeats) {
  std::printf("%6s %12s %14s %9s\n", "jobs", "time (s)", "runs/s", "speed-up");
  const double runs = static_cast<double>(base.TotalTrials() * base.countModes.size());
  double single = 0;
  StudyOutcome first;
  for (const int j : jobs) {
    StudyPlan plan = base;
    plan.jobs = j;
    StudyOutcome outcome;
    const double time = TimeStudy(study, plan, repeats, &outcome);
    if (single == 0) {
      single = time;
      first = outcome;
    }
    bool same = outcome.rows.size() == first.rows.size();
    for (std::size_t r = 0; same && r < first.rows.size(); ++r)
      same = outcome.rows[r].sums == first.rows[r].sums;
    std::printf("%6d %12.3f %14.2f %8.2fx%s\n", j, time, runs / time, single / time,
                same ? "" : "  (rows differ!)");
  }
}

// The random source's states at the study's blocks for `shards` shards, and the least time
// of `repeats` walks that find them.
std::vector<std::uint32_t> WalkBlockStarts(const BenchStudy& study, const StudyPlan& plan,
                                           int shards, int repeats, double& time) {
  ShardStartsOutcome walked;
  time = LeastTime(repeats, [&] {
    StudyStart start = StartStudy(study);
    walked = ShardStarts(start.model, start.dictionary, start.random, study.preset, plan,
                         BlockForShards(plan.TotalTrials(), shards));
  });
  return walked.blockStarts;
}

// For each K: shard 0 stepping through the whole study and shard 0 starting from the plan,
// against its share of the study run whole on one thread; then all K planned shards one
// after another, each run once, their sum and the longest against the share.
void MeasureShards(const BenchStudy& study, const StudyPlan& base, const std::vector<int>& counts,
                   int repeats) {
  StudyPlan plan = base;
  plan.jobs = 1;
  const double whole = TimeStudy(study, plan, repeats);
  std::printf("\n%lld trials on one thread, the whole study: %.3f s\n",
              static_cast<long long>(base.TotalTrials()), whole);
  std::printf("%6s %6s %10s | %10s %9s | %10s %9s | %9s | %10s %9s %9s\n", "K", "block",
              "share (s)", "stepping", "over", "planned", "over", "walk (s)", "all K (s)", "over",
              "longest");
  for (const int shards : counts) {
    if (shards > base.TotalTrials()) continue;
    const double share = whole / shards;
    double walk = 0;
    const std::vector<std::uint32_t> starts = WalkBlockStarts(study, plan, shards, repeats, walk);
    StudyPlan shard = plan;
    shard.shard = {0, shards};
    const double stepping = TimeStudy(study, shard, repeats);
    shard.shard.block = BlockForShards(plan.TotalTrials(), shards);
    shard.blockStarts = starts;
    const double planned = TimeStudy(study, shard, repeats);
    double all = 0;
    double longest = 0;
    for (int index = 0; index < shards; ++index) {
      shard.shard.index = index;
      const double time = TimeStudy(study, shard, 1);
      all += time;
      longest = std::max(longest, time);
    }
    std::printf(
        "%6d %6lld %10.4f | %10.4f %8.1f%% | %10.4f %8.1f%% | %9.4f | %10.3f %8.1f%% %8.2fx\n",
        shards, static_cast<long long>(shard.shard.block), share, stepping,
        100 * (stepping / share - 1), planned, 100 * (planned / share - 1), walk, all,
        100 * ((all + walk) / whole - 1), longest / share);
  }
}

}  // namespace
}  // namespace tesselo

int main(int argc, char** argv) {
  CLI::App app("Times a study on several threads, and a shard's cost beyond its share");
  std::string studyName = "heavy";
  int trials = 0;
  std::string count = "both";
  std::vector<int> jobs{1, 2};
  std::vector<int> shards{64};
  int repeats = 3;
  app.add_option("--study", studyName,
                 "heavy: the heavy batch, noise 90; light: the README's paired study, noise 0, "
                 "50, 100 and 200")
      ->check(CLI::IsMember({"heavy", "light"}))
      ->capture_default_str();
  app.add_option("--trials", trials,
                 "Trials per noise level; by default 64 (heavy) or 48000 (light)");
  app.add_option("--count", count, "known, unknown or both")
      ->check(CLI::IsMember({"known", "unknown", "both"}))
      ->capture_default_str();
  app.add_option("--jobs", jobs,
                 "Numbers of threads to compare, the first the reference; 0 skips them")
      ->delimiter(',')
      ->capture_default_str();
  app.add_option("--shards", shards, "The numbers of shards K to measure; 0 skips them")
      ->delimiter(',')
      ->capture_default_str();
  app.add_option("--repeats", repeats, "Each time is the least of this many runs")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  using namespace tesselo;
  const bool heavy = studyName == "heavy";
  const BenchStudy study{heavy ? HeavyDictionary : LightDictionary,
                         heavy ? SeriesPreset::kStandard1200 : SeriesPreset::kStandard200};
  const std::vector<double> levels =
      heavy ? std::vector<double>{90} : std::vector<double>{0, 50, 100, 200};
  const StudyPlan plan{
      levels, CountModes(count), trials > 0 ? trials : (heavy ? 64 : 48000), 1, {}};
  if (jobs != std::vector<int>{0}) CompareJobs(study, plan, jobs, repeats);
  shards.erase(std::remove(shards.begin(), shards.end(), 0), shards.end());
  if (!shards.empty()) MeasureShards(study, plan, shards, repeats);
  return 0;
}
