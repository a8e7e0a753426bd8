#pragma once
#include <optional>
#include <string>
#include <vector>

#include "formats/shard_document.h"

namespace tesselo {

// A shard result to merge: what messages call it, and its document's text, or nothing when
// the name is the file that holds it.
struct ShardSource {
  std::string name;
  std::optional<std::string> text;
};

// The study that the shard results add up to. RequestRefused, with no head, naming the shard
// and the problem when one cannot be read or they are not the K shard results of one study,
// each once.
formats::ShardResult MergeJob(const std::vector<ShardSource>& shards);

}  // namespace tesselo
