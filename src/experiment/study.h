#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "estimation/estimation_settings.h"
#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "experiment/study_sums.h"
#include "model/int_math.h"
#include "model/random_source.h"
#include "model/series_model.h"

namespace tesselo {

// The part of a study that one process estimates. The study's trials, counted over the whole
// study, go in blocks of `block` trials (the last one maybe shorter) to the shards in turn:
// the shard holds the trials t with (t / block) mod count = index; with blocks of one trial,
// those with t mod count = index. A shard generates every trial to see the same random stream
// as the whole study, unless the study's plan gives it the random source's state at the start
// of each block (see ShardStarts).
struct Shard {
  int index = 0;
  int count = 1;
  Int64 block = 1;

  bool HoldsBlock(Int64 b) const { return b % count == index; }
  bool Holds(Int64 trial) const { return HoldsBlock(trial / block); }
  // The trials the shard holds among 0..end - 1.
  Int64 CountBelow(Int64 end) const {
    const Int64 blocks = end / block;
    const Int64 whole = blocks > index ? (blocks - index + count - 1) / count : 0;
    return whole * block + (HoldsBlock(blocks) ? end % block : 0);
  }
};

// The block of trials that gives each of `shards` shards about 16 blocks of a study of
// `totalTrials` trials (at least one trial a block): shards of nearly equal size, each with
// trials from the whole study, and a plan of at most 16 random source states a shard.
Int64 BlockForShards(Int64 totalTrials, int shards);

// What a study runs: `trials` trials per noise level, in one random stream, level after
// level; each trial's observation is estimated once per count mode, in the order given.
struct StudyPlan {
  std::vector<double> noiseLevels;  // in the alphabet's units
  std::vector<CountMode> countModes;
  int trials = 1;
  int jobs = 1;  // threads that estimate trials at once
  Shard shard;
  const StopFlag* stop = nullptr;      // asked before each trial whether to stop, when given
  std::optional<Int64> memoryLimit{};  // bytes all threads' tables may take; else the machine's
  DiagnosticSink diagnostics{};        // the estimation's diagnostic texts, when not to stdout
  // The random source's state at the first trial of each of the study's blocks of
  // shard.block trials, as ShardStarts finds them: the shard then generates its own trials
  // only, jumping over the others'. Empty: it generates every trial.
  std::span<const std::uint32_t> blockStarts{};

  bool keepTrials = false;  // a row of each estimation of each trial in the outcome

  // Trials in the whole study, and those of the shard.
  Int64 TotalTrials() const { return Int64{trials} * static_cast<Int64>(noiseLevels.size()); }
  Int64 ShardTrials() const { return shard.CountBelow(TotalTrials()); }
};

// The figures of one noise level and count mode.
struct StudyRow {
  double noiseLevel = 0;
  CountMode count = CountMode::kKnown;
  StudySums sums;
};

// The rows of a study, in order, with no run counted yet.
std::vector<StudyRow> EmptyRows(const std::vector<double>& noiseLevels,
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

// One estimation of one trial: the trial (its index in the study, from 0), its noise level and
// count mode, the pattern and the word found, the estimate's number of fragments, how it
// compares with the hidden series, the margin between the best two words' costs (with two or
// more placed), and the random source's state at the trial's start: a run seeded with it, at
// the trial's noise level and count mode, with the study's words and parameters, is that trial.
struct TrialRow {
  Int64 trial = 0;
  double noiseLevel = 0;
  CountMode count = CountMode::kKnown;
  int pattern = 0;
  int foundWord = 0;
  int fragmentsFound = 0;
  TrialFindings findings;
  std::optional<Int64> margin;
  std::uint32_t seedState = 0;

  bool operator==(const TrialRow&) const = default;
};

struct StudyOutcome {
  std::vector<StudyRow> rows;    // by noise level, then by count mode; empty when refused
  std::vector<TrialRow> trials;  // by trial, then by count mode, when the plan keeps them
  ExperimentOutcome refused;     // with the refusal of the first trial that refused, if any
};

// Runs a study on `model` as the "Create" command runs one experiment after another with
// `dictionary` and `preset`: the trials are generated in order on the calling thread, which
// alone draws from `random`, and estimated by up to plan.jobs threads
// (the calling one included), each with tables of its own; their memory counts once per
// thread against the budget. The rows add the trials up in order, so they are the same for
// any number of threads. A refusal (no pattern, words too long, no layout, not enough
// memory) ends the study at the first trial that meets it, in trial order. WorkStopped when
// the plan's stop is requested.
StudyOutcome RunStudy(SeriesModel& model, DicTable& dictionary, RandomSource& random,
                      SeriesPreset preset, const StudyPlan& plan,
                      const StudyProgressReport& progress = {});

// The random source's states at the start of the study's blocks of `block` trials.
struct ShardStartsOutcome {
  std::vector<std::uint32_t> blockStarts;  // one per block, in order; empty when refused
  ExperimentOutcome refused;               // the refusal the study would meet in generating a trial
};

// Walks the study's random stream once, as RunStudy would begin it from the same state with
// the same arguments, generating no observation and estimating nothing, and notes the
// source's state where each block of `block` trials begins. The plan's shard and blockStarts
// are not read.
ShardStartsOutcome ShardStarts(SeriesModel& model, DicTable& dictionary, RandomSource& random,
                               SeriesPreset preset, const StudyPlan& plan, Int64 block);

}  // namespace tesselo
