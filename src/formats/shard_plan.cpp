/*
 * Writes and reads the shard plan: its format string, the shard count, the block size, the seed,
 * the study's definition and one random-source state per block. Reading checks the format and
 * reads the definition first, because the block is bounded by the study's total trials. It checks
 * the shard count against the number of blocks, then requires exactly one state for each block.
 */
#include "formats/shard_plan.h"

#include <algorithm>
#include <limits>

namespace tesselo::formats {
namespace {

constexpr char kFormatKey[] = "format";
constexpr char kFormat[] = "tesselo-experiment shard plan";
constexpr char kShards[] = "shards";
constexpr char kBlock[] = "block";
constexpr char kBlockStarts[] = "blockStarts";

}  // namespace

std::string ShardPlanText(const ShardPlan& plan) {
  return DocumentText({{kFormatKey, kFormat},
                       {kShards, plan.shards},
                       {kBlock, plan.block},
                       {study_keys::kSeed, plan.definition.seed},
                       {study_keys::kStudy, DefinitionJson(plan.definition)},
                       {kBlockStarts, plan.blockStarts}});
}

ShardPlan ReadShardPlan(const Json& document) {
  if (!document.is_object() || document.value(kFormatKey, Json()) != kFormat)
    throw FormatError{"not a shard plan (written by tesselo-experiment --plan-shards K)"};
  ShardPlan plan;
  plan.definition = DefinitionFromJson(SeedOf(document), Field(document, study_keys::kStudy));
  // The max with 1 keeps the block's range 1..N non-empty.
  const Int64 trials = std::max<Int64>(plan.definition.TotalTrials(), 1);
  plan.shards = static_cast<int>(ReadWhole(document, kShards, 1, std::numeric_limits<int>::max()));
  plan.block = ReadWhole(document, kBlock, 1, trials);
  CheckShardCount(plan.shards, plan.block, plan.definition);
  plan.blockStarts = ReadUnsignedList(document, kBlockStarts);
  // Ceiling division counts a final partial block: 25 trials in blocks of 10 gives (25 + 9) / 10 =
  // 3 blocks, the last holding 5.
  const Int64 blocks = (plan.definition.TotalTrials() + plan.block - 1) / plan.block;
  if (static_cast<Int64>(plan.blockStarts.size()) != blocks)
    throw FormatError{"\"" + std::string(kBlockStarts) + "\" holds " +
                      std::to_string(plan.blockStarts.size()) + " states where the study has " +
                      std::to_string(blocks) + " blocks"};
  return plan;
}

}  // namespace tesselo::formats
