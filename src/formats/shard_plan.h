#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/json_document.h"
#include "formats/study_definition.h"
#include "model/int_math.h"

// The plan that lets each of a study's K shards start at its own trials
// (`tesselo-experiment --plan-shards K`, taken by `--shard I/K --plan FILE`).
namespace tesselo::formats {

// The study's definition, the number of shards, the block of trials the shards take in turn,
// and the random source's state at the first trial of each block.
struct ShardPlan {
  StudyDefinition definition;
  int shards = 1;
  Int64 block = 1;
  std::vector<std::uint32_t> blockStarts;
};

// The plan's document.
std::string ShardPlanText(const ShardPlan& plan);

// Reads what ShardPlanText writes; FormatError when the document is anything else, has more
// shards than blocks, or not one state for each block of the study.
ShardPlan ReadShardPlan(const Json& document);

}  // namespace tesselo::formats
