#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/common/json_document.h"
#include "cli/common/parameters_record.h"
#include "model/count_mode.h"

namespace tesselo::cli {

// "known" or "unknown": a count mode as the documents and reports name it.
const char* CountName(CountMode count);
// The count mode a name gives; BadDocument for any other name.
CountMode CountModeOf(const std::string& name);

// What produced a study's numbers: the program, the seed and everything the trials were
// generated and estimated with.
struct StudyDefinition {
  std::string program;
  std::string version;
  std::uint32_t seed = 0;
  ParametersRecord parameters;
  std::vector<CountMode> countModes;
  std::vector<int> noiseLevels;
  int trials = 0;
  std::vector<std::vector<int>> words;
  int pattern = 0;

  bool operator==(const StudyDefinition&) const = default;
};

// The "study" object of the JSON output (everything but the seed, which stands at the top).
Json DefinitionJson(const StudyDefinition& definition);
// Reads what DefinitionJson writes, with the seed; throws BadDocument on anything else.
StudyDefinition DefinitionFromJson(std::uint32_t seed, const Json& json);

}  // namespace tesselo::cli
