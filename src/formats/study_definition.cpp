/*
 * Converts a study's definition to and from its "study" JSON object, which leaves out the seed.
 * Callers read the seed from the document's top with SeedOf and pass it to DefinitionFromJson. The
 * file also gives the definition's text forms for CSV comment lines and the check that a shard
 * count fits the study's blocks.
 */
#include "formats/study_definition.h"

#include <limits>

#include "formats/count_name.h"
#include "formats/number_text.h"

namespace tesselo::formats {

Json DefinitionJson(const StudyDefinition& d) {
  using namespace study_keys;
  Json modes = Json::array();
  // Count modes are stored by name and read back through CountModeOf.
  for (const CountMode count : d.countModes) modes.push_back(CountName(count));
  Json json = {{kProgram, d.program},
               {kVersion, d.version},
               {kParameters, ParametersJson(d.parameters)},
               {kCounts, modes},
               {kNoiseLevels, RealsJson(d.noiseLevels)},
               {kTrials, d.trials},
               {kWords, d.words},
               {kPattern, d.pattern}};
  // The alphabet key is written only for the researcher's letters; reading treats its absence as
  // the program's own.
  if (d.alphabet) json[kAlphabet] = AlphabetJson(*d.alphabet);
  return json;
}

StudyDefinition DefinitionFromJson(std::uint32_t seed, const Json& json) {
  using namespace study_keys;
  StudyDefinition d;
  d.seed = seed;
  d.program = ReadText(json, kProgram);
  d.version = ReadText(json, kVersion);
  d.parameters = ParametersFromJson(Field(json, kParameters));
  for (const std::string& name : ReadTexts(json, kCounts))
    d.countModes.push_back(CountModeOf(name));
  d.noiseLevels = ReadRealList(json, kNoiseLevels);
  for (const double level : d.noiseLevels)
    if (level < 0) throw FormatError{"\"noiseLevels\" holds " + Plain(level) + ", below 0"};
  // Trials must be at least 1 and fit in int.
  d.trials = static_cast<int>(ReadWhole(json, kTrials, 1, std::numeric_limits<int>::max()));
  d.words = ReadWholeLists(json, kWords);
  // The pattern must lie in 1..number of words; with no words the range is 1..0, so the definition
  // is refused.
  d.pattern = static_cast<int>(ReadWhole(json, kPattern, 1, static_cast<Int64>(d.words.size())));
  if (json.contains(kAlphabet)) d.alphabet = AlphabetFromJson(Field(json, kAlphabet));
  // Checked after every key is read, so a missing or malformed key is reported before this.
  if (d.countModes.empty() || d.noiseLevels.empty())
    throw FormatError{"the study has no count mode or no noise level"};
  return d;
}

std::string CountModesText(const StudyDefinition& d, const char* separator) {
  std::string text;
  // The separator goes only between names, never before the first.
  for (std::size_t i = 0; i < d.countModes.size(); ++i)
    text += (i ? separator : "") + std::string(CountName(d.countModes[i]));
  return text;
}

std::string WordsText(const StudyDefinition& d) {
  std::string text;
  for (std::size_t w = 0; w < d.words.size(); ++w)
    text += (w ? "; " : "") + std::to_string(w + 1) + ": " + Joined(d.words[w], ",");
  return text;
}

void CheckShardCount(int shards, Int64 block, const StudyDefinition& definition) {
  const Int64 trials = definition.TotalTrials();
  // Ceiling division: 7 trials in blocks of 3 gives 3 blocks, so 4 shards are refused while 3
  // pass.
  const Int64 blocks = (trials + block - 1) / block;
  if (shards <= blocks) return;
  // The message speaks of trials alone when blocks are single trials.
  const std::string parts =
      block == 1 ? std::to_string(trials) + " trials"
                 : std::to_string(blocks) + " blocks of " + std::to_string(block) + " trials";
  throw FormatError{"\"shard\": " + std::to_string(shards) + " shards, more than the " + parts +
                    " of the study"};
}

std::uint32_t SeedOf(const Json& document) {
  // The range 0..UINT32_MAX makes the cast lossless.
  return static_cast<std::uint32_t>(
      ReadWhole(document, study_keys::kSeed, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace tesselo::formats
