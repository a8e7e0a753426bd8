#include "formats/shard_merge.h"

#include <iterator>
#include <map>

#include "formats/number_text.h"

namespace tesselo::formats {
namespace {

// How many missing shards the refusal names before it only counts the rest.
constexpr Int64 kMostNamedMissing = 5;
constexpr Int64 kNamedBeforeTheCount = 3;

// The shard results by their index I.
using ShardsByIndex = std::map<int, const NamedShard*>;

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

// Refuses `part` unless it is a shard of the same study, cut into as many shards, as `first`.
void CheckSameStudy(const NamedShard& first, const NamedShard& part) {
  const int count = first.result.shard.count;
  if (part.result.definition != first.result.definition)
    throw MergeRefusal(part.name + ": a shard of another study than " + first.name + " (" +
                       Difference(first.result.definition, part.result.definition) + ")");
  if (part.result.shard.count != count)
    throw MergeRefusal(part.name + ": shard " + std::to_string(part.result.shard.index) + " of " +
                       std::to_string(part.result.shard.count) + ", where " + first.name +
                       " is a shard of " + std::to_string(count));
  if (part.result.shard.block != first.result.shard.block)
    throw MergeRefusal(part.name + ": a shard of blocks of " +
                       std::to_string(part.result.shard.block) + " trials, where " + first.name +
                       " has blocks of " + std::to_string(first.result.shard.block) +
                       " (shards of one study take their blocks from the same plan, or none)");
}

// The shards from `from` to `to`, both included: "3", "3-4" or "3-17".
std::string Span(Int64 from, Int64 to) {
  return std::to_string(from) + (to > from ? "-" + std::to_string(to) : "");
}

// The shards of `count` that no file holds, as sbatch --array= takes them: "3,7,12-15". Its
// length grows with the files given, not with the count.
std::string MissingList(const ShardsByIndex& held, int count) {
  std::string list;
  Int64 next = 0;  // the first index not yet looked at
  const auto addGapBefore = [&](Int64 index) {
    if (index > next) list += (list.empty() ? "" : ",") + Span(next, index - 1);
    next = index + 1;
  };
  for (const auto& [index, shard] : held) addGapBefore(index);
  addGapBefore(count);
  return list;
}

// The shards of `count` that no file holds: "shard 2", "shards 0, 2", or, with many, the first
// few and how many more ("shards 1, 2, 3 and 2,147,483,643 more"), then the list to run again.
std::string MissingShards(const ShardsByIndex& held, int count) {
  const Int64 missing = count - static_cast<Int64>(held.size());
  const Int64 named = missing <= kMostNamedMissing ? missing : kNamedBeforeTheCount;
  std::vector<int> first;
  for (int index = 0; static_cast<Int64>(first.size()) < named; ++index)
    if (!held.contains(index)) first.push_back(index);
  std::string text = "shard" + std::string(missing > 1 ? "s " : " ") + Joined(first, ", ");
  if (missing > named) text += " and " + Grouped(missing - named) + " more";
  return text + " of " + std::to_string(count) + " missing (" + MissingList(held, count) + ")";
}

}  // namespace

ShardResult MergeShards(const std::vector<NamedShard>& shards) {
  if (shards.empty()) throw MergeRefusal("no shard results to merge");
  const NamedShard& first = shards.front();
  const int count = first.result.shard.count;
  ShardsByIndex held;
  for (const NamedShard& part : shards) {
    CheckSameStudy(first, part);
    const auto [holder, added] = held.emplace(part.result.shard.index, &part);
    if (!added)
      throw MergeRefusal(part.name + ": shard " + std::to_string(part.result.shard.index) + " of " +
                         std::to_string(count) + " again (" + holder->second->name +
                         " holds it too)");
  }
  if (static_cast<Int64>(held.size()) < count)
    throw MergeRefusal(MissingShards(held, count) + ": give the shard result of every I in " +
                       FieldText::Of(Field::kShard, "I/" + std::to_string(count)) + ", each once");
  // The sums are added in shard order, whatever the order of the files: the same shards give
  // the same result to the last digit.
  ShardResult study = held.begin()->second->result;
  for (auto part = std::next(held.begin()); part != held.end(); ++part) {
    for (std::size_t r = 0; r < study.rows.size(); ++r)
      study.rows[r].sums += part->second->result.rows[r].sums;
    const std::vector<TrialRow>& trials = part->second->result.trials;
    study.trials.insert(study.trials.end(), trials.begin(), trials.end());
  }
  // The trials in the study's order, each trial's count modes as its shard had them.
  std::ranges::stable_sort(study.trials, {}, &TrialRow::trial);
  return study;
}

}  // namespace tesselo::formats
