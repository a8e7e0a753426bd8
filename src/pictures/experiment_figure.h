#pragma once
#include <QRect>
#include <QSize>
#include <optional>

#include "pictures/result_picture.h"

class QPainter;

namespace tesselo {

struct DicTable;
struct SeriesModel;

// The white gap between the result and the statistics panel, in pixels.
inline constexpr int kExperimentFigureGap = 8;

// Where the figure of a run places its two pictures.
struct ExperimentFigureAreas {
  QRect result;
  std::optional<QRect> statistics;  // only with the dictionary
};

// Without the dictionary the result takes the whole size. With it the statistics panel is
// the right quarter (size.width() / 4 wide), the result the rest left of the gap; both run
// the full height.
ExperimentFigureAreas ExperimentFigureLayout(QSize size, bool withDictionary);

// The figure of one run for papers, on pixels (0, 0)..size of the painter: the whole size
// filled white, the result picture with the given bands and, with the dictionary, the
// statistics panel beside it, in the painter's font, each in its area of
// ExperimentFigureLayout.
void PaintExperimentFigure(QPainter& painter, QSize size, const SeriesModel& model,
                           const DicTable& dictionary, int foundWord, bool withDictionary,
                           ResultBands bands = ResultBands::kWithHiddenSequence);

}  // namespace tesselo
