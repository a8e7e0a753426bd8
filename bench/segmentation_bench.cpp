// segmentation_bench: signals segmented by the complete grammar, each configuration in a process
// of its own so that its peak resident memory is its own.
//   - 10^6 samples, 2 letters of 144 samples: without gains, and with a grid of 31 gains.
//   - 10^7 samples, 5 letters of 20 samples: on 1 thread and on 2, the two results compared.
//   - Beside them, the plain form of the programme (tests/support/literal_segmentation) on
//     --plain-samples samples, against the programme on the same signal.
// The signals hide a rhythm of the letters, each fragment with a gain of 0.8..1.2, under
// Gaussian noise of a tenth of the letters' amplitude.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "child_run.h"
#include "estimation/segmenter.h"
#include "support/literal_segmentation.h"

namespace tesselo {
namespace {

constexpr int kAmplitude = 1000;

struct Signal {
  Alphabet alphabet;
  std::vector<int> x;
  GrammarProgramme programme;
};

// Letters of q samples, each a sine of its own number of half-periods; a rhythm of them T_min =
// 2q .. T_max = 3q apart from start 0; the complete grammar at those distances.
void MakeSignal(int N, int letters, int q, GainGrid gains, Signal& s) {
  std::vector<std::vector<int>> shapes(letters, std::vector<int>(q));
  for (int l = 0; l < letters; ++l)
    for (int j = 0; j < q; ++j)
      shapes[l][j] = static_cast<int>(std::lround(kAmplitude * std::sin((l + 1) * M_PI * j / q)));
  s.alphabet.Assign(shapes);
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> step(2 * q, 3 * q);
  std::uniform_int_distribution<int> letter(0, letters - 1);
  std::uniform_real_distribution<double> gain(0.8, 1.2);
  std::normal_distribution<double> noise(0, kAmplitude / 10.0);
  std::vector<double> signal(N, 0.0);
  for (int start = 0; start + q <= N; start += step(random)) {
    const std::vector<int>& shape = shapes[letter(random)];
    const double g = gain(random);
    for (int j = 0; j < q; ++j) signal[start + j] += g * shape[j];
  }
  s.x.resize(N);
  for (int i = 0; i < N; ++i) s.x[i] = static_cast<int>(std::lround(signal[i] + noise(random)));
  GrammarProgramme& g = s.programme;
  g.observation = s.x;
  g.alphabet = &s.alphabet;
  g.A_plus = 3 * q;
  g.B_minus = N - 4 * q;
  g.gains = gains;
  for (int from = 1; from <= letters; ++from) {
    g.beginning.push_back(from);
    g.ending.push_back(from);
    for (int to = 1; to <= letters; ++to) g.arcs.push_back({from, to, 2 * q, 3 * q});
  }
}

// The programme on `workers` threads in a child process: its time (the least of `repeats`),
// the peak memory, and a checksum of the placement to compare runs by.
void Time(const char* name, int N, int letters, int q, GainGrid gains, int workers, int repeats) {
  const ChildRun run = InChild([=] {
    Signal s;
    MakeSignal(N, letters, q, gains, s);
    EstimationSettings settings;
    settings.workers = workers;
    GrammarPlacement placement;
    double best = 1e300;
    for (int r = 0; r < repeats; ++r)
      best = std::min(best, Seconds([&] { placement = PlaceByGrammar(s.programme, settings); }));
    long long checksum = placement.cost;
    for (std::size_t f = 0; f < placement.starts.size(); ++f)
      checksum =
          checksum * 31 + placement.starts[f] * 7 + placement.letters[f] + placement.gainIndices[f];
    std::printf("%-44s %d thread%s %8.3f s  %zu fragments, checksum %016llx", name, workers,
                workers == 1 ? " " : "s", best, placement.starts.size(),
                static_cast<unsigned long long>(checksum));
    return 0;
  });
  std::printf("  %8.1f MiB\n", run.peakKiB / 1024.0);
}

void ComparePlain(int N) {
  Signal s;
  MakeSignal(N, 2, 144, {}, s);
  GrammarPlacement plain;
  GrammarPlacement fast;
  const double plainSeconds =
      Seconds([&] { plain = test_support::literal::PlaceByGrammar(s.programme); });
  const double fastSeconds = Seconds([&] { fast = PlaceByGrammar(s.programme); });
  const bool same =
      plain.starts == fast.starts && plain.letters == fast.letters && plain.cost == fast.cost;
  std::printf(
      "%d samples, 2 letters of 144, any: plain form %.3f s, programme %.3f s (%.0f times "
      "as fast), placements %s\n",
      N, plainSeconds, fastSeconds, plainSeconds / fastSeconds, same ? "identical" : "DIFFERENT");
}

}  // namespace
}  // namespace tesselo

int main(int argc, char** argv) {
  using namespace tesselo;
  CLI::App app("Times segmentations by the complete grammar (see the file's head comment)");
  int plainSamples = 100'000;
  app.add_option("--plain-samples", plainSamples, "The signal's length for the plain form");
  CLI11_PARSE(app, argc, argv);
  const GainGrid thirtyOneGains{100, 50, 5, 31};  // 0.5..2 by 0.05
  Time("10^6 samples, 2 letters of 144, any", 1'000'000, 2, 144, {}, 1, 3);
  Time("10^6 samples, 2 letters of 144, any, 31 gains", 1'000'000, 2, 144, thirtyOneGains, 1, 3);
  for (const int workers : {1, 2})
    Time("10^7 samples, 5 letters of 20, any", 10'000'000, 5, 20, {}, workers, 2);
  ComparePlain(plainSamples);
  return 0;
}
