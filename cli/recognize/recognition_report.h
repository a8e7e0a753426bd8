#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "cli/common/json_document.h"
#include "experiment/recognition.h"
#include "model/series_model.h"

namespace tesselo::cli {

// A completed recognition: where its samples came from, the model it left and what it found.
struct RecognitionReport {
  std::string observation;              // the file, or "standard input"
  std::optional<std::string> alphabet;  // the researcher's letters' file
  double scale = 1;                     // what the samples were multiplied by
  const SeriesModel& model;
  const Recognition& recognition;
};

// The shared keys of a run's JSON (parameters, observable, estimation, foundWord, costs,
// dictionary) with the same shapes, so that tesselo-figure draws it, and the recognition's
// own.
Json RecognitionJson(const RecognitionReport& report);
void PrintRecognition(std::ostream& out, const RecognitionReport& report);

}  // namespace tesselo::cli
