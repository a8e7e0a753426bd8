#pragma once
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "experiment/segmentation.h"
#include "formats/segmentation_document.h"
#include "model/gain_grid.h"
#include "model/grammar.h"
#include "model/int_math.h"
#include "requests/experiment_request.h"
#include "requests/recognition_request.h"

namespace tesselo {

// The grammar: kCompleteGrammar ("any"), a file's path, or the rules a face holds.
inline constexpr char kCompleteGrammar[] = "any";
using GrammarSource = std::variant<std::string, Grammar>;

// A segmentation's values as a face read them, each given or not.
struct GivenSegmentation {
  ObservationSource observation;
  std::optional<LettersSource> alphabet;  // the researcher's letters; else the program's own
  GrammarSource grammar = std::string(kCompleteGrammar);
  std::optional<Int64> tmin;
  std::optional<Int64> tmax;
  std::optional<Int64> firstStartMax;  // A+
  std::optional<Int64> lastStartMin;   // B-
  std::optional<GainRange> gain;
  std::optional<Int64> pause;
  std::optional<double> scale;
  std::optional<Int64> threads;
  std::optional<GivenMemoryLimit> memoryLimit;
};

// The values checked, with their defaults; the files are not read yet.
struct SegmentationRequest {
  ObservationSource observation;
  std::optional<LettersSource> alphabet;
  GrammarSource grammar;
  RecognitionBounds bounds;
  std::optional<GainRange> gain;
  GainGrid gains;
  std::optional<int> pause;
  std::optional<double> scale;
  EstimationSettings estimation;
};

// Checks the given values, in order: the scale, the distances that one's own letters need,
// the bounds' numbers, the gains (at most kMostGains values, each above 0, with at most six
// decimals), the pause (not below T_max), the threads, the memory limit. RequestRefused names
// the first value refused.
inline constexpr int kMostGains = 1000;
SegmentationRequest ReadSegmentationRequest(const GivenSegmentation& given);

// The gains of a range as whole numerators over one denominator. RequestRefused naming
// Field::kGain when the range is empty, not above 0, of more than kMostGains values or finer
// than six decimals.
GainGrid ReadGainRange(const GainRange& range);

// A segmentation task with what it views, and where its samples and rules came from.
struct SegmentationInput {
  SegmentationTask task;
  formats::SegmentationSource source;
  std::vector<int> samples;

  SegmentationInput() = default;
  SegmentationInput(SegmentationInput&&) = default;
  SegmentationInput& operator=(SegmentationInput&&) = default;
};

// Reads the request's files (the letters, the grammar, the observation, from `standardInput`
// for "-") into the task. RequestRefused naming the file and the line when a file cannot be
// read.
SegmentationInput ReadSegmentationInput(const SegmentationRequest& request,
                                        std::istream& standardInput);

}  // namespace tesselo
