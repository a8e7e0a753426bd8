/*
 * Turns a study document into plot data: a title line from the study's definition, and one curve
 * of points per count mode. The seed and the definition are read first, because each row is then
 * checked against the definition's count modes and noise levels. Curves starts one empty curve per
 * count mode in the definition's order and files each row into the curve of its mode. It refuses a
 * pair of level and mode the definition lacks or that repeats, prefixing the row number to the
 * message. Curves left empty are dropped and points are ordered by noise level.
 */
#include "cli/figure/study_document.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "cli/common/study_definition.h"

namespace tesselo::cli {
namespace {

// How far a rate may stray outside its interval by rounding.
constexpr double kRoundingSlack = 1e-9;

// Rows are named counting from 1.
std::string RowName(std::size_t index) { return "row " + std::to_string(index + 1); }

// Prefixes the row name to a problem found inside that row.
BadDocument InRow(std::size_t index, const BadDocument& bad) {
  return BadDocument{RowName(index) + ": " + bad.message};
}

double Fraction(const Json& row, const char* key) {
  const double value = ReadReal(row, key);
  if (value < 0 || value > 1) throw BadDocument{"\"" + std::string(key) + "\" is outside 0..1"};
  return value;
}

std::optional<double> MeanStartError(const Json& row) {
  const Json& value = Field(row, "meanStartError");
  // A null mean start error means the row has none; a number must not be negative.
  if (value.is_null()) return std::nullopt;
  const double error = ReadReal(row, "meanStartError");
  if (error < 0) throw BadDocument{"\"meanStartError\" is negative"};
  return error;
}

StudyPoint PointOf(const Json& row) {
  StudyPoint point;
  point.rate = Fraction(row, "rate");
  point.rateLow = Fraction(row, "rateLow");
  point.rateHigh = Fraction(row, "rateHigh");
  // Rounding may put the rate just outside its interval: rate 0.5000000001 with rateHigh 0.5
  // passes, while rate 0.51 does not.
  if (point.rateLow > point.rate + kRoundingSlack || point.rate > point.rateHigh + kRoundingSlack)
    throw BadDocument{"\"rate\" lies outside its interval \"rateLow\"..\"rateHigh\""};
  point.meanStartError = MeanStartError(row);
  return point;
}

QString CurveLabel(CountMode count) {
  return count == CountMode::kKnown ? "known count" : "unknown count";
}

// The known count's style first, so that a study in one mode keeps that mode's look.
int StyleOf(CountMode count) { return count == CountMode::kKnown ? 0 : 1; }

// The word count picks the singular or plural, for example "1 word" or "3 words".
QString Title(const StudyDefinition& d) {
  return QString("N = %1, %2 %3, pattern %4, %5 trials per level, seed %6")
      .arg(d.parameters.N)
      .arg(d.words.size())
      .arg(d.words.size() == 1 ? "word" : "words")
      .arg(d.pattern)
      .arg(d.trials)
      .arg(d.seed);
}

// The curves in the study's order of count modes, each row in the curve of its mode.
std::vector<StudyCurve> Curves(const StudyDefinition& d, const Json& rows) {
  std::vector<StudyCurve> curves;
  for (const CountMode count : d.countModes)
    curves.push_back({CurveLabel(count), {}, StyleOf(count)});
  // Each pair of noise level and count mode already taken, used to refuse a repeated row.
  std::set<std::pair<int, CountMode>> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    try {
      const Json& row = rows[i];
      const int level =
          static_cast<int>(ReadWhole(row, "noiseLevel", 0, std::numeric_limits<int>::max()));
      const CountMode known = CountModeOf(ReadText(row, "count"));
      const auto mode = std::find(d.countModes.begin(), d.countModes.end(), known);
      if (mode == d.countModes.end() ||
          std::find(d.noiseLevels.begin(), d.noiseLevels.end(), level) == d.noiseLevels.end())
        throw BadDocument{"noise level " + std::to_string(level) + " with the count " +
                          CountName(known) + " is not in the study's definition"};
      if (!seen.insert({level, known}).second)
        throw BadDocument{"noise level " + std::to_string(level) + " with the count " +
                          CountName(known) + " comes twice"};
      StudyPoint point = PointOf(row);
      point.noiseLevel = level;
      // The curve's index equals the mode's position in the definition's list, which is the order
      // in which the curves were made.
      curves[mode - d.countModes.begin()].points.push_back(point);
    } catch (const BadDocument& bad) {
      // Any problem in the row is rethrown with the row's name in front.
      throw InRow(i, bad);
    }
  }
  // A mode with no rows gets no curve, so a study run in one mode draws a single curve.
  std::erase_if(curves, [](const StudyCurve& curve) { return curve.points.empty(); });
  for (StudyCurve& curve : curves)
    std::sort(curve.points.begin(), curve.points.end(),
              [](const StudyPoint& a, const StudyPoint& b) { return a.noiseLevel < b.noiseLevel; });
  return curves;
}

bool SomeStartError(const std::vector<StudyCurve>& curves) {
  for (const StudyCurve& curve : curves)
    for (const StudyPoint& point : curve.points)
      if (point.meanStartError) return true;
  return false;
}

}  // namespace

// The seed must fit in 32 unsigned bits, 0..4294967295.
StudyPlotData StudyFromJson(const Json& study, std::optional<bool> startErrorPanel) {
  const auto seed = static_cast<std::uint32_t>(
      ReadWhole(study, "seed", 0, std::numeric_limits<std::uint32_t>::max()));
  const StudyDefinition definition = DefinitionFromJson(seed, Field(study, "study"));
  const Json& rows = Field(study, "rows");
  if (!rows.is_array()) throw BadDocument{"\"rows\" is not a list of rows"};
  if (rows.empty()) throw BadDocument{"the study has no rows"};
  StudyPlotData data;
  data.title = Title(definition);
  data.curves = Curves(definition, rows);
  // An explicit choice wins; otherwise the panel is shown when any point carries a mean start
  // error.
  data.startErrorPanel = startErrorPanel.value_or(SomeStartError(data.curves));
  return data;
}

}  // namespace tesselo::cli
