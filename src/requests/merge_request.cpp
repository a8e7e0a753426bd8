/*
 * Reads each shard result, from its held text or else from the file its name gives, parses it as a
 * document and merges them into one study result. Format errors and merge refusals both become
 * headless refusals on the shard-results field.
 */
#include "requests/merge_request.h"

#include "formats/json_document.h"
#include "formats/shard_merge.h"
#include "formats/whole_file.h"
#include "requests/request_refusal.h"

namespace tesselo {
namespace {

RequestRefused MergeRefused(FieldText message) {
  return RequestRefused({Field::kShardResults, std::move(message), RefusalHead::kNone});
}

formats::ShardResult ReadShard(const ShardSource& source) {
  try {
    const std::string text = source.text ? *source.text : formats::ReadWholeFile(source.name);
    return formats::ReadShardDocument(formats::ParseDocument(text));
  } catch (const formats::FormatError& bad) {
    throw MergeRefused(formats::InFile(bad, source.name).Message());
  }
}

}  // namespace

formats::ShardResult MergeJob(const std::vector<ShardSource>& shards) {
  std::vector<formats::NamedShard> named;
  // Every shard is read before any merging, so the first unreadable one refuses the whole job
  // before MergeShards runs.
  for (const ShardSource& source : shards) named.push_back({source.name, ReadShard(source)});
  try {
    return formats::MergeShards(named);
  } catch (const formats::MergeRefusal& refused) {
    throw MergeRefused(refused.Text());
  }
}

}  // namespace tesselo
