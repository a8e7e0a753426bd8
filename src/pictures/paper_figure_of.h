#pragma once
#include "formats/json_document.h"
#include "pictures/paper_figure_data.h"

namespace tesselo {

// What the paper figure draws of a run's, a recognition's or a segmentation's document: the
// observation, the estimate and a run's hidden sequence; the estimate's series (each
// fragment's letter in a segmentation, the found word's letters in a run or a recognition)
// and starts; the letters of the series and of a run's pattern, the researcher's or the
// program's own; and the scale the letters were read with (a run's letters', a recognition's
// or a segmentation's source's). FormatError as the documents' readers give it. Rebuilds the
// program's alphabet when the letters are its own, which changes the random source's state.
PaperFigureData PaperFigureOf(const formats::Json& document);

}  // namespace tesselo
