#pragma once
#include <optional>

#include "experiment/noise_ratios.h"
#include "model/int_math.h"
#include "model/sequence.h"

namespace tesselo {

// How one estimation of a trial compares with the hidden series.
struct TrialFindings {
  bool recognized = false;   // the found word is the pattern
  bool countFound = false;   // the estimate has the hidden number of fragments
  bool layoutExact = false;  // recognized, and every start and series end is exact
  // The mean distance of an estimated start from the hidden one, when the run is
  // recognized with the count found; nothing otherwise.
  std::optional<double> startError;

  bool operator==(const TrialFindings&) const = default;
};

// The findings of an estimation whose found word is the pattern or not (`recognized`).
TrialFindings CompareLayouts(const FragmentSequence& hidden, const FragmentSequence& found,
                             bool recognized);

// A proportion's or a mean's interval.
struct Interval {
  double low = 0;
  double high = 0;
};

// The sums over the runs of a study's row from which its figures follow. Counts are exact;
// the real sums are plain sums, so that the sums of a study's parts add up to the sums of
// the whole (to rounding).
struct StudySums {
  Int64 trials = 0;
  Int64 recognized = 0;
  Int64 countFound = 0;
  Int64 layoutExact = 0;
  Int64 startErrorRuns = 0;
  double startErrorSum = 0;
  double startErrorSquares = 0;  // the sum of the squared start errors
  Int64 nsrRuns = 0;
  double nsrSum = 0;
  Int64 allNsrRuns = 0;
  double allNsrSum = 0;

  // Counts one run: what its estimation found, and the trial's noise-to-signal ratios.
  void Add(const TrialFindings& findings, const NoiseRatios& ratios);
  StudySums& operator+=(const StudySums& part);
  bool operator==(const StudySums&) const = default;

  // The share of recognized runs; 0 without runs.
  double Rate() const;
  // The Wilson score interval of the rate at 95 %; 0..1 without runs, and exactly 0 below and
  // 1 above when none or all of the runs are recognized.
  Interval RateInterval() const;
  // The means over the runs that have the quantity; nothing without such runs.
  std::optional<double> MeanStartError() const;
  std::optional<double> MeanNsr() const;
  std::optional<double> MeanAllNsr() const;
  // The start errors' sample standard deviation, and the 95 % interval of their mean (Student's
  // t); nothing with fewer than two runs that have a start error.
  std::optional<double> StartErrorSd() const;
  std::optional<Interval> StartErrorInterval() const;
};

}  // namespace tesselo
