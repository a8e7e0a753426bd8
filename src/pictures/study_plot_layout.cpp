/*
 * Computes the geometry of the study figure from the area, the painter's font and the data,
 * measuring every distance in lines of that font. The constructor runs its steps in a fixed order:
 * the title and the legend from the top, then the panels' heights, the y ticks (which need those
 * heights), and the noise ticks (which need the y labels' widths and set the frames' sides). After
 * that come the axis texts, the run counts and the marker radius, which read the finished frames
 * through RatePoint. Each placing step appends the texts it positions to texts_, which the painter
 * later draws as they stand.
 */
#include "pictures/study_plot_layout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace tesselo {
namespace {

// Distances, in lines of the painter's font.
constexpr double kPad = 0.4;          // between the area's edges and everything in it
constexpr double kTitleGap = 0.3;     // between the title and the legend
constexpr double kLegendGap = 0.3;    // between the legend and the rate panel's title
constexpr double kHeadingGap = 0.15;  // between a panel's title and its frame
constexpr double kTickLength = 0.3;   // tick marks point out of the frames
constexpr double kTickLabelGap = 0.25;
constexpr double kXLabelDrop = 0.65;  // below the lowest frame: clears its lowest y tick label
constexpr double kAxisTitleGap = 0.15;
constexpr double kXLabelSpace = 0.5;  // at least between neighbouring x tick labels
constexpr double kYLabelSpace = 0.2;  // and between y tick labels
constexpr double kLegendSampleWidth = 1.8;
constexpr double kLegendLabelGap = 0.3;
constexpr double kLegendEntryGap = 1.2;
// The legend's marker radius is a fixed share of the legend's line, independent of how closely the
// levels lie in the panels.
constexpr double kLegendMarker = 0.3;
constexpr double kLargestMarker = 0.3;
constexpr double kSmallestMarker = 0.07;
constexpr double kMarkerShare = 0.35;  // of the distance between neighbouring levels
constexpr double kLineWidth = 0.11;

// Between the frames' sides and the lowest and highest noise levels: room for their markers
// and error bars inside the frames.
constexpr double kDataInset = 0.5;
constexpr double kRatePanelShare = 0.6;  // of the height both panels have
constexpr int kMaxNoiseIntervals = 10;
constexpr int kMaxYIntervals = 5;
constexpr double kSmallestTextScale = 0.7;
constexpr double kTextScaleStep = 0.05;
constexpr double kSingleLevelMargin = 10;  // at least either side of a single noise level
constexpr double kRunCountScale = 0.8;     // of the font: 7.2 pt of 9

using Role = PlacedText::Role;

// The font at its own size or, when `width` of it exceeds `room`, shrunk in steps down to
// kSmallestTextScale of it until it fits.
QFont ShrunkToFit(const QFont& font, const QPaintDevice* device, double room,
                  const std::function<double(const QFontMetricsF&)>& width) {
  // Six steps: the loop tries scales 1, 0.95, …, 0.7. If none of these fits, the last one tried,
  // 0.7, is kept.
  const int steps = qRound((1 - kSmallestTextScale) / kTextScaleStep);
  QFont fitted = font;
  for (int i = 0; i <= steps; ++i) {
    fitted = Scaled(font, 1 - i * kTextScaleStep);
    if (width(QFontMetricsF(fitted, device)) <= room) break;
  }
  return fitted;
}

// The levels come out ascending. The set keeps a level that both curves share only once, comparing
// doubles exactly.
std::vector<double> NoiseLevels(const StudyPlotData& data) {
  std::set<double> levels;
  for (const StudyCurve& curve : data.curves)
    for (const StudyPoint& point : curve.points) levels.insert(point.noiseLevel);
  return {levels.begin(), levels.end()};
}

// Only when some point knows its run count does the layout reserve the strip of counts above the
// start-error panel.
bool SomeRunCount(const StudyPlotData& data) {
  for (const StudyCurve& curve : data.curves)
    for (const StudyPoint& point : curve.points)
      if (point.startErrorRuns) return true;
  return false;
}

// The result is never below 0, and it is 0 for an empty study. ChooseYTicks raises it to at least
// 1.
double LargestError(const StudyPlotData& data) {
  double largest = 0;
  for (const StudyCurve& curve : data.curves)
    for (const StudyPoint& point : curve.points)
      largest =
          std::max({largest, point.meanStartError.value_or(0), point.startErrorHigh.value_or(0)});
  return largest;
}

}  // namespace

StudyPlotLayout::StudyPlotLayout(const QRect& area, const QFont& font, const StudyPlotData& data,
                                 const QPaintDevice* device) {
  // line_ is the unit in which every k-distance above is multiplied.
  line_ = QFontMetricsF(font, device).height();
  tickLength_ = kTickLength * line_;
  lineWidth_ = std::max(1.0, kLineWidth * line_);
  const QRectF box(area);
  const double pad = kPad * line_;
  const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
  const double titleBottom = PlaceTitle(inner, font, data.title, device);
  const double legendBottom =
      PlaceLegend(inner, titleBottom + kTitleGap * line_, font, data, device);
  // One row of the smaller font per curve. Otherwise countStrip_ keeps its initial value and no
  // counts are placed.
  if (data.startErrorPanel && SomeRunCount(data))
    countStrip_ = static_cast<double>(data.curves.size()) *
                  QFontMetricsF(Scaled(font, kRunCountScale), device).height();
  // The order matters: ChooseYTicks needs the frames' heights, ChooseNoiseTicks the y ticks'
  // labels, and the later steps the frames' final sides.
  PlacePanelsVertically(inner, legendBottom + kLegendGap * line_, data.startErrorPanel);
  ChooseYTicks(data);
  ChooseNoiseTicks(inner, font, data, device);
  PlaceAxisTexts(inner, font, device, data.noiseTitle);
  if (countStrip_ > 0) PlaceRunCounts(inner, font, data, device);
  ChooseMarkerRadius(data);
}

double StudyPlotLayout::DataInset() const {
  // At most a quarter of the frame's width, so that both insets together never take more than half
  // of a narrow frame. For example, with a 12-pixel line and a 40-pixel frame, min(6, 10) = 6.
  return std::min(kDataInset * line_, rateFrame_.width() / 4);
}

QPointF StudyPlotLayout::RatePoint(double noiseLevel, double rate) const {
  // The share is 0 at NoiseMin and 1 at NoiseMax. A rate of 0 lies on the frame's bottom and a
  // rate of 1 on its top.
  const double share = (noiseLevel - NoiseMin()) / (NoiseMax() - NoiseMin());
  const double inset = DataInset();
  return {rateFrame_.left() + inset + share * (rateFrame_.width() - 2 * inset),
          rateFrame_.bottom() - rate * rateFrame_.height()};
}

QPointF StudyPlotLayout::ErrorPoint(double noiseLevel, double error) const {
  // Without an error panel the rate frame stands in, so the x still matches RatePoint. An error of
  // 0 lies on the bottom and ErrorMax on the top.
  const QRectF frame = errorFrame_.value_or(rateFrame_);
  return {RatePoint(noiseLevel, 0).x(), frame.bottom() - error / ErrorMax() * frame.height()};
}

double StudyPlotLayout::PlaceTitle(const QRectF& inner, const QFont& font, const QString& title,
                                   const QPaintDevice* device) {
  double top = inner.top();
  if (title.isEmpty()) return top;
  // Each line of the title is shrunk on its own, so one long line does not shrink the others. Each
  // line is centred and starts at the previous line's bottom.
  for (const QString& line : title.split('\n')) {
    const QFont fitted =
        ShrunkToFit(font, device, inner.width(),
                    [&](const QFontMetricsF& metrics) { return metrics.horizontalAdvance(line); });
    PlacedText text = Sized(Role::kTitle, line, fitted, device, inner.width());
    text.rect.moveTo(inner.center().x() - text.rect.width() / 2, top);
    texts_.push_back(text);
    top = text.rect.bottom();
  }
  return top;
}

double StudyPlotLayout::PlaceLegend(const QRectF& inner, double top, const QFont& font,
                                    const StudyPlotData& data, const QPaintDevice* device) {
  const int count = static_cast<int>(data.curves.size());
  // With no curves no legend is placed and legendMarkerRadius_ is not set.
  if (count == 0) return top;
  // Everything but the labels, in lines of the legend's font.
  const double fixedLines =
      count * (kLegendSampleWidth + kLegendLabelGap) + (count - 1) * kLegendEntryGap;
  auto rowWidth = [&](const QFontMetricsF& metrics) {
    double width = fixedLines * metrics.height();
    for (const StudyCurve& curve : data.curves) width += metrics.horizontalAdvance(curve.label);
    return width;
  };
  const QFont fitted = ShrunkToFit(font, device, inner.width(), rowWidth);
  const QFontMetricsF metrics(fitted, device);
  const double line = metrics.height();
  // Labels lose their ends only when the row is too wide at the smallest size, each to an
  // equal share of the room.
  const double labelRoom = rowWidth(metrics) <= inner.width()
                               ? inner.width()
                               : (inner.width() - fixedLines * line) / count;
  std::vector<PlacedText> labels;
  double width = fixedLines * line;
  for (const StudyCurve& curve : data.curves) {
    labels.push_back(Sized(Role::kLegend, curve.label, fitted, device, labelRoom));
    width += labels.back().rect.width();
  }
  // The row is centred using the labels' widths as Sized returned them, which may be cut short.
  double x = inner.center().x() - width / 2;
  for (PlacedText& label : labels) {
    // Each entry is a sample box 1.8 lines wide, a 0.3-line gap and the label, followed by a
    // 1.2-line gap before the next entry.
    legendSamples_.emplace_back(x, top, kLegendSampleWidth * line, line);
    x += (kLegendSampleWidth + kLegendLabelGap) * line;
    label.rect.moveTo(x, top);
    x += label.rect.width() + kLegendEntryGap * line;
    texts_.push_back(label);
  }

  legendMarkerRadius_ = kLegendMarker * line;
  return top + line;
}

void StudyPlotLayout::PlacePanelsVertically(const QRectF& inner, double top, bool errorPanel) {
  // Room for a panel's title line plus the gap under it.
  const double headed = (1 + kHeadingGap) * line_;  // a panel's title above its frame
  const double rateTop = top + headed;
  // Below the lowest frame this leaves 0.65 + 1 + 0.15 + 1 = 2.8 lines for the x tick labels,
  // their line, the gap and the axis title.
  const double lowestBottom = inner.bottom() - (kXLabelDrop + 1 + kAxisTitleGap + 1) * line_;
  // The top is moved by CentreAtOrAbove and the bottom by CentreAtOrBelow, and the height is at
  // least 1. The x of 0 and the width of 1 hold only until ChooseNoiseTicks sets the sides.
  auto frame = [](double top, double bottom) {
    const double snappedTop = CentreAtOrAbove(top);
    return QRectF(0, snappedTop, 1, std::max(1.0, CentreAtOrBelow(bottom) - snappedTop));
  };
  if (!errorPanel) {
    rateFrame_ = frame(rateTop, lowestBottom);
    return;
  }
  // Between the panels, the rate panel's tick marks and the start-error panel's title.
  const double between = kTickLength * line_ + kHeadingGap * line_ + headed + countStrip_;
  // The rate panel gets 60 % of the height left after the gap, and the error panel gets the rest.
  const double rateBottom = rateTop + kRatePanelShare * (lowestBottom - rateTop - between);
  rateFrame_ = frame(rateTop, rateBottom);
  errorFrame_ = frame(rateBottom + between, lowestBottom);
}

void StudyPlotLayout::ChooseYTicks(const StudyPlotData& data) {
  // Neighbouring y tick labels need 1.2 lines between their centres.
  const double least = (1 + kYLabelSpace) * line_;
  auto fitsHeight = [least](double height) {
    return [least, height](const AxisTicks& ticks) {
      // The pixels per step are height × step / (high − low).
      return height * ticks.step.Value() / (ticks.high - ticks.low) >= least;
    };
  };
  const RoundStep smallest{2, -1};
  rate_ = TicksWithin(0, 1, smallest, fitsHeight(rateFrame_.height()));
  // The top of the error axis comes from ticks with at most five intervals, whatever the room.
  // TicksWithin then picks ticks from 0 to that top, starting from finest's step, that fit the
  // frame.
  const AxisTicks finest = ChooseTicks(0, std::max(1.0, LargestError(data)), smallest,
                                       kMaxYIntervals, [](const AxisTicks&) { return true; });
  const double errorHeight = errorFrame_.value_or(rateFrame_).height();
  error_ = TicksWithin(0, finest.high, finest.step, fitsHeight(errorHeight));
}

void StudyPlotLayout::ChooseNoiseTicks(const QRectF& inner, const QFont& font,
                                       const StudyPlotData& data, const QPaintDevice* device) {
  const QFontMetricsF metrics(font, device);
  auto widest = [&](const AxisTicks& ticks) {
    double width = 0;
    for (double value : ticks.values)
      width = std::max(width, metrics.horizontalAdvance(TickLabel(value, ticks.step)));
    return width;
  };
  const bool errorPanel = errorFrame_.has_value();
  // The widest y label of either panel sets the left edge, so both panels share it.
  const double yLabels = std::max(widest(rate_), errorPanel ? widest(error_) : 0.0);
  const double frameLeft = inner.left() + yLabels + (kTickLength + kTickLabelGap) * line_;
  const XTickRoom room(inner, frameLeft, font, device);
  auto fits = [&](const AxisTicks& ticks) {
    // The spacing per interval is the candidate frame's width less its two insets, the same rule
    // DataInset uses, divided by the number of intervals.
    return room.Apart(ticks, [&](double left, double right) {
      const double inset = std::min(kDataInset * line_, (right - left) / 4);
      return (right - left - 2 * inset) / ticks.Intervals();
    });
  };

  const std::vector<double> levels = NoiseLevels(data);
  // Without levels the range starts as 0..0 and is then widened like a single level.
  double low = levels.empty() ? 0 : levels.front();
  double high = levels.empty() ? 0 : levels.back();
  // Levels in the letters' own units may be fractional: finer steps and margins then.
  const bool whole = std::all_of(levels.begin(), levels.end(),
                                 [](double level) { return std::trunc(level) == level; });
  // A single level gets a margin, rounded up to a round step. With whole levels this margin is at
  // least 10, or a quarter of the level. For example, a level of 40 gives max(10, 10) = 10, so the
  // range is 30..50. A level of 5 has its low end clamped to 0.
  if (low == high) {
    const double margin =
        RoundStepAtLeast(whole ? std::max(kSingleLevelMargin, low / 4) : low / 4).Value();
    low = std::max(0.0, low - margin);
    high += margin;
  }
  // Whole levels allow no step finer than 1. Fractional levels allow steps of at least a tenth of
  // the range.
  const RoundStep smallest =
      whole ? RoundStep{1, 0} : RoundStepAtLeast((high - low) / kMaxNoiseIntervals);
  noise_ = ChooseTicks(low, high, smallest, kMaxNoiseIntervals, fits);
  // Both frames take the same sides, so a noise level has the same x in both panels.
  const auto [left, right] = room.Sides(noise_);
  rateFrame_.setLeft(left);
  rateFrame_.setRight(right);
  if (errorPanel) {
    errorFrame_->setLeft(left);
    errorFrame_->setRight(right);
  }
}

void StudyPlotLayout::PlaceAxisTexts(const QRectF& inner, const QFont& font,
                                     const QPaintDevice* device, const QString& noiseTitle) {
  // The y tick labels end, right-aligned, a tick length plus a gap to the left of the frame.
  const double labelRight = rateFrame_.left() - (kTickLength + kTickLabelGap) * line_;
  auto placeYAxis = [&](const QString& heading, const QRectF& frame, const AxisTicks& ticks,
                        const std::function<double(double)>& yOf, double strip) {
    // The heading may reach from the frame's left to the area's right. The error panel's heading
    // sits above the run-count strip.
    PlacedText title = Sized(Role::kHeading, heading, font, device, inner.right() - frame.left());
    title.rect.moveBottomLeft({frame.left(), frame.top() - kHeadingGap * line_ - strip});
    texts_.push_back(title);
    for (double value : ticks.values) {
      PlacedText label =
          Sized(Role::kTickLabel, TickLabel(value, ticks.step), font, device, inner.width());
      // The x of 0 only serves to set the vertical centre; moveRight then sets the horizontal
      // position.
      label.rect.moveCenter({0, yOf(value)});
      label.rect.moveRight(labelRight);
      texts_.push_back(label);
    }
  };
  placeYAxis(
      QStringLiteral("recognition rate (bands: 95 % Wilson intervals)"), rateFrame_, rate_,
      [&](double rate) { return RatePoint(NoiseMin(), rate).y(); }, 0);
  if (errorFrame_)
    placeYAxis(
        ErrorHeading(), *errorFrame_, error_,
        [&](double error) { return ErrorPoint(NoiseMin(), error).y(); }, countStrip_);

  // The x tick labels and the axis title go only under the lowest frame.
  const QRectF lowest = errorFrame_.value_or(rateFrame_);
  const double labelsTop = lowest.bottom() + kXLabelDrop * line_;
  for (double value : noise_.values) {
    PlacedText label =
        Sized(Role::kTickLabel, TickLabel(value, noise_.step), font, device, inner.width());
    label.rect.moveCenter({RatePoint(value, 0).x(), 0});
    label.rect.moveTop(labelsTop);
    texts_.push_back(label);
  }
  PlacedText title = Sized(Role::kAxisTitle, noiseTitle, font, device, inner.width());
  const double centred = lowest.center().x() - title.rect.width() / 2;
  // The title is centred under the frame but kept within the area. When the title is wider than
  // the area, the left bound wins.
  const double left = std::max(inner.left(), std::min(centred, inner.right() - title.rect.width()));
  title.rect.moveTo(left, labelsTop + (1 + kAxisTitleGap) * line_);
  texts_.push_back(title);
}

QString StudyPlotLayout::ErrorHeading() const {
  // The heading names n runs only when the count strip is shown.
  return countStrip_ > 0 ? QStringLiteral("mean start error (samples) of n runs")
                         : QStringLiteral("mean start error (samples)");
}

void StudyPlotLayout::PlaceRunCounts(const QRectF& inner, const QFont& font,
                                     const StudyPlotData& data, const QPaintDevice* device) {
  const QFont small = Scaled(font, kRunCountScale);
  const double rowHeight = countStrip_ / static_cast<double>(data.curves.size());
  // The strip fills the space between the heading's bottom, as placeYAxis placed it, and the gap
  // above the frame.
  const double stripTop = errorFrame_->top() - kHeadingGap * line_ - countStrip_;
  std::vector<std::vector<PlacedText>> rows;
  for (std::size_t c = 0; c < data.curves.size(); ++c) {
    rows.emplace_back();
    for (const StudyPoint& point : data.curves[c].points) {
      // A level whose run count is unknown shows 0.
      PlacedText count = Sized(Role::kRunCount, QString::number(point.startErrorRuns.value_or(0)),
                               small, device, inner.width());
      // The curve index makes DrawTexts draw the count in that curve's colour.
      count.curve = c;
      count.rect.moveCenter({RatePoint(point.noiseLevel, 0).x(), 0});
      count.rect.moveTop(stripTop + static_cast<double>(c) * rowHeight);
      // Within the frame's left edge, clear of the y tick labels, and the area's right one.
      const double left = errorFrame_->left();
      // When a count is wider than the room, std::max makes the frame's left edge the bound.
      count.rect.moveLeft(
          std::clamp(count.rect.left(), left, std::max(left, inner.right() - count.rect.width())));
      rows.back().push_back(count);
    }
  }
  // Every `every`-th level, the first included, when neighbours in every row keep apart.
  auto apart = [&](std::size_t every) {
    for (const std::vector<PlacedText>& row : rows)
      for (std::size_t i = every; i < row.size(); i += every)
        if (row[i - every].rect.right() + kXLabelSpace * line_ > row[i].rect.left()) return false;
    return true;
  };
  std::size_t levels = 0;
  for (const std::vector<PlacedText>& row : rows) levels = std::max(levels, row.size());
  std::size_t every = 1;
  while (every < levels && !apart(every)) ++every;
  for (const std::vector<PlacedText>& row : rows)
    for (std::size_t i = 0; i < row.size(); i += every) texts_.push_back(row[i]);
}

void StudyPlotLayout::ChooseMarkerRadius(const StudyPlotData& data) {
  const std::vector<double> levels = NoiseLevels(data);
  // Starting from the full range means a single level takes the whole data width as its spacing.
  double closest = NoiseMax() - NoiseMin();
  for (std::size_t i = 1; i < levels.size(); ++i)
    closest = std::min(closest, levels[i] - levels[i - 1]);
  const double spacing =
      closest / (NoiseMax() - NoiseMin()) * (rateFrame_.width() - 2 * DataInset());
  const double smallest = std::max(1.0, kSmallestMarker * line_);
  // The radius is 35 % of the closest levels' pixel spacing, capped at 0.3 lines, and the floor
  // wins over the cap. For example, a 12-pixel line and a 20-pixel spacing give min(7, 3.6) = 3.6.
  markerRadius_ = std::max(smallest, std::min(kMarkerShare * spacing, kLargestMarker * line_));
}

}  // namespace tesselo
