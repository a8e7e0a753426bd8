/*
 * Recognizes which dictionary word best explains a given observation. PrepareRecognition resets
 * the model to its start state, then takes the task's alphabet, words, observation, bounds and
 * count in that order, throwing RecognitionRefusal at the first check that fails. Each step relies
 * on the ones before it: the bounds check needs the longest word's length, and the magnitude check
 * needs the alphabet and N. Recognize then runs FindWord, ranks the words by cost, takes the
 * margin between the two best, and measures the residual of the observation against the estimate.
 */
#include "experiment/recognition.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "estimation/cost.h"
#include "estimation/find_word.h"
#include "experiment/parameter_checks.h"
#include "experiment/start_state.h"

namespace tesselo {
namespace {

std::string Text(Int64 value) { return std::to_string(value); }

void TakeAlphabet(SeriesModel& model, const RecognitionTask& task) {
  // Without letters in the task, the alphabet left by ResetToStartState stays in place.
  if (!task.letters) return;  // the start state's own letters
  model.alphabet = std::make_unique<Alphabet>();
  model.alphabet->Assign(*task.letters);
}

void TakeWords(SeriesModel& model, const std::vector<std::vector<int>>& words) {
  model.words = std::make_unique<WordList>();
  model.word = std::make_unique<Word>();
  WordList& list = *model.words;
  list.count = static_cast<int>(words.size());
  // Slot 0 is left empty, so words are numbered from 1 as in CopyDictionary.
  list.words.resize(words.size() + 1);
  for (std::size_t w = 0; w < words.size(); ++w) {
    list.words[w + 1].Assign(words[w]);
    // maxLength is raised to the longest word's letter count; TakeBounds checks the fragment
    // counts against it.
    list.maxLength = std::max(list.maxLength, static_cast<int>(words[w].size()));
  }
}

void TakeObservation(SeriesModel& model, std::span<const int> observation) {
  // A fresh Sequence replaces the old observation entirely.
  model.observable = Sequence{};
  model.observable.length = static_cast<int>(observation.size());
  model.observable.samples.assign(observation.begin(), observation.end());
}

// The bounds, checked as the parameters dialog checks them, then derived as a run derives
// them from the first- and last-start windows; the model holds the start state's.
void TakeBounds(SeriesModel& model, const RecognitionBounds& bounds, int N, int q) {
  // Bounds the task leaves unset fall back to the start state's T_min and T_max.
  const int T_min = bounds.T_min.value_or(model.T_min);
  const int T_max = bounds.T_max.value_or(model.T_max);
  // The defaults are A+ = T_max - q and B- = N - T_max, with B = N - q so that the last fragment
  // of q samples ends at the observation's end. For example, N 1000, q 20 and T_max 60 give A+ 40,
  // B- 940 and B 980.
  const SeriesParameters edited{T_min, T_max,
                                bounds.A_plus.value_or(SaturateToInt(Int64{T_max} - q)),
                                bounds.B_minus.value_or(SaturateToInt(Int64{N} - T_max)), N - q};
  // A- is 0 and PatLen is the longest word's length, so the bounds must leave room for every word.
  if (const auto refused =
          ExplainSeriesParameters(edited, 0, q, model.words->maxLength, LengthOf::kLongestWord))
    throw RecognitionRefusal("the bounds are refused: " + refused->condition);
  model.SetRanges(N, edited.A_plus, edited.B_minus, edited.T_min, edited.T_max, q);
}

Int64 GreatestMagnitude(const std::vector<int>& samples) {
  Int64 greatest = 0;
  // The absolute value is taken in Int64, so the magnitude of the int minimum is representable.
  for (const int sample : samples) greatest = std::max(greatest, std::abs(Int64{sample}));
  return greatest;
}

// Every sum the estimation forms stays within 64 bits, and every residual sample within 32.
void CheckMagnitude(const SeriesModel& model) {
  Int64 letters = 0;
  for (const Sequence& letter : model.alphabet->letters)
    letters = std::max(letters, GreatestMagnitude(letter.samples));
  const Int64 samples = GreatestMagnitude(model.observable.samples);
  const Int64 sum = letters + samples;
  Int64 product = 0;
  // Keeping the sum at most kIntMax holds its square below 2^62 before the checked multiply by N.
  // For example, W + X = 1000 and N = 10^6 give 10^12, which passes.
  if (sum <= kIntMax && !__builtin_mul_overflow(sum * sum, Int64{model.N}, &product)) return;
  throw RecognitionRefusal(
      "the samples are too large for exact sums: N * (W + X)^2 with N = " + Text(model.N) +
      ", the letters' greatest magnitude W = " + Text(letters) + " and the observation's X = " +
      Text(samples) + " exceeds 2^63 - 1 (and W + X must be at most 2^31 - 1); scale them down (" +
      FieldText::Of(Field::kScale) + ")");
}

// Takes the known count when the bounds give its last fragment a start (a non-empty Omega(M));
// a chain of fragments to that start then gives every fragment one.
void TakeCount(SeriesModel& model, std::optional<int> fragments) {
  if (!fragments) return;
  // Each try leaves model.M at the count it tried; the left and right bounds Omega fills are
  // discarded.
  const auto fits = [&model](int count) {
    model.M = count;
    int left = 0;
    int right = 0;
    return model.Omega(count, left, right);
  };
  const int M = *fragments;
  // A count outside 1..M_max skips Omega and goes straight to the search for the counts that fit.
  if (M >= 1 && M <= model.M_max && fits(M)) return;
  int least = 0;
  int most = 0;
  // Every count is tried only to word the refusal; the range reported runs from the least to the
  // greatest that fit, not necessarily through every count between them.
  for (int count = 1; count <= model.M_max; ++count)
    if (fits(count)) {
      if (least == 0) least = count;
      most = count;
    }
  throw RecognitionRefusal("no placement of " + Text(M) + " fragments fits the bounds; " +
                           (least == 0
                                ? std::string("no count does")
                                : "the counts that fit are " + Text(least) + ".." + Text(most)));
}

std::vector<int> SeriesLetters(const SeriesModel& model, int foundWord) {
  const Word& word = model.words->words[foundWord];
  // Slot 0 of the word's letters is skipped.
  return {word.letters.begin() + 1, word.letters.end()};
}

// The residual's sum of squares and its noise-to-signal ratios against the estimate.
void TakeResidual(const SeriesModel& model, Recognition& recognition) {
  const Sequence residual = ResidualOf(model.observable, model.estimation);
  for (const int difference : residual.samples)
    recognition.residualSumOfSquares += Int64{difference} * difference;
  // Measures the residual as noise against the estimate as signal.
  recognition.ratios = NoiseToSignal(model.estimation, residual, model.N, model.q);
}

}  // namespace

std::vector<RankedWord> RankWords(const SeriesModel::WordCosts& costs) {
  std::vector<RankedWord> ranking;
  // Starts at 1, since slot 0 is no word; words with no cost or an unreachable cost are left out.
  for (std::size_t w = 1; w < costs.size(); ++w)
    if (costs[w] && *costs[w] != kUnreachable) ranking.push_back({static_cast<int>(w), *costs[w]});
  // Stable, so words of equal cost keep their number order.
  std::stable_sort(ranking.begin(), ranking.end(),
                   [](const RankedWord& a, const RankedWord& b) { return a.cost < b.cost; });
  return ranking;
}

std::optional<Int64> MarginOf(const std::vector<RankedWord>& ranking) {
  if (ranking.size() < 2) return std::nullopt;
  // Never negative, because the ranking is sorted by rising cost.
  return ranking[1].cost - ranking[0].cost;
}

Sequence ResidualOf(const Sequence& observable, const Sequence& estimate) {
  Sequence residual;
  residual.length = observable.length;
  residual.samples.reserve(observable.samples.size());
  for (std::size_t i = 0; i < observable.samples.size(); ++i)
    residual.samples.push_back(SaturateToInt(Int64{observable.samples[i]} - estimate.samples[i]));
  return residual;
}

void PrepareRecognition(SeriesModel& model, const RecognitionTask& task) {
  // Reset first, so every step below starts from the start state's values.
  ResetToStartState(model);
  TakeAlphabet(model, task);
  TakeWords(model, task.words);
  TakeObservation(model, task.observation);
  const int q = model.alphabet->letterLength;
  const int N = model.observable.length;
  // Fewer samples than q leave no room for even one letter.
  if (N < q)
    throw RecognitionRefusal("the observation has " + Text(N) + " samples, fewer than a letter's " +
                             Text(q));
  TakeBounds(model, task.bounds, N, q);
  CheckMagnitude(model);
  TakeCount(model, task.fragments);
}

Recognition Recognize(SeriesModel& model, const RecognitionTask& task) {
  PrepareRecognition(model, task);
  Recognition recognition;
  recognition.count = task.fragments ? CountMode::kKnown : CountMode::kUnknown;
  recognition.foundWord =
      FindWord(model, *model.alphabet, recognition.count, &recognition.costs, task.estimation);
  // A found word of 0 means no word could be placed.
  if (recognition.foundWord == 0)
    throw RecognitionRefusal(
        "no word of the dictionary can be placed in the observation within the bounds" +
        (task.fragments ? " as " + Text(model.M) + " fragments" : std::string()));
  recognition.ranking = RankWords(recognition.costs);
  recognition.margin = MarginOf(recognition.ranking);
  recognition.seriesLetters = SeriesLetters(model, recognition.foundWord);
  TakeResidual(model, recognition);
  return recognition;
}

}  // namespace tesselo
