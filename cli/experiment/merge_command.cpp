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
    const formats::ShardResult study = MergeJob(files);
    const auto failed = Deliver(StudyReport(study.definition, study.rows, options.output.format),
                                options.output.file, out);
    if (!failed) return kCompleted;
    error << *failed << "\n";
  } catch (const RequestRefused& refused) {
    error << RefusalMessage(refused.Refused()) << "\n";
  }
  return kBadCommandLine;
}

}  // namespace tesselo::cli
