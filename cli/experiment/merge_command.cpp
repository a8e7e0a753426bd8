#include "cli/experiment/merge_command.h"

#include <string>
#include <variant>
#include <vector>

#include "cli/common/output_file.h"
#include "cli/experiment/experiment_command.h"
#include "cli/experiment/options.h"
#include "cli/experiment/report.h"
#include "cli/experiment/shard_file.h"

namespace tesselo::cli {
namespace {

// A merge that cannot be done; the text names the file and the problem.
struct MergeRefused {
  std::string message;
};

ShardResult ReadShard(const std::string& path) {
  try {
    return ShardFromJson(ParseDocument(ReadWholeFile(path)));
  } catch (const BadDocument& bad) {
    throw MergeRefused{path + ": " + bad.message};
  }
}

// What tells two studies apart: the seed, or the first entry of the definition that differs.
std::string Difference(const StudyDefinition& a, const StudyDefinition& b) {
  if (a.seed != b.seed)
    return "seed " + std::to_string(b.seed) + " where it is " + std::to_string(a.seed);
  const Json first = DefinitionJson(a);
  const Json other = DefinitionJson(b);
  for (const auto& [key, value] : first.items())
    if (other.at(key) != value) return "its \"" + key + "\" differs";
  return "its definition differs";
}

// The study that the shard results add up to: its definition and its rows.
ShardResult Merge(const std::vector<std::string>& files) {
  ShardResult study = ReadShard(files.front());
  const int count = study.shard.count;
  std::vector<const std::string*> holders(count, nullptr);
  holders[study.shard.index] = &files.front();
  for (std::size_t f = 1; f < files.size(); ++f) {
    const std::string& path = files[f];
    const ShardResult part = ReadShard(path);
    if (part.definition != study.definition)
      throw MergeRefused{path + ": a shard of another study than " + files.front() + " (" +
                         Difference(study.definition, part.definition) + ")"};
    if (part.shard.count != count)
      throw MergeRefused{path + ": shard " + std::to_string(part.shard.index) + " of " +
                         std::to_string(part.shard.count) + ", where " + files.front() +
                         " is a shard of " + std::to_string(count)};
    if (const std::string* holder = holders[part.shard.index])
      throw MergeRefused{path + ": shard " + std::to_string(part.shard.index) + " of " +
                         std::to_string(count) + " again (" + *holder + " holds it too)"};
    holders[part.shard.index] = &path;
    for (std::size_t r = 0; r < study.rows.size(); ++r) study.rows[r].sums += part.rows[r].sums;
  }
  std::vector<int> missing;
  for (int index = 0; index < count; ++index)
    if (!holders[index]) missing.push_back(index);
  if (!missing.empty())
    throw MergeRefused{"shard" + std::string(missing.size() > 1 ? "s " : " ") +
                       Joined(missing, ", ") + " of " + std::to_string(count) +
                       " missing: give the shard result of every I in --shard I/" +
                       std::to_string(count) + ", each once"};
  return study;
}

}  // namespace

int RunMergeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
  std::variant<MergeOptions, EarlyExit> parsed = ParseMergeOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) {
    out << exit->out;
    error << exit->error;
    return exit->status;
  }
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
