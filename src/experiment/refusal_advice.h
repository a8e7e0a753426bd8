#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "estimation/memory_budget.h"
#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "experiment/field_text.h"
#include "model/series_model.h"

namespace tesselo {

// What a refused run leaves to explain it: the outcome (with its refusal), the dictionary as typed,
// the model as the run left it, and whether a memory limit was given.
struct RefusedRun {
  const ExperimentOutcome& outcome;
  const DicTable& dictionary;
  const SeriesModel& model;
  bool memoryLimitGiven = false;
  int jobs = 1;  // threads whose tables shared the memory
};

// The English line that follows a refused run's own message: what made the run refuse,
// with the figures involved, and which values to change.
FieldText RefusalAdvice(const RefusedRun& run);

// A size in bytes as people read it, with the exact count: "1610612736 bytes (1.5 GiB)".
std::string BytesText(std::int64_t bytes);

// What a memory refusal says of `tables`: the bytes they need beyond the limit, or that they
// could not be obtained within it, and where the limit came from: the memory limit given, or
// the machine.
FieldText MemoryShortfallText(const MemoryShortfall& shortfall, bool limitGiven,
                              const FieldText& tables);

// Why a recognition lacks memory, and what reduces its need.
FieldText RecognitionMemoryText(const MemoryShortfall& shortfall, bool limitGiven);

// The same for a segmentation by a grammar, with what reduces its tables.
FieldText SegmentationMemoryText(const MemoryShortfall& shortfall, bool limitGiven);

}  // namespace tesselo
