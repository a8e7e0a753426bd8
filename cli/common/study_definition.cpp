/*
 * Converts a StudyDefinition to and from JSON. DefinitionFromJson reads back every key that
 * DefinitionJson writes, takes the seed from its caller rather than from the document, and refuses
 * a study without a count mode or a noise level.
 */
#include "cli/common/study_definition.h"

#include <limits>

#include "model/int_math.h"

namespace tesselo::cli {

// Any mode other than kKnown is written as unknown.
const char* CountName(CountMode count) { return count == CountMode::kKnown ? "known" : "unknown"; }

CountMode CountModeOf(const std::string& name) {
  if (name == "known") return CountMode::kKnown;
  if (name == "unknown") return CountMode::kUnknown;
  throw BadDocument{"count mode \"" + name + "\" is neither known nor unknown"};
}

Json DefinitionJson(const StudyDefinition& d) {
  Json modes = Json::array();
  for (const CountMode count : d.countModes) modes.push_back(CountName(count));
  return {{"program", d.program},
          {"version", d.version},
          {"parameters", ParametersJson(d.parameters)},
          {"counts", modes},
          {"noiseLevels", d.noiseLevels},
          {"trials", d.trials},
          {"words", d.words},
          {"pattern", d.pattern}};
}

StudyDefinition DefinitionFromJson(std::uint32_t seed, const Json& json) {
  StudyDefinition d;
  d.seed = seed;
  d.program = ReadText(json, "program");
  d.version = ReadText(json, "version");
  d.parameters = ParametersFromJson(Field(json, "parameters"));
  for (const std::string& name : ReadTexts(json, "counts"))
    d.countModes.push_back(CountModeOf(name));
  d.noiseLevels = ReadWholeList(json, "noiseLevels");
  // Trials must be at least 1; narrowing to int loses nothing because the upper bound is the int
  // maximum.
  d.trials = static_cast<int>(ReadWhole(json, "trials", 1, std::numeric_limits<int>::max()));
  d.words = ReadWholeLists(json, "words");
  // The pattern is a 1-based index into words, read after them so that its bound is their count:
  // with three words 1..3 pass, and with none no value passes.
  d.pattern = static_cast<int>(ReadWhole(json, "pattern", 1, static_cast<Int64>(d.words.size())));
  if (d.countModes.empty() || d.noiseLevels.empty())
    throw BadDocument{"the study has no count mode or no noise level"};
  return d;
}

}  // namespace tesselo::cli
