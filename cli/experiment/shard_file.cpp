/*
 * Turns one shard's study result into a one-line JSON document and reads such a document back.
 * ShardJson writes the format tag, the shard's index and count, the seed, the study's definition
 * and one sums object per row. ShardFromJson checks the tag and rebuilds the definition from the
 * seed and the study. It then makes the empty rows that definition implies and fills each one only
 * after its noise level and count mode match and its trials equal what the shard has of that row.
 * Any mismatch throws BadDocument.
 */
#include "cli/experiment/shard_file.h"

#include <limits>

namespace tesselo::cli {
namespace {

constexpr const char* kFormat = "tesselo-experiment study shard";

Json SumsJson(const StudyRow& row) {
  const StudySums& s = row.sums;
  return {{"noiseLevel", row.noiseLevel},
          {"count", CountName(row.count)},
          {"trials", s.trials},
          {"recognized", s.recognized},
          {"countFound", s.countFound},
          {"layoutExact", s.layoutExact},
          {"startErrorRuns", s.startErrorRuns},
          {"startErrorSum", s.startErrorSum},
          {"nsrRuns", s.nsrRuns},
          {"nsrSum", s.nsrSum},
          {"allNsrRuns", s.allNsrRuns},
          {"allNsrSum", s.allNsrSum}};
}

// A count of runs: a whole number from 0 to the row's trials.
Int64 RunCount(const Json& sums, const char* key, Int64 trials) {
  // The bounds 0..trials go to ReadWhole, so a run count above the row's trials is refused.
  return ReadWhole(sums, key, 0, trials);
}

double RealSum(const Json& sums, const char* key) {
  const double sum = ReadReal(sums, key);
  // Every sum is of values that cannot be negative, so a negative sum is refused here with the key
  // named.
  if (sum < 0) throw BadDocument{"\"" + std::string(key) + "\" is negative"};
  return sum;
}

// The trials of the study's row `level` that the shard estimates.
Int64 TrialsOfShard(int trials, int level, const Shard& shard) {
  // Row `level` covers the study's trials level*trials up to (level+1)*trials, and the difference
  // of the two CountBelow values gives the shard's part of them; with 100 trials, level 2 is
  // CountBelow(300) - CountBelow(200). The products are taken in Int64 so they cannot overflow
  // int.
  return shard.CountBelow(Int64{level + 1} * trials) - shard.CountBelow(Int64{level} * trials);
}

StudySums SumsFromJson(const Json& sums, Int64 trials) {
  StudySums s;
  // Read with no upper bound first, so that the message can name the count found before it is
  // compared with the shard's.
  s.trials = ReadWhole(sums, "trials", 0, std::numeric_limits<Int64>::max());
  if (s.trials != trials)
    throw BadDocument{"a row holds " + std::to_string(s.trials) + " trials where the shard has " +
                      std::to_string(trials)};
  s.recognized = RunCount(sums, "recognized", trials);
  s.countFound = RunCount(sums, "countFound", trials);
  s.layoutExact = RunCount(sums, "layoutExact", trials);
  s.startErrorRuns = RunCount(sums, "startErrorRuns", trials);
  s.startErrorSum = RealSum(sums, "startErrorSum");
  s.nsrRuns = RunCount(sums, "nsrRuns", trials);
  s.nsrSum = RealSum(sums, "nsrSum");
  s.allNsrRuns = RunCount(sums, "allNsrRuns", trials);
  s.allNsrSum = RealSum(sums, "allNsrSum");
  return s;
}

Shard ShardNumbers(const Json& shard) {
  const auto count =
      static_cast<int>(ReadWhole(shard, "count", 1, std::numeric_limits<int>::max()));
  // The count is at least 1, so the index range 0..count-1 is never empty.
  return {static_cast<int>(ReadWhole(shard, "index", 0, count - 1)), count};
}

}  // namespace

std::string ShardJson(const ShardResult& result) {
  Json sums = Json::array();
  for (const StudyRow& row : result.rows) sums.push_back(SumsJson(row));
  const Json document = {{"format", kFormat},
                         {"shard", {{"index", result.shard.index}, {"count", result.shard.count}}},
                         {"seed", result.definition.seed},
                         {"study", DefinitionJson(result.definition)},
                         {"sums", sums}};
  return document.dump() + "\n";
}

ShardResult ShardFromJson(const Json& document) {
  // is_object is tested first so that value() is only asked of an object; a missing format gives
  // null, which differs from kFormat.
  if (!document.is_object() || document.value("format", Json()) != kFormat)
    throw BadDocument{"not a shard result (written by tesselo-experiment --shard I/K)"};
  ShardResult result;
  result.shard = ShardNumbers(Field(document, "shard"));
  // The seed sits at the top level, outside "study", and DefinitionFromJson needs it to rebuild
  // the definition.
  const auto seed = static_cast<std::uint32_t>(
      ReadWhole(document, "seed", 0, std::numeric_limits<std::uint32_t>::max()));
  result.definition = DefinitionFromJson(seed, Field(document, "study"));
  const StudyDefinition& d = result.definition;
  result.rows = EmptyRows(d.noiseLevels, d.countModes);
  const Json& sums = Field(document, "sums");
  if (!sums.is_array() || sums.size() != result.rows.size())
    throw BadDocument{"\"sums\" does not hold one row per noise level and count mode"};
  for (std::size_t r = 0; r < result.rows.size(); ++r) {
    StudyRow& row = result.rows[r];
    if (ReadWhole(sums[r], "noiseLevel", 0, std::numeric_limits<int>::max()) != row.noiseLevel ||
        ReadText(sums[r], "count") != CountName(row.count))
      throw BadDocument{"row " + std::to_string(r + 1) + " is not noise level " +
                        std::to_string(row.noiseLevel) + ", count " + CountName(row.count)};
    // Rows run by noise level, then by count mode, so the row's index divided by the number of
    // modes is its level: with two modes, row 5 is level 2.
    const int level = static_cast<int>(r / d.countModes.size());
    row.sums = SumsFromJson(sums[r], TrialsOfShard(d.trials, level, result.shard));
  }
  return result;
}

}  // namespace tesselo::cli
