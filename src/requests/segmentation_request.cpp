/*
 * Checks a segmentation's given values into a SegmentationRequest, then later reads its letters,
 * grammar and observation into a SegmentationTask. The gain range becomes a GainGrid of whole
 * numerators over one power-of-ten denominator, so gains are stepped as integers. The grammar is
 * built after the letters because the complete grammar depends on the letter count.
 */
#include "requests/segmentation_request.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "experiment/series_presets.h"
#include "formats/grammar_file.h"
#include "formats/number_text.h"
#include "formats/whole_file.h"
#include "model/alphabet.h"
#include "requests/request_refusal.h"

namespace tesselo {
namespace {

// The finest gains: six decimals.
constexpr int kMostDecimals = 6;

// Renders the range as the LOW:HIGH:STEP text that each gain refusal shows as its value.
std::string RangeText(const GainRange& range) {
  return formats::Shortest(range.low) + ":" + formats::Shortest(range.high) + ":" +
         formats::Shortest(range.step);
}

bool WholeAt(double value, double denominator) {
  const double scaled = value * denominator;
  return std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled));
}

// The least power of ten that makes the three numbers whole, up to six decimals.
std::optional<Int64> CommonDenominator(const GainRange& range) {
  // Tries 1, 10, 100 and on up to 10^6. For 0.5:2:0.25, denominator 10 fails on 0.25, and 100
  // turns the three into 50, 200 and 25.
  Int64 denominator = 1;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals, denominator *= 10) {
    const double d = static_cast<double>(denominator);
    if (WholeAt(range.low, d) && WholeAt(range.high, d) && WholeAt(range.step, d))
      return denominator;
  }
  return std::nullopt;
}

// The pause must be at least T_max: the one given, or kOwnTMax when the bounds leave it unset.
std::optional<int> ReadPause(std::optional<Int64> given, const RecognitionBounds& bounds) {
  if (!given) return std::nullopt;
  const int pause = WholeWithin32Bits(Field::kPause, *given);
  const int T_max = bounds.T_max.value_or(kOwnTMax);
  if (pause < T_max)
    Refuse(Field::kPause, std::to_string(pause),
           "a pause is a distance between starts beyond T_max: give at least T_max = " +
               std::to_string(T_max));
  return pause;
}

Grammar ReadGrammarFile(const std::string& path) {
  try {
    std::ifstream file = formats::OpenForReading(path);
    return formats::ReadGrammar(file, path);
  } catch (const formats::FormatError& bad) {
    throw FileRefused(Field::kGrammar, bad);
  }
}

// A held Grammar is used as it is; the name "any" builds the complete grammar over the letter
// count; any other name is read as a file path.
Grammar GrammarOf(const GrammarSource& source, int letterCount) {
  if (const auto* rules = std::get_if<Grammar>(&source)) return *rules;
  const std::string& name = std::get<std::string>(source);
  if (name == kCompleteGrammar) return Grammar::Complete(letterCount);
  return ReadGrammarFile(name);
}

// Held rules have no path, so the source record names them "rules".
std::string GrammarName(const GrammarSource& source) {
  if (const auto* name = std::get_if<std::string>(&source)) return *name;
  return "rules";
}

}  // namespace

GainGrid ReadGainRange(const GainRange& range) {
  const std::string value = RangeText(range);
  if (!(std::isfinite(range.low) && std::isfinite(range.high) && std::isfinite(range.step)))
    Refuse(Field::kGain, value, "give the gains as LOW:HIGH:STEP, three numbers");
  if (!(range.low > 0 && range.step > 0))
    Refuse(Field::kGain, value, "the lowest gain and the step must be greater than 0");
  if (range.high < range.low)
    Refuse(Field::kGain, value, "no gain: the highest is below the lowest");
  const std::optional<Int64> denominator = CommonDenominator(range);
  if (!denominator)
    Refuse(Field::kGain, value,
           "give the gains with at most " + std::to_string(kMostDecimals) + " decimals");
  const double d = static_cast<double>(*denominator);
  // Refused when the highest numerator would exceed the 32-bit maximum.
  if (range.high * d > kIntMax)
    Refuse(Field::kGain, value, "the highest gain is too large for exact sums");
  GainGrid grid;
  grid.denominator = *denominator;
  grid.first = std::llround(range.low * d);
  grid.step = std::llround(range.step * d);
  // Both ends are counted when the step divides the span: 0.5:2:0.25 gives (200 - 50) / 25 + 1 = 7
  // gains. Otherwise integer division drops a last partial step, so HIGH is left out.
  const Int64 count = (std::llround(range.high * d) - grid.first) / grid.step + 1;
  if (count > kMostGains)
    Refuse(Field::kGain, value,
           std::to_string(count) + " gains, more than " + std::to_string(kMostGains) +
               ": give a coarser step or a narrower range");
  grid.count = static_cast<int>(count);
  return grid;
}

SegmentationRequest ReadSegmentationRequest(const GivenSegmentation& given) {
  SegmentationRequest request;
  request.observation = given.observation;
  request.alphabet = given.alphabet;
  request.grammar = given.grammar;
  request.scale = ReadScale(given.scale);
  CheckOwnLettersDistances(given.alphabet.has_value(), given.tmin, given.tmax);
  request.bounds = ReadBounds(given);
  request.gain = given.gain;
  // Without a range, gains keeps its default GainGrid. The raw range is kept as well, for the
  // source record.
  if (given.gain) request.gains = ReadGainRange(*given.gain);
  // Checked after the bounds, since the pause is compared with their T_max.
  request.pause = ReadPause(given.pause, request.bounds);
  request.estimation = ReadEstimation(given.threads, given.memoryLimit);
  return request;
}

SegmentationInput ReadSegmentationInput(const SegmentationRequest& request,
                                        std::istream& standardInput) {
  const formats::SampleReading reading{request.scale};
  SegmentationInput input;
  SegmentationTask& task = input.task;
  formats::SegmentationSource& source = input.source;
  source.scale = request.scale.value_or(1.0);
  source.gain = request.gain;
  task.letters = ReadOwnLetters(request.alphabet, reading);
  source.alphabet = LettersName(request.alphabet);
  const int letterCount = LetterCount(task.letters);
  task.grammar = GrammarOf(request.grammar, letterCount);
  source.grammar = GrammarName(request.grammar);
  source.observation = ObservationName(request.observation);
  task.observation =
      ReadObservationSource(request.observation, reading, standardInput, input.samples);
  task.bounds = request.bounds;
  task.gains = request.gains;
  task.pause = request.pause;
  task.estimation = request.estimation;
  return input;
}

}  // namespace tesselo
