/*
 * Runs the merge subcommand. It parses the subcommand's options and checks that the output can be
 * written, then merges the named shard files into one study result. It writes the trial rows and
 * then the report in the chosen format. Refused requests, undelivered trials and failed delivery
 * all end at kBadCommandLine.
 */
#include "cli/experiment/merge_command.h"

#include <string>
#include <variant>
#include <vector>

#include "cli/common/option_spelling.h"
#include "cli/common/output_file.h"
#include "cli/experiment/experiment_command.h"
#include "cli/experiment/options.h"
#include "cli/experiment/study_report.h"
#include "requests/merge_request.h"

namespace tesselo::cli {

int RunMergeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
  std::variant<MergeOptions, EarlyExit> parsed = ParseMergeOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
  const MergeOptions& options = std::get<MergeOptions>(parsed);
  try {
    std::vector<ShardSource> files;
    for (const std::string& path : options.files) files.push_back({path, std::nullopt});
    // This check comes before the merge, so unusable output is reported without reading the
    // shards.
    if (const auto why = UnwritableOutput(options.output)) {
      error << *why << "\n";
      return kBadCommandLine;
    }
    const formats::ShardResult study = MergeJob(files);
    // Shards carry trial rows only when run with --keep-trials; asking for a trials file without
    // them is refused before anything is written.
    if (options.output.trialsFile && study.trials.empty()) {
      error << "--trials-csv: the shard results hold no trial rows: run each shard with "
               "--keep-trials\n";
      return kBadCommandLine;
    }
    const std::string report = StudyReport(study.definition, study.rows, options.output.format);
    // Trials go out before the report, so a failure writing them throws before `out` receives
    // anything.
    DeliverTrials(study.definition, study.trials, options.output.trialsFile);
    const auto failed = Deliver(report, options.output.file, out);
    if (!failed) return kCompleted;
    error << *failed << "\n";
  } catch (const RequestRefused& refused) {
    error << RefusalMessage(refused.Refused()) << "\n";
  } catch (const UndeliveredTrials& failed) {
    error << failed.message << "\n";
  }
  // Every path that has not returned kCompleted (a refusal, undelivered trials or a failed
  // delivery) ends here.
  return kBadCommandLine;
}

}  // namespace tesselo::cli
