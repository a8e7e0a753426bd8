// Letters of a researcher's alphabet: any length, any amplitude, drawn across the whole box.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <utility>
#include <vector>

#include "model/alphabet.h"
#include "pictures/drawing.h"

namespace tesselo {
namespace {

// A 200 x 300 letter box, one logical unit per pixel, y upwards: logical (x, y) is pixel
// (x, 300 - y). The box's horizontal axis is at y = 150, its vertical one at x = 10.
QImage LetterPicture(const Alphabet& alphabet, int letter) {
  QImage image(200, 301, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setWindow(0, 0, 200, 300);
  painter.setViewport(0, 300, 200, -300);
  DrawLetter(painter, alphabet, letter, 0, 0, 200, 300, 0, Qt::SolidLine, 1, 0, 0, 0);
  return image;
}

QColor At(const QImage& image, QPoint logical) {
  return image.pixelColor(logical.x(), 300 - logical.y());
}

// The ink pixels' rows, as logical heights: the lowest and the highest.
std::pair<int, int> InkHeights(const QImage& image) {
  int lowest = 301;
  int highest = -1;
  for (int row = 0; row < image.height(); ++row)
    for (int column = 0; column < image.width(); ++column)
      if (image.pixelColor(column, row) == colours::kInk) {
        lowest = std::min(lowest, 300 - row);
        highest = std::max(highest, 300 - row);
      }
  return {lowest, highest};
}

Alphabet AlphabetOf(const std::vector<std::vector<int>>& letters) {
  Alphabet alphabet;
  alphabet.Assign(letters);
  return alphabet;
}

// Sample i lies round(i * 180 / length) units right of the axis, and a value s
// round(s * 150 / the alphabet's greatest magnitude) units above it; the waveform ends back
// on the axis under its last sample. (A polyline's first and last pixels, on the axis, are
// left to Qt's conventions.)
TEST(Letters, OfAnyLengthAndAmplitudeSpanTheBox) {
  const struct {
    const char* name;
    std::vector<std::vector<int>> letters;
    int letter;
    std::vector<QPoint> points;  // logical
    std::pair<int, int> inkHeights;
  } cases[] = {
      {"seven samples up to 150000",
       {{0, 60000, 150000, -90000, -150000, 30000, 1000}, {5, 5, 5, 5, 5, 5, 5}},
       1,
       {{36, 210}, {61, 300}, {87, 60}, {113, 0}, {139, 180}, {164, 151}},
       {0, 300}},
      {"the quieter letter of the same alphabet",
       {{0, 60000, 150000, -90000, -150000, 30000, 1000}, {0, 75000, 75000, 0, 0, 0, 0}},
       2,
       {{36, 225}, {61, 225}, {87, 150}, {139, 150}},
       {150, 225}},
      {"two samples at the ends of the 32-bit range",
       {{-2147483647 - 1, 2147483647}},
       1,
       {{10, 0}, {100, 300}, {100, 200}},
       {0, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage picture = LetterPicture(AlphabetOf(c.letters), c.letter);
    for (const QPoint& point : c.points)
      EXPECT_EQ(At(picture, point), colours::kInk) << point.x() << ", " << point.y();
    EXPECT_EQ(InkHeights(picture), c.inkHeights);
  }
}

// 300 samples, 1000 in the first half and -1000 in the second, with a peak of 2e9 at 75 and a
// trough of -2e9 at 225: the points lie 0.6 units apart, so several share a column, and the
// peak and the trough reach +-150 units.
TEST(Letters, OfManyLargeSamplesReachTheirPeaks) {
  std::vector<int> samples(300);
  for (int i = 0; i < 300; ++i)
    samples[i] = i == 75 ? 2000000000 : (i == 225 ? -2000000000 : (i < 150 ? 1000 : -1000));
  const QImage picture = LetterPicture(AlphabetOf({samples}), 1);
  EXPECT_EQ(At(picture, {10 + 45, 300}), colours::kInk) << "sample 75 at x 45";
  EXPECT_EQ(At(picture, {10 + 135, 0}), colours::kInk) << "sample 225 at x 135";
  EXPECT_EQ(At(picture, {10 + 178, 150}), colours::kInk) << "samples 296 and 297 at x 178";
  EXPECT_EQ(InkHeights(picture), std::make_pair(0, 300));
}

// A silent alphabet has a greatest magnitude of 0: its letters lie flat on the axis, from the
// first sample's x to the last's.
TEST(Letters, OfASilentAlphabetLieOnTheAxis) {
  const QImage picture = LetterPicture(AlphabetOf({{0, 0, 0, 0, 0, 0, 0, 0}}), 1);
  EXPECT_EQ(InkHeights(picture), std::make_pair(150, 150));
  EXPECT_EQ(At(picture, {10, 150}), colours::kInk);
  EXPECT_EQ(At(picture, {10 + 157, 150}), colours::kInk) << "towards sample 7 at x 157.5";
  EXPECT_EQ(At(picture, {10 + 159, 150}), colours::kAxes) << "only the axis beyond it";
}

}  // namespace
}  // namespace tesselo
