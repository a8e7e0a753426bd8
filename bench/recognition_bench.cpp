// recognition_bench: recognising long observations of one's own, as tesselo-recognize does.
// For observations of 10^4 and 10^5 samples (10 words of up to 10 letters, the program's
// letters and distances) and both count modes it prints the time, the peak resident memory
// of a process that does only that, and, up to --literal-up-to samples, the literal
// estimation's time beside it. Then, per count mode, the longest observation whose tables fit
// a 1 GiB budget, found by bisection on real runs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "estimation/memory_budget.h"
#include "experiment/recognition.h"
#include "experiment/series_presets.h"
#include "support/experiment_setup.h"
#include "support/literal_estimation.h"

namespace tesselo {
namespace {

using test_support::Letters;
using test_support::RandomDictionary;

// A seeded observation of N samples hiding word 1 of the dictionary as series of the program's
// letters (starts kOwnTMin..kOwnTMax apart, from the first-start window into the last-start one,
// the word's letters over equal shares of the fragments) under Gaussian noise of deviation 90; with
// the count known, the count it was made with. Made directly rather than by the program's
// generator, whose draws take long for millions of samples.
RecognitionTask TaskOf(int N, bool known) {
  const std::vector<Letters> dictionary = RandomDictionary(2026, 10, 10);
  const Alphabet& alphabet = test_support::StartAlphabet();
  const int q = Alphabet::kOwnLetterLength;
  const int T_min = kOwnTMin;
  const int T_max = kOwnTMax;
  std::mt19937 random(1);
  std::uniform_int_distribution<int> step(T_min, T_max);
  std::vector<int> starts{std::uniform_int_distribution<int>(0, T_max - q)(random)};
  while (starts.back() + T_max < N - T_max) starts.push_back(starts.back() + step(random));
  starts.push_back(std::uniform_int_distribution<int>(
      std::max(N - T_max, starts.back() + T_min), std::min(N - q, starts.back() + T_max))(random));

  RecognitionTask task;
  task.observation.assign(N, 0);
  const Letters& word = dictionary.front();
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const Sequence& letter = alphabet.letters[word[k * word.size() / starts.size()]];
    std::copy(letter.samples.begin(), letter.samples.end(), task.observation.begin() + starts[k]);
  }
  std::normal_distribution<double> noise(0, 90);
  for (int& x : task.observation) x += static_cast<int>(std::lround(noise(random)));
  task.words = dictionary;
  if (known) task.fragments = static_cast<int>(starts.size());
  return task;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a child process that ran `work` came to: its exit status and peak resident memory.
struct ChildRun {
  int status = -1;
  long peakKiB = 0;
};

ChildRun InChild(const std::function<int()>& work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const int status = work();
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

constexpr int kRecognised = 0;
constexpr int kOverBudget = 3;

// Recognises in a child process under `budget` (none: the machine's), printing its best
// time of `repeats` when `report`.
ChildRun RecognizeInChild(int N, bool known, std::optional<Int64> budget, int repeats,
                          bool report) {
  return InChild([=] {
    const RecognitionTask task = TaskOf(N, known);
    const ScopedMemoryLimit limit(budget);
    double best = 1e300;
    try {
      for (int r = 0; r < repeats; ++r)
        best = std::min(best, Seconds([&] {
                          SeriesModel model;
                          Recognize(model, task);
                        }));
    } catch (const EstimationMemoryError&) {
      return kOverBudget;
    }
    if (report) std::printf("%8d  %-7s  %9.4f s", N, known ? "known" : "unknown", best);
    return kRecognised;
  });
}

void PrintLiteral(int N, bool known) {
  const RecognitionTask task = TaskOf(N, known);
  SeriesModel model;
  PrepareRecognition(model, task);
  const double seconds = Seconds([&] {
    literal::FindWord(model, *model.alphabet, known ? CountMode::kKnown : CountMode::kUnknown);
  });
  std::printf("  literal %9.3f s", seconds);
}

// The longest observation, within a factor 1.01, whose recognition fits the budget.
int LongestWithin(Int64 budget, bool known) {
  int fits = 1000;
  int refused = 100'000'000;  // a file holds no more
  while (refused > fits * 101 / 100) {
    const int probe = fits + (refused - fits) / 2;
    (RecognizeInChild(probe, known, budget, 1, false).status == kRecognised ? fits : refused) =
        probe;
  }
  return fits;
}

}  // namespace
}  // namespace tesselo

int main(int argc, char** argv) {
  using namespace tesselo;
  CLI::App app("Times recognition of long observations (see the file's head comment)");
  int literalUpTo = 10'000;
  bool skipLargest = false;
  app.add_option("--literal-up-to", literalUpTo, "Time the literal estimation up to N samples");
  app.add_flag("--skip-largest", skipLargest, "Leave out the search for the longest observation");
  CLI11_PARSE(app, argc, argv);

  std::printf("       N  count         time   peak memory\n");
  for (const int N : {10'000, 100'000})
    for (const bool known : {false, true}) {
      const ChildRun run = RecognizeInChild(N, known, std::nullopt, 3, true);
      if (run.status == kOverBudget)
        std::printf("%8d  %-7s  over the memory budget", N, known ? "known" : "unknown");
      else
        std::printf("  %8.1f MiB", run.peakKiB / 1024.0);
      if (N <= literalUpTo && run.status == kRecognised) PrintLiteral(N, known);
      std::printf("\n");
    }
  if (skipLargest) return 0;
  const Int64 GiB = Int64{1} << 30;
  for (const bool known : {false, true}) {
    const int longest = LongestWithin(GiB, known);
    const ChildRun run = RecognizeInChild(longest, known, GiB, 1, false);
    std::printf(
        "longest observation within 1 GiB of tables, %s count: %d samples (peak %.1f MiB)\n",
        known ? "known" : "unknown", longest, run.peakKiB / 1024.0);
  }
}
