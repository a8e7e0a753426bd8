#pragma once
#include <QRect>
#include <QSize>

#include "pictures/study_plot_data.h"
#include "pictures/study_plot_layout.h"

class QPainter;

namespace tesselo {

// The smallest size at which the figure's texts keep clear of one another (for the painter's
// font of 9 pt at 96 dpi).
inline constexpr QSize kStudyPlotMinimumSize{240, 180};

// Paints the study over `area` in the painter's font, laid out by StudyPlotLayout: a white
// background; in the rate panel light grid lines at the y ticks, each curve's 95 % interval
// as a translucent band (a bar around a single level), its line through the rates and its
// markers; in the start-error panel each curve's bars for the 95 % intervals, its line through
// the mean start errors, broken where a level has none, and its markers, the curves shifted
// side by side around their levels. Everything stays inside `area`; the painter's
// state is as it was afterwards.
void PaintStudyPlot(QPainter& painter, const QRect& area, const StudyPlotData& data);

}  // namespace tesselo
