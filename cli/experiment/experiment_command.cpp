/*
 * Runs the tesselo-experiment command. A first argument "merge" goes to the merge command.
 * Otherwise the parsed options pick one of three jobs (a shard plan, a study or a single run), and
 * Report builds that job's report whole in memory. StudyOutput may first load and check a shard
 * plan, and it shows progress on the terminal when one is given. RunCommand delivers the report
 * only after the job has finished, and it maps each failure it catches to an exit status:
 * kBadCommandLine for a bad plan, undelivered trials or unwritable output, and kRunRefused for a
 * refused experiment.
 */
#include "cli/experiment/experiment_command.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "cli/common/option_spelling.h"
#include "cli/common/output_file.h"
#include "cli/common/progress_line.h"
#include "cli/experiment/merge_command.h"
#include "cli/experiment/options.h"
#include "cli/experiment/report.h"
#include "cli/experiment/study_report.h"
#include "formats/shard_document.h"
#include "formats/shard_plan.h"
#include "formats/whole_file.h"
#include "requests/experiment_jobs.h"

namespace tesselo::cli {
namespace {

// One press of "Create", with the estimation's progress on `terminal` when given and long.
std::string RunReport(const RunRequest& request, const ExperimentOptions& options,
                      std::ostream* terminal, const DiagnosticSink& diagnostics) {
  // The lambda limits the progress line's lifetime to the RunJob call, so it ends before the
  // report is formatted.
  const CompletedRun run = [&] {
    EstimationProgressLine line(terminal);
    return RunJob(request, {line.Report(), {}, nullptr, diagnostics});
  }();
  // CSV never reaches this function, because Interpret turns any CSV request into a study; the
  // other case is therefore plain text.
  if (options.output.format == OutputFormat::kJson) return formats::RunDocumentText(run.Record());
  std::ostringstream text;
  PrintRun(text, run.Record());
  return text.str();
}

// A plan that this shard cannot start from: what is wrong with it.
struct BadPlan {
  std::string message;
};

// The plan in `path`, made for the study and the shards that `request` asks for.
formats::ShardPlan PlanFor(const std::string& path, const StudyRequest& request) {
  // The plan is declared before the try so that any read or parse error can be rethrown as BadPlan
  // with the file's path attached.
  formats::ShardPlan plan;
  try {
    plan = formats::ReadShardPlan(formats::ParseDocument(formats::ReadWholeFile(path)));
  } catch (const formats::FormatError& bad) {
    throw BadPlan{formats::InFile(bad, path).Message()};
  }
  // Dereferencing request.shard relies on --plan needing --shard on the command line.
  const int shards = request.shard->count;
  // A plan made for 8 shards is refused when the command asks for shard 3/64, since its blocks of
  // trials would not match.
  if (plan.shards != shards)
    throw BadPlan{path + ": a plan for " + std::to_string(plan.shards) +
                  " shards, where --shard asks for shard " + std::to_string(request.shard->index) +
                  " of " + std::to_string(shards)};
  // The defaulted equality compares the whole definition, including program version, seed, noise
  // levels and words, so a plan from any other study or version is refused.
  if (plan.definition != DefinitionOf(request))
    throw BadPlan{path +
                  ": a plan for another study (made with other options, or by another "
                  "version of tesselo-experiment): make it again with --plan-shards " +
                  std::to_string(shards) + " and this study's options"};
  return plan;
}

// Trials after trials, as presses of "Create" one after another, with the progress on
// `terminal` when given; the rows, or a shard's sums, in the chosen format. A shard with
// `shardPlan` starts at its own trials.
std::string StudyOutput(const StudyRequest& request, const ExperimentOptions& options,
                        std::ostream* terminal, const DiagnosticSink& diagnostics) {
  std::optional<formats::ShardPlan> shardPlan;
  if (options.planFile) shardPlan = PlanFor(*options.planFile, request);
  std::optional<ProgressLine> progress;
  if (terminal) progress.emplace(*terminal);
  // The callback captures `progress` by reference, which holds because StudyJob calls it only
  // before it returns.
  JobWatch watch;
  watch.diagnostics = diagnostics;
  watch.studyProgress = [&](const StudyProgress& p) {
    if (progress) progress->Show("runs", p.done, p.total, ProgressDetail(p.level));
  };
  const CompletedStudy study = StudyJob(request, watch, shardPlan ? &*shardPlan : nullptr);
  // The line is cleared before the report is produced, so later messages on the terminal start on
  // a clean line.
  if (progress) progress->Clear();
  // A shard writes its sums as a shard document and never a trials file, since --trials-csv
  // excludes --shard.
  if (request.shard)
    return formats::ShardDocumentText({study.definition, study.shard, study.rows, study.trials});
  // The trials file is written before the report is returned, so a failure here throws
  // UndeliveredTrials and nothing reaches `out`.
  DeliverTrials(study.definition, study.trials, options.output.trialsFile);
  return StudyReport(study.definition, study.rows, options.output.format);
}

// The report of the job the options ask for.
std::string Report(const ExperimentOptions& options, std::ostream* terminal,
                   const DiagnosticSink& diagnostics) {
  if (const auto* plan = std::get_if<PlanRequest>(&options.request))
    return formats::ShardPlanText(PlanJob(*plan, {{}, {}, nullptr, diagnostics}));
  if (const auto* study = std::get_if<StudyRequest>(&options.request))
    return StudyOutput(*study, options, terminal, diagnostics);
  // The variant has three alternatives, so after the two checks above only a RunRequest remains.
  return RunReport(std::get<RunRequest>(options.request), options, terminal, diagnostics);
}

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error,
               bool showProgress) {
  // "merge" is recognised before any parsing, so the merge subcommand keeps its own option set.
  if (argc > 1 && std::string_view(argv[1]) == "merge")
    return RunMergeCommand(argc, argv, out, error);
  std::variant<ExperimentOptions, EarlyExit> parsed = ParseExperimentOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
  const ExperimentOptions& options = std::get<ExperimentOptions>(parsed);
  // The output is checked before running, so a long study does not fail at the very end on a file
  // it cannot write.
  if (const auto why = UnwritableOutput(options.output)) {
    error << *why << "\n";
    return kBadCommandLine;
  }
  std::string report;  // written out only once every run has completed
  // Progress goes to `error` only when the caller allows it (main passes whether standard error is
  // a terminal) and --quiet was not given.
  std::ostream* terminal = showProgress && !options.output.quiet ? &error : nullptr;
  try {
    report = Report(options, terminal, DiagnosticsTo(error));
  } catch (const BadPlan& bad) {
    error << "--plan " << bad.message << "\n";
    return kBadCommandLine;
  } catch (const UndeliveredTrials& failed) {
    error << failed.message << "\n";
    return kBadCommandLine;
  } catch (const ExperimentRefused& refused) {
    error << refused.Refusal().programMessage << "\n" << Spelled(refused.Refusal().advice) << "\n";
    return kRunRefused;
  }
  // Deliver returns a message only on failure; the report is written whole or not at all.
  if (const auto failed = Deliver(report, options.output.file, out)) {
    error << *failed << "\n";
    return kBadCommandLine;
  }
  return kCompleted;
}

}  // namespace

// The sink holds `error` by reference, so it must not outlive that stream.
DiagnosticSink DiagnosticsTo(std::ostream& error) {
  return [&error](std::string_view text) { error << text; };
}

int RunExperimentCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error,
                         bool showProgress) {
  return Guarded("tesselo-experiment", error,
                 [&] { return RunCommand(argc, argv, out, error, showProgress); });
}

}  // namespace tesselo::cli
