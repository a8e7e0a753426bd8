#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "pictures/round_ticks.h"

class QPaintDevice;

// The texts of the figures that lay themselves out (the study plot, the paper figure): each line
// measured in its font and placed where it keeps clear of the others.
namespace tesselo {

// A line of text of a figure, drawn centred in `rect`, which is exactly as wide as the text
// and one line of `font` high.
struct PlacedText {
  enum class Role {
    kTitle,
    kLegend,
    kHeading,
    kTickLabel,
    kAxisTitle,
    kRunCount,      // a study's runs behind a mean start error
    kSeriesLetter,  // a series' letter in the paper figure's strip
    kLetterNumber,  // a letter's number beside its waveform
  };

  Role role;
  QString text;  // elided with "…" when the whole text does not fit
  QFont font;
  QRectF rect;
  std::optional<std::size_t> curve;  // a run count: the curve whose colour it takes
};

// The text, elided to `room`, in a rectangle of its size at the origin, measured on `device`
// (the screen's resolution when none).
PlacedText Sized(PlacedText::Role role, const QString& text, const QFont& font,
                 const QPaintDevice* device, double room);

// The font at `scale` times its size.
QFont Scaled(const QFont& font, double scale);

// A tick's label: the value with the decimals its step needs.
QString TickLabel(double value, RoundStep step);

// Where the labels of an x axis's ticks leave the frames above them: the frames start at
// `frameLeft` at the least and keep a margin from the area's right, the first and the last
// label, centred under their ticks, stay inside the area, and neighbouring labels keep apart.
class XTickRoom {
 public:
  XTickRoom(const QRectF& inner, double frameLeft, const QFont& font, const QPaintDevice* device);

  // The frames' left and right for the labels of these ticks.
  std::pair<double, double> Sides(const AxisTicks& ticks) const;

  // Whether the labels of these ticks keep apart when the ticks lie `spacing(left, right)`
  // pixels apart on frames with the sides Sides gives them.
  bool Apart(const AxisTicks& ticks,
             const std::function<double(double left, double right)>& spacing) const;

 private:
  std::vector<double> LabelWidths(const AxisTicks& ticks) const;

  QRectF inner_;
  double frameLeft_;
  QFontMetricsF metrics_;
};

// The pixel centre at or below, and at or above, a coordinate: frames' edges lie on pixel
// centres, so that one-pixel lines there are sharp, and never outside the room they were given.
double CentreAtOrBelow(double y);
double CentreAtOrAbove(double y);

}  // namespace tesselo
