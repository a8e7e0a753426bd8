#pragma once
#include <optional>

#include "formats/study_document.h"
#include "pictures/study_plot.h"

namespace tesselo {

// A study as the plot draws it: one curve per count mode in the study's order, the points by
// noise level, and a title line with the definition. The start-error panel is shown as asked,
// or when some row has a mean start error.
StudyPlotData StudyPlotOf(const formats::StudyDocument& study, std::optional<bool> startErrorPanel);

}  // namespace tesselo
