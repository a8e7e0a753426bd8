/*
 * Maps logical units onto an area with y upwards, by giving the painter's viewport a negative
 * height.
 */
#include "pictures/logical_mapping.h"

#include <QPainter>
#include <QRect>

namespace tesselo {

bool MapLogical(QPainter& painter, const QRect& area, int Wx, int Wy, int originY) {
  if (Wx <= 0 || Wy <= 0) return false;
  painter.setWindow(0, 0, Wx, Wy);
  painter.setViewport(area.left(), area.top() + originY, area.width(), -area.height());
  return true;
}

}  // namespace tesselo
