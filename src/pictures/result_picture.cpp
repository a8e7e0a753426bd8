#include "pictures/result_picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "experiment/series_spans.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "pictures/logical_mapping.h"

namespace tesselo {
namespace {

// Logical layout: sample i of every sequence at x = m + i over a width of N + 2m, the bands
// stacked in a height of 1100, y upwards; 700 without the hidden sequence's band on top.
constexpr int kMargin = 20;  // m
constexpr int kHeight = 1100;
constexpr int kHeightWithoutHiddenSequence = 700;

// The alphabet's greatest magnitude is drawn this many units from the baseline: the program's
// own letters, which reach 150, at one unit per sample value.
constexpr double kLetterReach = 150;

// A range of logical heights.
struct HeightRange {
  int low;
  int high;
};

// The y range of a band's stripes and series outlines.
constexpr HeightRange kUnobservableStripes{830, 1080};
constexpr HeightRange kEstimationStripes{30, 280};

constexpr int kUnobservableBaseline = 950;
constexpr int kObservableBaseline = 550;
constexpr int kEstimationBaseline = 150;

// Each band's curves are cut at the band's own heights, halfway to the neighbouring baselines,
// so that a noisy observation or a tall peak ends at its band's edge instead of being drawn
// over the next band, in every format: the curves themselves are cut, for an SVG keeps no
// clip, and clipped as well, so that the pen's square caps at the cuts stay inside too. The
// outer bands reach past the picture's edges, where the area's clip (or an SVG's viewport)
// ends them. The stripes lie inside their bands.
constexpr int Halfway(int low, int high) { return (low + high) / 2; }
constexpr int kBeyondTheEdges = std::numeric_limits<int>::max();
constexpr int kHiddenOverObservation = Halfway(kObservableBaseline, kUnobservableBaseline);
constexpr int kObservationOverEstimate = Halfway(kEstimationBaseline, kObservableBaseline);
constexpr HeightRange kUnobservableCurves{kHiddenOverObservation, kBeyondTheEdges};
constexpr HeightRange kEstimationCurves{-kBeyondTheEdges, kObservationOverEstimate};

// The bands' titles hang from these heights: the hidden sequence's 5 units under the picture's
// top edge, as the observation's under the top of a picture without the hidden sequence (and
// as high over its baseline), the estimate's over its stripes.
constexpr int kUnobservableTitle = kHeight - 5;
constexpr int kObservableTitle = kHeightWithoutHiddenSequence - 5;
constexpr int kEstimationTitle = 305;

// Fragment starts are printed this far under the baseline, and this far left of the start.
constexpr int kLabelDrop = 20;
constexpr int kLabelShift = 5;

double X(Int64 position) { return kMargin + static_cast<double>(position); }

QPen PixelPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, 1, style);
  pen.setCosmetic(true);
  return pen;
}

// A closed line around the rectangle, from its lower-left corner upwards.
QPolygonF ClosedRectangle(double left, double low, double right, double high) {
  return QPolygonF({{left, low}, {left, high}, {right, high}, {right, low}, {left, low}});
}

void FillStripe(QPainter& dc, const std::vector<SeriesSpan>& spans, std::size_t series,
                HeightRange range, const QColor& colour) {
  if (series > spans.size()) return;
  const SeriesSpan& span = spans[series - 1];
  dc.fillRect(QRectF(QPointF(X(span.from), range.low), QPointF(X(span.to), range.high)), colour);
}

// Series first, first + 2, first + 4, ...
void FillEverySecondStripe(QPainter& dc, const std::vector<SeriesSpan>& spans, std::size_t first,
                           HeightRange range, const QColor& colour) {
  for (std::size_t series = first; series <= spans.size(); series += 2)
    FillStripe(dc, spans, series, range, colour);
}

void OutlineSeries(QPainter& dc, const std::vector<SeriesSpan>& spans, HeightRange range) {
  for (const SeriesSpan& span : spans)
    dc.drawPolyline(ClosedRectangle(X(span.from), range.low, X(span.to), range.high));
}

// Where the segment from p to q crosses the edge of the heights that p lies beyond; p itself
// when it lies within them.
QPointF CutEnd(QPointF p, QPointF q, HeightRange band) {
  const double edge = std::clamp<double>(p.y(), band.low, band.high);
  if (edge == p.y()) return p;
  return {p.x() + (edge - p.y()) * (q.x() - p.x()) / (q.y() - p.y()), edge};
}

// The parts of a line within the heights `band`: each segment cut where it leaves or enters
// them, the segments that meet kept as one line. A line wholly within is returned as it is.
std::vector<QPolygonF> CutToHeights(const QPolygonF& line, HeightRange band) {
  std::vector<QPolygonF> parts;
  for (qsizetype i = 1; i < line.size(); ++i) {
    const QPointF p = line[i - 1];
    const QPointF q = line[i];
    if (std::max(p.y(), q.y()) < band.low || std::min(p.y(), q.y()) > band.high) continue;
    const QPointF from = CutEnd(p, q, band);
    if (parts.empty() || parts.back().back() != from) parts.emplace_back(QPolygonF{from});
    parts.back() << CutEnd(q, p, band);
  }
  return parts;
}

// The positions from..to-1 of 0..end-1 whose x lies within the painter's clip widened by
// `slack` units on either side: what a zoomed-in picture shows of them. A painter that does not
// clip shows them all.
std::pair<Int64, Int64> PositionsInClip(const QPainter& dc, Int64 end, double slack) {
  if (!dc.hasClipping()) return {0, end};
  const QRectF clip = dc.clipBoundingRect();
  const auto position = [end](double x) {
    return static_cast<Int64>(std::clamp<double>(x - kMargin, 0, static_cast<double>(end)));
  };
  return {position(std::floor(clip.left() - slack)), position(std::ceil(clip.right() + slack) + 1)};
}

// The first N samples (fewer if the sequence is shorter), each `scale` units per value above
// the baseline, from a vertical stroke at x = m between the baseline and the first value, cut
// and clipped to the band's heights `band`. Only the part within the painter's clip is drawn.
void DrawCurve(QPainter& dc, const Sequence& sequence, int N, int baseline, double scale,
               HeightRange band) {
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max(N, 0)), sequence.samples.size());
  // With the samples either side, whose segments cross the clip's edges.
  const auto [from, to] = PositionsInClip(dc, static_cast<Int64>(count), 1);
  QPolygonF curve;
  curve.reserve(static_cast<qsizetype>(to - from) + 1);
  if (from == 0) curve << QPointF(kMargin, baseline);
  for (Int64 i = from; i < to; ++i)
    curve << QPointF(X(i), baseline + static_cast<double>(sequence.samples[i]) * scale);
  const QRectF window = dc.window();
  const QRectF heights(window.left(), band.low, window.width(),
                       static_cast<double>(band.high) - band.low);
  dc.save();
  dc.setClipRect(window & heights, Qt::IntersectClip);
  for (const QPolygonF& part : CutToHeights(curve, band)) dc.drawPolyline(part);
  dc.restore();
}

void DrawBaseline(QPainter& dc, int N, int baseline) {
  dc.drawLine(QPointF(kMargin, baseline), QPointF(X(N), baseline));
}

// Each label `shift` units left of its start; only those that reach into the painter's clip.
void DrawStartLabels(QPainter& dc, const FragmentSequence& sequence, int baseline, double shift) {
  // The widest label there can be, in units.
  const QString widest = QString::number(std::numeric_limits<int>::min());
  const double labelWidth = QFontMetricsF(dc.font(), dc.device()).horizontalAdvance(widest) /
                            std::abs(dc.combinedTransform().m11());
  const auto [from, to] =
      PositionsInClip(dc, std::numeric_limits<int>::max(), shift + labelWidth + 1);
  for (int k = 1; k <= sequence.RecordedCount(); ++k) {
    const int start = sequence.starts[k];
    if (start < from || start >= to) continue;
    DrawTextAt(dc, QPointF(X(start) - shift, baseline - kLabelDrop), QString::number(start));
  }
}

// Dotted boxes over the estimation band where the true fragments lie.
void OutlineTrueFragments(QPainter& dc, const FragmentSequence& unobservable, int q) {
  for (int k = 1; k <= unobservable.RecordedCount(); ++k) {
    const Int64 start = unobservable.starts[k];
    dc.drawPolyline(ClosedRectangle(X(start), 50, X(start + q), 250));
  }
}

// A tick under the hidden sequence's baseline at every admissible start 0..B-1 within the
// picture's width. Starts less than a pixel apart would draw the same tick again: after each
// tick the starts less than a pixel to its right are passed over, so that the work follows
// the picture's width, not B.
void DrawAdmissibleTicks(QPainter& dc, const SeriesModel& model) {
  const double unitsPerPixel = 1.0 / std::abs(dc.combinedTransform().m11());
  const Int64 step = std::max<Int64>(1, static_cast<Int64>(unitsPerPixel));
  const auto [from, end] =
      PositionsInClip(dc, std::min(Int64{model.B}, Int64{model.N} + kMargin + 1), 1);
  for (Int64 p = from; p < end;) {
    if (!model.IsAdmissibleStart(static_cast<int>(p))) {
      ++p;
      continue;
    }
    dc.drawLine(QPointF(X(p), 940), QPointF(X(p), 945));
    p += step;
  }
}

// The number of letters of word w of the model's copy of the dictionary; 0 for no word.
int WordLength(const SeriesModel& model, int w) {
  if (model.words == nullptr || w < 1 || w >= static_cast<int>(model.words->words.size())) return 0;
  return model.words->words[w].length;
}

// Units per sample value: the alphabet's greatest magnitude reaches kLetterReach from the
// baseline, a silent alphabet's counting as 1; without an alphabet, one unit per value.
double UnitsPerValue(const SeriesModel& model) {
  if (model.alphabet == nullptr) return 1;
  return kLetterReach / std::max(1, model.alphabet->maxAmplitude);
}

// What differs between the pictures with and without the hidden sequence, and between
// alphabets.
struct ResultLayout {
  bool hiddenSequence;
  int height;
  double scale;                   // units per sample value of every curve
  HeightRange observationCurves;  // the top band's, past the edge, without the hidden sequence
};

ResultLayout LayoutOf(const SeriesModel& model, ResultBands bands) {
  const bool hidden = bands == ResultBands::kWithHiddenSequence;
  return {hidden,
          hidden ? kHeight : kHeightWithoutHiddenSequence,
          UnitsPerValue(model),
          {kObservationOverEstimate, hidden ? kHiddenOverObservation : kBeyondTheEdges}};
}

// The rectangle the whole picture spans: the area itself, or as wide as the view's time axis
// and shifted left by its offset.
QRect WideArea(const QRect& area, TimeAxisView view) {
  if (view.width <= area.width()) return area;
  return {area.left() - view.offset, area.top(), view.width, area.height()};
}

// The bands' titles where the picture fitted to the area has them, whatever the view.
void DrawTitles(QPainter& dc, const QRect& area, const SeriesModel& model,
                const ResultLayout& layout) {
  dc.save();
  MapLogical(dc, area, TimeAxisUnits(model), layout.height, area.height());
  if (layout.hiddenSequence) DrawTextAt(dc, {5, kUnobservableTitle}, "Unobservable Sequence");
  DrawTextAt(dc, {5, kObservableTitle}, "Observable Sequence");
  DrawTextAt(dc, {5, kEstimationTitle}, "Estimation");
  dc.restore();
}

// The whole picture, on a painter clipped to the area. The steps keep their order with the
// hidden sequence or without: what is drawn later lies on top.
void DrawResult(QPainter& painter, const QRect& area, const SeriesModel& model, int foundWord,
                ResultBands bands, TimeAxisView view) {
  const ResultLayout layout = LayoutOf(model, bands);
  const bool hidden = layout.hiddenSequence;
  painter.fillRect(area, colours::kBackground);
  painter.setBackgroundMode(Qt::TransparentMode);
  const QRect wide = WideArea(area, view);
  if (!MapLogical(painter, wide, TimeAxisUnits(model), layout.height, area.height())) return;
  // The labels keep their distance from their starts in pixels.
  const double labelShift = kLabelShift * area.width() / static_cast<double>(wide.width());
  const bool estimated = foundWord != 0;
  const std::vector<SeriesSpan> unobservableSeries =
      hidden ? SeriesSpans(model.unobservable, model.word ? model.word->length : 0, model.q)
             : std::vector<SeriesSpan>{};
  const std::vector<SeriesSpan> estimationSeries =
      estimated ? SeriesSpans(model.estimation, WordLength(model, foundWord), model.q)
                : std::vector<SeriesSpan>{};

  FillEverySecondStripe(painter, estimationSeries, 2, kEstimationStripes, colours::kSeriesBandB);
  FillEverySecondStripe(painter, estimationSeries, 3, kEstimationStripes, colours::kSeriesBandA);
  FillEverySecondStripe(painter, unobservableSeries, 2, kUnobservableStripes,
                        colours::kSeriesBandB);
  FillEverySecondStripe(painter, unobservableSeries, 3, kUnobservableStripes,
                        colours::kSeriesBandA);
  FillStripe(painter, unobservableSeries, 1, kUnobservableStripes, colours::kSeriesBandA);
  FillStripe(painter, estimationSeries, 1, kEstimationStripes, colours::kSeriesBandA);

  painter.setPen(PixelPen(colours::kInk));
  const double scale = layout.scale;
  const HeightRange observationCurves = layout.observationCurves;
  if (hidden)
    DrawCurve(painter, model.unobservable, model.N, kUnobservableBaseline, scale,
              kUnobservableCurves);
  DrawCurve(painter, model.observable, model.N, kObservableBaseline, scale, observationCurves);
  if (estimated)
    DrawCurve(painter, model.estimation, model.N, kEstimationBaseline, scale, kEstimationCurves);
  DrawBaseline(painter, model.N, kEstimationBaseline);
  if (hidden) DrawBaseline(painter, model.N, kUnobservableBaseline);
  DrawBaseline(painter, model.N, kObservableBaseline);

  if (hidden) DrawStartLabels(painter, model.unobservable, kUnobservableBaseline, labelShift);
  if (estimated) DrawStartLabels(painter, model.estimation, kEstimationBaseline, labelShift);
  DrawTitles(painter, area, model, layout);

  if (hidden) {
    painter.setPen(PixelPen(colours::kPattern));
    for (const int baseline :
         {kObservableBaseline, kObservableBaseline + 1, kObservableBaseline + 2})
      DrawCurve(painter, model.unobservable, model.N, baseline, scale, observationCurves);
  }

  painter.setPen(PixelPen(colours::kInk));
  OutlineSeries(painter, estimationSeries, kEstimationStripes);
  OutlineSeries(painter, unobservableSeries, kUnobservableStripes);

  if (!hidden) return;
  painter.setPen(PixelPen(colours::kInk, Qt::DotLine));
  if (estimated) OutlineTrueFragments(painter, model.unobservable, model.q);
  DrawAdmissibleTicks(painter, model);
}

}  // namespace

int TimeAxisUnits(const SeriesModel& model) { return SaturateToInt(Int64{model.N} + 2 * kMargin); }

void PaintResult(QPainter& painter, const QRect& area, const SeriesModel& model, int foundWord,
                 ResultBands bands, TimeAxisView view) {
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  // The brush of a fresh drawing context, as the windows paint with.
  painter.setBrush(Qt::white);
  DrawResult(painter, area, model, foundWord, bands, view);
  painter.restore();
}

}  // namespace tesselo
