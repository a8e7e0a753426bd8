#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QSize>
#include <functional>

// What the figures' painters promise whoever paints them onto a larger image: the tests'
// image at a resolution, and the check that a painter keeps to its area and gives the painter
// back as it got it.
namespace tesselo::test_support {

inline QImage ImageAt(QSize size, double dpi) {
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  return image;
}

// Paints on an area of a magenta image at 96 dpi, with a painter of `font` and a thick pen of
// its own, and expects the font, the pen, no clipping and no antialiasing back, no pixel
// outside the area changed and the area's corners white.
inline void ExpectPaintsOnlyItsAreaWhite(
    const QFont& font, const std::function<void(QPainter&, const QRect&)>& paint) {
  QImage image = ImageAt(QSize(900, 700), 96);
  image.fill(Qt::magenta);
  const QRect area(50, 40, 800, 600);
  QPainter painter(&image);
  painter.setFont(font);
  const QPen pen(QColor(1, 2, 3), 3);
  painter.setPen(pen);
  paint(painter, area);
  EXPECT_EQ(painter.font(), font);
  EXPECT_EQ(painter.pen(), pen);
  EXPECT_FALSE(painter.hasClipping());
  EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
  painter.end();
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      outside += !area.contains(x, y) && image.pixelColor(x, y) != QColor(Qt::magenta);
  EXPECT_EQ(outside, 0) << "pixels painted outside the area";
  for (const QPoint corner :
       {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white));
}

}  // namespace tesselo::test_support
