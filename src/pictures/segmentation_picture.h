#pragma once
#include <QSize>
#include <vector>

#include "formats/segmentation_document.h"
#include "pictures/figure_file.h"
#include "pictures/run_picture.h"

class QPainter;

namespace tesselo {

// What the figure of a segmentation draws: its observation and its estimate as the bands of a
// recognition's figure (the estimate's samples rounded to whole numbers, its fragments and
// series as the segmentation placed them, the series' letters as the found word), and under
// them the letter of each series, in order.
//
// The scale is a recognition's, the letters' greatest magnitude 150 units above the baseline,
// unless gains above 1 make the estimate larger: then the estimate's greatest magnitude is.
struct SegmentationPicture {
  RunPicture bands;
  std::vector<int> seriesLetters;
};

// The size at which the figure reads well at kDefaultDpi: a recognition's without the
// dictionary, which a segmentation has none of.
inline constexpr PixelSize kSegmentationFigureSize = kRunFigureSizeWithoutDictionary;

// The picture of a segmentation. Rebuilds the program's alphabet as the program starts with it
// when the segmentation had no letters of the researcher's, which changes the random source's
// state.
SegmentationPicture SegmentationPictureOf(const formats::SegmentationRecord& record);

// The figure on pixels (0, 0)..size of the painter, in its font: the whole size filled white,
// the observation and the estimate over it but for a line of text at the bottom, "Letters of
// the series: " and their letters, cut short with "…" when they do not fit.
void PaintSegmentation(QPainter& painter, QSize size, const SegmentationPicture& picture);

}  // namespace tesselo
