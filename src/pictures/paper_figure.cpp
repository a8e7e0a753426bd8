/*
 * Paints the paper figure from a PaperFigureLayout built once over the area. The layout supplies
 * every frame, tick, text and box position and maps samples and amplitudes to pixels; the helpers
 * here only draw. PaintPaperFigure draws in a fixed order, so later items lie over earlier ones:
 * the hidden panel, then the observation panel with the estimate, then the strip, the legend's
 * samples, the letters and last the texts. All of this happens inside a save/restore and a clip to
 * the area.
 */
#include "pictures/paper_figure.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tesselo {
namespace {

// Colours for the parts that carry no data; the lines take theirs from paper_colours.
const QColor kBackground(255, 255, 255);
const QColor kAxes(60, 60, 60);
const QColor kText(0, 0, 0);
const QColor kBoxFrame(170, 170, 170);
// Between a letter's box and its waveform, in the box's lesser side.
constexpr double kLetterInset = 0.12;

// A one-pixel line's coordinate on the nearest pixel centre, so that it stays sharp.
double OnPixel(double coordinate) { return std::floor(coordinate) + 0.5; }

QPen LinePen(const QColor& colour, double width) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The observation takes the thin width, so the estimate drawn over it stays visible.
QPen PenOf(const PaperFigureLayout& layout, PaperLine line) {
  return LinePen(PaperLineColour(line),
                 line == PaperLine::kObservation ? layout.ThinLineWidth() : layout.LineWidth());
}

// A frame, its time tick marks below it and, for a panel, its amplitude tick marks left of it.
void DrawFrame(QPainter& painter, const PaperFigureLayout& layout, const QRectF& frame,
               bool amplitudeTicks) {
  // A one-pixel pen draws frames and ticks whatever the line widths are. No brush is set, so the
  // rectangle does not cover the signal drawn before it.
  painter.setPen(QPen(kAxes, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  const double tick = layout.TickLength();
  if (amplitudeTicks)
    for (const double value : layout.AmplitudeTicks().values) {
      // Example: y values of 120.0 and 120.9 both become 120.5.
      const double y = OnPixel(layout.YOfAmplitude(frame, value));
      painter.drawLine(QPointF(frame.left() - tick, y), QPointF(frame.left(), y));
    }
  for (const double value : layout.TimeTicks().values) {
    // All frames share the same sides, so the time ticks line up under each of them.
    const double x = OnPixel(layout.XOfTime(value));
    painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
  }
}

// The samples the layout draws, as a line in the panel, cut at its sides.
void DrawSignal(QPainter& painter, const PaperFigureLayout& layout, const QRectF& frame,
                const std::vector<double>& samples, const QPen& pen) {
  QPolygonF line;
  // FirstSample and LastSample may lie just outside the window, which lets the line reach the
  // frame's sides, where the clip cuts it. Each signal drawn must hold at least LastSample + 1
  // samples.
  for (int i = layout.FirstSample(); i <= layout.LastSample(); ++i)
    line << QPointF(layout.XOfSample(i), layout.YOfSample(frame, samples[i]));
  painter.save();
  // IntersectClip narrows the area's clip to the frame, and restore widens it again for the next
  // drawing.
  painter.setClipRect(frame, Qt::IntersectClip);
  painter.setPen(pen);
  painter.drawPolyline(line);
  painter.restore();
}

// The series' spans in their tints and the fragments' starts, cut at the strip's sides.
void DrawStrip(QPainter& painter, const PaperFigureLayout& layout, const PaperFigureData& data) {
  const QRectF strip = layout.StripFrame();
  painter.save();
  painter.setClipRect(strip, Qt::IntersectClip);
  painter.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < data.series.size(); ++i) {
    const PaperSeries& series = data.series[i];
    // Tints alternate by index, so neighbouring series differ: series 0 and 2 take kSeriesA, and
    // series 1 takes kSeriesB.
    painter.setBrush(i % 2 == 0 ? paper_colours::kSeriesA : paper_colours::kSeriesB);
    painter.drawRect(QRectF(QPointF(layout.XOfSample(series.from), strip.top()),
                            QPointF(layout.XOfSample(series.to), strip.bottom())));
  }
  // The start ticks use the layout's line width rather than the frames' one-pixel pen.
  painter.setPen(QPen(kText, layout.LineWidth()));
  for (const int start : data.starts) {
    const double x = layout.XOfSample(start);
    painter.drawLine(QPointF(x, strip.top()), QPointF(x, strip.top() + layout.StartTickLength()));
  }
  painter.restore();
}

void DrawLegendSamples(QPainter& painter, const PaperFigureLayout& layout) {
  for (const PaperLegendSample& sample : layout.LegendSamples()) {
    painter.setPen(PenOf(layout, sample.line));
    const double y = sample.rect.center().y();
    painter.drawLine(QPointF(sample.rect.left(), y), QPointF(sample.rect.right(), y));
  }
}

// Each letter's waveform in its box, all at one scale: 0 at the boxes' middles, the greatest
// magnitude of all the letters near their edges.
void DrawLetters(QPainter& painter, const PaperFigureLayout& layout, const PaperFigureData& data) {
  // greatest starts at 1, so a silent set of letters does not divide by zero. It is taken over
  // every letter, so all boxes share one scale.
  int greatest = 1;
  for (const PaperLetter& letter : data.letters)
    for (const int sample : letter.samples) greatest = std::max(greatest, std::abs(sample));
  for (const PaperLetterBox& box : layout.LetterBoxes()) {
    painter.setPen(QPen(kBoxFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.rect);
    // box.letter is an index into data.letters, not the letter's number.
    const std::vector<int>& samples = data.letters[box.letter].samples;
    // Example: a box of 44 x 26 pixels is inset by 0.12 * 26 = 3.12 pixels on each side.
    const double inset = kLetterInset * std::min(box.rect.width(), box.rect.height());
    const QRectF room = box.rect.adjusted(inset, inset, -inset, -inset);
    // last is the number of steps between samples. With 20 samples, sample j lies at j / 19 of the
    // width. With one sample or none it is 1, so nothing divides by zero.
    const double last = std::max<double>(1, static_cast<double>(samples.size()) - 1);
    QPolygonF waveform;
    for (std::size_t j = 0; j < samples.size(); ++j)
      waveform << QPointF(room.left() + static_cast<double>(j) / last * room.width(),
                          room.center().y() - samples[j] * room.height() / 2 / greatest);
    painter.setPen(LinePen(paper_colours::kEstimate, layout.ThinLineWidth()));
    painter.drawPolyline(waveform);
  }
}

void DrawTexts(QPainter& painter, const PaperFigureLayout& layout) {
  painter.setPen(kText);
  for (const PlacedText& text : layout.Texts()) {
    painter.setFont(text.font);
    painter.drawText(text.rect, Qt::AlignCenter | Qt::TextSingleLine, text.text);
  }
}

}  // namespace

// The value after the switch covers an out-of-range enum value.
QColor PaperLineColour(PaperLine line) {
  switch (line) {
    case PaperLine::kObservation:
      return paper_colours::kObservation;
    case PaperLine::kEstimate:
      return paper_colours::kEstimate;
    case PaperLine::kHidden:
      return paper_colours::kHidden;
  }
  return kText;
}

void PaintPaperFigure(QPainter& painter, const QRect& area, const PaperFigureData& data,
                      const PaperTime& time) {
  // Everything below changes the pen, brush, font, clip or render hint, and the restore at the end
  // undoes all of it.
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(area, kBackground);
  // Measuring with the painter's own font and device makes the placed texts match what drawText
  // produces.
  const PaperFigureLayout layout(area, painter.font(), data, time, painter.device());

  // The layout makes a hidden frame only when data.hidden is set, so *data.hidden exists here.
  if (const auto hidden = layout.HiddenFrame()) {
    // Each signal is drawn before its frame, so the frame lies over the line's ends.
    DrawSignal(painter, layout, *hidden, *data.hidden, PenOf(layout, PaperLine::kHidden));
    DrawFrame(painter, layout, *hidden, true);
  }
  const QRectF signal = layout.SignalFrame();
  DrawSignal(painter, layout, signal, data.observation, PenOf(layout, PaperLine::kObservation));
  if (!data.estimate.empty())
    DrawSignal(painter, layout, signal, data.estimate, PenOf(layout, PaperLine::kEstimate));
  DrawFrame(painter, layout, signal, true);
  // The strip's frame comes after its tints, so they cannot hide it.
  DrawStrip(painter, layout, data);
  DrawFrame(painter, layout, layout.StripFrame(), false);
  DrawLegendSamples(painter, layout);
  DrawLetters(painter, layout, data);
  // The texts come last, so no line or tint covers them.
  DrawTexts(painter, layout);
  painter.restore();
}

}  // namespace tesselo
