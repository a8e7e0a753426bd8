#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "experiment/study.h"
#include "formats/json_document.h"
#include "formats/study_definition.h"

// The result of a study as `tesselo-experiment` writes it with --json (its definition and its
// rows) and with --csv (the definition as '#' comment lines, then the rows).
namespace tesselo::formats {

// The figures of one row, as the documents hold them.
struct StudyFigures {
  double noiseLevel = 0;
  CountMode count = CountMode::kKnown;
  Int64 trials = 0;
  Int64 recognized = 0;
  double rate = 0;
  double rateLow = 0;
  double rateHigh = 0;
  std::optional<Int64> countFound;  // with the count unknown only
  Int64 layoutExact = 0;
  std::optional<double> meanStartError;
  Int64 startErrorRuns = 0;
  std::optional<double> meanNsr;
  std::optional<double> meanAllNsr;
  // The start errors' standard deviation and the 95 % interval of their mean: nothing with
  // fewer than two runs, and in a study written before they were.
  std::optional<double> startErrorSd;
  std::optional<double> startErrorLow;
  std::optional<double> startErrorHigh;
};

// The figures a row's sums come to.
StudyFigures FiguresOf(const StudyRow& row);
std::vector<StudyFigures> FiguresOf(const std::vector<StudyRow>& rows);

// A study's result: its definition and the figures of its rows, by noise level and then by
// count mode.
struct StudyDocument {
  StudyDefinition definition;
  std::vector<StudyFigures> rows;
};

// {"seed", "study": the definition, "rows": [...]}, each row's keys as the CSV's columns.
std::string StudyDocumentText(const StudyDocument& study);

// The study's definition as the "# key: value" lines its CSV tables begin with.
void WriteCsvDefinition(std::ostream& out, const StudyDefinition& definition);

// The definition as '# key: value' lines, then a header line and one line per row; a missing
// value is an empty field.
std::string StudyCsv(const StudyDocument& study);

// Whether the document holds a study's rows.
bool IsStudyDocument(const Json& document);

// Reads what StudyDocumentText writes. FormatError naming the problem (and the row, counted from 1)
// on anything else: no rows, a row with a missing or out-of-range key, a rate outside its interval,
// a row the definition does not have or has twice, a mean start error outside its interval.
StudyDocument ReadStudyDocument(const Json& document);

}  // namespace tesselo::formats
