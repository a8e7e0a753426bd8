#pragma once
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "experiment/study_sums.h"
#include "model/int_math.h"
#include "model/series_model.h"

namespace tesselo {

// The part of a study that one process estimates: the trials whose index t, counted over the
// whole study, has t mod count = index. Every process generates every trial, so that each
// sees the same random stream.
struct Shard {
  int index = 0;
  int count = 1;

  bool Holds(Int64 trial) const { return trial % count == index; }
  // The trials the shard holds among 0..end - 1.
  Int64 CountBelow(Int64 end) const { return end > index ? (end - index + count - 1) / count : 0; }
};

// What a study runs: `trials` trials per noise level, in one random stream, level after
// level; each trial's observation is estimated once per count mode, in the order given.
struct StudyPlan {
  std::vector<int> noiseLevels;
  std::vector<CountMode> countModes;
  int trials = 1;
  int jobs = 1;  // threads that estimate trials at once
  Shard shard;
  const StopFlag* stop = nullptr;  // asked before each trial whether to stop, when given

  // Trials in the whole study, and those of the shard.
  Int64 TotalTrials() const { return Int64{trials} * static_cast<Int64>(noiseLevels.size()); }
  Int64 ShardTrials() const { return shard.CountBelow(TotalTrials()); }
};

// The figures of one noise level and count mode.
struct StudyRow {
  int noiseLevel = 0;
  CountMode count = CountMode::kKnown;
  StudySums sums;
};

// The rows of a study, in order, with no run counted yet.
std::vector<StudyRow> EmptyRows(const std::vector<int>& noiseLevels,
                                const std::vector<CountMode>& countModes);

// Where a running study stands, after each estimation: the runs (trial and count mode)
// estimated of those the shard has, and the rows of the noise level the last one went to, one
// per count mode.
struct StudyProgress {
  Int64 done = 0;
  Int64 total = 0;
  std::span<const StudyRow> level;
};
using StudyProgressReport = std::function<void(const StudyProgress&)>;

struct StudyOutcome {
  std::vector<StudyRow> rows;  // by noise level, then by count mode; empty when refused
  ExperimentOutcome refused;   // with the refusal of the first trial that refused, if any
};

// Runs a study on `model` as the "Create" command runs one experiment after another with
// `dictionary` and `paramsChoice`: the trials are generated in order on the calling
// thread, which alone draws from the random source, and estimated by up to plan.jobs threads
// (the calling one included), each with tables of its own; their memory counts once per
// thread against the budget. The rows add the trials up in order, so they are the same for
// any number of threads. A refusal (no pattern, words too long, no layout, not enough
// memory) ends the study at the first trial that meets it, in trial order. WorkStopped when
// the plan's stop is requested.
StudyOutcome RunStudy(SeriesModel& model, DicTable& dictionary, SeriesPreset paramsChoice,
                      const StudyPlan& plan, const StudyProgressReport& progress = {});

}  // namespace tesselo
