#pragma once
#include <optional>
#include <string>
#include <vector>

#include "experiment/segmentation.h"
#include "formats/json_document.h"
#include "model/gain_grid.h"
#include "model/grammar.h"

// The document of a segmentation of a researcher's signal, as `tesselo-recognize --grammar`
// writes it with --json, and its table of fragments (--csv).
namespace tesselo::formats {

inline constexpr char kSegmentationFormat[] = "tesselo-segmentation";

// Where a segmentation's samples and rules came from.
struct SegmentationSource {
  std::string observation;              // the file, "standard input" or "array"
  std::optional<std::string> alphabet;  // the researcher's letters' file or "array"; none for
                                        // the program's own
  std::string grammar;                  // "any", the grammar's file, or "rules" (held by a face)
  double scale = 1;                     // what the samples were multiplied by
  std::optional<GainRange> gain;        // the gains as given, when given
};

// A segmentation with everything its document records: the source, the letters (the
// program's own when none), the grammar as used, the observation's samples and the result.
struct SegmentationRecord {
  SegmentationSource source;
  std::optional<std::vector<std::vector<int>>> letters;
  Grammar grammar;
  std::vector<int> observation;
  Segmentation segmentation;
};

// The document: "format" kSegmentationFormat, the version, the source, the bounds, the gain
// grid, the grammar's rules, the letters when the researcher's, the observation, the
// fragments (starts, letters, gains, costs), the series, the total cost, the residual's sum of
// squares and ratios, and the estimate.
std::string SegmentationDocumentText(const SegmentationRecord& record);

// Whether the document is a segmentation's.
bool IsSegmentationDocument(const Json& document);

// Reads what SegmentationDocumentText writes. FormatError naming the problem when a key is
// missing, of the wrong type, out of range or inconsistent with the others.
SegmentationRecord ReadSegmentationDocument(const Json& document);

// The fragments as CSV, the form a spreadsheet or R reads: "# key: value" lines of the
// source and the settings, then the header "start,letter,gain,cost" and one row a fragment.
// The keys, in order: format, version, observation, alphabet, grammar, scale, gain
// (LOW:HIGH:STEP), N, q, T_min, T_max, A_plus, B_minus, B, pause, totalCost,
// residualSumOfSquares, nsr, allNsr; "none" for the program's own letters, no gain range, no
// pause and a ratio without a value. Numbers are written as the shortest text that reads back
// the same: a whole one without a decimal point.
//
//   # format: tesselo-segmentation
//   ...
//   # allNsr: 0.0625
//   start,letter,gain,cost
//   5,1,1.5,-42.75
std::string SegmentationCsvText(const SegmentationRecord& record);

}  // namespace tesselo::formats
