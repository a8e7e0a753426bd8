#include "cli/experiment/experiment_command.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/common/output_file.h"
#include "cli/common/progress_line.h"
#include "cli/experiment/merge_command.h"
#include "cli/experiment/options.h"
#include "cli/experiment/report.h"
#include "cli/experiment/study_report.h"
#include "estimation/memory_budget.h"
#include "experiment/experiment_request.h"
#include "experiment/experiment_run.h"
#include "experiment/refusal_advice.h"
#include "formats/run_document.h"
#include "formats/shard_document.h"
#include "formats/shard_plan.h"
#include "formats/whole_file.h"

namespace tesselo::cli {
namespace {

// A run that the experiment refused: its message, then what to do, end the command.
struct Refused {
  std::string message;
  std::string advice;
};

Refused RefusalOf(const ExperimentOutcome& outcome, const DicTable& dictionary,
                  const ExperimentOptions& options, int jobs) {
  return {std::string(outcome.refusal->message),
          RefusalAdvice({outcome, dictionary, Model(), options.memoryLimit, jobs})};
}

// One press of "Create", with the estimation's progress on `terminal` when given and long.
std::string SingleRunReport(DicTable& dictionary, const ExperimentOptions& options,
                            std::ostream* terminal) {
  const ExperimentRequest& request = options.request;
  const CountMode known = request.countModes.front();
  const ExperimentOutcome outcome = [&] {
    EstimationProgressLine line(terminal);
    return RunExperiment(dictionary, known, request.noiseLevels.front(), request.paramsChoice,
                         request.jobs, line.Report());
  }();
  if (outcome.refusal) throw RefusalOf(outcome, dictionary, options, 1);
  const formats::RunRecord run{request.seed, known, Model(), outcome};
  if (options.output.format == OutputFormat::kJson) return formats::RunDocumentText(run);
  std::ostringstream text;
  PrintRun(text, run);
  return text.str();
}

// A plan that this shard cannot start from: what is wrong with it.
struct BadPlan {
  std::string message;
};

// The definition of the study that `request` asks for, as the study records it: with the
// model prepared as its first trial prepares it (which draws nothing).
formats::StudyDefinition DefinitionBeforeRunning(const ExperimentRequest& request,
                                                 const DicTable& dictionary) {
  DicTable prepared = dictionary;
  ExperimentOutcome ignored;
  PrepareExperiment(Model(), prepared, request.noiseLevels.front(), request.paramsChoice, ignored);
  return formats::DefinitionOf(request, prepared.PatNum);
}

// The plan in `path`, made for the study and the shards that `options` ask for.
formats::ShardPlan PlanFor(const std::string& path, const ExperimentOptions& options,
                           const DicTable& dictionary) {
  formats::ShardPlan plan;
  try {
    plan = formats::ReadShardPlan(formats::ParseDocument(formats::ReadWholeFile(path)));
  } catch (const formats::FormatError& bad) {
    throw BadPlan{formats::InFile(bad, path).Message()};
  }
  const int shards = options.request.shard->count;
  if (plan.shards != shards)
    throw BadPlan{path + ": a plan for " + std::to_string(plan.shards) +
                  " shards, where --shard asks for shard " +
                  std::to_string(options.request.shard->index) + " of " + std::to_string(shards)};
  if (plan.definition != DefinitionBeforeRunning(options.request, dictionary))
    throw BadPlan{path +
                  ": a plan for another study (made with other options, or by another "
                  "version of tesselo-experiment): make it again with --plan-shards " +
                  std::to_string(shards) + " and this study's options"};
  return plan;
}

// The plan that lets each of `shards` shards start at its own trials.
std::string PlanOutput(DicTable& dictionary, const ExperimentOptions& options, int shards) {
  const ExperimentRequest& request = options.request;
  const StudyPlan plan = request.Plan();
  const Int64 block = BlockForShards(plan.TotalTrials(), shards);
  ShardStartsOutcome walked = ShardStarts(Model(), dictionary, request.paramsChoice, plan, block);
  if (walked.refused.refusal) throw RefusalOf(walked.refused, dictionary, options, 1);
  return formats::ShardPlanText({formats::DefinitionOf(request, dictionary.PatNum), shards, block,
                                 std::move(walked.blockStarts)});
}

// Trials after trials, as presses of "Create" one after another, with the progress on
// `terminal` when given; the rows, or a shard's sums, in the chosen format. A shard with
// `shardPlan` starts at its own trials.
std::string StudyOutput(DicTable& dictionary, const ExperimentOptions& options,
                        const formats::ShardPlan* shardPlan, std::ostream* terminal) {
  const ExperimentRequest& request = options.request;
  StudyPlan plan = request.Plan();
  if (shardPlan) {
    plan.shard.block = shardPlan->block;
    plan.blockStarts = shardPlan->blockStarts;
  }
  std::optional<ProgressLine> progress;
  if (terminal) progress.emplace(*terminal);
  const StudyOutcome study =
      RunStudy(Model(), dictionary, request.paramsChoice, plan, [&](const StudyProgress& p) {
        if (progress) progress->Show("runs", p.done, p.total, ProgressDetail(p.level));
      });
  if (progress) progress->Clear();
  if (study.refused.refusal) throw RefusalOf(study.refused, dictionary, options, plan.jobs);
  const formats::StudyDefinition definition = formats::DefinitionOf(request, dictionary.PatNum);
  if (request.shard) return formats::ShardDocumentText({definition, plan.shard, study.rows});
  return StudyReport(definition, study.rows, options.output.format);
}

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error,
               bool showProgress) {
  if (argc > 1 && std::string_view(argv[1]) == "merge")
    return RunMergeCommand(argc, argv, out, error);
  std::variant<ExperimentOptions, EarlyExit> parsed = ParseExperimentOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
  ExperimentOptions& options = std::get<ExperimentOptions>(parsed);
  if (options.output.file) {
    if (const auto why = formats::WhyNotWritable(*options.output.file)) {
      error << "--output " << *why << "\n";
      return kBadCommandLine;
    }
  }
  const ScopedDiagnosticSink diagnostics = DiagnosticsTo(error);
  const ScopedMemoryLimit memoryLimit(options.memoryLimit);

  std::variant<DicTable, ParameterRefusal> begun = BeginRequest(options.request);
  if (const ParameterRefusal* refused = std::get_if<ParameterRefusal>(&begun)) {
    error << refused->message << "\n--custom: " << refused->condition << "\n";
    return kBadCommandLine;
  }
  DicTable& dictionary = std::get<DicTable>(begun);

  std::string report;  // written out only once every run has completed
  std::ostream* terminal = showProgress && !options.output.quiet ? &error : nullptr;
  try {
    std::optional<formats::ShardPlan> shardPlan;
    if (options.planFile) shardPlan = PlanFor(*options.planFile, options, dictionary);
    if (options.planShards)
      report = PlanOutput(dictionary, options, *options.planShards);
    else if (options.IsStudy())
      report = StudyOutput(dictionary, options, shardPlan ? &*shardPlan : nullptr, terminal);
    else
      report = SingleRunReport(dictionary, options, terminal);
  } catch (const BadPlan& bad) {
    error << "--plan " << bad.message << "\n";
    return kBadCommandLine;
  } catch (const Refused& refused) {
    error << refused.message << "\n" << refused.advice << "\n";
    return kRunRefused;
  }
  if (const auto failed = Deliver(report, options.output.file, out)) {
    error << *failed << "\n";
    return kBadCommandLine;
  }
  return kCompleted;
}

}  // namespace

ScopedDiagnosticSink DiagnosticsTo(std::ostream& error) {
  return ScopedDiagnosticSink([&error](std::string_view text) { error << text; });
}

int RunExperimentCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error,
                         bool showProgress) {
  return Guarded("tesselo-experiment", error,
                 [&] { return RunCommand(argc, argv, out, error, showProgress); });
}

}  // namespace tesselo::cli
