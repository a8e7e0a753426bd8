#pragma once
#include <QColor>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace tesselo {

// One row of a study: a noise level in one count mode.
struct StudyPoint {
  double noiseLevel = 0;
  double rate = 0, rateLow = 0, rateHigh = 0;  // recognition rate and its 95 % interval, 0..1
  std::optional<double> meanStartError;        // in samples; none when no run had one
  // The 95 % interval of the mean start error, drawn as an error bar; none without one.
  std::optional<double> startErrorLow, startErrorHigh;
  // How many runs the mean start error averages; none when not known.
  std::optional<long long> startErrorRuns;
};

enum class StudyMarker { kCircle, kSquare };

// How a curve is drawn: its line and markers in `colour`, its interval in `band`, a
// translucent tint of the same colour; its markers filled, or hollow outlines.
struct StudyCurveStyle {
  QColor colour;
  StudyMarker marker;
  QColor band;
  bool filled = true;
};

// The two curve styles, which stay apart in print, for colour-blind readers and where the
// curves coincide: blue filled circles (style 0) and vermilion hollow squares (style 1), through
// which a circle under them shows. Other indices repeat them.
StudyCurveStyle CurveStyle(int style);

struct StudyCurve {
  QString label;                   // "known count", "unknown count"
  std::vector<StudyPoint> points;  // by increasing noise level
  // The curve's style; none: its position among the plot's curves. A study's reader gives
  // the known count 0 and the unknown one 1, so that a study in one mode keeps that mode's
  // look.
  std::optional<int> style;
};

struct StudyPlotData {
  QString title;                   // the study's definition, in lines parted by '\n'
  std::vector<StudyCurve> curves;  // 1 or 2
  bool startErrorPanel = false;    // the mean start error in a second panel below
  QString noiseTitle = "noise level (standard deviation, sample units)";  // the x axis's title

  StudyCurveStyle StyleOf(std::size_t curve) const {
    return CurveStyle(curves[curve].style.value_or(static_cast<int>(curve)));
  }
};

}  // namespace tesselo
