#include "pictures/statistics_picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "experiment/dictionary.h"
#include "experiment/noise_ratios.h"
#include "model/int_math.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "pictures/logical_mapping.h"

namespace tesselo {
namespace {

// "<label> = " and the ratio with six decimals, or "-" when the signal had no energy.
QString RatioLine(const char* label, std::optional<double> ratio) {
  return QString(label) + " = " + (ratio ? QString::asprintf("%f", *ratio) : QString("-"));
}

// The heights of the figures' lines above the words' top, in a header row of
// kLetterBoxHeight units.
constexpr int kFigureHeights[] = {280, 200, 120, 40};
constexpr int kLowestFigure = kFigureHeights[std::size(kFigureHeights) - 1];
constexpr int kFigureSpacing = kFigureHeights[0] - kFigureHeights[1];

// The height of the header over the words, in logical units: a row of kLetterBoxHeight as
// long as that holds the lines, each line a line's height under the one before and the
// lowest one's baseline (its ascent under its top) over the words, the ratios it prints
// having nothing under their baseline. A large dictionary leaves that row too few pixels:
// the header then grows, the lines keeping their proportions, to the pixels that hold them,
// up to half the area, and the words share the rest.
int HeaderUnits(const QFontMetricsF& metrics, int wordsTop, int areaHeight) {
  const double needed = std::max(metrics.ascent() * kLetterBoxHeight / kLowestFigure,
                                 metrics.height() * kLetterBoxHeight / kFigureSpacing);
  const double row =
      static_cast<double>(areaHeight) * kLetterBoxHeight / (wordsTop + kLetterBoxHeight);
  const double header = std::min(needed, areaHeight / 2.0);
  if (header <= row) return kLetterBoxHeight;
  return static_cast<int>(std::lround(wordsTop * header / (areaHeight - header)));
}

// The whole picture, on a painter clipped to the area.
void DrawStatistics(QPainter& painter, const QRect& area, const SeriesModel& model,
                    const DicTable& dictionary, int foundWord) {
  painter.fillRect(area, colours::kBackground);
  if (dictionary.NWords < 1) return;
  const int width = dictionary.MaxLen * kLetterBoxWidth;
  const int wordsTop = dictionary.NWords * kLetterBoxHeight;
  const int header =
      HeaderUnits(QFontMetricsF(painter.font(), painter.device()), wordsTop, area.height());
  if (!MapLogical(painter, area, width, wordsTop + header, area.height())) return;
  painter.fillRect(QRectF(0, (foundWord - 1) * kLetterBoxHeight, width, kLetterBoxHeight),
                   colours::kFoundBand);
  if (model.alphabet != nullptr) DrawDictionary(painter, *model.alphabet, dictionary);
  painter.setPen(colours::kInk);
  const QStringList figures = StatisticsFigures(model);
  for (qsizetype line = 0; line < figures.size(); ++line) {
    const double height = static_cast<double>(kFigureHeights[line]) * header / kLetterBoxHeight;
    DrawTextAt(painter, QPointF(5, wordsTop + height), figures[line]);
  }
}

}  // namespace

std::optional<int> WordAtRow(int y, int height, int words, const QFontMetricsF& metrics) {
  if (words < 1 || height < 1) return std::nullopt;
  const Int64 wordsTop = Int64{words} * kLetterBoxHeight;
  const Int64 header = HeaderUnits(metrics, static_cast<int>(wordsTop), height);
  // The logical unit at the row, from the top, is y * (wordsTop + header) / height.
  const Int64 fromHeader = Int64{y} * (wordsTop + header) - header * height;
  if (fromHeader <= 0) return std::nullopt;
  return words - static_cast<int>(fromHeader / (Int64{kLetterBoxHeight} * height));
}

void PaintStatistics(QPainter& painter, const QRect& area, const SeriesModel& model,
                     const DicTable& dictionary, int foundWord) {
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  // The brush of a fresh drawing context, as the windows paint with.
  painter.setBrush(Qt::white);
  DrawStatistics(painter, area, model, dictionary, foundWord);
  painter.restore();
}

QStringList StatisticsFigures(const SeriesModel& model) {
  const NoiseRatios ratios = NoiseToSignal(model.unobservable, model.noise, model.N, model.q);
  const int letterCount = model.alphabet != nullptr ? model.alphabet->AlSize : 0;
  return {QString::asprintf("N = %d, AlSize = %d ", model.N, letterCount),
          QString::asprintf("T_min = %d,  T_max = %d", model.T_min, model.T_max),
          RatioLine("NSR", ratios.fragments), RatioLine("All NSR", ratios.all)};
}

}  // namespace tesselo
