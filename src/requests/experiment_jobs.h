#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "estimation/estimation_settings.h"
#include "estimation/memory_budget.h"
#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "experiment/field_text.h"
#include "experiment/study.h"
#include "formats/run_document.h"
#include "formats/shard_plan.h"
#include "formats/study_definition.h"
#include "model/random_source.h"
#include "model/series_model.h"
#include "requests/experiment_request.h"

// The jobs of the experiment, from their checked requests to what their documents need, as
// every face runs them.
namespace tesselo {

// Where a run or a study of the basis begins: the desktop program's model at start (with the
// researcher's letters and the bounds of one's own, when given), the dictionary as typed, and a
// random source with the seed.
struct ExperimentStart {
  SeriesModel model;
  DicTable dictionary;
  RandomSource random;
};
ExperimentStart Begin(const ExperimentBasis& basis);

// A run or a study that the experiment refused: the program's own message, the English advice
// with the values to change, and the memory that lacked when that was the reason.
struct ExperimentRefusal {
  std::string programMessage;
  FieldText advice;
  std::optional<MemoryShortfall> shortfall;
};

class ExperimentRefused : public std::runtime_error {
 public:
  explicit ExperimentRefused(ExperimentRefusal refusal);
  const ExperimentRefusal& Refusal() const { return refusal_; }

 private:
  ExperimentRefusal refusal_;
};

// Who watches a job: told of a run's or a study's progress, asked whether to stop, and where
// the estimation's diagnostic texts go (standard output when not given).
struct JobWatch {
  EstimationProgressReport runProgress;
  StudyProgressReport studyProgress;
  const StopFlag* stop = nullptr;
  DiagnosticSink diagnostics;
};

// A completed run: the model and the dictionary as the run left them, and what it found.
struct CompletedRun {
  ExperimentStart run;
  ExperimentOutcome outcome;
  CountMode count = CountMode::kKnown;
  std::uint32_t seed = 0;
  std::optional<formats::AlphabetRecord> alphabet{};  // the researcher's letters, when given

  formats::RunRecord Record() const { return {seed, count, run.model, outcome, alphabet}; }
};

// One press of "Create" with the request's first noise level and count mode. ExperimentRefused
// when the experiment refuses; WorkStopped when the watch's stop is requested.
CompletedRun RunJob(const RunRequest& request, const JobWatch& watch = {});

// The run's series generated and observed, with the same draws, and no word sought: the
// model's hidden sequence, noise and observation are the run's, its estimate empty.
// ExperimentRefused as RunJob.
CompletedRun SimulationJob(const RunRequest& request);

// A completed study, or shard of one: what it was, the shard (the whole study for none), and its
// rows.
struct CompletedStudy {
  formats::StudyDefinition definition;
  Shard shard;
  std::vector<StudyRow> rows;
  std::vector<TrialRow> trials{};  // when the request keeps them
};

// The study, or its shard; a shard given the study's `plan` starts at its own trials.
// ExperimentRefused when a trial refuses; WorkStopped when the watch's stop is requested.
CompletedStudy StudyJob(const StudyRequest& request, const JobWatch& watch = {},
                        const formats::ShardPlan* plan = nullptr);

// The plan that lets each of the request's shards start at its own trials. ExperimentRefused
// when a trial would refuse.
formats::ShardPlan PlanJob(const PlanRequest& request, const JobWatch& watch = {});

// The definition of the study that the request asks for, as its documents record it: with the
// model prepared as its first trial prepares it (which draws nothing).
formats::StudyDefinition DefinitionOf(const StudyRequest& request);

}  // namespace tesselo
