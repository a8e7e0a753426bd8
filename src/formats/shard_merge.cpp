#include "formats/shard_merge.h"

#include <map>

#include "formats/number_text.h"

namespace tesselo::formats {
namespace {

// How many missing shards the refusal names before it only counts the rest.
constexpr Int64 kMostNamedMissing = 5;
constexpr Int64 kNamedBeforeTheCount = 3;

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

// The shards of `count` that no file holds: "shard 2", "shards 0, 2", or, with many, the first
// few and how many more ("shards 1, 2, 3 and 2,147,483,643 more"). Its work and memory grow
// with the files given, not with the count.
std::string MissingShards(const std::map<int, const std::string*>& holders, int count) {
  const Int64 missing = count - static_cast<Int64>(holders.size());
  const Int64 named = missing <= kMostNamedMissing ? missing : kNamedBeforeTheCount;
  std::vector<int> first;
  for (int index = 0; static_cast<Int64>(first.size()) < named; ++index)
    if (!holders.contains(index)) first.push_back(index);
  std::string text = "shard" + std::string(missing > 1 ? "s " : " ") + Joined(first, ", ");
  if (missing > named) text += " and " + Grouped(missing - named) + " more";
  return text;
}

}  // namespace

ShardResult MergeShards(const std::vector<NamedShard>& shards) {
  if (shards.empty()) throw MergeRefusal("no shard results to merge");
  ShardResult study = shards.front().result;
  const std::string& first = shards.front().name;
  const int count = study.shard.count;
  std::map<int, const std::string*> holders{{study.shard.index, &first}};
  for (std::size_t f = 1; f < shards.size(); ++f) {
    const std::string& path = shards[f].name;
    const ShardResult& part = shards[f].result;
    if (part.definition != study.definition)
      throw MergeRefusal(path + ": a shard of another study than " + first + " (" +
                         Difference(study.definition, part.definition) + ")");
    if (part.shard.count != count)
      throw MergeRefusal(path + ": shard " + std::to_string(part.shard.index) + " of " +
                         std::to_string(part.shard.count) + ", where " + first + " is a shard of " +
                         std::to_string(count));
    if (const auto holder = holders.find(part.shard.index); holder != holders.end())
      throw MergeRefusal(path + ": shard " + std::to_string(part.shard.index) + " of " +
                         std::to_string(count) + " again (" + *holder->second + " holds it too)");
    holders.emplace(part.shard.index, &path);
    for (std::size_t r = 0; r < study.rows.size(); ++r) study.rows[r].sums += part.rows[r].sums;
  }
  if (static_cast<Int64>(holders.size()) < count)
    throw MergeRefusal(MissingShards(holders, count) + " of " + std::to_string(count) +
                       " missing: give the shard result of every I in --shard I/" +
                       std::to_string(count) + ", each once");
  return study;
}

}  // namespace tesselo::formats
