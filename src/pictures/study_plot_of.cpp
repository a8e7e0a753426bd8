#include "pictures/study_plot_of.h"

#include <algorithm>

namespace tesselo {
namespace {

using formats::StudyDefinition;
using formats::StudyFigures;

QString CurveLabel(CountMode count) {
  return count == CountMode::kKnown ? "known count" : "unknown count";
}

// The known count's style first, so that a study in one mode keeps that mode's look.
int StyleOf(CountMode count) { return count == CountMode::kKnown ? 0 : 1; }

QString Title(const StudyDefinition& d) {
  return QString("N = %1, %2 %3, pattern %4, %5 trials per level, seed %6")
      .arg(d.parameters.N)
      .arg(d.words.size())
      .arg(d.words.size() == 1 ? "word" : "words")
      .arg(d.pattern)
      .arg(d.trials)
      .arg(d.seed);
}

StudyPoint PointOf(const StudyFigures& row) {
  StudyPoint point;
  point.noiseLevel = row.noiseLevel;
  point.rate = row.rate;
  point.rateLow = row.rateLow;
  point.rateHigh = row.rateHigh;
  point.meanStartError = row.meanStartError;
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
  data.curves = Curves(study);
  data.startErrorPanel = startErrorPanel.value_or(SomeStartError(data.curves));
  return data;
}

}  // namespace tesselo
