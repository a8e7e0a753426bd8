// estimation_bench: the word-finding driver, fast against literal, on seeded batches of
// experiments. Prints for every batch and count mode the time of each side, their ratio,
// the time per programme state, and at the end the process's peak resident memory.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "estimation/find_word.h"
#include "support/experiment_setup.h"
#include "support/literal_estimation.h"

namespace tesselo {
namespace {

using test_support::Experiment;
using test_support::Letters;
using test_support::RandomDictionary;
using test_support::SeriesBounds;
using test_support::StartAlphabet;

// A batch: `runs` seeded experiments (seeds 1..runs) on one preset and one dictionary.
struct Batch {
  std::string name;
  int N;
  int words;
  int letters;  // the word length, or with `randomLengths` the longest
  bool randomLengths;
  double noise;
  int runs;
  int pattern;
};

const Batch kBatches[] = {
    {"batch", 1200, 20, 10, false, 90, 20, 7},   // the heavy batch
    {"preset200", 200, 20, 5, true, 90, 20, 7},  // lengths up to M_max at each preset
    {"preset600", 600, 20, 15, true, 90, 20, 7}, {"preset1200", 1200, 20, 30, true, 90, 20, 7},
    {"largest", 1200, 99, 30, false, 90, 3, 7},  // the largest dictionary the presets allow
};

// The batch's runs, or only the one of `seed` when that is not 0.
std::vector<SeriesModel> Experiments(const Batch& b, int seed) {
  std::vector<Letters> dictionary = RandomDictionary(2026, b.words, b.letters);
  if (!b.randomLengths)
    for (std::size_t i = 0; i < dictionary.size(); ++i)
      dictionary[i].resize(b.letters, static_cast<int>(1 + i % 21));
  std::vector<SeriesModel> models;
  for (int s = seed ? seed : 1; s <= (seed ? seed : b.runs); ++s)
    models.push_back(Experiment(SeriesBounds::Preset(b.N), dictionary, b.pattern, s, b.noise));
  return models;
}

// The states a placement programme evaluates for one word: with the count known, every
// fragment k at every start of Omega(k) and every letter place that can still lead to the
// last one; with it unknown, every letter place at every admissible start from its least.
// admissibleBelow[p] counts the admissible starts below p.
Int64 States(const SeriesModel& m, int L, CountMode known,
             const std::vector<Int64>& admissibleBelow) {
  Int64 states = 0;
  int left = 0;
  int right = 0;
  for (int k = 1; k <= (known == CountMode::kKnown ? m.M : L); ++k) {
    if (known == CountMode::kUnknown) {
      m.OmegaFree(k, left, right);
      states += admissibleBelow[m.B + 1] - admissibleBelow[std::clamp(left, 0, m.B + 1)];
    } else if (m.Omega(k, left, right)) {
      const int places = std::min(k, L) - std::max(1, L - (m.M - k)) + 1;
      states += Int64{right - left + 1} * std::max(places, 0);
    }
  }
  return states;
}

Int64 BatchStates(const std::vector<SeriesModel>& models, CountMode known) {
  Int64 states = 0;
  for (const SeriesModel& m : models) {
    std::vector<Int64> admissibleBelow(m.B + 2, 0);
    for (int p = 0; p <= m.B; ++p)
      admissibleBelow[p + 1] = admissibleBelow[p] + m.IsAdmissibleStart(p);
    for (int i = 1; i <= m.words->count; ++i) {
      const int L = m.words->words[i].length;
      if (L <= (known == CountMode::kKnown ? std::min(m.M, m.M_max) : m.M_max))
        states += States(m, L, known, admissibleBelow);
    }
  }
  return states;
}

// The median wall time of `repeats` runs of `work`, in milliseconds.
double MedianMs(int repeats, const std::function<void()>& work) {
  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Options {
  std::string batch = "all";
  int seed = 0;  // the one run to measure, or all the batch's when 0
  std::string mode = "both";
  std::string side = "both";
  int workers = 1;
  int repeats = 5;
  int literalRepeats = 1;
};

// Times one batch in one count mode; returns false when the two sides disagree.
bool Measure(const Batch& b, CountMode known, const Options& o) {
  std::vector<SeriesModel> models = Experiments(b, o.seed);
  const Alphabet& alphabet = StartAlphabet();
  std::vector<int> fastFound(models.size());
  std::vector<int> literalFound(models.size());
  const bool fast = o.side != "literal";
  const bool literal = o.side != "fast";
  const double fastMs = !fast ? 0 : MedianMs(o.repeats, [&] {
    for (std::size_t r = 0; r < models.size(); ++r)
      fastFound[r] =
          FindWord(models[r], alphabet, known, nullptr, test_support::Workers(o.workers));
  });
  const double literalMs = !literal ? 0 : MedianMs(o.literalRepeats, [&] {
    for (std::size_t r = 0; r < models.size(); ++r)
      literalFound[r] = test_support::literal::FindWord(models[r], alphabet, known).number;
  });
  const double states = static_cast<double>(BatchStates(models, known));
  std::printf("%-11s %-8s %4zu x %-3d %10.0f %11.1f %9.2f %7.1f %9.1f %9.2f\n", b.name.c_str(),
              known == CountMode::kKnown ? "known" : "unknown", models.size(), b.words, states,
              literalMs, fastMs, fast && literal ? literalMs / fastMs : 0.0,
              literalMs * 1e6 / states, fastMs * 1e6 / states);
  std::fflush(stdout);
  return !(fast && literal) || fastFound == literalFound;
}

}  // namespace
}  // namespace tesselo

int main(int argc, char** argv) {
  using namespace tesselo;
  Options o;
  CLI::App app("The word-finding driver, fast against literal, on seeded batches");
  app.add_option("--batch", o.batch, "batch, preset200, preset600, preset1200, largest or all");
  app.add_option("--mode", o.mode, "known, unknown or both")
      ->check(CLI::IsMember({"known", "unknown", "both"}));
  app.add_option("--side", o.side, "fast, literal or both")
      ->check(CLI::IsMember({"fast", "literal", "both"}));
  app.add_option("--seed", o.seed, "Only the batch's run of this seed")->check(CLI::PositiveNumber);
  app.add_option("--workers", o.workers, "Threads for the fast driver's word search")
      ->check(CLI::PositiveNumber);
  app.add_option("--repeats", o.repeats, "Timed repetitions of the fast side (median)")
      ->check(CLI::PositiveNumber);
  app.add_option("--literal-repeats", o.literalRepeats, "Timed repetitions of the literal side")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  std::printf("%-11s %-8s %10s %10s %11s %9s %7s %9s %9s\n", "batch", "count", "runs x words",
              "states", "literal ms", "fast ms", "ratio", "lit ns/st", "fast ns/st");
  bool agree = true;
  for (const Batch& b : kBatches) {
    if (o.batch != "all" ? o.batch != b.name : b.name == "largest") continue;
    for (const CountMode known : {CountMode::kKnown, CountMode::kUnknown})
      if (o.mode == "both" || (o.mode == "known") == (known == CountMode::kKnown))
        agree &= Measure(b, known, o);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
  if (!agree) std::fprintf(stderr, "the fast and the literal driver found different words\n");
  return agree ? 0 : 1;
}
