#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "experiment/segmentation.h"
#include "experiment/start_state.h"
#include "formats/segmentation_document.h"
#include "model/grammar.h"
#include "model/series_model.h"

// Segmentations made by hand as the segmentation reports them: what the tests of the
// segmentation's document and figure write, read back, draw and mutate.
namespace tesselo::test_support {

using Letters = std::vector<std::vector<int>>;

// A fragment as placed: where, which letter (from 1) and with which gain.
struct PlacedFragment {
  int start = 0;
  int letter = 0;
  double gain = 1;
};

// The program's 21 letters, letter 1 first.
inline Letters ProgramLetters() {
  SeriesModel model;
  ResetToStartState(model);
  Letters letters;
  for (int l = 1; l <= model.alphabet->AlSize; ++l)
    letters.push_back(model.alphabet->letters[l].samples);
  return letters;
}

// Energy ratios: nothing for a silent estimate.
inline std::optional<double> Ratio(double residual, double estimate) {
  if (estimate == 0) return std::nullopt;
  return residual / estimate;
}

// The record of a segmentation placing `placed` with `letters` (the program's when none): the
// estimate the gained letters at their starts, zero elsewhere; the observation the estimate
// rounded plus (7919 i mod 7) - 3 at sample i; each cost the sum of (g w[j])^2 - 2 g w[j]
// x[start + j]; the series the runs of fragments of one letter; the residual's sum of squares
// and its ratios to the estimate, inside the fragments and over all N samples.
inline formats::SegmentationRecord SegmentationRecordOf(formats::SegmentationSource source,
                                                        std::optional<Letters> letters,
                                                        Grammar grammar, SegmentationBounds bounds,
                                                        const std::vector<PlacedFragment>& placed) {
  const Letters shapes = letters ? *letters : ProgramLetters();
  formats::SegmentationRecord record{
      std::move(source), std::move(letters), std::move(grammar), {}, {}};
  Segmentation& s = record.segmentation;
  s.bounds = bounds;
  s.estimate.assign(bounds.N, 0);
  std::vector<bool> inFragment(bounds.N, false);
  for (const PlacedFragment& p : placed)
    for (int j = 0; j < bounds.q; ++j) {
      s.estimate[p.start + j] = p.gain * shapes[p.letter - 1][j];
      inFragment[p.start + j] = true;
    }
  for (int i = 0; i < bounds.N; ++i)
    record.observation.push_back(static_cast<int>(std::lround(s.estimate[i])) + 7919 * i % 7 - 3);

  for (const PlacedFragment& p : placed) {
    double cost = 0;
    for (int j = 0; j < bounds.q; ++j) {
      const double gained = p.gain * shapes[p.letter - 1][j];
      cost += gained * gained - 2 * gained * record.observation[p.start + j];
    }
    s.fragments.push_back({p.start, p.letter, p.gain, cost});
    s.totalCost += cost;
    if (s.series.empty() || s.series.back().letter != p.letter) {
      const int k = static_cast<int>(s.fragments.size());
      s.series.push_back({p.letter, k, k});
    }
    s.series.back().last = static_cast<int>(s.fragments.size());
  }

  double fragmentsResidual = 0;
  double fragmentsEstimate = 0;
  double allEstimate = 0;
  for (int i = 0; i < bounds.N; ++i) {
    const double residual = record.observation[i] - s.estimate[i];
    const double estimate = s.estimate[i] * s.estimate[i];
    s.residualSumOfSquares += residual * residual;
    allEstimate += estimate;
    if (inFragment[i]) {
      fragmentsResidual += residual * residual;
      fragmentsEstimate += estimate;
    }
  }
  s.ratios = {Ratio(fragmentsResidual, fragmentsEstimate),
              Ratio(s.residualSumOfSquares, allEstimate)};
  return record;
}

// The program's letters 3, 3, 3, 11, 3, 3 in 300 samples, the complete grammar, the gain 1
// alone and no pause: three series, every cost a whole number.
inline formats::SegmentationRecord ProgramLettersSegmentation() {
  const SegmentationBounds bounds{300, 20, 40, 60, 20, 240, 280, std::nullopt};
  return SegmentationRecordOf(
      {"trace.csv", std::nullopt, "any", 1, std::nullopt}, std::nullopt, Grammar::Complete(21),
      bounds, {{10, 3, 1}, {55, 3, 1}, {100, 3, 1}, {150, 11, 1}, {195, 3, 1}, {250, 3, 1}});
}

// Two letters of the researcher's of 6 samples, a rise and fall and a swing.
inline Letters TwoLetters() { return {{10, 30, 50, 30, 10, 0}, {-20, -40, 40, 20, 0, -10}}; }

// Letters 1, 1, 2 of TwoLetters at 2, 11 and 22 of 32 samples with the gains 1.5, 0.75 and 1.25
// of 0.5..2 by 0.25, a grammar of the file "rhythm.txt" (1 begins, 2 ends, 1 -> 1, 1 -> 2 at
// 9..14, 2 -> 1), samples scaled by 0.5 and a pause of 30: two series, costs with fractions.
inline formats::SegmentationRecord OwnLettersSegmentation() {
  Grammar grammar;
  grammar.starts = {{1, {}}};
  grammar.ends = {{2, {}}};
  grammar.transitions = {{1, 1, {}, {}, {}}, {1, 2, 9, 14, {}}, {2, 1, {}, {}, {}}};
  const SegmentationBounds bounds{32, 6, 8, 12, 4, 20, 26, 30};
  return SegmentationRecordOf(
      {"trace.csv", "shapes.csv", "rhythm.txt", 0.5, GainRange{0.5, 2, 0.25}}, TwoLetters(),
      std::move(grammar), bounds, {{2, 1, 1.5}, {11, 1, 0.75}, {22, 2, 1.25}});
}

}  // namespace tesselo::test_support
