#include "pictures/statistics_picture.h"

#include <QPainter>
#include <QRect>
#include <QString>
#include <optional>

#include "experiment/dictionary.h"
#include "experiment/noise_ratios.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "pictures/logical_mapping.h"

namespace tesselo {
namespace {

// "<label> = " and the ratio with six decimals, or "-" when the signal had no energy.
QString RatioLine(const char* label, std::optional<double> ratio) {
  return QString(label) + " = " + (ratio ? QString::asprintf("%f", *ratio) : QString("-"));
}

// The heights of the figures' lines above the words' top.
constexpr int kFigureHeights[] = {280, 200, 120, 40};

// The whole picture, on a painter clipped to the area.
void DrawStatistics(QPainter& painter, const QRect& area, const SeriesModel& model,
                    const DicTable& dictionary, int foundWord) {
  painter.fillRect(area, colours::kBackground);
  if (dictionary.NWords < 1) return;
  const int width = dictionary.MaxLen * kLetterBoxWidth;
  const int wordsTop = dictionary.NWords * kLetterBoxHeight;
  if (!MapLogical(painter, area, width, wordsTop + kLetterBoxHeight, area.height())) return;
  painter.fillRect(QRectF(0, (foundWord - 1) * kLetterBoxHeight, width, kLetterBoxHeight),
                   colours::kFoundBand);
  if (model.alphabet != nullptr) DrawDictionary(painter, *model.alphabet, dictionary);
  painter.setPen(colours::kInk);
  const QStringList figures = StatisticsFigures(model);
  for (qsizetype line = 0; line < figures.size(); ++line)
    DrawTextAt(painter, QPointF(5, wordsTop + kFigureHeights[line]), figures[line]);
}

}  // namespace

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
