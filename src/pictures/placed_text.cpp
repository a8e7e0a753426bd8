#include "pictures/placed_text.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace tesselo {

PlacedText Sized(PlacedText::Role role, const QString& text, const QFont& font,
                 const QPaintDevice* device, double room) {
  const QFontMetricsF metrics(font, device);
  const QString shown = metrics.horizontalAdvance(text) <= room
                            ? text
                            : metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room));
  return {role, shown, font, QRectF(0, 0, metrics.horizontalAdvance(shown), metrics.height()),
          std::nullopt};
}

QFont Scaled(const QFont& font, double scale) {
  QFont scaled(font);
  if (font.pointSizeF() > 0)
    scaled.setPointSizeF(font.pointSizeF() * scale);
  else
    scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
  return scaled;
}

QString TickLabel(double value, RoundStep step) {
  return QString::number(value, 'f', step.Decimals());
}

double CentreAtOrBelow(double y) { return std::floor(y - 0.5) + 0.5; }
double CentreAtOrAbove(double y) { return std::ceil(y - 0.5) + 0.5; }

}  // namespace tesselo
