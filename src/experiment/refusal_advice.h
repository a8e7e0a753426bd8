#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "estimation/memory_budget.h"
#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "model/series_model.h"

namespace tesselo {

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

// A size in bytes as people read it, with the exact count: "1610612736 bytes (1.5 GiB)".
std::string BytesText(std::int64_t bytes);

// What a memory refusal says of `tables`: the bytes they need beyond the limit, or that they
// could not be obtained within it, and where the limit came from: the option or argument
// `limitGivenBy` ("--memory-limit"), or the machine when that is empty.
std::string MemoryShortfallText(const MemoryShortfall& shortfall, std::string_view limitGivenBy,
                                std::string_view tables);

}  // namespace tesselo
