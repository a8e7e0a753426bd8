#pragma once
#include "cli/common/json_document.h"
#include "experiment/dictionary.h"
#include "model/series_model.h"
#include "pictures/result_picture.h"

namespace tesselo::cli {

// A single run or a recognition read back from its JSON: the model as the estimation left it
// (parameters, the sequences, the dictionary's words and the alphabet), the dictionary, the
// word the estimation found, and the bands of its result picture; what the result and
// statistics pictures draw from.
//
// A run of the program's experiment has its hidden sequence, its noise and a pattern, and is
// drawn with the hidden sequence's band. A recognition of a recorded signal has none of them
// and is drawn without that band: the model's `unobservable` holds the estimate and its
// `noise` the residual (the observation less the estimate, saturated to 32 bits), so that the
// statistics give the fit's noise-to-signal ratios; there is no pattern, and the alphabet is
// the researcher's own when the recognition had one.
struct RunPicture {
  SeriesModel model;
  DicTable dictionary;
  int foundWord = 0;
  ResultBands bands = ResultBands::kWithHiddenSequence;
};

// Whether the document is what `tesselo-recognize --json` writes: an observation and its
// estimate, and no hidden sequence.
bool IsRecognition(const Json& document);

// Reads what `tesselo-experiment --json` writes for one run, or `tesselo-recognize --json`
// for a recognition; BadDocument naming the problem when a field is missing, out of range or
// inconsistent (arrays that do not hold N samples, fragments that do not fit the bounds,
// words the dictionary cannot hold, letters of unequal lengths). Rebuilds the program's
// alphabet as the program starts with it, which changes the random source's state.
RunPicture RunFromJson(const Json& document);

}  // namespace tesselo::cli
