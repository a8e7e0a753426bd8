/*
 * Writes a study's result as JSON (seed, definition and one object of figures per row) or as CSV
 * (comment lines of the definition, a header and one line per row), and reads the JSON back.
 * FiguresOf turns a row's summed runs into rates, intervals and means through StudySums. Reading
 * builds the definition first, then checks each row in turn. Its place must be in the definition
 * and appear only once. Its rates must lie in 0..1 and within their interval up to rounding, and
 * its counts must not exceed its trials. Its start-error interval must agree with its mean. Any
 * error carries the row's 1-based number.
 */
#include "formats/study_document.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include "formats/count_name.h"
#include "formats/number_text.h"

namespace tesselo::formats {
namespace {

// A row's keys, as the JSON names them and the CSV's header lists them, in order.
namespace row_keys {
inline constexpr char kNoiseLevel[] = "noiseLevel";
inline constexpr char kCount[] = "count";
inline constexpr char kTrials[] = "trials";
inline constexpr char kRecognized[] = "recognized";
inline constexpr char kRate[] = "rate";
inline constexpr char kRateLow[] = "rateLow";
inline constexpr char kRateHigh[] = "rateHigh";
inline constexpr char kCountFound[] = "countFound";
inline constexpr char kLayoutExact[] = "layoutExact";
inline constexpr char kMeanStartError[] = "meanStartError";
inline constexpr char kStartErrorRuns[] = "startErrorRuns";
inline constexpr char kMeanNsr[] = "meanNsr";
inline constexpr char kMeanAllNsr[] = "meanAllNsr";
inline constexpr char kStartErrorSd[] = "startErrorSd";
inline constexpr char kStartErrorLow[] = "startErrorLow";
inline constexpr char kStartErrorHigh[] = "startErrorHigh";
// The CSV header is written from this list, while WriteCsvRow writes its cells by hand, so both
// must keep the same 16 columns in the same order.
constexpr std::array<const char*, 16> kInOrder = {
    kNoiseLevel, kCount,        kTrials,        kRecognized,     kRate,           kRateLow,
    kRateHigh,   kCountFound,   kLayoutExact,   kMeanStartError, kStartErrorRuns, kMeanNsr,
    kMeanAllNsr, kStartErrorSd, kStartErrorLow, kStartErrorHigh};
}  // namespace row_keys

constexpr char kRows[] = "rows";

// How far a rate may stray outside its interval by rounding.
constexpr double kRoundingSlack = 1e-9;

constexpr Int64 kMostRuns = std::numeric_limits<Int64>::max();

// Absent optional figures become JSON null through OrNull.
Json RowJson(const StudyFigures& f) {
  using namespace row_keys;
  return {{kNoiseLevel, RealJson(f.noiseLevel)},
          {kCount, CountName(f.count)},
          {kTrials, f.trials},
          {kRecognized, f.recognized},
          {kRate, f.rate},
          {kRateLow, f.rateLow},
          {kRateHigh, f.rateHigh},
          {kCountFound, OrNull(f.countFound)},
          {kLayoutExact, f.layoutExact},
          {kMeanStartError, OrNull(f.meanStartError)},
          {kStartErrorRuns, f.startErrorRuns},
          {kMeanNsr, OrNull(f.meanNsr)},
          {kMeanAllNsr, OrNull(f.meanAllNsr)},
          {kStartErrorSd, OrNull(f.startErrorSd)},
          {kStartErrorLow, OrNull(f.startErrorLow)},
          {kStartErrorHigh, OrNull(f.startErrorHigh)}};
}

// Absent optional figures are written as empty cells, and numbers in their shortest form.
void WriteCsvRow(std::ostream& out, const StudyFigures& f) {
  out << Plain(f.noiseLevel) << "," << CountName(f.count) << "," << f.trials << "," << f.recognized
      << "," << Shortest(f.rate) << "," << Shortest(f.rateLow) << "," << Shortest(f.rateHigh) << ","
      << (f.countFound ? std::to_string(*f.countFound) : "") << "," << f.layoutExact << ","
      << ShortestOrEmpty(f.meanStartError) << "," << f.startErrorRuns << ","
      << ShortestOrEmpty(f.meanNsr) << "," << ShortestOrEmpty(f.meanAllNsr) << ","
      << ShortestOrEmpty(f.startErrorSd) << "," << ShortestOrEmpty(f.startErrorLow) << ","
      << ShortestOrEmpty(f.startErrorHigh) << "\n";
}

FormatError InRow(std::size_t index, const FormatError& bad) {
  // The error is copied so that all its other fields stay as they were; only the message gains the
  // 1-based row number.
  FormatError error = bad;
  error.what = "row " + std::to_string(index + 1) + ": " + bad.what;
  return error;
}

double Fraction(const Json& row, const char* key) {
  const double value = ReadReal(row, key);
  if (value < 0 || value > 1) throw FormatError{"\"" + std::string(key) + "\" is outside 0..1"};
  return value;
}

std::optional<double> NonNegativeOrNull(const Json& row, const char* key) {
  // Null is accepted and gives no value; only a present negative number is refused.
  const std::optional<double> value = ReadRealOrNull(row, key);
  if (value && *value < 0) throw FormatError{"\"" + std::string(key) + "\" is negative"};
  return value;
}

// The same, or nothing when the row has no such key: a study written before the key was.
std::optional<double> NonNegativeIfThere(const Json& row, const char* key) {
  return row.contains(key) ? NonNegativeOrNull(row, key) : std::nullopt;
}

// A row's place in the study: its noise level and count mode, which the definition has.
void ReadPlace(const Json& row, const StudyDefinition& d, StudyFigures& f) {
  using namespace row_keys;
  f.noiseLevel = ReadNonNegativeReal(row, kNoiseLevel);
  f.count = CountModeOf(ReadText(row, kCount));
  // Both the count mode and the noise level must appear in the definition; levels are matched by
  // exact double equality.
  if (std::find(d.countModes.begin(), d.countModes.end(), f.count) == d.countModes.end() ||
      std::find(d.noiseLevels.begin(), d.noiseLevels.end(), f.noiseLevel) == d.noiseLevels.end())
    throw FormatError{"noise level " + Plain(f.noiseLevel) + " with the count " +
                      CountName(f.count) + " is not in the study's definition"};
}

void ReadRate(const Json& row, StudyFigures& f) {
  using namespace row_keys;
  f.rate = Fraction(row, kRate);
  f.rateLow = Fraction(row, kRateLow);
  f.rateHigh = Fraction(row, kRateHigh);
  // A rate must not lie outside its own interval by more than the slack.
  if (f.rateLow > f.rate + kRoundingSlack || f.rate > f.rateHigh + kRoundingSlack)
    throw FormatError{"\"rate\" lies outside its interval \"rateLow\"..\"rateHigh\""};
  f.meanStartError = NonNegativeOrNull(row, kMeanStartError);
}

void ReadStartErrorSpread(const Json& row, StudyFigures& f) {
  using namespace row_keys;
  f.startErrorSd = NonNegativeIfThere(row, kStartErrorSd);
  f.startErrorLow = NonNegativeIfThere(row, kStartErrorLow);
  f.startErrorHigh = NonNegativeIfThere(row, kStartErrorHigh);
  // The interval counts only when low, high and the mean are all numbers. Low and high must both
  // be numbers or both be absent or null. Low alone, or low and high without a mean, is refused.
  const bool interval = f.startErrorLow && f.startErrorHigh && f.meanStartError;
  if (interval != (f.startErrorLow || f.startErrorHigh))
    throw FormatError{
        "\"startErrorLow\" and \"startErrorHigh\" are numbers together, and only with a "
        "\"meanStartError\""};
  if (interval && (*f.startErrorLow > *f.meanStartError + kRoundingSlack ||
                   *f.meanStartError > *f.startErrorHigh + kRoundingSlack))
    throw FormatError{
        "\"meanStartError\" lies outside its interval \"startErrorLow\"..\""
        "startErrorHigh\""};
}

// The counts of runs, each at most the row's trials.
void ReadRuns(const Json& row, StudyFigures& f) {
  using namespace row_keys;
  // Trials are read first because every other count here is bounded by them.
  f.trials = ReadWhole(row, kTrials, 0, kMostRuns);
  f.recognized = ReadWhole(row, kRecognized, 0, f.trials);
  // countFound may be null, as it is for rows whose count mode is not unknown.
  f.countFound = ReadWholeOrNull(row, kCountFound, 0, f.trials);
  f.layoutExact = ReadWhole(row, kLayoutExact, 0, f.trials);
  f.startErrorRuns = ReadWhole(row, kStartErrorRuns, 0, f.trials);
  f.meanNsr = NonNegativeOrNull(row, kMeanNsr);
  f.meanAllNsr = NonNegativeOrNull(row, kMeanAllNsr);
}

std::vector<StudyFigures> RowsOf(const Json& rows, const StudyDefinition& d) {
  std::vector<StudyFigures> figures;
  std::set<std::pair<double, CountMode>> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    try {
      StudyFigures f;
      ReadPlace(rows[i], d, f);
      // The set of (noise level, count mode) pairs refuses a second row for the same place.
      if (!seen.insert({f.noiseLevel, f.count}).second)
        throw FormatError{"noise level " + Plain(f.noiseLevel) + " with the count " +
                          CountName(f.count) + " comes twice"};
      // ReadRate runs before ReadStartErrorSpread because it sets meanStartError, which the
      // spread's interval is checked against.
      ReadRate(rows[i], f);
      ReadRuns(rows[i], f);
      ReadStartErrorSpread(rows[i], f);
      figures.push_back(f);
    } catch (const FormatError& bad) {
      throw InRow(i, bad);
    }
  }
  return figures;
}

}  // namespace

StudyFigures FiguresOf(const StudyRow& row) {
  const StudySums& s = row.sums;
  const Interval interval = s.RateInterval();
  StudyFigures f;
  f.noiseLevel = row.noiseLevel;
  f.count = row.count;
  f.trials = s.trials;
  f.recognized = s.recognized;
  f.rate = s.Rate();
  f.rateLow = interval.low;
  f.rateHigh = interval.high;
  // countFound is filled only for the unknown count mode; otherwise it stays empty and is written
  // as null or an empty cell.
  if (row.count == CountMode::kUnknown) f.countFound = s.countFound;
  f.layoutExact = s.layoutExact;
  f.meanStartError = s.MeanStartError();
  f.startErrorRuns = s.startErrorRuns;
  f.meanNsr = s.MeanNsr();
  f.meanAllNsr = s.MeanAllNsr();
  f.startErrorSd = s.StartErrorSd();
  // Low and high are set only when StartErrorInterval gives an interval; otherwise both stay
  // empty, which ReadStartErrorSpread accepts.
  if (const std::optional<Interval> interval = s.StartErrorInterval()) {
    f.startErrorLow = interval->low;
    f.startErrorHigh = interval->high;
  }
  return f;
}

std::vector<StudyFigures> FiguresOf(const std::vector<StudyRow>& rows) {
  std::vector<StudyFigures> figures;
  for (const StudyRow& row : rows) figures.push_back(FiguresOf(row));
  return figures;
}

std::string StudyDocumentText(const StudyDocument& study) {
  Json rows = Json::array();
  for (const StudyFigures& row : study.rows) rows.push_back(RowJson(row));
  // No format key is written; IsStudyDocument recognizes the document by its "rows" key.
  return DocumentText({{study_keys::kSeed, study.definition.seed},
                       {study_keys::kStudy, DefinitionJson(study.definition)},
                       {kRows, rows}});
}

void WriteCsvDefinition(std::ostream& out, const StudyDefinition& d) {
  out << "# program: " << d.program << " " << d.version << "\n"
      << "# seed: " << d.seed << "\n";
  // Each parameter is written by its key through a member pointer from ParameterFields.
  for (const auto& [key, field] : ParameterFields())
    out << "# " << key << ": " << d.parameters.*field << "\n";
  out << "# count: " << CountModesText(d, " ") << "\n"
      << "# noiseLevels: " << Joined(d.noiseLevels, " ") << "\n"
      << "# trials: " << d.trials << "\n"
      << "# words: " << WordsText(d) << "\n"
      << "# pattern: " << d.pattern << "\n";
  // The alphabet line appears only for the researcher's letters.
  if (d.alphabet) out << "# alphabet: " << AlphabetText(*d.alphabet) << "\n";
}

std::string StudyCsv(const StudyDocument& study) {
  std::ostringstream out;
  WriteCsvDefinition(out, study.definition);
  for (std::size_t k = 0; k < row_keys::kInOrder.size(); ++k)
    out << (k ? "," : "") << row_keys::kInOrder[k];
  out << "\n";
  for (const StudyFigures& row : study.rows) WriteCsvRow(out, row);
  return out.str();
}

bool IsStudyDocument(const Json& document) {
  return document.is_object() && document.contains(kRows);
}

// No format string is checked here; the seed and definition are read first because every row is
// checked against the definition.
StudyDocument ReadStudyDocument(const Json& document) {
  StudyDocument study;
  const std::uint32_t seed = SeedOf(document);
  study.definition = DefinitionFromJson(seed, Field(document, study_keys::kStudy));
  const Json& rows = Field(document, kRows);
  if (!rows.is_array()) throw FormatError{"\"rows\" is not a list of rows"};
  // An empty list of rows is refused, so a study document holds at least one row.
  if (rows.empty()) throw FormatError{"the study has no rows"};
  study.rows = RowsOf(rows, study.definition);
  return study;
}

}  // namespace tesselo::formats
