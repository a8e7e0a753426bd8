#pragma once
#include "experiment/dictionary.h"
#include "formats/json_document.h"
#include "model/series_model.h"
#include "pictures/figure_file.h"
#include "pictures/result_picture.h"

namespace tesselo {

// What the result and statistics pictures draw of a run or a recognition: the model as the
// estimation left it (parameters, the sequences, the dictionary's words and the alphabet), the
// dictionary, the word the estimation found, and the bands of the result picture.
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

// The sizes at which the figure of a run reads well at kDefaultDpi, with the dictionary beside
// the bands and without.
inline constexpr PixelSize kRunFigureSize{1600, 900};
inline constexpr PixelSize kRunFigureSizeWithoutDictionary{1200, 900};

// Whether the document is a run's or a recognition's.
bool IsRunOrRecognition(const formats::Json& document);

// The picture of the run or the recognition the document holds; FormatError as their readers
// give it. Rebuilds the program's alphabet as the program starts with it, which changes the
// random source's state.
RunPicture RunPictureOf(const formats::Json& document);

}  // namespace tesselo
