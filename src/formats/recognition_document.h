#pragma once
#include <optional>
#include <string>

#include "experiment/dictionary.h"
#include "experiment/recognition.h"
#include "formats/json_document.h"
#include "model/series_model.h"

// The document of a recognition of a researcher's own signal, as `tesselo-recognize --json`
// writes it: the keys of a run's document that a recognition has (formats/run_parts.h), so
// that the figure draws both alike, and its own.
namespace tesselo::formats {

namespace recognition_keys {
inline constexpr char kRecognition[] = "recognition";  // where the samples came from:
inline constexpr char kObservation[] = "observation";  // the observation's file,
inline constexpr char kAlphabetFile[] = "alphabet";    // the letters' file or null,
inline constexpr char kScale[] = "scale";              // and the scale
inline constexpr char kSeriesLetters[] = "seriesLetters";
inline constexpr char kRanking[] = "ranking";
inline constexpr char kWord[] = "word";
inline constexpr char kCost[] = "cost";
inline constexpr char kMargin[] = "margin";
inline constexpr char kResidualSumOfSquares[] = "residualSumOfSquares";
inline constexpr char kAlphabet[] = "alphabet";  // the researcher's letters, when they had any
}  // namespace recognition_keys

// Where a recognition's samples came from.
struct RecognitionSource {
  std::string observation;              // the file, or "standard input"
  std::optional<std::string> alphabet;  // the researcher's letters' file; none for the program's
  double scale = 1;                     // what the samples were multiplied by
};

// A completed recognition: its source, the model it left and what it found.
struct RecognitionRecord {
  const RecognitionSource& source;
  const SeriesModel& model;
  const Recognition& recognition;
};

// The recognition's document: the source, the parameters, the count mode, the observation,
// the estimate with its fragments and each series' letter, the found word, every word's cost,
// the ranking and the margin, the residual's sum of squares and ratios, the dictionary, and the
// researcher's letters when they were given.
std::string RecognitionDocumentText(const RecognitionRecord& record);

// A recognition read back from its document: what a RecognitionRecord refers to, and the
// dictionary as typed.
struct RecognitionDocument {
  RecognitionSource source;
  SeriesModel model;  // the alphabet, the parameters, the observation and the estimate
  DicTable dictionary;
  Recognition recognition;

  RecognitionRecord Record() const { return {source, model, recognition}; }
};

// Whether the document is a recognition's: an observation and its estimate, and no hidden
// sequence.
bool IsRecognitionDocument(const Json& document);

// Reads what RecognitionDocumentText writes. FormatError naming the problem when a key is missing,
// out of range or inconsistent, as for a run's document, or when the letters are not 1 to
// Alphabet::kMostLetters of one length of at least Alphabet::kLeastLetterLength. The model has
// the researcher's letters, or the program's own built as the program starts (which changes
// the random source's state).
RecognitionDocument ReadRecognitionDocument(const Json& document);

}  // namespace tesselo::formats
