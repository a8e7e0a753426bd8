#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common/json_document.h"
#include "cli/common/parameters_record.h"
#include "cli/common/report_text.h"
#include "cli/common/study_definition.h"
#include "experiment/experiment_run.h"
#include "model/series_model.h"

namespace tesselo::cli {

// One completed run as the model and the outcome leave it.
struct RunReport {
  std::uint32_t seed;
  CountMode count;
  const SeriesModel& model;
  const ExperimentOutcome& outcome;
};

Json RunJson(const RunReport& run);
void PrintRun(std::ostream& out, const RunReport& run);

}  // namespace tesselo::cli
