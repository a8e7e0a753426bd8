#pragma once
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "experiment/recognition.h"
#include "formats/recognition_document.h"
#include "model/int_math.h"
#include "requests/experiment_request.h"
#include "requests/signal_input.h"

namespace tesselo {

// Where words come from: a file, or the values a face holds already.
using WordsSource = std::variant<std::string, std::vector<std::vector<Int64>>>;

// A recognition's values as a face read them, each given or not.
struct GivenRecognition {
  ObservationSource observation;
  std::optional<LettersSource> alphabet;  // the researcher's letters; else the program's own
  std::optional<WordsSource> words;       // the dictionary, of letter numbers from 1
  std::optional<Int64> tmin;
  std::optional<Int64> tmax;
  std::optional<Int64> firstStartMax;  // A+
  std::optional<Int64> lastStartMin;   // B-
  std::optional<std::string> count;    // "known" or "unknown"
  std::optional<Int64> fragments;      // the count, when known
  std::optional<double> scale;         // what the files' samples are multiplied by
  std::optional<Int64> threads;
  std::optional<GivenMemoryLimit> memoryLimit;
};

// The values checked, with their defaults; the files are not read yet.
struct RecognitionRequest {
  ObservationSource observation;
  std::optional<LettersSource> alphabet;
  WordsSource words;
  RecognitionBounds bounds;
  std::optional<int> fragments;
  std::optional<double> scale;
  EstimationSettings estimation;  // its threads and memory limit
};

// Checks the given values, in order: the count and the fragments, the scale, the dictionary,
// the distances that one's own letters need, the threads, the memory limit. RequestRefused
// names the first value refused.
RecognitionRequest ReadRecognitionRequest(const GivenRecognition& given);

// A recognition task with what it views: the observation's samples read from a file, and where
// the samples came from, for its document. Moving it keeps the task's view.
struct RecognitionInput {
  RecognitionTask task;
  formats::RecognitionSource source;
  std::vector<int> samples;

  RecognitionInput() = default;
  RecognitionInput(RecognitionInput&&) = default;
  RecognitionInput& operator=(RecognitionInput&&) = default;
};

// Reads the request's files (the letters first, then the words against them, then the
// observation, from `standardInput` for "-") into the task. RequestRefused naming the file,
// the line and the column when a file cannot be read or used, or a word that cannot.
RecognitionInput ReadRecognitionInput(const RecognitionRequest& request,
                                      std::istream& standardInput);

}  // namespace tesselo
