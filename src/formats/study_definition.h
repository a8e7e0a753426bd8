#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/alphabet_record.h"
#include "formats/json_document.h"
#include "formats/parameters_record.h"
#include "model/count_mode.h"
#include "model/int_math.h"

namespace tesselo::formats {

namespace study_keys {
inline constexpr char kSeed[] = "seed";
inline constexpr char kStudy[] = "study";  // the definition, without the seed:
inline constexpr char kProgram[] = "program";
inline constexpr char kVersion[] = "version";
inline constexpr char kParameters[] = "parameters";
inline constexpr char kCounts[] = "counts";
inline constexpr char kNoiseLevels[] = "noiseLevels";
inline constexpr char kTrials[] = "trials";
inline constexpr char kWords[] = "words";
inline constexpr char kPattern[] = "pattern";
inline constexpr char kAlphabet[] =
    "alphabet";  // the researcher's letters, when the study had them
}  // namespace study_keys

// What produced a study's numbers: the program, the seed and everything the trials were
// generated and estimated with.
struct StudyDefinition {
  std::string program;
  std::string version;
  std::uint32_t seed = 0;
  ParametersRecord parameters;
  std::vector<CountMode> countModes;
  std::vector<double> noiseLevels;  // in the alphabet's units
  int trials = 0;
  std::vector<std::vector<int>> words;
  int pattern = 0;
  std::optional<AlphabetRecord> alphabet{};  // the researcher's letters; none for the program's

  // The trials of the whole study: `trials` per noise level.
  Int64 TotalTrials() const { return Int64{trials} * static_cast<Int64>(noiseLevels.size()); }
  bool operator==(const StudyDefinition&) const = default;
};

// The "study" object of a study's documents (everything but the seed, which stands at the top).
Json DefinitionJson(const StudyDefinition& definition);
// Reads what DefinitionJson writes, with the seed; FormatError on anything else.
StudyDefinition DefinitionFromJson(std::uint32_t seed, const Json& json);
// The count modes' names with `separator` between them: "known unknown".
std::string CountModesText(const StudyDefinition& definition, const char* separator);
// The words, numbered: "1: 5,18,21; 2: 3,11,16".
std::string WordsText(const StudyDefinition& definition);

// FormatError unless each of `shards` shards holds at least one block of `block` trials of the
// study: no more shards than blocks.
void CheckShardCount(int shards, Int64 block, const StudyDefinition& definition);

// The seed at the top of a study's documents; FormatError when it is not a 32-bit seed.
std::uint32_t SeedOf(const Json& document);

}  // namespace tesselo::formats
