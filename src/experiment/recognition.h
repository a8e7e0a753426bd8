#pragma once
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "estimation/estimation_settings.h"
#include "experiment/field_text.h"
#include "experiment/noise_ratios.h"
#include "model/series_model.h"

namespace tesselo {

// The bounds of a researcher's series. The distances between starts default to the program's
// own, kOwnTMin and kOwnTMax (made for its own letters); the first-start window's end A+ and the
// last-start window's beginning B- to what SetParameters derives from the observation's
// length: T_max - q and N - T_max.
struct RecognitionBounds {
  std::optional<int> T_min;
  std::optional<int> T_max;
  std::optional<int> A_plus;
  std::optional<int> B_minus;
};

// A researcher's own signal and what to recognise it with.
struct RecognitionTask {
  std::span<const int> observation;  // the samples, held by the caller until Recognize returns
  // The researcher's letters, letter 1 first, all of one length of at least 2 samples;
  // nothing for the program's own 21 letters, as the desktop program builds them at start.
  std::optional<std::vector<std::vector<int>>> letters;
  // The dictionary: each word's letter numbers (1..the alphabet's size), in order.
  std::vector<std::vector<int>> words;
  RecognitionBounds bounds;
  std::optional<int> fragments;   // the count when it is known
  EstimationSettings estimation;  // threads, memory, progress and stop of the word search
};

// A word with the cost of its best placement.
struct RankedWord {
  int word = 0;
  Int64 cost = 0;
};

// What the estimation found; the placement itself is the model's `estimation`.
struct Recognition {
  CountMode count = CountMode::kUnknown;  // known when the task gave it
  int foundWord = 0;
  SeriesModel::WordCosts costs;     // at [w] for word w; no value for a word not placed
  std::vector<RankedWord> ranking;  // the placed words, least cost first (then word order)
  std::optional<Int64> margin;      // second least cost less the least, with two or more
  std::vector<int> seriesLetters;   // the letter of each series of the placement
  Int64 residualSumOfSquares = 0;   // of the observation less the estimate
  NoiseRatios ratios;               // of that residual to the estimate
};

// Why a task cannot be recognised: the condition that fails, in English, with its values and
// the fields that change it.
class RecognitionRefusal : public std::runtime_error {
 public:
  explicit RecognitionRefusal(FieldText text)
      : std::runtime_error(text.Spelled(PlainSpelling())), text_(std::move(text)) {}

  const FieldText& Text() const { return text_; }

 private:
  FieldText text_;
};

// The placed words of `costs`, least cost first, the earlier word on equal costs; and the second
// least cost less the least, with two or more placed.
std::vector<RankedWord> RankWords(const SeriesModel::WordCosts& costs);
std::optional<Int64> MarginOf(const std::vector<RankedWord>& ranking);

// The observation less the estimate, sample by sample, each difference saturated to 32 bits
// (which only a sample beyond the bound on magnitudes below reaches).
Sequence ResidualOf(const Sequence& observable, const Sequence& estimate);

// Makes `model` the task's: the alphabet, the dictionary, the observation of N samples, the
// bounds with B = N - q (derived as an experiment run derives them) and the count. Throws
// RecognitionRefusal when the observation is shorter than a letter, the bounds fail the
// parameters dialog's checks (the longest word taken as the pattern), the samples are too
// large for exact sums (N * (W + X)^2 must stay within 64 bits and W + X within 32, for the
// letters' greatest sample magnitude W and the observation's X: then no sum of letter costs
// or squares leaves the 64-bit range, nor any residual sample the 32-bit one), or no placement of
// the given count fits the bounds.
void PrepareRecognition(SeriesModel& model, const RecognitionTask& task);

// Prepares the model and finds the word that explains the observation best, by the least
// cost, the earlier word on equal costs. Throws RecognitionRefusal as PrepareRecognition
// does, or when no word can be placed at all, and EstimationMemoryError when the tables would
// exceed the task's memory budget (checked before they are allocated); WorkStopped when the
// task's stop is requested.
Recognition Recognize(SeriesModel& model, const RecognitionTask& task);

}  // namespace tesselo
