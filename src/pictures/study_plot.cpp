#include "pictures/study_plot.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace tesselo {
namespace {

const QColor kBackground(255, 255, 255);
const QColor kGrid(225, 225, 225);
const QColor kAxes(60, 60, 60);
const QColor kText(0, 0, 0);
constexpr int kBandAlpha = 56;
// The bar of a single level reaches this many marker radii either side.
constexpr double kSingleBandHalfWidth = 2;
// A square's half side, for the area of a circle of the same radius.
constexpr double kSquareHalfSide = 0.886;
// In the start-error panel the curves stand this many marker radii apart, so that their
// error bars do not hide one another where the means coincide.
constexpr double kErrorCurveSpacing = 1.2;
// An error bar's caps reach this many marker radii either side.
constexpr double kErrorCapHalfWidth = 0.7;

// A one-pixel line's coordinate on the nearest pixel centre, so that it stays sharp.
double OnPixel(double coordinate) { return std::floor(coordinate) + 0.5; }

// A filled marker, or a hollow one whose outline, `lineWidth` wide, keeps inside `radius`.
void DrawMarker(QPainter& painter, const StudyCurveStyle& style, QPointF centre, double radius,
                double lineWidth) {
  if (style.filled) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.colour);
  } else {
    painter.setPen(QPen(style.colour, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    radius = std::max(lineWidth / 2, radius - lineWidth / 2);
  }
  if (style.marker == StudyMarker::kCircle) {
    painter.drawEllipse(centre, radius, radius);
  } else {
    const double half = kSquareHalfSide * radius;
    painter.drawRect(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
  }
}

QPen LinePen(const StudyCurveStyle& style, double width) {
  return QPen(style.colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A panel's light grid lines at its y ticks, its frame and its tick marks, pointing out.
void DrawFrame(QPainter& painter, const StudyPlotLayout& layout, const QRectF& frame,
               const std::vector<double>& yTicks, const std::function<double(double)>& yOf) {
  painter.setPen(QPen(kGrid, 1));
  for (double value : yTicks) {
    const double y = OnPixel(yOf(value));
    if (y > frame.top() && y < frame.bottom())
      painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
  }
  painter.setPen(QPen(kAxes, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  const double tick = layout.TickLength();
  for (double value : yTicks) {
    const double y = OnPixel(yOf(value));
    painter.drawLine(QPointF(frame.left() - tick, y), QPointF(frame.left(), y));
  }
  for (double value : layout.NoiseTicks()) {
    const double x = OnPixel(layout.RatePoint(value, 0).x());
    painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
  }
}

void DrawBand(QPainter& painter, const StudyPlotLayout& layout, const StudyCurve& curve,
              const StudyCurveStyle& style) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.band);
  if (curve.points.size() == 1) {
    const StudyPoint& point = curve.points.front();
    const double half = kSingleBandHalfWidth * layout.MarkerRadius();
    const QPointF high = layout.RatePoint(point.noiseLevel, point.rateHigh);
    const QPointF low = layout.RatePoint(point.noiseLevel, point.rateLow);
    painter.drawRect(QRectF(QPointF(high.x() - half, high.y()), QPointF(low.x() + half, low.y())));
    return;
  }
  QPolygonF band;
  for (const StudyPoint& point : curve.points)
    band << layout.RatePoint(point.noiseLevel, point.rateHigh);
  for (auto point = curve.points.rbegin(); point != curve.points.rend(); ++point)
    band << layout.RatePoint(point->noiseLevel, point->rateLow);
  painter.drawPolygon(band);
}

// Where a point of a curve goes in a panel; none for a point the panel does not show.
using Placement = std::function<std::optional<QPointF>(std::size_t curve, const StudyPoint&)>;

// Every curve's line through the points that have a place, broken at those that have none,
// then every curve's markers over the lines.
void DrawCurves(QPainter& painter, const StudyPlotLayout& layout, const StudyPlotData& data,
                const Placement& place) {
  painter.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    painter.setPen(LinePen(data.StyleOf(i), layout.LineWidth()));
    QPolygonF run;
    auto endRun = [&] {
      if (run.size() > 1) painter.drawPolyline(run);
      run.clear();
    };
    for (const StudyPoint& point : data.curves[i].points) {
      if (const auto position = place(i, point))
        run << *position;
      else
        endRun();
    }
    endRun();
  }
  for (std::size_t i = 0; i < data.curves.size(); ++i)
    for (const StudyPoint& point : data.curves[i].points)
      if (const auto position = place(i, point))
        DrawMarker(painter, data.StyleOf(i), *position, layout.MarkerRadius(), layout.LineWidth());
}

// The horizontal shift of a curve's points in the start-error panel: the curves side by side
// around their noise level.
double ErrorPanelShift(const StudyPlotLayout& layout, const StudyPlotData& data,
                       std::size_t curve) {
  const double middle = (static_cast<double>(data.curves.size()) - 1) / 2;
  return (static_cast<double>(curve) - middle) * kErrorCurveSpacing * layout.MarkerRadius();
}

// Each start error's 95 % interval: a vertical bar with caps, in the curve's colour.
void DrawErrorBars(QPainter& painter, const StudyPlotLayout& layout, const StudyPlotData& data) {
  const double cap = kErrorCapHalfWidth * layout.MarkerRadius();
  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    painter.setPen(QPen(data.StyleOf(i).colour, std::max(1.0, layout.LineWidth() / 2)));
    const double shift = ErrorPanelShift(layout, data, i);
    for (const StudyPoint& point : data.curves[i].points) {
      if (!point.startErrorLow || !point.startErrorHigh) continue;
      // On a pixel centre, so that a thin bar stays sharp.
      const double x = OnPixel(layout.ErrorPoint(point.noiseLevel, 0).x() + shift);
      const QPointF low(x, layout.ErrorPoint(point.noiseLevel, *point.startErrorLow).y());
      const QPointF high(x, layout.ErrorPoint(point.noiseLevel, *point.startErrorHigh).y());
      painter.drawLine(low, high);
      for (const QPointF end : {low, high})
        painter.drawLine(end - QPointF(cap, 0), end + QPointF(cap, 0));
    }
  }
}

void DrawLegendSamples(QPainter& painter, const StudyPlotLayout& layout,
                       const StudyPlotData& data) {
  for (std::size_t i = 0; i < layout.LegendSamples().size(); ++i) {
    const QRectF sample = layout.LegendSamples()[i];
    const StudyCurveStyle style = data.StyleOf(i);
    const double radius = layout.LegendMarkerRadius();
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.band);
    painter.drawRect(
        sample.adjusted(0, sample.height() / 2 - 2 * radius, 0, 2 * radius - sample.height() / 2));
    painter.setPen(LinePen(style, layout.LineWidth()));
    painter.drawLine(QPointF(sample.left(), sample.center().y()),
                     QPointF(sample.right(), sample.center().y()));
    DrawMarker(painter, style, sample.center(), radius, layout.LineWidth());
  }
}

void DrawTexts(QPainter& painter, const StudyPlotLayout& layout, const StudyPlotData& data) {
  for (const PlacedText& text : layout.Texts()) {
    painter.setPen(text.curve ? data.StyleOf(*text.curve).colour : kText);
    painter.setFont(text.font);
    painter.drawText(text.rect, Qt::AlignCenter | Qt::TextSingleLine, text.text);
  }
}

}  // namespace

StudyCurveStyle CurveStyle(int style) {
  static const std::array<StudyCurveStyle, 2> kStyles{{
      {QColor(0x00, 0x72, 0xB2), StudyMarker::kCircle, QColor(0x00, 0x72, 0xB2, kBandAlpha)},
      {QColor(0xD5, 0x5E, 0x00), StudyMarker::kSquare, QColor(0xD5, 0x5E, 0x00, kBandAlpha), false},
  }};
  const int count = static_cast<int>(kStyles.size());
  return kStyles[((style % count) + count) % count];
}

void PaintStudyPlot(QPainter& painter, const QRect& area, const StudyPlotData& data) {
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(area, kBackground);
  const StudyPlotLayout layout(area, painter.font(), data, painter.device());

  const QRectF rateFrame = layout.RateFrame();
  DrawFrame(painter, layout, rateFrame, layout.RateTicks(),
            [&](double rate) { return layout.RatePoint(0, rate).y(); });
  painter.save();
  painter.setClipRect(rateFrame, Qt::IntersectClip);
  for (std::size_t i = 0; i < data.curves.size(); ++i)
    DrawBand(painter, layout, data.curves[i], data.StyleOf(i));
  painter.restore();
  DrawCurves(painter, layout, data,
             [&](std::size_t, const StudyPoint& point) -> std::optional<QPointF> {
               return layout.RatePoint(point.noiseLevel, point.rate);
             });

  if (const auto errorFrame = layout.ErrorFrame()) {
    DrawFrame(painter, layout, *errorFrame, layout.ErrorTicks(),
              [&](double error) { return layout.ErrorPoint(0, error).y(); });
    DrawErrorBars(painter, layout, data);
    DrawCurves(painter, layout, data,
               [&](std::size_t curve, const StudyPoint& point) -> std::optional<QPointF> {
                 if (!point.meanStartError) return std::nullopt;
                 return layout.ErrorPoint(point.noiseLevel, *point.meanStartError) +
                        QPointF(ErrorPanelShift(layout, data, curve), 0);
               });
  }
  DrawLegendSamples(painter, layout, data);
  DrawTexts(painter, layout, data);
  painter.restore();
}

}  // namespace tesselo
