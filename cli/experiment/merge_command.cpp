#include "cli/experiment/merge_command.h"

#include <string>
#include <variant>
#include <vector>

#include "cli/common/output_file.h"
#include "cli/experiment/experiment_command.h"
#include "cli/experiment/options.h"
#include "cli/experiment/study_report.h"
#include "formats/shard_merge.h"
#include "formats/whole_file.h"

namespace tesselo::cli {
namespace {

using formats::ShardResult;

// A merge that cannot be done; the text names the file and the problem.
struct MergeRefused {
  std::string message;
};

ShardResult ReadShard(const std::string& path) {
  try {
    return formats::ReadShardDocument(formats::ParseDocument(formats::ReadWholeFile(path)));
  } catch (const formats::FormatError& bad) {
    throw MergeRefused{formats::InFile(bad, path).Message()};
  }
}

// The study that the files' shard results add up to.
ShardResult Merge(const std::vector<std::string>& files) {
  std::vector<formats::NamedShard> shards;
  for (const std::string& path : files) shards.push_back({path, ReadShard(path)});
  try {
    return formats::MergeShards(shards);
  } catch (const formats::MergeRefusal& refused) {
    throw MergeRefused{refused.what()};
  }
}

}  // namespace

int RunMergeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
  std::variant<MergeOptions, EarlyExit> parsed = ParseMergeOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
  const MergeOptions& options = std::get<MergeOptions>(parsed);
  try {
    const ShardResult study = Merge(options.files);
    const auto failed = Deliver(StudyReport(study.definition, study.rows, options.output.format),
                                options.output.file, out);
    if (!failed) return kCompleted;
    error << *failed << "\n";
  } catch (const MergeRefused& refused) {
    error << refused.message << "\n";
  }
  return kBadCommandLine;
}

}  // namespace tesselo::cli
