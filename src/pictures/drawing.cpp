/*
 * Draws the alphabet's letters, dictionary words and upright texts on a painter whose mapping the
 * caller has set up in logical units. DrawLetter looks the letter up through LetterSamples, draws
 * the grey axes and, if asked, the frame, then the waveform, and puts the caller's pen back
 * afterwards. DrawWord places letters in kLetterBoxWidth by kLetterBoxHeight boxes by column and
 * row, and DrawDictionary calls it once per word with the pattern last. Pens come from LogicalPen,
 * so line widths follow the mapping's horizontal scale.
 */
#include "pictures/drawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cmath>

#include "experiment/dictionary.h"
#include "model/alphabet.h"

namespace tesselo {

namespace {

// Letters are numbered from 1 to AlSize, so 0, negative numbers and numbers past AlSize give null,
// which DrawLetter takes as nothing to draw.
const Sequence* LetterSamples(const Alphabet& alphabet, int letter) {
  if (letter < 1 || letter > alphabet.AlSize) return nullptr;
  return &alphabet.letters[letter];
}

// A letter's samples spread over 180 units right of its vertical axis, and its values scaled
// so that the alphabet's greatest magnitude is 150 units (a silent alphabet's, 0, counts as
// 1). The program's letters, 20 samples within +-150, lie 9 units apart at 1 unit per value.
int SampleOffsetX(int i, int letterLength) {
  // Example: with letterLength 20, sample 19 lands at 19 * 180 / 20 = 171 units and sample 0 at 0.
  return static_cast<int>(std::lround(i * 180.0 / letterLength));
}
// std::max keeps a zero maxAmplitude from dividing by zero. Example: sample -75 with maxAmplitude
// 300 gives lround(-37.5) = -38.
int SampleOffsetY(int sample, int maxAmplitude) {
  return static_cast<int>(std::lround(sample * 150.0 / std::max(1, maxAmplitude)));
}

// The outer rectangle is normalized, so it is drawn whichever of lower and upper is the greater;
// the inner outline lies 5 units in from each side.
void DrawLetterFrame(QPainter& dc, int left, int lower, int right, int upper) {
  dc.drawRect(QRectF(QPointF(left, lower), QPointF(right, upper)).normalized());
  dc.drawPolyline(QPolygon({{left + 5, lower + 5},
                            {right - 5, lower + 5},
                            {right - 5, upper - 5},
                            {left + 5, upper - 5},
                            {left + 5, lower + 5}}));
}

}  // namespace

QPen LogicalPen(const QPainter& painter, Qt::PenStyle style, int width, const QColor& colour) {
  const double xScale = std::abs(painter.combinedTransform().m11());
  QPen pen(colour, std::max(1.0, std::round(width * xScale)), style);
  pen.setCosmetic(true);
  return pen;
}

void DrawLetter(QPainter& dc, const Alphabet& alphabet, int letter, int left, int lower, int right,
                int upper, int framed, Qt::PenStyle penStyle, int penWidth, int red, int green,
                int blue) {
  const Sequence* samples = LetterSamples(alphabet, letter);
  if (samples == nullptr) return;
  dc.setBackgroundMode(Qt::TransparentMode);
  const QPen kept = dc.pen();

  dc.setPen(LogicalPen(dc, Qt::SolidLine, 1, colours::kAxes));
  if (framed == 1) DrawLetterFrame(dc, left, lower, right, upper);
  // x0 is the vertical axis, 10 units inside the left side. mid is the horizontal axis, halfway up
  // the box and truncated; lower 0 and upper 300 give 150.
  const int x0 = left + 10;
  dc.drawLine(x0, lower + 10, x0, upper - 10);
  const int mid = lower + static_cast<int>((upper - lower) * 0.5);
  dc.drawLine(x0, mid, right - 10, mid);

  // Masking with 0xFF keeps each component in 0..255, so 256 becomes 0 and -1 becomes 255.
  dc.setPen(LogicalPen(dc, penStyle, penWidth, QColor(red & 0xFF, green & 0xFF, blue & 0xFF)));
  QPolygon waveform;
  // The polyline starts on the axis at mid, and its last point drops straight down from the final
  // sample to mid.
  waveform << QPoint(x0, mid);
  // The letter's sequence must hold at least letterLength samples.
  for (int i = 0; i < alphabet.letterLength; ++i)
    waveform << QPoint(x0 + SampleOffsetX(i, alphabet.letterLength),
                       mid + SampleOffsetY(samples->samples[i], alphabet.maxAmplitude));
  waveform << QPoint(waveform.back().x(), mid);
  dc.drawPolyline(waveform);

  dc.setPen(kept);
}

void DrawWord(QPainter& dc, const Alphabet& alphabet, const DicWord& word, int row,
              bool isPattern) {
  static constexpr int kPatternShifts[] = {2, -2, 1, -1, 0};
  for (int j = 1; j <= word.Len; ++j) {
    // Column j and the row, both counted from 1, give the box's corner. Example: j 3 and row 2
    // give the box (400, 300)..(600, 600).
    const int left = (j - 1) * kLetterBoxWidth;
    const int lower = (row - 1) * kLetterBoxHeight;
    if (!isPattern) {
      DrawLetter(dc, alphabet, word.Letters[j], left, lower, left + kLetterBoxWidth,
                 lower + kLetterBoxHeight, 0, Qt::SolidLine, 1, 0, 0, 0);
      continue;
    }
    for (const int shift : kPatternShifts)
      DrawLetter(dc, alphabet, word.Letters[j], left, lower + shift, left + kLetterBoxWidth,
                 lower + kLetterBoxHeight + shift, 0, Qt::SolidLine, 1, 0, 0, 255);
  }
}

// Skipping PatNum here means the pattern is painted once, after every other word.
void DrawDictionary(QPainter& dc, const Alphabet& alphabet, const DicTable& dictionary) {
  for (int w = 1; w <= dictionary.NWords; ++w)
    if (w != dictionary.PatNum) DrawWord(dc, alphabet, dictionary.Words[w], w, false);
  if (dictionary.HasPattern())
    DrawWord(dc, alphabet, dictionary.Words[dictionary.PatNum], dictionary.PatNum, true);
}

// The point is mapped to device coordinates first, and then the transform is reset so that the
// mapping neither scales nor flips the text. The ascent moves the position from the top-left
// corner down to the baseline that drawText expects, and save/restore brings the mapping back.
void DrawTextAt(QPainter& dc, QPointF logical, const QString& text) {
  const QPointF topLeft = dc.combinedTransform().map(logical);
  dc.save();
  dc.resetTransform();
  dc.drawText(topLeft + QPointF(0, QFontMetrics(dc.font()).ascent()), text);
  dc.restore();
}

}  // namespace tesselo
