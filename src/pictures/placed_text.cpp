/*
 * Measures and places figure texts. Sized fits a string to a width by eliding it and gives its box
 * at the origin; Scaled and TickLabel derive fonts and labels; the centre helpers snap coordinates
 * to pixel centres. XTickRoom keeps the inner area, the frames' least left and the font's metrics:
 * Sides derives the frames' sides from the outer tick labels' widths, and Apart then uses those
 * sides with a caller's tick spacing to test whether neighbouring labels clear each other.
 */
#include "pictures/placed_text.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace tesselo {

PlacedText Sized(PlacedText::Role role, const QString& text, const QFont& font,
                 const QPaintDevice* device, double room) {
  const QFontMetricsF metrics(font, device);
  // Elides only when the whole text is wider than room, with negative room taken as 0; the box
  // takes the width of the text shown.
  const QString shown = metrics.horizontalAdvance(text) <= room
                            ? text
                            : metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room));
  return {role, shown, font, QRectF(0, 0, metrics.horizontalAdvance(shown), metrics.height()),
          std::nullopt};
}

QFont Scaled(const QFont& font, double scale) {
  QFont scaled(font);
  // A font sized in pixels has no positive point size, so it scales in pixels, rounded and at
  // least 1: 10 px at 0.75 becomes 8 px.
  if (font.pointSizeF() > 0)
    scaled.setPointSizeF(font.pointSizeF() * scale);
  else
    scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
  return scaled;
}

QString TickLabel(double value, RoundStep step) {
  return QString::number(value, 'f', step.Decimals());
}

// For y = 3.7 the centre at or below is 3.5 and the one at or above is 4.5; y = 3.5 stays 3.5 in
// both.
double CentreAtOrBelow(double y) { return std::floor(y - 0.5) + 0.5; }
double CentreAtOrAbove(double y) { return std::ceil(y - 0.5) + 0.5; }

namespace {

constexpr double kXLabelSpace = 0.5;  // at least between neighbouring labels, in lines
constexpr double kRightMargin = 0.2;  // at least right of the frames, in lines

}  // namespace

XTickRoom::XTickRoom(const QRectF& inner, double frameLeft, const QFont& font,
                     const QPaintDevice* device)
    : inner_(inner), frameLeft_(frameLeft), metrics_(font, device) {}

std::vector<double> XTickRoom::LabelWidths(const AxisTicks& ticks) const {
  std::vector<double> widths;
  for (const double value : ticks.values)
    widths.push_back(metrics_.horizontalAdvance(TickLabel(value, ticks.step)));
  return widths;
}

std::pair<double, double> XTickRoom::Sides(const AxisTicks& ticks) const {
  const std::vector<double> widths = LabelWidths(ticks);
  // Reads the first and last labels' widths, so ticks must hold at least one value. The right side
  // keeps half the last label or 0.2 lines, whichever is more, and is kept at least one pixel
  // right of the left.
  const double left = CentreAtOrAbove(std::max(frameLeft_, inner_.left() + widths.front() / 2));
  const double right = CentreAtOrBelow(
      inner_.right() - std::max(widths.back() / 2, kRightMargin * metrics_.height()));
  return {left, std::max(left + 1, right)};
}

bool XTickRoom::Apart(const AxisTicks& ticks,
                      const std::function<double(double left, double right)>& spacing) const {
  const std::vector<double> widths = LabelWidths(ticks);
  const auto [left, right] = Sides(ticks);
  const double between = spacing(left, right);
  for (std::size_t i = 1; i < widths.size(); ++i)
    if ((widths[i - 1] + widths[i]) / 2 + kXLabelSpace * metrics_.height() > between) return false;
  return true;
}

}  // namespace tesselo
