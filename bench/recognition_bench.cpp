// recognition_bench: long signals, as tesselo-recognize and tesselo-experiment estimate them,
// each configuration in a process of its own so that its peak resident memory is its own.
//   - Observations of 10^4 and 10^5 samples (10 words of up to 10 letters, the program's letters
//     and distances) in both count modes: the time and the peak memory, with the count known
//     both with the stages kept as the budget chooses and with the full table; up to
//     --literal-up-to samples, the literal estimation's time beside them.
//   - The long run of the experiment with 2,589 fragments (N = 200,020): the same two ways.
//   - The whole of tesselo-recognize --json on 2,000,000 samples, the count unknown, on one
//     thread and on two.
//   - Unless --skip-longest: per count mode and way of keeping the stages, the longest
//     observation whose tables fit a 1 GiB budget, found by bisection on real runs.
// `recognition_bench estimate OPTIONS...` instead reads the task of tesselo-recognize OPTIONS as
// the command reads it and prints the seconds of the estimation alone, as the command does it:
// what bench/python_recognition_bench.py sets the Python module's recognition beside.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "child_run.h"
#include "cli/recognize/options.h"
#include "cli/recognize/recognize_command.h"
#include "estimation/known_count.h"
#include "estimation/letter_costs.h"
#include "estimation/memory_budget.h"
#include "experiment/experiment_run.h"
#include "experiment/parameter_checks.h"
#include "experiment/recognition.h"
#include "experiment/series_presets.h"
#include "experiment/start_state.h"
#include "model/random_source.h"
#include "requests/recognition_request.h"
#include "support/experiment_setup.h"
#include "support/held_samples.h"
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
  std::vector<int> observation(N, 0);
  const Letters& word = dictionary.front();
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const Sequence& letter = alphabet.letters[word[k * word.size() / starts.size()]];
    std::copy(letter.samples.begin(), letter.samples.end(), observation.begin() + starts[k]);
  }
  std::normal_distribution<double> noise(0, 90);
  for (int& x : observation) x += static_cast<int>(std::lround(noise(random)));
  task.observation = Held(std::move(observation));
  task.words = dictionary;
  if (known) task.fragments = static_cast<int>(starts.size());
  return task;
}

constexpr int kRecognised = 0;
constexpr int kOverBudget = 3;

// How the known-count programme keeps its stages: as the budget chooses, or forced.
struct Keeping {
  const char* name;
  CheckpointChoice choice;  // none: the budget's
};

const Keeping kByBudget{"by the budget", {}};
const Keeping kFullTable{"full table", [](int) { return CheckpointSteps{}; }};
const Keeping kOneLevel{"1 level", [](int M) { return StepsFor(M, 1); }};
const Keeping kTwoLevels{"2 levels", [](int M) { return StepsFor(M, 2); }};

// The steps the budget chooses for the task's largest tables, as text: "full table" or the
// steps, "34" or "11,120".
std::string ChosenSteps(const RecognitionTask& task, Int64 budget) {
  SeriesModel model;
  PrepareRecognition(model, task);
  std::vector<int> letters;
  const Word* longest = &model.words->words[1];
  for (int w = 1; w <= model.words->count; ++w) {
    const Word& word = model.words->words[w];
    letters.insert(letters.end(), word.letters.begin() + 1, word.letters.end());
    if (word.length > longest->length) longest = &word;
  }
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  KnownCountPlacer placer(model, *longest);
  placer.FitTables(budget - LetterCosts::Bytes(model.N, model.q, letters.size()), {});
  std::string text;
  for (const int step : placer.Steps()) text += (text.empty() ? "" : ",") + std::to_string(step);
  return text.empty() ? "full table" : "steps " + text;
}

// Recognises in a child process under `budget` (none: the machine's), the stages kept as
// `keeping` says, printing its best time of `repeats` when `report`.
ChildRun RecognizeInChild(int N, bool known, const Keeping& keeping, std::optional<Int64> budget,
                          int repeats, bool report) {
  return InChild([=] {
    RecognitionTask task = TaskOf(N, known);
    task.estimation.memoryLimit = budget;
    task.estimation.checkpoints = keeping.choice;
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
    if (report) {
      const std::string how = !known           ? ""
                              : keeping.choice ? keeping.name
                                               : ChosenSteps(task, EstimationMemoryBudget(budget));
      std::printf("%9d  %-7s  %-14s %9.3f s", N, known ? "known" : "unknown", how.c_str(), best);
    }
    return kRecognised;
  });
}

void PrintLiteral(int N, bool known) {
  const RecognitionTask task = TaskOf(N, known);
  SeriesModel model;
  PrepareRecognition(model, task);
  const double seconds = Seconds([&] {
    test_support::literal::FindWord(model, *model.alphabet,
                                    known ? CountMode::kKnown : CountMode::kUnknown);
  });
  std::printf("  literal %9.3f s", seconds);
}

void PrintPeak(const ChildRun& run) {
  if (run.status == kOverBudget)
    std::printf("  over the memory budget\n");
  else
    std::printf("  %9.1f MiB\n", run.peakKiB / 1024.0);
}

// Thrown by the progress of a probe: the tables fitted the budget and the estimation began.
struct Began {};

// Whether the recognition of N samples fits the budget: its tables pass the budget's check,
// which comes before they are allocated, and its estimation begins (then it is stopped).
bool FitsInChild(int N, bool known, const Keeping& keeping, Int64 budget) {
  return InChild([=] {
           RecognitionTask task = TaskOf(N, known);
           task.estimation.progress = [](const EstimationProgress&) { throw Began{}; };
           task.estimation.memoryLimit = budget;
           task.estimation.checkpoints = keeping.choice;
           try {
             SeriesModel model;
             Recognize(model, task);
           } catch (const EstimationMemoryError&) {
             return kOverBudget;
           } catch (const Began&) {
           }
           return kRecognised;
         }).status == kRecognised;
}

// The longest observation, within a factor 1.01, whose recognition fits the budget.
int LongestWithin(Int64 budget, bool known, const Keeping& keeping) {
  int fits = 1000;
  int refused = 100'000'000;  // a file holds no more
  while (refused > fits * 101 / 100) {
    const int probe = fits + (refused - fits) / 2;
    (FitsInChild(probe, known, keeping, budget) ? fits : refused) = probe;
  }
  return fits;
}

// The experiment's run of one ten-letter word as 2,589 fragments over N = 200,020 samples:
// tesselo-experiment --word 9,12,21,5,7,2,8,8,6,21 --noise 240
//   --custom 124394,189733,200000,25,35 --seed 209
ChildRun LongRunInChild(const Keeping& keeping) {
  return InChild([=] {
    SeriesModel model;
    ResetToStartState(model);
    DicTable dictionary;
    dictionary.AddWord(std::vector<int>{9, 12, 21, 5, 7, 2, 8, 8, 6, 21});
    dictionary.DefaultSinglePattern();
    StoreSeriesParameters(model, {25, 35, 124394, 189733, 200000});
    RandomSource random(209);
    EstimationSettings estimation;
    estimation.checkpoints = keeping.choice;
    ExperimentOutcome outcome;
    const double seconds = Seconds([&] {
      outcome = RunExperiment(model, dictionary, random,
                              {CountMode::kKnown, 240, SeriesPreset::kAnother}, estimation);
    });
    if (outcome.refusal) return kOverBudget;
    std::printf("  run of %d fragments  %-14s %9.3f s", model.M, keeping.name, seconds);
    return kRecognised;
  });
}

// The time of the whole of `tesselo-recognize` in a child process: reading, estimation and
// report, the report kept in memory.
double CommandSecondsInChild(const std::vector<std::string>& args) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  InChild([&] {
    std::vector<const char*> argv{"tesselo-recognize"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream error;
    const double seconds = Seconds([&] {
      cli::RunRecognizeCommand(static_cast<int>(argv.size()), argv.data(), in, out, error, false);
    });
    return write(channel[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1;
  });
  double seconds = -1;
  if (read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  close(channel[0]);
  close(channel[1]);
  return seconds;
}

// tesselo-recognize --json on 2,000,000 samples with 10 words of 10 letters, the count
// unknown, on one thread and on two: the least of 5 runs each.
void CompareThreads() {
  char folderName[] = "/tmp/recognition-bench-XXXXXX";
  const std::filesystem::path folder = mkdtemp(folderName);
  const std::string observation = folder / "signal.txt";
  const std::string words = folder / "words.txt";
  {
    std::ofstream file(observation);
    for (const int x : TaskOf(2'000'000, false).observation) file << x << "\n";
    std::ofstream list(words);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(1, Alphabet::kOwnSize);
    for (int w = 0; w < 10; ++w)
      for (int l = 0; l < 10; ++l) list << letter(random) << (l < 9 ? "," : "\n");
  }
  double seconds[3] = {0, 1e300, 1e300};
  for (int repeat = 0; repeat < 5; ++repeat)
    for (const int jobs : {1, 2})
      seconds[jobs] = std::min(
          seconds[jobs],
          CommandSecondsInChild({"--observation", observation, "--dictionary", words, "--count",
                                 "unknown", "--json", "--jobs", std::to_string(jobs)}));
  std::printf(
      "2000000 samples, 10 words of 10 letters, count unknown, tesselo-recognize --json: "
      "%.3f s on 1 thread, %.3f s on 2 (%.2f times as fast)\n",
      seconds[1], seconds[2], seconds[1] / seconds[2]);
  std::filesystem::remove_all(folder);
}

}  // namespace

// The seconds of the estimation inside tesselo-recognize for its command line `argv`.
int EstimationOfCommand(int argc, const char* const* argv) {
  const auto parsed = cli::ParseRecognizeOptions(argc, argv);
  if (!std::holds_alternative<cli::RecognizeOptions>(parsed)) return 2;
  const cli::RecognizeOptions& options = std::get<cli::RecognizeOptions>(parsed);
  const auto* request = std::get_if<RecognitionRequest>(&options.request);
  if (!request) return 2;
  const RecognitionInput input = ReadRecognitionInput(*request, std::cin);
  SeriesModel model;
  const double seconds = Seconds([&] { Recognize(model, input.task); });
  std::printf("%.3f\n", seconds);
  return 0;
}

}  // namespace tesselo

int main(int argc, char** argv) {
  using namespace tesselo;
  if (argc > 1 && std::string_view(argv[1]) == "estimate")
    return EstimationOfCommand(argc - 1, argv + 1);
  CLI::App app("Times long signals (see the file's head comment)");
  int literalUpTo = 10'000;
  bool skipLongest = false;
  app.add_option("--literal-up-to", literalUpTo, "Time the literal estimation up to N samples");
  app.add_flag("--skip-longest", skipLongest,
               "Leave out the search for the longest observations within 1 GiB");
  CLI11_PARSE(app, argc, argv);

  std::printf("        N  count    stages kept         time   peak memory\n");
  for (const int N : {10'000, 100'000})
    for (const bool known : {false, true})
      for (const Keeping* keeping : {&kByBudget, &kFullTable}) {
        if (!known && keeping != &kByBudget) continue;
        const ChildRun run = RecognizeInChild(N, known, *keeping, std::nullopt, 3, true);
        if (N <= literalUpTo && run.status == kRecognised && keeping == &kByBudget)
          PrintLiteral(N, known);
        PrintPeak(run);
      }
  for (const Keeping* keeping : {&kByBudget, &kFullTable}) PrintPeak(LongRunInChild(*keeping));
  CompareThreads();
  if (skipLongest) return 0;
  const Int64 GiB = Int64{1} << 30;
  // With the count unknown and with the full table or one level of checkpoints, a real run at
  // the longest length gives the peak memory; deeper levels would take minutes to hours there.
  for (const Keeping* keeping : {&kByBudget, &kFullTable, &kOneLevel, &kTwoLevels}) {
    for (const bool known : {false, true}) {
      if (!known && keeping != &kByBudget) continue;
      const int longest = LongestWithin(GiB, known, *keeping);
      std::string how = known ? keeping->name : "";
      if (known && !keeping->choice) how += ", " + ChosenSteps(TaskOf(longest, true), GiB);
      std::printf("longest within a 1 GiB budget, %s count%s%s: %d samples",
                  known ? "known" : "unknown", how.empty() ? "" : ", ", how.c_str(), longest);
      if (!known || keeping == &kFullTable || keeping == &kOneLevel) {
        const ChildRun run = RecognizeInChild(longest, known, *keeping, GiB, 1, false);
        std::printf(" (peak %.1f MiB)", run.peakKiB / 1024.0);
      }
      std::printf("\n");
    }
  }
}
