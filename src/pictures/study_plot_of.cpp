#include "pictures/study_plot_of.h"

#include <algorithm>

#include "formats/count_name.h"
#include "formats/number_text.h"

namespace tesselo {
namespace {

using formats::StudyDefinition;
using formats::StudyFigures;

QString CurveLabel(CountMode count) {
  return count == CountMode::kKnown ? "known count" : "unknown count";
}

// The known count's style first, so that a study in one mode keeps that mode's look.
int StyleOf(CountMode count) { return count == CountMode::kKnown ? 0 : 1; }

// Two lines: the pattern with its letters, the dictionary (of one's own letters, when so), N and
// the seed; then whether the study is paired, its trials per level and its estimations in all.
QString Title(const StudyDefinition& d) {
  const std::vector<int>& pattern = d.words.at(static_cast<std::size_t>(d.pattern - 1));
  const bool paired = d.countModes.size() > 1;
  const Int64 estimations = d.TotalTrials() * static_cast<Int64>(d.countModes.size());
  return QString(
             "pattern %1 (%2) of %3 %4, N = %5, seed %6\n%7, %8 trials per level, %9 "
             "estimations")
      .arg(d.pattern)
      .arg(QString::fromStdString(formats::Joined(pattern, ",")))
      .arg(d.words.size())
      .arg(QString(d.words.size() == 1 ? "word" : "words") + (d.alphabet ? ", own letters" : ""))
      .arg(d.parameters.N)
      .arg(d.seed)
      .arg(paired ? QString("paired")
                  : QString("count ") + formats::CountName(d.countModes.front()))
      .arg(QString::fromStdString(formats::Grouped(d.trials)))
      .arg(QString::fromStdString(formats::Grouped(estimations)));
}

StudyPoint PointOf(const StudyFigures& row) {
  StudyPoint point;
  point.noiseLevel = row.noiseLevel;
  point.rate = row.rate;
  point.rateLow = row.rateLow;
  point.rateHigh = row.rateHigh;
  point.meanStartError = row.meanStartError;
  point.startErrorLow = row.startErrorLow;
  point.startErrorHigh = row.startErrorHigh;
  point.startErrorRuns = row.startErrorRuns;
  return point;
}

// The curves in the study's order of count modes, each row in the curve of its mode.
std::vector<StudyCurve> Curves(const formats::StudyDocument& study) {
  const std::vector<CountMode>& modes = study.definition.countModes;
  std::vector<StudyCurve> curves;
  for (const CountMode count : modes) curves.push_back({CurveLabel(count), {}, StyleOf(count)});
  for (const StudyFigures& row : study.rows) {
    const auto mode = std::find(modes.begin(), modes.end(), row.count);
    curves[mode - modes.begin()].points.push_back(PointOf(row));
  }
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

StudyPlotData StudyPlotOf(const formats::StudyDocument& study,
                          std::optional<bool> startErrorPanel) {
  StudyPlotData data;
  data.title = Title(study.definition);
  if (study.definition.alphabet)
    data.noiseTitle = "noise level (standard deviation, the letters' units)";
  data.curves = Curves(study);
  data.startErrorPanel = startErrorPanel.value_or(SomeStartError(data.curves));
  return data;
}

}  // namespace tesselo
