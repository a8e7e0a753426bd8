#pragma once
#include <optional>

#include "cli/common/json_document.h"
#include "pictures/study_plot.h"

namespace tesselo::cli {

// Reads what a study of `tesselo-experiment --json` writes (its definition and its rows) as
// the plot draws it: one curve per count mode in the study's order, the points by noise
// level, and a title line with the definition. The start-error panel is shown as asked, or
// when some row has a mean start error. BadDocument naming the problem on anything else:
// no rows, a row with a missing or out-of-range field, a row the definition does not have.
StudyPlotData StudyFromJson(const Json& study, std::optional<bool> startErrorPanel);

}  // namespace tesselo::cli
