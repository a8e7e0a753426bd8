/*
 * Computes noise-to-signal energy ratios by summing squares in 128-bit integers, both over every
 * sample and over the q samples following each fragment start. One pass walks the samples and
 * advances the current fragment each time the next recorded start is reached.
 */
#include "experiment/noise_ratios.h"

#include <algorithm>
#include <cstddef>

namespace tesselo {
namespace {

// Squares of 32-bit samples summed over up to 2^31 samples need 93 bits.
__extension__ typedef unsigned __int128 EnergySum;

struct Energies {
  EnergySum noise = 0;
  EnergySum signal = 0;

  void Add(int noiseSample, int signalSample) {
    noise += Square(noiseSample);
    signal += Square(signalSample);
  }
  std::optional<double> Ratio() const {
    // No signal energy gives no ratio, even when there is noise energy.
    if (signal == 0) return std::nullopt;
    return static_cast<double>(noise) / static_cast<double>(signal);
  }
  static EnergySum Square(int sample) {
    const long long value = sample;
    // Squared in 64 bits: the widest square, (-2^31)^2 = 2^62, fits a long long before widening.
    return static_cast<EnergySum>(value * value);
  }
};

}  // namespace

NoiseRatios NoiseToSignal(const FragmentSequence& unobservable, const Sequence& noise, int N,
                          int q) {
  // Only the samples present in all three bounds are walked.
  const int n = std::min(
      {N, static_cast<int>(unobservable.samples.size()), static_cast<int>(noise.samples.size())});
  const int count = unobservable.RecordedCount();
  Energies all;
  Energies fragments;
  int fragment = 0;  // the last fragment begun, 0 before the first
  for (int i = 0; i < n; ++i) {
    const int noiseSample = noise.samples[i];
    const int signalSample = unobservable.samples[i];
    all.Add(noiseSample, signalSample);
    // starts is read from index 1; the fragment advances when sample i is its next start, at most
    // one step per sample.
    if (fragment < count && unobservable.starts[fragment + 1] == i) ++fragment;
    // Before the first start, the offset is -1, so the sample is left out of the fragment sums.
    const int offset = fragment >= 1 ? i - unobservable.starts[fragment] : -1;
    // Only the first q samples after a start count; for example, start 10 with q 20 covers samples
    // 10..29.
    if (offset >= 0 && offset < q) fragments.Add(noiseSample, signalSample);
  }
  return {fragments.Ratio(), all.Ratio()};
}

}  // namespace tesselo
