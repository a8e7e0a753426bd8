// The merge of shard results: the same sums to the last digit whatever the order of the files,
// and the missing shards listed as sbatch --array= takes them.
#include "formats/shard_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tesselo::formats {
namespace {

// Shard `index` of `count` of a study of one noise level and `count` trials, its one trial's
// start error `startError`.
NamedShard OneTrialShard(int index, int count, double startError) {
  NamedShard part{"shard-" + std::to_string(index) + ".json", {}};
  part.result.definition.noiseLevels = {60};
  part.result.definition.countModes = {CountMode::kKnown};
  part.result.definition.trials = count;
  part.result.shard = {index, count};
  StudyRow row{60, CountMode::kKnown, {}};
  row.sums.trials = 1;
  row.sums.startErrorRuns = 1;
  row.sums.startErrorSum = startError;
  part.result.rows = {row};
  return part;
}

// Start errors whose sum depends on the order they are added in: (0.1 + 0.2) + 0.3 is
// 0.6000000000000001, 0.1 + (0.2 + 0.3) is 0.6.
TEST(ShardMerge, AddsInShardOrderWhateverTheOrderOfTheFiles) {
  const std::vector<double> errors = {0.1, 0.2, 0.3, 1e-17, 7.25};
  std::vector<int> order = {0, 1, 2, 3, 4};
  const double inShardOrder = (((0.1 + 0.2) + 0.3) + 1e-17) + 7.25;
  int orders = 0;
  do {
    std::vector<NamedShard> shards;
    for (const int index : order) shards.push_back(OneTrialShard(index, 5, errors[index]));
    const ShardResult merged = MergeShards(shards);
    ASSERT_EQ(merged.rows.size(), 1u);
    EXPECT_EQ(merged.rows[0].sums.startErrorSum, inShardOrder);
    EXPECT_EQ(merged.rows[0].sums.trials, 5);
    EXPECT_EQ(merged.shard.index, 0);
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 120);
}

TEST(ShardMerge, ListsTheMissingShardsAsAnArrayTakesThem) {
  struct Case {
    std::vector<int> held;
    int count;
    std::string message;
  };
  const Case cases[] = {
      {{0, 1}, 3, "shard 2 of 3 missing (2)"},
      {{1}, 3, "shards 0, 2 of 3 missing (0,2)"},
      {{0, 2, 4, 5, 6, 8, 9, 10, 11, 13}, 14, "shards 1, 3, 7, 12 of 14 missing (1,3,7,12)"},
      {{0}, 18, "shards 1, 2, 3 and 14 more of 18 missing (1-17)"},
      {{2, 5, 6, 10}, 12, "shards 0, 1, 3 and 5 more of 12 missing (0-1,3-4,7-9,11)"},
      {{4},
       2147483647,
       "shards 0, 1, 2 and 2,147,483,643 more of 2147483647 missing "
       "(0-3,5-2147483646): give the shard result of every I in shard "
       "I/2147483647, each once"},
  };
  for (const Case& c : cases) {
    std::vector<NamedShard> shards;
    for (const int index : c.held) shards.push_back(OneTrialShard(index, c.count, 0.5));
    try {
      MergeShards(shards);
      ADD_FAILURE() << "merged: " << c.message;
    } catch (const MergeRefusal& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos) << refused.what();
    }
  }
}

// Shards that took the trials in blocks from a plan do not mix with shards of another plan's
// blocks, or of none: they hold other trials.
TEST(ShardMerge, RefusesShardsOfOtherBlocks) {
  std::vector<NamedShard> shards;
  for (const int index : {0, 1, 2}) shards.push_back(OneTrialShard(index, 3, 0.5));
  shards[2].result.shard.block = 2;
  try {
    MergeShards(shards);
    ADD_FAILURE() << "merged";
  } catch (const MergeRefusal& refused) {
    EXPECT_STREQ(refused.what(),
                 "shard-2.json: a shard of blocks of 2 trials, where shard-0.json has blocks of 1 "
                 "(shards of one study take their blocks from the same plan, or none)");
  }
}

}  // namespace
}  // namespace tesselo::formats
