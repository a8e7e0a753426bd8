#pragma once
#include <vector>

#include "experiment/study.h"
#include "formats/json_document.h"
#include "formats/study_definition.h"

// What one shard of a study (`tesselo-experiment --shard I/K`) leaves for the merge.
namespace tesselo::formats {

// The study's definition, which shard of how many it is, and the sums of its rows.
struct ShardResult {
  StudyDefinition definition;
  Shard shard;
  std::vector<StudyRow> rows;
  std::vector<TrialRow> trials{};  // each estimation of its trials, when they were kept
};

// The shard result's document.
std::string ShardDocumentText(const ShardResult& result);

// Whether the document holds a shard's numbers, as a shard result does and no other.
bool IsShardDocument(const Json& document);

// Reads what ShardDocumentText writes; FormatError when the document is anything else, has more
// shards than its study has trials, or rows that do not hold the trials the shard has of its
// study.
ShardResult ReadShardDocument(const Json& document);

}  // namespace tesselo::formats
