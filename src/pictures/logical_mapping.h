#pragma once

class QPainter;
class QRect;

namespace tesselo {

// The anisotropic mapping of logical (0, 0)..(Wx, Wy) onto `area`, x to the right and y
// upwards, with the logical origin at pixel (area.left(), area.top() + originY). Returns
// false, leaving the painter as it was, when an extent is not positive.
bool MapLogical(QPainter& painter, const QRect& area, int Wx, int Wy, int originY);

}  // namespace tesselo
