/*
 * Judges one estimated fragment layout against the hidden one and gathers the judgements of a
 * row's runs into plain counts and sums. CompareLayouts gives one TrialFindings per estimation,
 * StudySums::Add folds it in with the trial's noise ratios, and operator+= merges separately
 * counted parts. Rate, means, deviation and intervals are all worked out on demand from those
 * counts and sums.
 */
#include "experiment/study_sums.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "experiment/student_t.h"

namespace tesselo {
namespace {

// No runs gives no mean rather than a division by zero.
std::optional<double> Mean(double sum, Int64 runs) {
  if (runs == 0) return std::nullopt;
  return sum / static_cast<double>(runs);
}

// An absent ratio adds to neither the sum nor the run count, so each mean covers only the runs
// that have it.
void AddRatio(const std::optional<double>& ratio, double& sum, Int64& runs) {
  if (!ratio) return;
  sum += *ratio;
  ++runs;
}

}  // namespace

TrialFindings CompareLayouts(const FragmentSequence& hidden, const FragmentSequence& found,
                             bool recognized) {
  TrialFindings findings;
  findings.recognized = recognized;
  findings.countFound = found.count == hidden.count;
  const std::span<const int> trueStarts = hidden.RecordedStarts();
  const std::span<const int> foundStarts = found.RecordedStarts();
  // Start errors need starts that pair off one to one: the word recognized, equal counts, and
  // nonempty recorded start lists of equal length.
  if (!recognized || !findings.countFound || trueStarts.empty() ||
      foundStarts.size() != trueStarts.size())
    return findings;
  Int64 distance = 0;
  for (std::size_t k = 0; k < trueStarts.size(); ++k)
    distance += std::abs(Int64{foundStarts[k]} - trueStarts[k]);
  // Hidden starts 10 and 50 against found 12 and 47 give distance 2 + 3 = 5 and a start error of
  // 2.5.
  findings.startError = static_cast<double>(distance) / static_cast<double>(trueStarts.size());
  const std::span<const int> trueEnds = hidden.RecordedSeriesEnds();
  const std::span<const int> foundEnds = found.RecordedSeriesEnds();
  // An exact layout needs zero start distance and identical recorded series ends, lengths
  // included.
  findings.layoutExact = distance == 0 && std::equal(trueEnds.begin(), trueEnds.end(),
                                                     foundEnds.begin(), foundEnds.end());
  return findings;
}

void StudySums::Add(const TrialFindings& findings, const NoiseRatios& ratios) {
  ++trials;
  recognized += findings.recognized;
  countFound += findings.countFound;
  layoutExact += findings.layoutExact;
  if (findings.startError) {
    startErrorSum += *findings.startError;
    startErrorSquares += *findings.startError * *findings.startError;
    ++startErrorRuns;
  }
  AddRatio(ratios.fragments, nsrSum, nsrRuns);
  AddRatio(ratios.all, allNsrSum, allNsrRuns);
}

StudySums& StudySums::operator+=(const StudySums& part) {
  trials += part.trials;
  recognized += part.recognized;
  countFound += part.countFound;
  layoutExact += part.layoutExact;
  startErrorRuns += part.startErrorRuns;
  startErrorSum += part.startErrorSum;
  startErrorSquares += part.startErrorSquares;
  nsrRuns += part.nsrRuns;
  nsrSum += part.nsrSum;
  allNsrRuns += part.allNsrRuns;
  allNsrSum += part.allNsrSum;
  return *this;
}

double StudySums::Rate() const {
  return trials ? static_cast<double>(recognized) / static_cast<double>(trials) : 0;
}

Interval StudySums::RateInterval() const {
  if (trials == 0) return {0, 1};
  constexpr double z = 1.959963984540054;  // the normal quantile of 0.975
  const double n = static_cast<double>(trials);
  const double p = Rate();
  // With 10 runs and a rate of 0.5, shrink is about 1.384, centre 0.5 and half about 0.263, so the
  // interval is about 0.237 to 0.763.
  const double shrink = 1 + z * z / n;
  const double centre = (p + z * z / (2 * n)) / shrink;
  const double half = z / shrink * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  // The ends are pinned to exactly 0 or 1 when none or all runs are recognized, so the formula's
  // rounding cannot leave them slightly off.
  return {recognized == 0 ? 0.0 : std::max(0.0, centre - half),
          recognized == trials ? 1.0 : std::min(1.0, centre + half)};
}

std::optional<double> StudySums::MeanStartError() const {
  return Mean(startErrorSum, startErrorRuns);
}
std::optional<double> StudySums::MeanNsr() const { return Mean(nsrSum, nsrRuns); }
std::optional<double> StudySums::MeanAllNsr() const { return Mean(allNsrSum, allNsrRuns); }

std::optional<double> StudySums::StartErrorSd() const {
  // The sample deviation divides by n - 1, so a single run has none.
  if (startErrorRuns < 2) return std::nullopt;
  const double n = static_cast<double>(startErrorRuns);
  // The sums' rounding may leave a spread of nothing a hair below 0.
  const double squares = std::max(0.0, startErrorSquares - startErrorSum * startErrorSum / n);
  // Start errors 1 and 3 give squares 10 - 16 / 2 = 2 and an sd of sqrt(2 / 1), about 1.414.
  return std::sqrt(squares / (n - 1));
}

std::optional<Interval> StudySums::StartErrorInterval() const {
  const std::optional<double> sd = StartErrorSd();
  if (!sd) return std::nullopt;
  // The sd exists only with two or more runs, so the mean exists too.
  const double mean = *MeanStartError();
  // With the two runs above, t for 1 degree is 12.706, so half is 12.706 and the interval is 0
  // (clipped from -10.706) to 14.706.
  const double half =
      StudentT95(startErrorRuns - 1) * *sd / std::sqrt(static_cast<double>(startErrorRuns));
  return Interval{std::max(0.0, mean - half), mean + half};
}

}  // namespace tesselo
