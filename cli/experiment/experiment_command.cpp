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
#include "cli/experiment/refusal_advice.h"
#include "cli/experiment/report.h"
#include "cli/experiment/study_report.h"
#include "estimation/memory_budget.h"
#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "experiment/parameter_checks.h"
#include "experiment/start_state.h"
#include "formats/run_document.h"
#include "formats/shard_document.h"
#include "formats/whole_file.h"
#include "model/random_source.h"

namespace tesselo::cli {
namespace {

#ifndef TESSELO_VERSION
#define TESSELO_VERSION "unknown"
#endif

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

// The dictionary as typed into the desktop program: each word finished, then the pattern
// chosen by its number (a number with no word is kept, and the run refuses it). Without
// --pattern, a single word is the pattern, as "Create" makes it.
DicTable TypedDictionary(const ExperimentOptions& options) {
  DicTable dictionary;
  for (const std::vector<int>& word : options.words) dictionary.AddWord(word);
  if (options.pattern)
    dictionary.ChoosePattern(*options.pattern);
  else
    dictionary.DefaultSinglePattern();
  return dictionary;
}

// One press of "Create", with the estimation's progress on `terminal` when given and long.
std::string SingleRunReport(DicTable& dictionary, const ExperimentOptions& options,
                            std::ostream* terminal) {
  const CountMode known = options.countModes.front();
  const ExperimentOutcome outcome = [&] {
    EstimationProgressLine line(terminal);
    return RunExperiment(dictionary, known, options.noiseLevels.front(), options.paramsChoice,
                         options.jobs, line.Report());
  }();
  if (outcome.refusal) throw RefusalOf(outcome, dictionary, options, 1);
  const formats::RunRecord run{options.seed, known, Model(), outcome};
  if (options.output.format == OutputFormat::kJson) return formats::RunDocumentText(run);
  std::ostringstream text;
  PrintRun(text, run);
  return text.str();
}

formats::StudyDefinition DefinitionOf(const ExperimentOptions& options,
                                      const DicTable& dictionary) {
  return {"tesselo-experiment", TESSELO_VERSION,
          options.seed,         formats::ParametersRecord::Of(Model()),
          options.countModes,   options.noiseLevels,
          options.trials,       options.words,
          dictionary.PatNum};
}

// Trials after trials, as presses of "Create" one after another, with the progress on
// `terminal` when given; the rows, or a shard's sums, in the chosen format.
std::string StudyOutput(DicTable& dictionary, const ExperimentOptions& options,
                        std::ostream* terminal) {
  const StudyPlan plan{options.noiseLevels, options.countModes, options.trials, options.jobs,
                       options.shard.value_or(Shard{})};
  std::optional<ProgressLine> progress;
  if (terminal) progress.emplace(*terminal);
  const StudyOutcome study =
      RunStudy(Model(), dictionary, options.paramsChoice, plan, [&](const StudyProgress& p) {
        if (progress) progress->Show("runs", p.done, p.total, ProgressDetail(p.row));
      });
  if (progress) progress->Clear();
  if (study.refused.refusal) throw RefusalOf(study.refused, dictionary, options, plan.jobs);
  const formats::StudyDefinition definition = DefinitionOf(options, dictionary);
  if (options.shard) return formats::ShardDocumentText({definition, *options.shard, study.rows});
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

  ResetToStartState(Model());
  DicTable dictionary = TypedDictionary(options);
  if (options.custom) {
    const auto refused =
        ExplainSeriesParameters(*options.custom, Model().A_minus, Model().q, dictionary.PatLen);
    if (refused) {
      error << refused->message << "\n--custom: " << refused->condition << "\n";
      return kBadCommandLine;
    }
    StoreSeriesParameters(Model(), *options.custom);
    options.paramsChoice = SeriesPreset::kAnother;
  }
  random_source::Seed(options.seed);

  std::string report;  // written out only once every run has completed
  std::ostream* terminal = showProgress && !options.output.quiet ? &error : nullptr;
  try {
    report = options.IsStudy() ? StudyOutput(dictionary, options, terminal)
                               : SingleRunReport(dictionary, options, terminal);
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
