#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "estimation/diagnostics.h"
#include "estimation/progress.h"
#include "model/int_math.h"

namespace tesselo {

// How the known-count programme keeps its stages' costs for the way back: the steps between
// checkpoints, level by level, each greater than the one before and than 1. None: every stage
// is kept (the full table). {c}: every c-th stage is kept on the way forward, and the stages
// of each block of c are computed again from its first when the way back reaches the block.
// {c1, c2}: every c2-th stage is kept, and within each block of c2 being walked back every
// c1-th; and so on. Each level computes the stages once more: memory of about
// (levels + 1) * M^(1 / (levels + 1)) stages for about levels + 1 times the work.
using CheckpointSteps = std::vector<int>;

// The steps to keep M stages with.
using CheckpointChoice = std::function<CheckpointSteps(int M)>;

// How an estimation runs. None of it changes what the estimation finds: only how fast, within
// how much memory, and who hears of it.
struct EstimationSettings {
  int workers = 1;                    // threads that place words at once
  std::optional<Int64> memoryLimit;   // bytes the tables may take; else the machine's budget
  EstimationProgressReport progress;  // told of the progress, when given
  const StopFlag* stop = nullptr;     // asked between words (and stages) whether to stop
  DiagnosticSink diagnostics;         // the diagnostic texts' destination; standard output if empty
  // For benchmarks and tests: the known-count programme keeps its stages with the steps this
  // gives instead of those the memory budget chooses.
  CheckpointChoice checkpoints;
};

}  // namespace tesselo
