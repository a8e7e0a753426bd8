#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "experiment/field_text.h"
#include "formats/shard_document.h"

// The merge of a study's shard results into the study's result.
namespace tesselo::formats {

// A shard result and what messages call it: its file, say.
struct NamedShard {
  std::string name;
  ShardResult result;
};

// Why shard results cannot be merged: the shard's name and the problem, and what to give.
class MergeRefusal : public std::runtime_error {
 public:
  explicit MergeRefusal(FieldText text)
      : std::runtime_error(text.Spelled(PlainSpelling())), text_(std::move(text)) {}

  const FieldText& Text() const { return text_; }

 private:
  FieldText text_;
};

// The study that the shard results add up to: its definition and its rows. MergeRefusal when
// they are not the K shard results of one study, each once; the missing ones are listed as
// sbatch --array= takes them ("3,7,12-15"). The sums are added in shard order, so that any order
// of `shards` gives the same result.
ShardResult MergeShards(const std::vector<NamedShard>& shards);

}  // namespace tesselo::formats
