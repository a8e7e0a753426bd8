#pragma once
#include <QString>
#include <cstdint>

#include "experiment/experiment_run.h"
#include "model/count_mode.h"

namespace tesselo {

// The run the result view shows, beside the model and the dictionary it left: the random
// source's state when it began (its seed), its count mode and what its estimation found, so
// that its document can be written; and the file it was last saved to or opened from.
struct ShownRun {
  std::uint32_t seed = 0;
  CountMode count = CountMode::kKnown;
  ExperimentOutcome outcome;
  QString file;  // empty until saved
};

}  // namespace tesselo
