/*
 * Lays out and paints one run's figure. ExperimentFigureLayout splits the size into a result
 * rectangle and, optionally, a statistics rectangle. PaintExperimentFigure clears the whole size
 * and passes each rectangle to its painter.
 */
#include "pictures/experiment_figure.h"

#include <QPainter>
#include <algorithm>

#include "pictures/drawing.h"
#include "pictures/result_picture.h"
#include "pictures/statistics_picture.h"

namespace tesselo {

ExperimentFigureAreas ExperimentFigureLayout(QSize size, bool withDictionary) {
  if (!withDictionary) return {QRect(QPoint(0, 0), size), std::nullopt};
  // Example: width 1000 gives a statistics panel 250 wide at x 750 and a result 742 wide. std::max
  // keeps the result at 0 wide when the size is narrower than the panel plus the gap.
  const int statisticsWidth = size.width() / 4;
  const int resultWidth = std::max(0, size.width() - statisticsWidth - kExperimentFigureGap);
  return {QRect(0, 0, resultWidth, size.height()),
          QRect(size.width() - statisticsWidth, 0, statisticsWidth, size.height())};
}

void PaintExperimentFigure(QPainter& painter, QSize size, const SeriesModel& model,
                           const DicTable& dictionary, int foundWord, bool withDictionary,
                           ResultBands bands) {
  const ExperimentFigureAreas areas = ExperimentFigureLayout(size, withDictionary);
  painter.fillRect(QRect(QPoint(0, 0), size), colours::kBackground);
  PaintResult(painter, areas.result, model, foundWord, bands);
  if (areas.statistics) PaintStatistics(painter, *areas.statistics, model, dictionary, foundWord);
}

}  // namespace tesselo
