#pragma once
#include "cli/common/json_document.h"
#include "experiment/dictionary.h"
#include "model/series_model.h"

namespace tesselo::cli {

// A single run read back from its JSON: the model as the run left it (parameters, the four
// sequences, the pattern, the dictionary's words and the alphabet), the dictionary, and the
// word the estimation found; what the result and statistics pictures draw from.
struct RunPicture {
  SeriesModel model;
  DicTable dictionary;
  int foundWord = 0;
};

// Reads what `tesselo-experiment --json` writes for one run; BadDocument naming the problem
// when a field is missing, out of range or inconsistent (arrays that do not hold N samples,
// fragments that do not fit the bounds, words the dictionary cannot hold). Rebuilds the
// alphabet as the program starts with it, which changes the random source's state.
RunPicture RunFromJson(const Json& run);

}  // namespace tesselo::cli
