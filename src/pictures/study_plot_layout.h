#pragma once
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "pictures/placed_text.h"
#include "pictures/round_ticks.h"
#include "pictures/study_plot_data.h"

class QPaintDevice;

namespace tesselo {

// Where everything of a study plot goes in `area`, for `font` measured on `device` (the
// screen's resolution when none): from the top, the title's lines, the legend in one row, the rate
// panel and, when the data asks for it, the start-error panel, whose x axis they share and
// which carries the x tick labels and the axis title. Each panel has its title above its y
// axis. When the points know how many runs their mean start errors average, a row per curve
// between the start-error panel's title and its frame gives those counts, in the curve's
// colour, above the levels (every level, or every second, third, ... where they would crowd).
// Frames' edges lie on pixel centres, so that one-pixel lines there are sharp.
//
// The tick steps depend on the room their labels need: the x axis takes the first of the
// steps 1, 2, 5, 10, 20, ... that covers the noise levels in at most ten intervals with its
// labels apart; the y axes' ticks are the multiples of the first of 0.2, 0.5, 1, 2, ... that
// leaves their labels apart, at most five intervals. Every text keeps inside the area and
// clear of the others and of the frames from 240 x 180 pixels up (for the painter's font of
// 9 pt at 96 dpi); each line of the title and the legend shrink to 70 % of the font, then lose
// their ends, when they are too wide.
class StudyPlotLayout {
 public:
  StudyPlotLayout(const QRect& area, const QFont& font, const StudyPlotData& data,
                  const QPaintDevice* device = nullptr);

  // The plotting rectangles, inside the axes.
  QRectF RateFrame() const { return rateFrame_; }
  std::optional<QRectF> ErrorFrame() const { return errorFrame_; }

  // The x axis runs from the tick at or below the least noise level to the one at or above
  // the greatest; around a single level v it covers v - d..v + d, cut at 0, where d is the
  // round value at or above max(10, v / 4).
  double NoiseMin() const { return noise_.low; }
  double NoiseMax() const { return noise_.high; }
  // The start-error axis runs from 0 to the first round value at or above the largest mean
  // start error, and at least 1 sample, that is at most five steps of 0.2, 0.5, 1, 2, ... from
  // 0. Its ticks are those steps where their labels have room, or else coarser ones.
  double ErrorMax() const { return error_.high; }

  const std::vector<double>& NoiseTicks() const { return noise_.values; }
  const std::vector<double>& RateTicks() const { return rate_.values; }
  const std::vector<double>& ErrorTicks() const { return error_.values; }

  // The pixel of a value in the rate panel, and in the start-error panel.
  // Where a level lies: the lowest and highest ticks DataInset() inside the frames' sides.
  double DataInset() const;
  QPointF RatePoint(double noiseLevel, double rate) const;
  QPointF ErrorPoint(double noiseLevel, double error) const;

  // Every text of the figure: title, legend labels, panel titles, tick labels, axis title.
  const std::vector<PlacedText>& Texts() const { return texts_; }
  // Where each curve's sample (its band, line and marker) goes in the legend, by curve.
  const std::vector<QRectF>& LegendSamples() const { return legendSamples_; }

  // Markers' radius in the panels: smaller when the noise levels lie close together.
  double MarkerRadius() const { return markerRadius_; }
  // The legend's markers' radius.
  double LegendMarkerRadius() const { return legendMarkerRadius_; }
  // The length of a tick mark, and the width of the curves' lines.
  double TickLength() const { return tickLength_; }
  double LineWidth() const { return lineWidth_; }

 private:
  double PlaceTitle(const QRectF& inner, const QFont& font, const QString& title,
                    const QPaintDevice* device);
  double PlaceLegend(const QRectF& inner, double top, const QFont& font, const StudyPlotData& data,
                     const QPaintDevice* device);
  void PlacePanelsVertically(const QRectF& inner, double top, bool errorPanel);
  QString ErrorHeading() const;
  void ChooseYTicks(const StudyPlotData& data);
  void ChooseNoiseTicks(const QRectF& inner, const QFont& font, const StudyPlotData& data,
                        const QPaintDevice* device);
  void PlaceAxisTexts(const QRectF& inner, const QFont& font, const QPaintDevice* device,
                      const QString& noiseTitle);
  void ChooseMarkerRadius(const StudyPlotData& data);
  void PlaceRunCounts(const QRectF& inner, const QFont& font, const StudyPlotData& data,
                      const QPaintDevice* device);

  double line_ = 0;        // the font's line height
  double countStrip_ = 0;  // the height of the rows of run counts; 0 without them
  QRectF rateFrame_;
  std::optional<QRectF> errorFrame_;
  AxisTicks noise_, rate_, error_;
  std::vector<PlacedText> texts_;
  std::vector<QRectF> legendSamples_;
  double markerRadius_ = 0, legendMarkerRadius_ = 0, tickLength_ = 0, lineWidth_ = 0;
};

}  // namespace tesselo
