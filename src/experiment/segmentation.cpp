/*
 * Finds the least-cost sequence of letter fragments that a grammar allows in a signal. Segment
 * takes the task's alphabet, or the start state's, and derives and checks the bounds. It then
 * turns the grammar into a programme of beginning letters, ending letters and distance arcs,
 * checks that some path joins them, and checks that exact sums cannot overflow. PlaceByGrammar
 * does the search. Its whole-number costs are in units of 1 / D^2 for the gain grid's denominator
 * D, and are turned into doubles only here. The fragments are then grouped into series, and the
 * estimate and its residual are built. Every refusal is thrown as RecognitionRefusal.
 */
#include "experiment/segmentation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <queue>
#include <string>

#include "estimation/segmenter.h"
#include "experiment/parameter_checks.h"
#include "experiment/series_presets.h"
#include "experiment/start_state.h"

namespace tesselo {
namespace {

std::string Text(Int64 value) { return std::to_string(value); }

[[noreturn]] void Refuse(FieldText text) { throw RecognitionRefusal(std::move(text)); }

// Without the researcher's letters, a model is reset to the start state and its alphabet is moved
// out of it.
Alphabet AlphabetOf(const SegmentationTask& task) {
  if (task.letters) {
    Alphabet alphabet;
    alphabet.Assign(*task.letters);
    return alphabet;
  }
  SeriesModel start;
  ResetToStartState(start);
  return std::move(*start.alphabet);
}

// The task's bounds, checked as a recognition's are (a sequence of one fragment at least).
SegmentationBounds BoundsOf(const SegmentationTask& task, int N, int q) {
  // The observation must hold one whole letter at least, or no fragment can start anywhere.
  if (N < q)
    Refuse("no sequence of fragments fits: the signal is shorter than a letter (" + Text(N) +
           " samples, letters of " + Text(q) + ")");
  const RecognitionBounds& given = task.bounds;
  SegmentationBounds bounds;
  bounds.N = N;
  bounds.q = q;
  // Absent bounds take the program's distances and the derived windows. For instance, with N =
  // 600, q = 20 and T_max = 135, this gives B = 580, A+ = 115 and B- = 465. The 64-bit arithmetic
  // with saturation keeps extreme given values from overflowing an int.
  bounds.T_min = given.T_min.value_or(kOwnTMin);
  bounds.T_max = given.T_max.value_or(kOwnTMax);
  bounds.B = N - q;
  bounds.A_plus = given.A_plus.value_or(SaturateToInt(Int64{bounds.T_max} - q));
  bounds.B_minus = given.B_minus.value_or(SaturateToInt(Int64{N} - bounds.T_max));
  bounds.pause = task.pause;
  const SeriesParameters edited{bounds.T_min, bounds.T_max, bounds.A_plus, bounds.B_minus,
                                bounds.B};
  if (const auto refused = ExplainSeriesParameters(edited, 0, q, 1, LengthOf::kLongestWord))
    Refuse("the bounds are refused: " + refused->condition);
  return bounds;
}

// Rules with no recorded origin get no prefix, so the message starts with the condition itself.
std::string Where(const RuleOrigin& origin) { return origin.empty() ? "" : origin + ": "; }

void CheckLetter(const GrammarLetter& rule, int letters) {
  if (rule.letter < 1 || rule.letter > letters)
    Refuse(Where(rule.origin) + "letter " + Text(rule.letter) + " is not in the alphabet of " +
           Text(letters) + " letters");
}

// The transition's distances: its own, else the task's; a pause lets the next start lie up to
// the pause away.
GrammarArc ArcOf(const LetterTransition& rule, const SegmentationBounds& bounds) {
  // A transition's own distances override the task's, one at a time.
  const int T_min = rule.T_min.value_or(bounds.T_min);
  const int T_max = rule.T_max.value_or(bounds.T_max);
  // T_min must exceed q, not merely equal it. Otherwise a fragment could start before the previous
  // one's q samples end, and the estimate would overwrite samples.
  if (T_min <= bounds.q)
    Refuse(Where(rule.origin) + "T_min = " + Text(T_min) + " must exceed the letters' length q = " +
           Text(bounds.q) + ", so that fragments do not overlap");
  if (T_min > T_max)
    Refuse(Where(rule.origin) + "T_min = " + Text(T_min) + " exceeds T_max = " + Text(T_max));
  // A pause only widens the upper distance. With T_max = 135 and a pause of 300 the arc allows
  // 40..300, while a pause below T_max changes nothing.
  return {rule.from, rule.to, T_min, std::max(T_max, bounds.pause.value_or(T_max))};
}

// Whether a path of arcs leads from a letter that may begin to one that may end.
bool SomePath(const GrammarProgramme& programme, int letters) {
  // A breadth-first search over letter numbers, indexed from 1. It relies on TakeGrammar having
  // checked every letter first. A beginning letter that may also end counts as a path of one
  // fragment.
  std::vector<char> reached(letters + 1, 0);
  std::queue<int> next;
  for (const int l : programme.beginning)
    if (!reached[l]) next.push(l), reached[l] = 1;
  while (!next.empty()) {
    const int from = next.front();
    next.pop();
    for (const GrammarArc& arc : programme.arcs)
      if (arc.from == from && !reached[arc.to]) next.push(arc.to), reached[arc.to] = 1;
  }
  return std::ranges::any_of(programme.ending, [&](int l) { return reached[l] != 0; });
}

void TakeGrammar(GrammarProgramme& programme, const Grammar& grammar,
                 const SegmentationBounds& bounds, int letters) {
  // Empty start or end rules are refused before any letter is checked, since no sequence could
  // then begin or end.
  if (grammar.starts.empty()) Refuse("the grammar has no letter that may begin (a start rule)");
  if (grammar.ends.empty()) Refuse("the grammar has no letter that may end (an end rule)");
  for (const GrammarLetter& start : grammar.starts) {
    CheckLetter(start, letters);
    programme.beginning.push_back(start.letter);
  }
  for (const GrammarLetter& end : grammar.ends) {
    CheckLetter(end, letters);
    programme.ending.push_back(end.letter);
  }
  for (const LetterTransition& rule : grammar.transitions) {
    // Both ends of a transition are checked before ArcOf, so SomePath never indexes outside the
    // alphabet.
    CheckLetter({rule.from, rule.origin}, letters);
    CheckLetter({rule.to, rule.origin}, letters);
    programme.arcs.push_back(ArcOf(rule, bounds));
  }
  if (!SomePath(programme, letters))
    Refuse("no path of the grammar leads from a letter that may begin to one that may end");
}

Int64 GreatestMagnitude(std::span<const int> samples) {
  Int64 greatest = 0;
  for (const int sample : samples) greatest = std::max(greatest, std::abs(Int64{sample}));
  return greatest;
}

// Every sum stays a whole number within 64 bits: fragments do not overlap, so no chain of
// fragments costs more in magnitude than N (k W + D X)^2 in units of 1 / D^2, for the greatest
// gain k / D, the letters' greatest magnitude W and the observation's X.
void CheckMagnitude(const Alphabet& alphabet, std::span<const int> x, const GainGrid& gains) {
  Int64 letters = 0;
  for (const Sequence& letter : alphabet.letters)
    letters = std::max(letters, GreatestMagnitude(letter.samples));
  const Int64 samples = GreatestMagnitude(x);
  const Int64 k = gains.LastNumerator();
  const Int64 D = gains.denominator;
  const Int64 N = static_cast<Int64>(x.size());
  Int64 sum = 0;
  Int64 scaledW = 0;
  Int64 scaledX = 0;
  Int64 product = 0;
  // Each step is checked for overflow. Keeping k W + D X within an int also keeps every residual
  // sample within 32 bits, and it bounds the square below 2^62, so only the product with N can
  // overflow. For example, N = 1200 and W = X = 1000 with k = D = 1 gives 1200 * 2000^2 = 4.8e9,
  // which passes.
  if (!__builtin_mul_overflow(k, letters, &scaledW) &&
      !__builtin_mul_overflow(D, samples, &scaledX) &&
      !__builtin_add_overflow(scaledW, scaledX, &sum) && sum <= std::numeric_limits<int>::max() &&
      !__builtin_mul_overflow(sum * sum, N, &product))
    return;
  // The gain grid is suggested only when it is not the plain gain 1 / 1.
  const FieldText gain =
      D == 1 && k == 1 ? FieldText()
                       : " or a coarser or smaller gain grid (" + FieldText::Of(Field::kGain) + ")";
  Refuse("the samples are too large for exact sums: N * (k W + D X)^2 with N = " + Text(N) +
         ", the letters' greatest magnitude W = " + Text(letters) + ", the observation's X = " +
         Text(samples) + " and the greatest gain k / D = " + Text(k) + " / " + Text(D) +
         " exceeds 2^63 - 1 (and k W + D X must be at most 2^31 - 1); scale the samples down (" +
         FieldText::Of(Field::kScale) + ")" + gain);
}

// Why no sequence fits: the signal too short for the grammar's shortest sequence, or the
// windows and distances.
[[noreturn]] void RefuseNoSequence(const GrammarProgramme& programme, const SegmentationBounds& b) {
  Refuse(
      "no sequence of fragments fits the signal within the bounds: no path of the grammar "
      "leads from a first start in 0.." +
      Text(b.A_plus) + " to a last start in " + Text(b.B_minus) + ".." + Text(b.B) +
      " (N = " + Text(b.N) + " samples) by its distances" +
      (programme.arcs.empty() ? std::string(" (it has no transition)") : std::string()));
}

// Groups runs of equal letters, numbering fragments from 1. For example, letters 3, 3, 5, 3 give
// series {3, 1, 2}, {5, 3, 3} and {3, 4, 4}.
std::vector<SegmentSeries> SeriesOf(const std::vector<SegmentFragment>& fragments) {
  std::vector<SegmentSeries> series;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (series.empty() || series.back().letter != fragments[i].letter)
      series.push_back({fragments[i].letter, number, number});
    else
      series.back().last = number;
  }
  return series;
}

__extension__ typedef __int128 WideSum;

// The estimate and its residual, in units of 1 / D: the gained letters k w and D x less them.
void TakeEstimate(Segmentation& result, const GrammarPlacement& placement, const Alphabet& alphabet,
                  std::span<const int> x, const GainGrid& gains) {
  const int N = static_cast<int>(x.size());
  const int q = alphabet.letterLength;
  FragmentSequence estimate;
  estimate.length = N;
  // Samples outside every fragment stay 0. Since T_min exceeds q, fragments do not overlap, so
  // each sample is assigned at most once.
  estimate.samples.assign(N, 0);
  estimate.count = static_cast<int>(placement.starts.size());
  // The starts list gets a leading 0 ahead of the fragments' own starts.
  estimate.starts.push_back(0);
  for (std::size_t f = 0; f < placement.starts.size(); ++f) {
    const Int64 k = gains.Numerator(placement.gainIndices[f]);
    const Sequence& letter = alphabet.letters[placement.letters[f]];
    estimate.starts.push_back(placement.starts[f]);
    for (int j = 0; j < q; ++j)
      estimate.samples[placement.starts[f] + j] = static_cast<int>(k * letter.samples[j]);
  }
  Sequence residual;
  residual.length = N;
  WideSum squares = 0;
  const double D = static_cast<double>(gains.denominator);
  for (int i = 0; i < N; ++i) {
    // D x less k w is bounded by k W + D X, which CheckMagnitude kept within an int, so the cast
    // keeps the exact value. The squares are summed in 128 bits.
    const Int64 difference = gains.denominator * x[i] - estimate.samples[i];
    residual.samples.push_back(static_cast<int>(difference));
    squares += WideSum{difference} * difference;
    // The estimate is divided back to sample units by D, and the sum of squares by D^2 below.
    result.estimate.push_back(estimate.samples[i] / D);
  }
  result.residualSumOfSquares = static_cast<double>(squares) / (D * D);
  result.ratios = NoiseToSignal(estimate, residual, N, q);
}

}  // namespace

Segmentation Segment(const SegmentationTask& task) {
  const Alphabet alphabet = AlphabetOf(task);
  const int N = static_cast<int>(task.observation.size());
  Segmentation result;
  result.bounds = BoundsOf(task, N, alphabet.letterLength);
  GrammarProgramme programme;
  programme.observation = task.observation;
  // The programme points at this local alphabet, which outlives PlaceByGrammar's use of it within
  // this call.
  programme.alphabet = &alphabet;
  programme.A_plus = result.bounds.A_plus;
  programme.B_minus = result.bounds.B_minus;
  // The bounds come first because the grammar's arcs take their default distances, the letter
  // length and the pause from them.
  TakeGrammar(programme, task.grammar, result.bounds, alphabet.AlSize);
  programme.gains = task.gains;
  // Magnitudes are checked only after the grammar, so a bad rule is reported before a sample size.
  CheckMagnitude(alphabet, task.observation, task.gains);
  const GrammarPlacement placement = PlaceByGrammar(programme, task.estimation);
  if (!placement.found) RefuseNoSequence(programme, result.bounds);
  // The integer costs are in units of 1 / D^2, so each is divided once by D^2 here.
  const double unit = static_cast<double>(task.gains.denominator) * task.gains.denominator;
  for (std::size_t f = 0; f < placement.starts.size(); ++f)
    result.fragments.push_back({placement.starts[f], placement.letters[f],
                                task.gains.Value(placement.gainIndices[f]),
                                static_cast<double>(placement.costs[f]) / unit});
  result.series = SeriesOf(result.fragments);
  result.totalCost = static_cast<double>(placement.cost) / unit;
  TakeEstimate(result, placement, alphabet, task.observation, task.gains);
  return result;
}

}  // namespace tesselo
