#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "model/series_model.h"

namespace tesselo::cli {

// What a refused run leaves to explain it: the outcome (with its refusal), the dictionary as typed,
// the model as the run left it, and the memory limit given on the command line.
struct RefusedRun {
  const ExperimentOutcome& outcome;
  const DicTable& dictionary;
  const SeriesModel& model;
  std::optional<std::int64_t> memoryLimit;
  int jobs = 1;  // threads whose tables shared the memory
};

// The English line that follows a refused run's own message: what made the run refuse,
// with the figures involved, and what to change on the command line.
std::string RefusalAdvice(const RefusedRun& run);

}  // namespace tesselo::cli
