#pragma once
#include <string>
#include <vector>

#include "cli/experiment/study_report.h"
#include "experiment/study.h"

namespace tesselo::cli {

// What one shard of a study leaves for the merge: the study's definition, which shard of how
// many it is, and the sums of its rows.
struct ShardResult {
  StudyDefinition definition;
  Shard shard;
  std::vector<StudyRow> rows;
};

// The shard result as a JSON document.
std::string ShardJson(const ShardResult& result);

// Reads what ShardJson writes; BadDocument when the document is anything else, or when its
// rows do not hold the trials the shard has of its study.
ShardResult ShardFromJson(const Json& document);

}  // namespace tesselo::cli
