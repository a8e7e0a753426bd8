#pragma once
#include <optional>
#include <span>
#include <vector>

#include "estimation/estimation_settings.h"
#include "experiment/noise_ratios.h"
#include "experiment/recognition.h"
#include "model/gain_grid.h"
#include "model/grammar.h"

namespace tesselo {

// A researcher's signal and the grammar to segment it with: which letters may follow which,
// each fragment its letter times a gain of the grid, and pauses left unexplained.
struct SegmentationTask {
  std::span<const int> observation;  // held by the caller until Segment returns
  // The researcher's letters, letter 1 first, all of one length; nothing for the program's 21.
  std::optional<std::vector<std::vector<int>>> letters;
  Grammar grammar;
  RecognitionBounds bounds;  // T_min, T_max, A+ and B- as a recognition takes them
  GainGrid gains;            // the gain 1 alone by default
  std::optional<int> pause;  // the greatest distance between starts across a pause
  EstimationSettings estimation;
};

// The bounds a segmentation ran with, all derived: B = N - q.
struct SegmentationBounds {
  int N = 0;
  int q = 0;
  int T_min = 0;
  int T_max = 0;
  int A_plus = 0;
  int B_minus = 0;
  int B = 0;
  std::optional<int> pause;

  friend bool operator==(const SegmentationBounds&, const SegmentationBounds&) = default;
};

// One fragment of a segmentation: its start, its letter, the gain it carries and its cost,
// the letter cost of the gained letter: the sum of (g w[j])^2 - 2 g w[j] x[start + j].
struct SegmentFragment {
  int start = 0;
  int letter = 0;  // from 1
  double gain = 1;
  double cost = 0;

  friend bool operator==(const SegmentFragment&, const SegmentFragment&) = default;
};

// A series of a segmentation: its letter and its first and last fragments, counted from 1.
struct SegmentSeries {
  int letter = 0;
  int first = 0;
  int last = 0;

  friend bool operator==(const SegmentSeries&, const SegmentSeries&) = default;
};

// The sequence of fragments that explains a signal best under a grammar. The costs are
// exact: whole numbers summed in 64 bits and divided by the gain grid's denominator squared
// once, at the end.
struct Segmentation {
  SegmentationBounds bounds;
  std::vector<SegmentFragment> fragments;
  std::vector<SegmentSeries> series;
  double totalCost = 0;             // the sum of the fragments' costs
  std::vector<double> estimate;     // N samples: the fragments' gained letters, zero elsewhere
  double residualSumOfSquares = 0;  // of the observation less the estimate
  NoiseRatios ratios;               // of that residual to the estimate
};

// Finds the sequence of fragments of least total cost whose letters follow the grammar: its
// first letter one that may begin, starting in 0..A+; each next fragment a transition's
// T_min..T_max after the one before (up to the pause, when given); its last letter one that
// may end, starting in B-..B. Among equal costs the earliest placement wins: at each fragment,
// from the last back, the predecessor that opens a new series before one that goes on, the
// earliest start, the lowest letter, and beginning the sequence only when every predecessor
// costs more than 0. Throws RecognitionRefusal when the task cannot be used (the grammar
// naming the rule, the bounds, the gains, samples too large for exact sums) or no sequence of
// fragments fits; EstimationMemoryError when its tables would exceed the memory budget;
// WorkStopped when its stop is requested.
Segmentation Segment(const SegmentationTask& task);

}  // namespace tesselo
