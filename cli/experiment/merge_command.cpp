#include "cli/experiment/merge_command.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "cli/common/output_file.h"
#include "cli/common/report_text.h"
#include "cli/experiment/experiment_command.h"
#include "cli/experiment/options.h"
#include "cli/experiment/study_report.h"
#include "formats/number_text.h"
#include "formats/shard_document.h"
#include "formats/whole_file.h"

namespace tesselo::cli {
namespace {

using formats::ShardResult;
using formats::StudyDefinition;

// How many missing shards the refusal names before it only counts the rest.
constexpr Int64 kMostNamedMissing = 5;
constexpr Int64 kNamedBeforeTheCount = 3;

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

// What tells two studies apart: the seed, or the first entry of the definition that differs.
std::string Difference(const StudyDefinition& a, const StudyDefinition& b) {
  if (a.seed != b.seed)
    return "seed " + std::to_string(b.seed) + " where it is " + std::to_string(a.seed);
  const formats::Json first = formats::DefinitionJson(a);
  const formats::Json other = formats::DefinitionJson(b);
  for (const auto& [key, value] : first.items())
    if (other.at(key) != value) return "its \"" + key + "\" differs";
  return "its definition differs";
}

// The shards of `count` that no file holds: "shard 2", "shards 0, 2", or, with many, the first
// few and how many more ("shards 1, 2, 3 and 2,147,483,643 more"). Its work and memory grow
// with the files given, not with the count.
std::string MissingShards(const std::map<int, const std::string*>& holders, int count) {
  const Int64 missing = count - static_cast<Int64>(holders.size());
  const Int64 named = missing <= kMostNamedMissing ? missing : kNamedBeforeTheCount;
  std::vector<int> first;
  for (int index = 0; static_cast<Int64>(first.size()) < named; ++index)
    if (!holders.contains(index)) first.push_back(index);
  std::string text = "shard" + std::string(missing > 1 ? "s " : " ") + formats::Joined(first, ", ");
  if (missing > named) text += " and " + Grouped(missing - named) + " more";
  return text;
}

// The study that the shard results add up to: its definition and its rows.
ShardResult Merge(const std::vector<std::string>& files) {
  ShardResult study = ReadShard(files.front());
  const int count = study.shard.count;
  std::map<int, const std::string*> holders{{study.shard.index, &files.front()}};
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
    if (const auto holder = holders.find(part.shard.index); holder != holders.end())
      throw MergeRefused{path + ": shard " + std::to_string(part.shard.index) + " of " +
                         std::to_string(count) + " again (" + *holder->second + " holds it too)"};
    holders.emplace(part.shard.index, &path);
    for (std::size_t r = 0; r < study.rows.size(); ++r) study.rows[r].sums += part.rows[r].sums;
  }
  if (static_cast<Int64>(holders.size()) < count)
    throw MergeRefused{MissingShards(holders, count) + " of " + std::to_string(count) +
                       " missing: give the shard result of every I in --shard I/" +
                       std::to_string(count) + ", each once"};
  return study;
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
