/*
 * Computes every position of the paper figure from the area, the font's line height and the data.
 * The constructor derives the line-based sizes, the time window and the sample range, then works
 * in order. It flows the legend into rows at the top and stacks the frames below it. It chooses
 * amplitude ticks for the signal frame's height, then time ticks, which fix the frames' sides.
 * Only then does it place the axis texts, because they need those sides. Legend entries are
 * LegendItem closures that record texts, legend samples and letter boxes when FlowInRows places
 * them.
 */
#include "pictures/paper_figure_layout.h"

#include <QFontMetricsF>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace tesselo {
namespace {

// Distances, in lines of the painter's font.
constexpr double kPad = 0.4;          // between the area's edges and everything in it
constexpr double kLegendGap = 0.4;    // between the legend and the amplitude axis's title
constexpr double kRowGap = 0.2;       // between the legend's rows
constexpr double kHeadingGap = 0.15;  // between the amplitude axis's title and the frame
constexpr double kTickLength = 0.3;   // tick marks point out of the frames
constexpr double kTickLabelGap = 0.25;
constexpr double kAxisTitleGap = 0.15;
// kPanelGap must leave room for the upper frame's tick marks: at a 20-pixel line that is 13 pixels
// against 6.
constexpr double kPanelGap = 0.65;  // between the frames: their tick marks and some room
constexpr double kStripHeight = 1.3;
constexpr double kStartTickLength = 0.4;
constexpr double kYLabelSpace = 0.2;        // and between amplitude tick labels
constexpr double kSeriesLetterSpace = 0.1;  // at least beside a series' letter in its span
constexpr double kLegendSampleWidth = 1.2;
constexpr double kLegendLabelGap = 0.3;
constexpr double kLegendEntryGap = 0.8;
constexpr double kLetterNumberGap = 0.2;
constexpr double kLetterGap = 0.5;
constexpr double kLetterBoxWidth = 2.2;
constexpr double kLetterBoxHeight = 1.3;
constexpr double kLineWidth = 0.12;
constexpr double kThinLineWidth = 0.07;
// A series' letter too wide for its span at the font's size may take this much of it: 7 pt of
// the pictures' 9.
constexpr double kSmallLetterScale = 7.0 / 9;

// Example: with 300 pixels left once the gap is taken off, the hidden panel gets 120 and the
// observation 180.
constexpr double kHiddenPanelShare = 0.4;  // of the height both panels have
// The ticks' first step is asked to be at least the range divided by these counts; for a window of
// 0..1000 samples that is 100.
constexpr int kMaxTimeIntervals = 10;
constexpr int kMaxAmplitudeIntervals = 6;
// Example: samples from -100 to 300 widen by 20 on each side, to -120..320.
constexpr double kAmplitudeMargin = 0.05;  // of the samples' range, either side
// How far a time times the rate may miss a whole sample and still count as one.
constexpr double kWholeTolerance = 1e-9;

using Role = PlacedText::Role;

// The items one after the other as one, centred in its height.
LegendItem Joined(const std::vector<LegendItem>& items) {
  LegendItem joined;
  for (const LegendItem& item : items) {
    // Addresses are compared, so only the final element drops its gap. Example: widths 30 and 40
    // with gaps 5 and 8 join to width 75 and gap 8.
    joined.width += item.width + (&item == &items.back() ? 0 : item.gapAfter);
    joined.height = std::max(joined.height, item.height);
  }
  joined.gapAfter = items.empty() ? 0 : items.back().gapAfter;
  // The closure holds its own copy of the items. When placed, it lays them left to right from
  // `at`, each lowered by half of what it lacks of the tallest.
  joined.place = [items, height = joined.height](QPointF at) {
    for (const LegendItem& item : items) {
      item.place({at.x(), at.y() + (height - item.height) / 2});
      at.rx() += item.width + item.gapAfter;
    }
  };
  return joined;
}

// Places the items in rows from the top of `inner`, from its left, each row as high as its
// highest item, the items centred in it, `rowGap` between rows; returns the last row's bottom.
double FlowInRows(const std::vector<LegendItem>& items, const QRectF& inner, double rowGap) {
  // Items wait here with their x until their row ends, because a row's height is known only then.
  std::vector<std::pair<const LegendItem*, double>> row;  // each item with its left
  double top = inner.top();
  double x = inner.left();
  auto endRow = [&] {
    double height = 0;
    for (const auto& [item, left] : row) height = std::max(height, item->height);
    for (const auto& [item, left] : row) item->place({left, top + (height - item->height) / 2});
    row.clear();
    top += height;
  };
  for (const LegendItem& item : items) {
    // An item that overflows starts a new row unless the row is empty, so an item wider than inner
    // sits alone and runs past the right side.
    if (!row.empty() && x + item.width > inner.right()) {
      endRow();
      top += rowGap;
      x = inner.left();
    }
    row.emplace_back(&item, x);
    // The fit test counts only an item's width; its gapAfter is added afterwards.
    x += item.width + item.gapAfter;
  }
  // With no items the last row is 0 high, and inner.top() is returned.
  endRow();
  return top;
}

QString LineName(PaperLine line) {
  switch (line) {
    case PaperLine::kObservation:
      return QStringLiteral("observation");
    case PaperLine::kEstimate:
      return QStringLiteral("estimate");
    case PaperLine::kHidden:
      return QStringLiteral("hidden sequence");
  }
  return {};
}

std::vector<PaperLine> LinesOf(const PaperFigureData& data) {
  // This order, with the observation always first, is the order of the legend.
  std::vector<PaperLine> lines{PaperLine::kObservation};
  if (!data.estimate.empty()) lines.push_back(PaperLine::kEstimate);
  if (data.hidden) lines.push_back(PaperLine::kHidden);
  return lines;
}

// The least and greatest of the signals' samples first..last.
std::pair<double, double> SampleRange(const PaperFigureData& data, int first, int last) {
  // The observation must hold at least last + 1 samples. An empty estimate is skipped, and every
  // other signal must be as long as the observation.
  double low = data.observation[first];
  double high = low;
  auto cover = [&](const std::vector<double>& samples) {
    if (samples.empty()) return;
    const auto [least, greatest] =
        std::minmax_element(samples.begin() + first, samples.begin() + last + 1);
    low = std::min(low, *least);
    high = std::max(high, *greatest);
  };
  cover(data.observation);
  cover(data.estimate);
  if (data.hidden) cover(*data.hidden);
  return {low, high};
}

// A series' letter at the font's size or, where that is wider than `room`, at
// kSmallLetterScale of it; nothing where neither fits.
std::optional<PlacedText> SeriesLetter(int letter, double room, const QFont& font,
                                       const QPaintDevice* device) {
  // The full size is tried first, so a letter is never shrunk if it already fits.
  for (const QFont& letterFont : {font, Scaled(font, kSmallLetterScale)}) {
    PlacedText text = Sized(Role::kSeriesLetter, QString::number(letter), letterFont, device,
                            std::numeric_limits<double>::infinity());
    if (text.rect.width() <= room) return text;
  }
  return std::nullopt;
}

double WidestLabel(const AxisTicks& ticks, const QFontMetricsF& metrics) {
  double widest = 0;
  for (const double value : ticks.values)
    widest = std::max(widest, metrics.horizontalAdvance(TickLabel(value, ticks.step)));
  return widest;
}

}  // namespace

PaperFigureLayout::PaperFigureLayout(const QRect& area, const QFont& font,
                                     const PaperFigureData& data, const PaperTime& time,
                                     const QPaintDevice* device) {
  // Every distance below is a multiple of line_, the font's line height on the device.
  line_ = QFontMetricsF(font, device).height();
  tickLength_ = kTickLength * line_;
  lineWidth_ = std::max(1.0, kLineWidth * line_);
  thinLineWidth_ = std::max(1.0, kThinLineWidth * line_);
  startTickLength_ = kStartTickLength * line_;
  scale_ = data.scale;
  rate_ = time.rate.value_or(1.0);
  // The clamps below need at least one sample.
  const int samples = static_cast<int>(data.observation.size());
  const TimeSpan window = WindowOf(time, samples);
  time_.low = window.low;
  time_.high = window.high;
  // Time multiplied by rate gives a sample position, and floor and ceil widen it to whole samples
  // around the window. The tolerance stops a time that is whole except for rounding from pulling
  // in one more sample. Example at 1000 Hz for 0.0105..0.02 s: first is floor(10.5) = 10 and last
  // is ceil(20 - 1e-9) = 20.
  firstSample_ = std::clamp(static_cast<int>(std::floor(window.low * rate_ + kWholeTolerance)), 0,
                            samples - 1);
  // Clamping from firstSample_ means last never falls before first.
  lastSample_ = std::clamp(static_cast<int>(std::ceil(window.high * rate_ - kWholeTolerance)),
                           firstSample_, samples - 1);

  const double pad = kPad * line_;
  const QRectF inner = QRectF(area).adjusted(pad, pad, -pad, -pad);
  // The legend is placed first, because the frames start below its last row.
  const double legendBottom = PlaceLegend(inner, font, data, device);
  PlaceFramesVertically(inner, legendBottom + kLegendGap * line_, data.hidden.has_value());
  // The amplitude ticks need the signal frame's height, which is set only by the line above.
  ChooseAmplitudeTicks(data);
  const QFontMetricsF metrics(font, device);
  const QString stripName = QStringLiteral("series");
  // The left edge must clear the widest amplitude label or the strip's name, whichever is wider.
  ChooseTimeTicks(inner, font, device,
                  std::max(WidestLabel(amplitude_, metrics), metrics.horizontalAdvance(stripName)));
  const bool ownUnits = data.scale != 1;
  // The amplitude texts are placed before the strip's, so where PlaceApart finds an overlap the
  // amplitude labels stay.
  PlaceAmplitudeTexts(inner, font, device,
                      ownUnits ? QStringLiteral("amplitude (the letters' units)")
                               : QStringLiteral("amplitude (samples)"));
  PlaceStripTexts(inner, font, device, data, stripName,
                  time.rate ? QStringLiteral("time (s)") : QStringLiteral("time (samples)"));
}

double PaperFigureLayout::XOfTime(double time) const {
  // Example: a window of 0..100 on a frame at x 50 and 400 wide puts time 25 at 150.
  return signalFrame_.left() + (time - time_.low) / (time_.high - time_.low) * signalFrame_.width();
}

// rate_ is 1 without a rate, so samples are then the axis's units.
double PaperFigureLayout::XOfSample(double sample) const { return XOfTime(sample / rate_); }

double PaperFigureLayout::YOfAmplitude(const QRectF& frame, double amplitude) const {
  // amplitude_.low sits on the frame's bottom and high on its top, and both panels share one
  // scale.
  return frame.bottom() -
         (amplitude - amplitude_.low) / (amplitude_.high - amplitude_.low) * frame.height();
}

double PaperFigureLayout::YOfSample(const QRectF& frame, double sample) const {
  // Dividing by scale_ puts samples into the same units as the chosen ticks.
  return YOfAmplitude(frame, sample / scale_);
}

// An overlapping text is dropped rather than moved, so whichever text was placed first wins.
void PaperFigureLayout::PlaceApart(const PlacedText& text) {
  for (const PlacedText& placed : texts_)
    if (placed.rect.intersects(text.rect)) return;
  texts_.push_back(text);
}

double PaperFigureLayout::PlaceLegend(const QRectF& inner, const QFont& font,
                                      const PaperFigureData& data, const QPaintDevice* device) {
  std::vector<LegendItem> items = LineEntries(inner.width(), font, data, device);
  std::vector<LegendItem> letters = LetterEntries(inner.width(), font, data, device);
  // The letters stay together in a row of their own when they do not fit after the lines.
  const LegendItem together = Joined(letters);
  // Example: letters joined 300 wide in an inner 800 wide form one item, which moves as a whole to
  // a new row when it does not fit after the lines. Wider than inner, the letters are flowed one
  // by one.
  if (!letters.empty() && together.width <= inner.width())
    items.push_back(together);
  else
    items.insert(items.end(), letters.begin(), letters.end());
  return FlowInRows(items, inner, kRowGap * line_);
}

std::vector<LegendItem> PaperFigureLayout::LineEntries(double room, const QFont& font,
                                                       const PaperFigureData& data,
                                                       const QPaintDevice* device) {
  std::vector<LegendItem> entries;
  const double sampleWidth = kLegendSampleWidth * line_;
  const double labelGap = kLegendLabelGap * line_;
  for (const PaperLine line : LinesOf(data)) {
    PlacedText label =
        Sized(Role::kLegend, LineName(line), font, device, room - sampleWidth - labelGap);
    // Each entry is one line high. mutable lets the closure move its own copy of the label beside
    // the stroke.
    entries.push_back({sampleWidth + labelGap + label.rect.width(), line_, kLegendEntryGap * line_,
                       [this, line, label, sampleWidth, labelGap](QPointF at) mutable {
                         legendSamples_.push_back({line, QRectF(at, QSizeF(sampleWidth, line_))});
                         label.rect.moveTo(at.x() + sampleWidth + labelGap, at.y());
                         texts_.push_back(label);
                       }});
  }
  return entries;
}

std::vector<LegendItem> PaperFigureLayout::LetterEntries(double room, const QFont& font,
                                                         const PaperFigureData& data,
                                                         const QPaintDevice* device) {
  std::vector<LegendItem> entries;
  const QSizeF box(kLetterBoxWidth * line_, kLetterBoxHeight * line_);
  const double numberGap = kLetterNumberGap * line_;
  for (std::size_t i = 0; i < data.letters.size(); ++i) {
    // The first letter carries the word that names them, so that it never ends a row alone.
    const QString name = i == 0 ? QStringLiteral("letters: ") : QString();
    // The name is in the first entry's text, so "letters: " flows together with the first box.
    PlacedText number = Sized(Role::kLetterNumber, name + QString::number(data.letters[i].number),
                              font, device, room - box.width() - numberGap);
    const double numberWidth = number.rect.width();
    entries.push_back({numberWidth + numberGap + box.width(), box.height(), kLetterGap * line_,
                       [this, i, number, numberWidth, numberGap, box](QPointF at) mutable {
                         // The one-line number is centred vertically on the box.
                         number.rect.moveTo(at.x(), at.y() + (box.height() - line_) / 2);
                         texts_.push_back(number);
                         // The index i is what DrawLetters uses to read the samples.
                         letterBoxes_.push_back(
                             {i, QRectF(QPointF(at.x() + numberWidth + numberGap, at.y()), box)});
                       }});
  }
  return entries;
}

void PaperFigureLayout::PlaceFramesVertically(const QRectF& inner, double top, bool hiddenPanel) {
  // Frames get x 0 and width 1 here, and ChooseTimeTicks sets their sides later. Their top and
  // bottom go through CentreAtOrAbove and CentreAtOrBelow, with a height of at least 1.
  auto frame = [](double top, double bottom) {
    const double snappedTop = CentreAtOrAbove(top);
    return QRectF(0, snappedTop, 1, std::max(1.0, CentreAtOrBelow(bottom) - snappedTop));
  };
  const double gap = kPanelGap * line_;
  // The one line above the panels is for the amplitude axis's title.
  const double panelsTop = top + (1 + kHeadingGap) * line_;
  // Below the strip are the tick marks, the label gap, the labels' line, the title gap and the
  // title's line. At a 20-pixel line that is 2.7 * 20 = 54 pixels.
  const double stripBottom =
      inner.bottom() - (kTickLength + kTickLabelGap + 1 + kAxisTitleGap + 1) * line_;
  const double stripTop = stripBottom - kStripHeight * line_;
  stripFrame_ = frame(stripTop, stripBottom);
  const double panelsBottom = stripTop - gap;
  if (!hiddenPanel) {
    signalFrame_ = frame(panelsTop, panelsBottom);
    return;
  }
  // The hidden panel takes the top share; the observation takes the rest below the gap.
  const double hiddenBottom = panelsTop + kHiddenPanelShare * (panelsBottom - panelsTop - gap);
  hiddenFrame_ = frame(panelsTop, hiddenBottom);
  signalFrame_ = frame(hiddenBottom + gap, panelsBottom);
}

void PaperFigureLayout::ChooseAmplitudeTicks(const PaperFigureData& data) {
  // Only the window's samples count, so showing a stretch rescales the amplitude axis to that
  // stretch.
  auto [low, high] = SampleRange(data, firstSample_, lastSample_);
  low /= scale_;
  high /= scale_;
  // A flat signal has no range, so its margin is 5% of its magnitude but at least 1. Examples: all
  // 0 gives -1..1, and all 100 gives 95..105.
  const double margin = high > low ? kAmplitudeMargin * (high - low)
                                   : std::max(kAmplitudeMargin * std::abs(high), 1.0);
  low -= margin;
  high += margin;
  const double height = signalFrame_.height();
  // Ticks must lie at least 1.2 lines apart. Example: a 200-pixel frame over a range of 440 gives
  // a step of 100 about 45 pixels, which passes at a 20-pixel line.
  const double least = (1 + kYLabelSpace) * line_;
  amplitude_ = ThinnedTicksWithin(
      low, high, RoundStepAtLeast((high - low) / kMaxAmplitudeIntervals),
      [&](const AxisTicks& ticks) { return height * ticks.step.Value() / (high - low) >= least; });
}

void PaperFigureLayout::ChooseTimeTicks(const QRectF& inner, const QFont& font,
                                        const QPaintDevice* device, double leftLabels) {
  const double frameLeft = inner.left() + leftLabels + (kTickLength + kTickLabelGap) * line_;
  const double low = time_.low;
  const double high = time_.high;
  const XTickRoom room(inner, frameLeft, font, device);
  auto fits = [&](const AxisTicks& ticks) {
    return room.Apart(ticks, [&](double left, double right) {
      // Apart receives a converter from a frame's sides to the pixels that one step spans.
      return (right - left) * ticks.step.Value() / (high - low);
    });
  };
  // Up to here time_ held only the window's ends; the chosen ticks now replace it, and XOfTime
  // reads low and high from them.
  time_ = ThinnedTicksWithin(low, high, RoundStepAtLeast((high - low) / kMaxTimeIntervals), fits);
  const auto [left, right] = room.Sides(time_);
  // Every frame gets the same sides, so a given time falls at the same x in each.
  std::vector<QRectF*> frames{&signalFrame_, &stripFrame_};
  if (hiddenFrame_) frames.push_back(&*hiddenFrame_);
  for (QRectF* frame : frames) {
    frame->setLeft(left);
    frame->setRight(right);
  }
}

void PaperFigureLayout::PlaceAmplitudeTexts(const QRectF& inner, const QFont& font,
                                            const QPaintDevice* device, const QString& title) {
  // The title goes above the topmost frame, which is the hidden panel when there is one.
  const QRectF top = hiddenFrame_.value_or(signalFrame_);
  PlacedText heading = Sized(Role::kHeading, title, font, device, inner.right() - top.left());
  heading.rect.moveBottomLeft({top.left(), top.top() - kHeadingGap * line_});
  texts_.push_back(heading);
  const double labelRight = top.left() - (kTickLength + kTickLabelGap) * line_;
  // The observation's panel first: where labels of the two would meet, its own stay.
  std::vector<QRectF> panels{signalFrame_};
  if (hiddenFrame_) panels.push_back(*hiddenFrame_);
  for (const QRectF& frame : panels)
    for (const double value : amplitude_.values) {
      PlacedText label =
          Sized(Role::kTickLabel, TickLabel(value, amplitude_.step), font, device, inner.width());
      // moveCenter here sets only the vertical centre, and moveRight then right-aligns the label.
      label.rect.moveCenter({0, YOfAmplitude(frame, value)});
      label.rect.moveRight(labelRight);
      PlaceApart(label);
    }
}

void PaperFigureLayout::PlaceStripTexts(const QRectF& inner, const QFont& font,
                                        const QPaintDevice* device, const PaperFigureData& data,
                                        const QString& stripName, const QString& timeTitle) {
  const double labelRight = stripFrame_.left() - (kTickLength + kTickLabelGap) * line_;
  PlacedText name = Sized(Role::kHeading, stripName, font, device, inner.width());
  name.rect.moveCenter(stripFrame_.center());
  name.rect.moveRight(labelRight);
  PlaceApart(name);
  const double space = kSeriesLetterSpace * line_;
  for (const PaperSeries& series : data.series) {
    // The span is cut to the frame. A span outside the window leaves negative room, so it gets no
    // letter.
    const double left = std::max(XOfSample(series.from), stripFrame_.left());
    const double right = std::min(XOfSample(series.to), stripFrame_.right());
    if (auto letter = SeriesLetter(series.letter, right - left - 2 * space, font, device)) {
      letter->rect.moveCenter({(left + right) / 2, stripFrame_.center().y()});
      // Series letters bypass PlaceApart and are always kept.
      texts_.push_back(*letter);
    }
  }

  const double labelsTop = stripFrame_.bottom() + (kTickLength + kTickLabelGap) * line_;
  for (const double value : time_.values) {
    PlacedText label =
        Sized(Role::kTickLabel, TickLabel(value, time_.step), font, device, inner.width());
    // PlaceApart drops a tick label that would overlap a neighbour or a text placed earlier.
    label.rect.moveCenter({XOfTime(value), 0});
    label.rect.moveTop(labelsTop);
    PlaceApart(label);
  }
  PlacedText title = Sized(Role::kAxisTitle, timeTitle, font, device, inner.width());
  const double centred = stripFrame_.center().x() - title.rect.width() / 2;
  // The title is centred under the strip but kept inside inner; a title wider than inner starts at
  // inner's left.
  title.rect.moveTo(std::max(inner.left(), std::min(centred, inner.right() - title.rect.width())),
                    labelsTop + (1 + kAxisTitleGap) * line_);
  texts_.push_back(title);
}

}  // namespace tesselo
