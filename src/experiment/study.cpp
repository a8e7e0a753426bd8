#include "experiment/study.h"

#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "estimation/find_word.h"
#include "estimation/memory_budget.h"
#include "estimation/tables.h"
#include "experiment/recognition.h"

namespace tesselo {
namespace {

// A trial on its way through the study: generated, then estimated, then counted.
struct TrialWork {
  Int64 index = 0;
  int level = 0;  // the noise level's place in the plan
  // The parameters, dictionary and pattern of the trial's level.
  std::shared_ptr<const SeriesModel> prepared;
  int M = 0;
  FragmentSequence hidden;
  Sequence noise;
  Sequence observable;
  std::vector<TrialFindings> findings;  // one per count mode
  std::vector<TrialRow> rows;           // one per count mode, when the plan keeps them
  std::uint32_t seedState = 0;          // the random source's state at the trial's start
  NoiseRatios ratios;
  ExperimentOutcome refused;  // a refusal met by this trial
};

// Where the walk of ShardStarts notes the random source's state: at the first trial of each
// block of `block` trials.
struct BlockStartNotes {
  Int64 block;
  std::vector<std::uint32_t> states;
};

// The study's trials, generated one after another on the model in the study's random stream,
// each level's generation checked against the memory budget of the estimating threads.
// Trials of other shards are jumped over when the plan has the blocks' starts, and otherwise
// only stepped through: their draws are taken, nothing is synthesised. With notes, every
// trial is stepped through.
class TrialStream {
 public:
  TrialStream(SeriesModel& model, DicTable& dictionary, RandomSource& random, SeriesPreset preset,
              const StudyPlan& plan, Int64 budget, BlockStartNotes* notes = nullptr)
      : model_(model),
        dictionary_(dictionary),
        random_(random),
        preset_(preset),
        plan_(plan),
        budget_(budget),
        notes_(notes) {}

  // The next trial of the shard; nothing after the last one, or after a refusal (which
  // travels with the trial that met it).
  std::optional<TrialWork> Next() {
    while (!stopped_ && next_ < plan_.TotalTrials()) {
      if (!plan_.blockStarts.empty() && !plan_.shard.Holds(next_)) {
        JumpToHeldBlock();
        continue;
      }
      if (notes_ && next_ % notes_->block == 0) notes_->states.push_back(random_.State());
      TrialWork work;
      work.seedState = random_.State();
      work.index = next_++;
      work.level = static_cast<int>(work.index / plan_.trials);
      const bool held = !notes_ && plan_.shard.Holds(work.index);
      if (!Generate(work, held) || held) return work;
    }
    return std::nullopt;
  }

 private:
  // Goes on at the first trial of the shard's next block, in the state the source has there.
  void JumpToHeldBlock() {
    const Shard& shard = plan_.shard;
    const Int64 block = next_ / shard.block;
    const Int64 held = block + (shard.index - block % shard.count + shard.count) % shard.count;
    next_ = std::min(held * shard.block, plan_.TotalTrials());
    if (next_ < plan_.TotalTrials())
      random_.Seed(plan_.blockStarts[static_cast<std::size_t>(held)]);
  }

  // Generates the trial, or only takes its draws when the shard does not hold it. Returns
  // false, with the refusal noted, when the trial cannot be generated.
  bool Generate(TrialWork& work, bool held) {
    std::optional<RefusalKind> refused;
    try {
      if (work.level != level_) refused = EnterLevel(work.level);
      if (!refused &&
          !(held ? model_.Generate(*model_.alphabet, random_) : model_.DrawLayout(random_)))
        refused = RefusalKind::kNoLayout;
    } catch (const EstimationMemoryError& error) {
      work.refused.memoryShortfall = error.Shortfall();
      refused = RefusalKind::kOutOfMemory;
    }
    if (refused) {
      work.refused.refusal = Refusal(*refused);
      stopped_ = true;
      return false;
    }
    if (!held) {
      SkipObservationDraws(model_.N, random_);
      return true;
    }
    model_.observable.MakeObservation(model_.NoiseDeviation(), model_.unobservable, model_.noise,
                                      random_);
    work.prepared = prepared_;
    work.M = model_.M;
    work.hidden = std::move(model_.unobservable);
    work.noise = std::move(model_.noise);
    work.observable = std::move(model_.observable);
    return true;
  }

  std::optional<RefusalKind> EnterLevel(int level) {
    level_ = level;
    ExperimentOutcome outcome;
    const auto refused =
        PrepareExperiment(model_, dictionary_, plan_.noiseLevels[level], preset_, outcome);
    if (refused) return refused;
    CheckMemoryBudget(GenerationBytes(model_), budget_);
    prepared_ = std::make_shared<SeriesModel>(ParametersAndWords(model_));
    return std::nullopt;
  }

  SeriesModel& model_;
  DicTable& dictionary_;
  RandomSource& random_;
  SeriesPreset preset_;
  const StudyPlan& plan_;
  Int64 budget_;
  BlockStartNotes* notes_;
  Int64 next_ = 0;
  int level_ = -1;
  bool stopped_ = false;
  std::shared_ptr<const SeriesModel> prepared_;
};

// Estimates a trial's observation once per count mode, on a model of its own.
void Estimate(TrialWork& work, const StudyPlan& plan, const Alphabet& alphabet,
              const EstimationSettings& settings) {
  if (work.refused.refusal) return;
  const auto m = std::make_unique<SeriesModel>(ParametersAndWords(*work.prepared));
  m->M = work.M;
  m->observable = std::move(work.observable);
  try {
    for (const CountMode known : plan.countModes) {
      SeriesModel::WordCosts costs;
      const int found = FindWord(*m, alphabet, known, plan.keepTrials ? &costs : nullptr, settings);
      work.findings.push_back(CompareLayouts(work.hidden, m->estimation, found == m->PatNum));
      if (plan.keepTrials)
        work.rows.push_back({work.index, plan.noiseLevels[work.level], known, m->PatNum, found,
                             m->estimation.count, work.findings.back(), MarginOf(RankWords(costs)),
                             work.seedState});
    }
  } catch (const EstimationMemoryError& error) {
    work.refused.refusal = Refusal(RefusalKind::kOutOfMemory);
    work.refused.memoryShortfall = error.Shortfall();
  }
  work.ratios = NoiseToSignal(work.hidden, work.noise, m->N, m->q);
}

// Ends the study with the refusal of the first trial, in order, that met one.
struct StudyStopped {
  ExperimentOutcome refused;
};

// Adds the trials up, in order, into their rows.
class Tally {
 public:
  Tally(const StudyPlan& plan, const StudyProgressReport& progress)
      : plan_(plan),
        progress_(progress),
        total_(plan.ShardTrials() * static_cast<Int64>(plan.countModes.size())),
        rows_(EmptyRows(plan.noiseLevels, plan.countModes)) {}

  void Count(TrialWork& work) {
    if (work.refused.refusal) throw StudyStopped{std::move(work.refused)};
    const std::size_t modes = plan_.countModes.size();
    const std::span<StudyRow> level(rows_.data() + work.level * modes, modes);
    for (std::size_t mode = 0; mode < modes; ++mode) {
      level[mode].sums.Add(work.findings[mode], work.ratios);
      ++done_;
      if (progress_) progress_({done_, total_, level});
    }
    trials_.insert(trials_.end(), work.rows.begin(), work.rows.end());
  }

  std::vector<StudyRow> TakeRows() { return std::move(rows_); }
  std::vector<TrialRow> TakeTrials() { return std::move(trials_); }

 private:
  const StudyPlan& plan_;
  const StudyProgressReport& progress_;
  Int64 total_;
  Int64 done_ = 0;
  std::vector<StudyRow> rows_;
  std::vector<TrialRow> trials_;
};

// A shortfall of one thread's share, stated for all threads against the whole budget.
void StateForAllThreads(std::optional<MemoryShortfall>& shortfall, int jobs, Int64 budget) {
  if (!shortfall || jobs <= 1) return;
  shortfall->needed = TableBytes({jobs}, shortfall->needed);
  shortfall->limit = budget;
}

// The number of blocks of `block` trials in the study, the last one maybe shorter.
Int64 BlockCount(const StudyPlan& plan, Int64 block) {
  return (plan.TotalTrials() + block - 1) / block;
}

}  // namespace

Int64 BlockForShards(Int64 totalTrials, int shards) {
  constexpr Int64 kBlocksPerShard = 16;
  return std::max<Int64>(1, totalTrials / (kBlocksPerShard * std::max(shards, 1)));
}

std::vector<StudyRow> EmptyRows(const std::vector<double>& noiseLevels,
                                const std::vector<CountMode>& countModes) {
  std::vector<StudyRow> rows;
  for (const double noiseLevel : noiseLevels)
    for (const CountMode count : countModes) rows.push_back({noiseLevel, count, {}});
  return rows;
}

StudyOutcome RunStudy(SeriesModel& model, DicTable& dictionary, RandomSource& random,
                      SeriesPreset preset, const StudyPlan& plan,
                      const StudyProgressReport& progress) {
  const int jobs = std::max(plan.jobs, 1);
  const Int64 budget = EstimationMemoryBudget(plan.memoryLimit);
  // The budget shared out equally among the threads at work.
  EstimationSettings settings;
  settings.memoryLimit = jobs > 1 ? std::optional(budget / jobs) : plan.memoryLimit;
  settings.diagnostics = plan.diagnostics;
  // Threads beyond the machine's cores only when asked for.
  const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                    std::max(jobs, tbb::info::default_concurrency()));
  tbb::task_arena arena(jobs);

  if (!plan.blockStarts.empty() &&
      plan.blockStarts.size() != static_cast<std::size_t>(BlockCount(plan, plan.shard.block)))
    throw std::invalid_argument("a study's block starts are not one per block");
  const Alphabet& alphabet = *model.alphabet;
  TrialStream stream(model, dictionary, random, preset, plan, jobs > 1 ? budget / jobs : budget);
  Tally tally(plan, progress);
  StudyOutcome outcome;
  // A stop ends the stream of trials; those on their way are estimated and counted, so that
  // the pipeline ends as it ends at the last trial, with nothing left in it.
  bool stopRequested = false;
  try {
    arena.execute([&] {
      tbb::parallel_pipeline(
          2 * static_cast<std::size_t>(jobs),
          tbb::make_filter<void, TrialWork>(tbb::filter_mode::serial_in_order,
                                            [&](tbb::flow_control& control) {
                                              stopRequested = plan.stop && plan.stop->Requested();
                                              std::optional<TrialWork> work =
                                                  stopRequested ? std::nullopt : stream.Next();
                                              if (!work) control.stop();
                                              return work ? std::move(*work) : TrialWork{};
                                            }) &
              tbb::make_filter<TrialWork, TrialWork>(tbb::filter_mode::parallel,
                                                     [&](TrialWork work) {
                                                       Estimate(work, plan, alphabet, settings);
                                                       return work;
                                                     }) &
              tbb::make_filter<TrialWork, void>(tbb::filter_mode::serial_in_order,
                                                [&](TrialWork work) { tally.Count(work); }));
    });
  } catch (StudyStopped& stopped) {
    outcome.refused = std::move(stopped.refused);
    StateForAllThreads(outcome.refused.memoryShortfall, jobs, budget);
    return outcome;
  }
  if (stopRequested) throw WorkStopped();
  outcome.rows = tally.TakeRows();
  outcome.trials = tally.TakeTrials();
  return outcome;
}

ShardStartsOutcome ShardStarts(SeriesModel& model, DicTable& dictionary, RandomSource& random,
                               SeriesPreset preset, const StudyPlan& plan, Int64 block) {
  StudyPlan walked = plan;
  walked.shard = {};
  walked.blockStarts = {};
  BlockStartNotes notes{block, {}};
  notes.states.reserve(static_cast<std::size_t>(BlockCount(plan, block)));
  TrialStream stream(model, dictionary, random, preset, walked,
                     EstimationMemoryBudget(plan.memoryLimit), &notes);
  ShardStartsOutcome outcome;
  if (std::optional<TrialWork> refused = stream.Next()) {
    outcome.refused = std::move(refused->refused);
    return outcome;
  }
  outcome.blockStarts = std::move(notes.states);
  return outcome;
}

}  // namespace tesselo
