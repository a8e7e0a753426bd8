// study_bench: a study of the heavy batch (N = 1200, 20 words of 10 letters, noise 90) on one
// thread and on several, and the price a shard pays for generating every trial of the study.
// Prints the time and the throughput of each number of threads with its speed-up over one,
// then, for K shards, the time of all K shards run one after another against the whole study,
// and the time taken by stepping through the other shards' trials.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "experiment/start_state.h"
#include "experiment/study.h"
#include "model/random_source.h"
#include "support/experiment_setup.h"

namespace tesselo {
namespace {

constexpr std::uint32_t kSeed = 2026;

// The study's dictionary: 20 words of 10 letters, word 7 the pattern.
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

// The least time of `repeats` runs of the study, in seconds, and its rows.
double TimeStudy(const StudyPlan& plan, int repeats, StudyOutcome* outcome = nullptr) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    ResetToStartState(Model());
    DicTable dictionary = HeavyDictionary();
    random_source::Seed(kSeed);
    const auto start = std::chrono::steady_clock::now();
    StudyOutcome result = RunStudy(Model(), dictionary, SeriesPreset::kStandard1200, plan);
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    best = std::min(best, time.count());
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

void CompareJobs(const StudyPlan& base, const std::vector<int>& jobs, int repeats) {
  std::printf("%6s %12s %14s %9s\n", "jobs", "time (s)", "runs/s", "speed-up");
  const double runs = static_cast<double>(base.TotalTrials() * base.countModes.size());
  double single = 0;
  StudyOutcome first;
  for (const int j : jobs) {
    StudyPlan plan = base;
    plan.jobs = j;
    StudyOutcome outcome;
    const double time = TimeStudy(plan, repeats, &outcome);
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

void MeasureShards(const StudyPlan& base, int shards, int repeats) {
  StudyPlan plan = base;
  plan.jobs = 1;
  const double whole = TimeStudy(plan, repeats);
  double sum = 0;
  for (int index = 0; index < shards; ++index) {
    plan.shard = {index, shards};
    sum += TimeStudy(plan, repeats);
  }
  // A shard that holds no trial only steps through them all.
  plan.shard = {static_cast<int>(base.TotalTrials()), static_cast<int>(base.TotalTrials()) + 1};
  const double stepping = TimeStudy(plan, repeats);
  const double share = whole / shards;
  const double others = stepping * (shards - 1) / shards;
  std::printf("\n%lld trials on one thread: the whole study %.3f s, its 1/%d share %.4f s\n",
              static_cast<long long>(base.TotalTrials()), whole, shards, share);
  std::printf(
      "the %d shards one after another: %.3f s in all, %.4f s a shard on average, "
      "%.1f %% over the share\n",
      shards, sum, sum / shards, 100 * (sum / whole - 1));
  std::printf(
      "stepping through every trial: %.4f s (%.2f us a trial); the other shards' "
      "trials cost a shard %.4f s = %.2f %% of its share\n",
      stepping, 1e6 * stepping / static_cast<double>(base.TotalTrials()), others,
      100 * others / share);
}

}  // namespace
}  // namespace tesselo

int main(int argc, char** argv) {
  CLI::App app("Times a study of the heavy batch on several threads, and a shard's overhead");
  int trials = 64;
  std::string count = "both";
  std::vector<int> jobs{1, 2};
  int shards = 64;
  int repeats = 3;
  app.add_option("--trials", trials, "Trials of the study (one noise level, 90)")
      ->capture_default_str();
  app.add_option("--count", count, "known, unknown or both")
      ->check(CLI::IsMember({"known", "unknown", "both"}))
      ->capture_default_str();
  app.add_option("--jobs", jobs, "Numbers of threads to compare, the first the reference")
      ->delimiter(',')
      ->capture_default_str();
  app.add_option("--shards", shards, "K for the shard measurement; 0 skips it")
      ->capture_default_str();
  app.add_option("--repeats", repeats, "Each time is the least of this many runs")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const tesselo::StudyPlan plan{{90}, tesselo::CountModes(count), trials, 1, {}};
  tesselo::CompareJobs(plan, jobs, repeats);
  if (shards > 0) tesselo::MeasureShards(plan, shards, repeats);
  return 0;
}
