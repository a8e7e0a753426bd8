/*
 * Turns checked run, study and plan requests into finished work. Begin builds a model, the typed
 * dictionary and a seeded random source from the basis, and each job hands them to the
 * experiment's run, study or shard-start code. A refusal found in an outcome becomes an
 * ExperimentRefused carrying the experiment's message, the advice and any memory shortfall. The
 * watch supplies progress, stop and diagnostics. DefinitionOf builds its own start, so recording a
 * definition never touches the random source a job draws from.
 */
#include "requests/experiment_jobs.h"

#include <utility>

#include "experiment/experiment_run.h"
#include "experiment/refusal_advice.h"
#include "experiment/start_state.h"
#include "version.h"

namespace tesselo {
namespace {

// The refusal of a run or a study whose threads shared the memory `jobs` ways.
ExperimentRefused RefusedBy(const ExperimentOutcome& outcome, const ExperimentStart& start,
                            const ExperimentBasis& basis, int jobs) {
  // The advice also learns whether a memory limit was set and how many jobs shared the memory.
  return ExperimentRefused(
      {std::string(outcome.refusal->message),
       RefusalAdvice({outcome, start.dictionary, start.model, basis.memoryLimit.has_value(), jobs}),
       outcome.memoryShortfall});
}

// Progress is not part of the plan; StudyJob passes the watch's study progress to RunStudy itself.
StudyPlan WatchedPlan(const StudyRequest& request, const JobWatch& watch) {
  StudyPlan plan = request.Plan();
  plan.stop = watch.stop;
  plan.diagnostics = watch.diagnostics;
  return plan;
}

}  // namespace

ExperimentRefused::ExperimentRefused(ExperimentRefusal refusal)
    : std::runtime_error(refusal.programMessage), refusal_(std::move(refusal)) {}

ExperimentStart Begin(const ExperimentBasis& basis) {
  ExperimentStart start{{}, TypedDictionary(basis.words, basis.pattern), RandomSource(basis.seed)};
  // The start state comes first; letters and bounds of one's own are applied to it afterwards,
  // letters before bounds.
  ResetToStartState(start.model);
  if (basis.alphabet) formats::UseAlphabet(*basis.alphabet, *start.model.alphabet);
  if (basis.custom) StoreSeriesParameters(start.model, *basis.custom);
  return start;
}

namespace {

CompletedRun Ran(const RunRequest& request, const JobWatch& watch, bool estimate) {
  const ExperimentBasis& basis = request.basis;
  // Only the first count mode and the first noise level are used; ReadRunRequest refuses more than
  // one of either.
  CompletedRun completed{Begin(basis), {}, basis.countModes.front(), basis.seed, basis.alphabet};
  EstimationSettings estimation;
  estimation.workers = basis.threads;
  estimation.memoryLimit = basis.memoryLimit;
  estimation.progress = watch.runProgress;
  estimation.stop = watch.stop;
  estimation.diagnostics = watch.diagnostics;
  ExperimentStart& run = completed.run;
  completed.outcome = RunExperiment(
      run.model, run.dictionary, run.random,
      {completed.count, basis.noiseLevels.front(), basis.preset, estimate}, estimation);
  if (completed.outcome.refusal) throw RefusedBy(completed.outcome, run, basis, 1);
  return completed;
}

}  // namespace

CompletedRun RunJob(const RunRequest& request, const JobWatch& watch) {
  return Ran(request, watch, true);
}

// No watch means no progress and no stop; with estimation off, no word is sought.
CompletedRun SimulationJob(const RunRequest& request) { return Ran(request, {}, false); }

CompletedStudy StudyJob(const StudyRequest& request, const JobWatch& watch,
                        const formats::ShardPlan* shardPlan) {
  StudyPlan plan = WatchedPlan(request, watch);
  if (shardPlan) {
    // The block size and block starts taken from the plan let this shard start at its own trials.
    plan.shard.block = shardPlan->block;
    plan.blockStarts = shardPlan->blockStarts;
  }
  ExperimentStart start = Begin(request.basis);
  StudyOutcome study = RunStudy(start.model, start.dictionary, start.random, request.basis.preset,
                                plan, watch.studyProgress);
  // A study's advice counts the plan's jobs, which shared the memory.
  if (study.refused.refusal) throw RefusedBy(study.refused, start, request.basis, plan.jobs);
  return {DefinitionOf(request), plan.shard, std::move(study.rows), std::move(study.trials)};
}

formats::ShardPlan PlanJob(const PlanRequest& request, const JobWatch& watch) {
  const StudyPlan plan = WatchedPlan(request.study, watch);
  const Int64 block = BlockForShards(plan.TotalTrials(), request.shards);
  ExperimentStart start = Begin(request.study.basis);
  ShardStartsOutcome walked = ShardStarts(start.model, start.dictionary, start.random,
                                          request.study.basis.preset, plan, block);
  if (walked.refused.refusal) throw RefusedBy(walked.refused, start, request.study.basis, 1);
  return {DefinitionOf(request.study), request.shards, block, std::move(walked.blockStarts)};
}

formats::StudyDefinition DefinitionOf(const StudyRequest& request) {
  const ExperimentBasis& basis = request.basis;
  ExperimentStart start = Begin(basis);
  // The outcome is discarded; only the prepared model and the dictionary's pattern number are
  // recorded.
  ExperimentOutcome ignored;
  PrepareExperiment(start.model, start.dictionary, basis.noiseLevels.front(), basis.preset,
                    ignored);
  return {"tesselo-experiment",
          kVersion,
          basis.seed,
          formats::ParametersRecord::Of(start.model),
          basis.countModes,
          basis.noiseLevels,
          request.trials,
          basis.words,
          start.dictionary.PatNum,
          basis.alphabet};
}

}  // namespace tesselo
