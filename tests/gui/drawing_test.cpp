/*
 * Tests the drawing helpers by painting onto a QImage through a QPainter, or grabbing a window,
 * and checking single pixels. The letter and word tests share a fixture whose painter maps a
 * logical box, y upwards, onto the image, so each expected pixel comes from the logical point
 * drawn. Other tests check how LogicalPen scales width, how MapLogical and CMyWnd map a logical
 * extent onto an area, and what state the painter is left in.
 */
#include "pictures/drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "experiment/dictionary.h"
#include "pictures/logical_mapping.h"
#include "support/experiment_setup.h"
#include "views/my_wnd.h"

namespace tesselo {
namespace {

// Filled in before drawing, so any pixel still this colour was never painted.
const QColor kUntouched(255, 0, 255);

// A 200 x 300 picture of one letter box, one logical unit per pixel, y upwards: logical
// (x, y) is pixel (x, 300 - y).
class LetterPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    image.fill(kUntouched);
    painter.setWindow(0, 0, 200, 300);
    // The negative height flips y: logical y 0 lands on pixel row 300 and y 300 on row 0, which is
    // why the image has 301 rows.
    painter.setViewport(0, 300, 200, -300);
    painter.setBrush(Qt::white);
  }

  // For example, At(10, 288) reads pixel (10, 12).
  QColor At(int x, int y) const { return image.pixelColor(x, 300 - y); }
  static int Sample(int letter, int i) {
    return test_support::StartAlphabet().letters[letter].samples[i];
  }

  const Alphabet& alphabet = test_support::StartAlphabet();
  QImage image{200, 301, QImage::Format_RGB32};
  // Declared after image, so the painter opens on an image that already exists.
  QPainter painter{&image};
};

// The waveform of letter 1 at 1 unit per sample value: from the axis at (10, 150) through
// (10 + 9 i, 150 + sample i) and back to the axis at (181, 150).
TEST_F(LetterPicture, FramedLetterHasTwoOutlinesAWhiteFillGreyAxesAndTheWaveform) {
  DrawLetter(painter, alphabet, 1, 0, 0, 200, 300, 1, Qt::SolidLine, 1, 0, 0, 0);
  // Ends painting before pixels are read, so that everything drawn has reached the image.
  painter.end();
  EXPECT_EQ(At(0, 220), colours::kAxes) << "outer outline";
  EXPECT_EQ(At(100, 0), colours::kAxes) << "outer outline";
  EXPECT_EQ(At(5, 220), colours::kAxes) << "inner outline";
  EXPECT_EQ(At(100, 295), colours::kAxes) << "inner outline";
  EXPECT_EQ(At(7, 220), QColor(Qt::white)) << "the brush's fill";
  EXPECT_EQ(At(10, 288), colours::kAxes) << "vertical axis";
  EXPECT_EQ(At(188, 150), colours::kAxes) << "horizontal axis";
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(At(10 + 9 * i, 150 + Sample(1, i)), colours::kInk) << "sample " << i;
  // The last sample, i = 19, sits at x 10 + 9 × 19 = 181, where the waveform meets the axis again.
  EXPECT_EQ(At(181, 150), colours::kInk) << "back on the axis";
}

TEST_F(LetterPicture, UnframedLetterDrawsOnlyTheAxesAndTheWaveform) {
  const QPen kept(QColor(1, 2, 3), 7);
  painter.setPen(kept);
  // Compared with the framed test, only the eighth argument (0) and the three colour values
  // differ; 0x1FF keeps 255 and 0x100 keeps 0, giving red.
  DrawLetter(painter, alphabet, 2, 0, 0, 200, 300, 0, Qt::SolidLine, 1, 0x1FF, 0x100, 0x100);
  // Checked before end(): the pen must be restored while the painter is still active.
  EXPECT_EQ(painter.pen(), kept) << "the caller's pen is back";
  painter.end();
  EXPECT_EQ(At(0, 220), kUntouched);
  EXPECT_EQ(At(5, 220), kUntouched);
  EXPECT_EQ(At(7, 220), kUntouched) << "no fill";
  EXPECT_EQ(At(10, 288), colours::kAxes);
  EXPECT_EQ(At(188, 150), colours::kAxes);
  // Only the low 8 bits of each colour component count.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(At(10 + 9 * i, 150 + Sample(2, i)), QColor(255, 0, 0)) << "sample " << i;
}

TEST_F(LetterPicture, ALetterOutsideTheAlphabetDrawsNothing) {
  // The tests treat 0, 22 and -1 as outside the alphabet, so word letters are numbered from 1.
  for (const int letter : {0, 22, -1})
    DrawLetter(painter, alphabet, letter, 0, 0, 200, 300, 1, Qt::SolidLine, 1, 0, 0, 0);
  painter.end();
  QImage untouched(image.size(), image.format());
  untouched.fill(kUntouched);
  EXPECT_EQ(image, untouched);
}

// The pattern is drawn five times, shifted by +2, -2, +1, -1 and 0 units, in blue.
TEST_F(LetterPicture, PatternWordIsDrawnInBlueOverFiveShiftedPasses) {
  DicWord word;
  word.Len = 1;
  word.Letters[1] = 3;
  DrawWord(painter, alphabet, word, 1, true);
  painter.end();
  for (const int shift : {2, -2, 1, -1, 0}) {
    EXPECT_EQ(At(10, 288 + shift), colours::kAxes) << shift;
    // Samples near the axis may lie under a later pass's grey axis.
    for (int i = 1; i < 20; ++i)
      if (std::abs(Sample(3, i)) > 2) {
        EXPECT_EQ(At(10 + 9 * i, 150 + Sample(3, i) + shift), colours::kPattern)
            << "sample " << i << " shift " << shift;
      }
  }
}

TEST_F(LetterPicture, OrdinaryWordsAreBlackRowsOfUnframedBoxes) {
  DicWord word;
  word.Len = 2;
  word.Letters[1] = 4;
  word.Letters[2] = 5;
  // A 400 × 600 window on the 200 × 300 viewport halves the scale, so two boxes fit side by side
  // and two rows fit one above the other.
  painter.setWindow(0, 0, 400, 600);  // two boxes wide, two rows high, at half scale
  DrawWord(painter, alphabet, word, 2, false);
  painter.end();
  // Logical (x, y) is pixel (x / 2, 300 - y / 2); row 2 spans y 300..600.
  const auto at = [this](int x, int y) { return image.pixelColor(x / 2, 300 - y / 2); };
  EXPECT_EQ(at(10, 300 + 280), colours::kAxes);
  EXPECT_EQ(at(200 + 10, 300 + 280), colours::kAxes);
  // Sample 10 of the second box lies at logical x 200 + 10 + 90 = 300, which is pixel column 150,
  // on the row-2 axis at y 450.
  EXPECT_EQ(at(200 + 10 + 9 * 10, 450 + Sample(5, 10)), colours::kInk);
  EXPECT_EQ(at(100, 300 + 280), kUntouched) << "no frame, no fill";
}

struct PenWidth {
  int windowWidth;  // logical units over 200 pixels
  int logicalWidth;
  double pixels;
};

TEST(LogicalPen, WidthFollowsTheHorizontalScaleAndIsNeverBelowOnePixel) {
  // Pixels are the logical width × 200 / window width, rounded and never below 1: 3 over 400 gives
  // 1.5, expected as 2; 3 over 1400 gives about 0.43, raised to 1.
  const PenWidth cases[] = {{200, 1, 1},  {200, 3, 3}, {400, 3, 2},
                            {1400, 3, 1}, {100, 1, 2}, {50, 3, 12}};
  QImage image(200, 100, QImage::Format_RGB32);
  for (const PenWidth& c : cases) {
    QPainter painter(&image);
    // The window height plays no part in these cases, since only the horizontal scale sets the
    // width.
    painter.setWindow(0, 0, c.windowWidth, 7);
    painter.setViewport(0, 100, 200, -100);
    const QPen pen = LogicalPen(painter, Qt::DotLine, c.logicalWidth, colours::kPattern);
    EXPECT_EQ(pen.widthF(), c.pixels) << c.windowWidth << " " << c.logicalWidth;
    EXPECT_TRUE(pen.isCosmetic());
    EXPECT_EQ(pen.style(), Qt::DotLine);
    EXPECT_EQ(pen.color(), colours::kPattern);
  }
}

// The area's corners are pixels (40, 30) and (240, 130).
TEST(MapLogical, StretchesTheExtentOverTheAreaWithYUpwardsFromTheOrigin) {
  const QRect area(40, 30, 200, 100);
  const struct {
    int originY;
    QPointF origin, farCorner;  // where logical (0, 0) and (Wx, Wy) land
  } cases[] = {{100, {40, 130}, {240, 30}}, {50, {40, 80}, {240, -20}}};
  QImage image(300, 200, QImage::Format_RGB32);
  for (const auto& c : cases) {
    QPainter painter(&image);
    ASSERT_TRUE(MapLogical(painter, area, 1000, 50, c.originY));
    EXPECT_EQ(painter.combinedTransform().map(QPointF(0, 0)), c.origin) << c.originY;
    EXPECT_EQ(painter.combinedTransform().map(QPointF(1000, 50)), c.farCorner) << c.originY;
  }
  // A zero width or a negative height makes MapLogical return false and leaves both window and
  // viewport at the image rectangle.
  for (const QSize extent : {QSize(0, 50), QSize(1000, -1)}) {
    QPainter painter(&image);
    EXPECT_FALSE(MapLogical(painter, area, extent.width(), extent.height(), 100));
    EXPECT_EQ(painter.window(), image.rect());
    EXPECT_EQ(painter.viewport(), image.rect());
  }
}

// A window that fills the logical rectangle (0, 0)..(50, 25) of a 100 x 50 extent in red.
class MappedWindow : public CMyWnd {
 public:
  MappedWindow(int originDivisor, int Wx)
      : CMyWnd(nullptr, 0), originDivisor_(originDivisor), Wx_(Wx) {}

 private:
  void PaintClient(QPainter& painter) override {
    FillClient(painter, Qt::white);
    // With a client height of 100, the origin row is 100 (bottom) for divisor 1 and 50 for divisor
    // 2.
    if (SetLogicalCoordinates(painter, Wx_, 50, ClientSize().height() / originDivisor_))
      painter.fillRect(QRect(0, 0, 50, 25), Qt::red);
  }
  int originDivisor_;
  int Wx_;
};

// The client area is 200 x 100 pixels inside the 4-pixel sizing border.
TEST(LogicalCoordinates, StretchTheExtentOverTheClientAreaWithYUpwards) {
  const int b = CMyWnd::kSizingBorder;
  struct Case {
    const char* name;
    int originDivisor;
    int Wx;
    QPoint red, white;  // client pixels
  };
  // At 2 pixels per unit, the red rectangle covers 100 × 50 client pixels: the lower left quarter
  // when the origin is at the bottom, the upper left quarter when the origin is half-way up.
  const Case cases[] = {
      {"origin at the bottom-left corner", 1, 100, {50, 75}, {50, 25}},
      {"origin half-way up", 2, 100, {50, 25}, {50, 75}},
      {"no extent: nothing mapped", 1, 0, {-1, -1}, {50, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappedWindow window(c.originDivisor, c.Wx);
    window.setGeometry(0, 0, 200 + 2 * b, 100 + 2 * b);
    EXPECT_EQ(window.ClientSize(), QSize(200, 100));
    // Client points are window points less the sizing border.
    EXPECT_EQ(window.ClientPoint(QPoint(b + 3, b + 4)), QPoint(3, 4));
    const QImage picture = window.grab().toImage();
    if (c.red.x() >= 0) {
      EXPECT_EQ(picture.pixelColor(c.red + QPoint(b, b)), QColor(Qt::red));
      EXPECT_EQ(picture.pixelColor(QPoint(150, 75) + QPoint(b, b)), QColor(Qt::white))
          << "the right half stays white";
    }
    EXPECT_EQ(picture.pixelColor(c.white + QPoint(b, b)), QColor(Qt::white));
    // Column 200 + b + 1 lies in the right-hand border, just outside the client area.
    EXPECT_NE(picture.pixelColor(200 + b + 1, 50), QColor(Qt::white))
        << "the border's shaded side is not client area";
  }
}

}  // namespace
}  // namespace tesselo
