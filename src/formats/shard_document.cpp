/*
 * Writes and reads the JSON document of one shard of a study: the shard's index, count and block,
 * the seed, the study's definition, one object of sums per row and, when kept, the shard's trials.
 * ShardDocumentText flattens each row with SumsJson. ReadShardDocument checks the format string,
 * then reads the definition before the shard's numbers, because the block is bounded by the
 * study's total trials. It then rebuilds the rows empty from the definition, so each stored row
 * must match the noise level and count mode at its position. Each row's trials must equal what the
 * shard takes of that noise level.
 */
#include "formats/shard_document.h"

#include <limits>
#include <string>

#include "formats/count_name.h"
#include "formats/number_text.h"
#include "formats/trial_rows.h"

namespace tesselo::formats {
namespace {

constexpr char kFormatKey[] = "format";
constexpr char kFormat[] = "tesselo-experiment study shard";
constexpr char kShard[] = "shard";
constexpr char kIndex[] = "index";
constexpr char kShards[] = "count";
constexpr char kBlock[] = "block";
constexpr char kSums[] = "sums";
constexpr char kTrialRows[] = "trials";

// A row's sums, as the shard result names them.
namespace sum_keys {
constexpr char kNoiseLevel[] = "noiseLevel";
constexpr char kCount[] = "count";
constexpr char kTrials[] = "trials";
constexpr char kRecognized[] = "recognized";
constexpr char kCountFound[] = "countFound";
constexpr char kLayoutExact[] = "layoutExact";
constexpr char kStartErrorRuns[] = "startErrorRuns";
constexpr char kStartErrorSum[] = "startErrorSum";
constexpr char kStartErrorSquares[] = "startErrorSquares";
constexpr char kNsrRuns[] = "nsrRuns";
constexpr char kNsrSum[] = "nsrSum";
constexpr char kAllNsrRuns[] = "allNsrRuns";
constexpr char kAllNsrSum[] = "allNsrSum";
}  // namespace sum_keys

// The noise level and count are written by name and value so that reading can compare them with
// the definition's row at the same position.
Json SumsJson(const StudyRow& row) {
  using namespace sum_keys;
  const StudySums& s = row.sums;
  return {{kNoiseLevel, RealJson(row.noiseLevel)},
          {kCount, CountName(row.count)},
          {kTrials, s.trials},
          {kRecognized, s.recognized},
          {kCountFound, s.countFound},
          {kLayoutExact, s.layoutExact},
          {kStartErrorRuns, s.startErrorRuns},
          {kStartErrorSum, s.startErrorSum},
          {kStartErrorSquares, s.startErrorSquares},
          {kNsrRuns, s.nsrRuns},
          {kNsrSum, s.nsrSum},
          {kAllNsrRuns, s.allNsrRuns},
          {kAllNsrSum, s.allNsrSum}};
}

// A count of runs: a whole number from 0 to the row's trials.
Int64 RunCount(const Json& sums, const char* key, Int64 trials) {
  // Bounding by `trials` refuses a row that claims more recognized or exact runs than it has
  // trials.
  return ReadWhole(sums, key, 0, trials);
}

// Any real from zero up is accepted; only a negative sum is refused.
double RealSum(const Json& sums, const char* key) {
  const double sum = ReadReal(sums, key);
  if (sum < 0) throw FormatError{"\"" + std::string(key) + "\" is negative"};
  return sum;
}

// The trials of the study's row `level` that the shard estimates.
Int64 TrialsOfShard(int trials, int level, const Shard& shard) {
  // Trials are numbered level by level, `trials` to a level, so level L spans L*trials up to
  // (L+1)*trials. The shard's count below the upper end minus its count below the lower end is its
  // share of that level; with trials 10 and level 1, that is CountBelow(20) - CountBelow(10).
  // Widening to Int64 before multiplying keeps the product from overflowing int.
  return shard.CountBelow(Int64{level + 1} * trials) - shard.CountBelow(Int64{level} * trials);
}

StudySums SumsFromJson(const Json& sums, Int64 trials) {
  using namespace sum_keys;
  StudySums s;
  // Trials are read first with the whole Int64 range, because every run count after this is
  // bounded by it.
  s.trials = ReadWhole(sums, kTrials, 0, std::numeric_limits<Int64>::max());
  if (s.trials != trials)
    throw FormatError{"a row holds " + std::to_string(s.trials) + " trials where the shard has " +
                      std::to_string(trials)};
  s.recognized = RunCount(sums, kRecognized, trials);
  s.countFound = RunCount(sums, kCountFound, trials);
  s.layoutExact = RunCount(sums, kLayoutExact, trials);
  s.startErrorRuns = RunCount(sums, kStartErrorRuns, trials);
  s.startErrorSum = RealSum(sums, kStartErrorSum);
  // The key's presence is tested before reading it, so a document without it gets a message saying
  // to run the shard again.
  if (!sums.contains(kStartErrorSquares))
    throw FormatError{
        "a shard result of an older tesselo-experiment, without the start errors' "
        "sum of squares (\"startErrorSquares\"): run the shard again with this one"};
  s.startErrorSquares = RealSum(sums, kStartErrorSquares);
  s.nsrRuns = RunCount(sums, kNsrRuns, trials);
  s.nsrSum = RealSum(sums, kNsrSum);
  s.allNsrRuns = RunCount(sums, kAllNsrRuns, trials);
  s.allNsrSum = RealSum(sums, kAllNsrSum);
  return s;
}

// The shard's numbers; blocks of one trial when the block is not given, as in the results of
// shards that took every K-th trial.
Shard ShardNumbers(const Json& shard, const StudyDefinition& d) {
  // The count is read first because it bounds the index to 0..count-1.
  const auto count =
      static_cast<int>(ReadWhole(shard, kShards, 1, std::numeric_limits<int>::max()));
  const Int64 block =
      shard.contains(kBlock) ? ReadWhole(shard, kBlock, 1, std::max<Int64>(d.TotalTrials(), 1)) : 1;
  return {static_cast<int>(ReadWhole(shard, kIndex, 0, count - 1)), count, block};
}

}  // namespace

std::string ShardDocumentText(const ShardResult& result) {
  Json sums = Json::array();
  for (const StudyRow& row : result.rows) sums.push_back(SumsJson(row));
  Json document = {
      {kFormatKey, kFormat},
      {kShard,
       {{kIndex, result.shard.index}, {kShards, result.shard.count}, {kBlock, result.shard.block}}},
      {study_keys::kSeed, result.definition.seed},
      {study_keys::kStudy, DefinitionJson(result.definition)},
      {kSums, sums}};
  // The trials key is written only when trials were kept, and reading treats its absence as none.
  if (!result.trials.empty()) document[kTrialRows] = TrialsJson(result.trials);
  return DocumentText(document);
}

bool IsShardDocument(const Json& document) {
  // Only the "shard" key is tested; the format string is checked by ReadShardDocument.
  return document.is_object() && document.contains(kShard);
}

ShardResult ReadShardDocument(const Json& document) {
  // value() returns null for a missing key, which differs from kFormat, so a document without a
  // format is refused too.
  if (!document.is_object() || document.value(kFormatKey, Json()) != kFormat)
    throw FormatError{"not a shard result (written by tesselo-experiment --shard I/K)"};
  ShardResult result;
  const std::uint32_t seed = SeedOf(document);
  result.definition = DefinitionFromJson(seed, Field(document, study_keys::kStudy));
  const StudyDefinition& d = result.definition;
  result.shard = ShardNumbers(Field(document, kShard), d);
  // Refuses a count with more shards than the study has blocks, before any row is read.
  CheckShardCount(result.shard.count, result.shard.block, d);
  result.rows = EmptyRows(d.noiseLevels, d.countModes);
  const Json& sums = Field(document, kSums);
  if (!sums.is_array() || sums.size() != result.rows.size())
    throw FormatError{"\"sums\" does not hold one row per noise level and count mode"};
  for (std::size_t r = 0; r < result.rows.size(); ++r) {
    StudyRow& row = result.rows[r];
    // Noise levels are compared exactly as doubles, so the row must hold the same number the
    // definition holds.
    if (ReadNonNegativeReal(sums[r], sum_keys::kNoiseLevel) != row.noiseLevel ||
        ReadText(sums[r], sum_keys::kCount) != CountName(row.count))
      throw FormatError{"row " + std::to_string(r + 1) + " is not noise level " +
                        Plain(row.noiseLevel) + ", count " + CountName(row.count)};
    // Rows run count mode fastest within each noise level; with 2 count modes, row index 3 is
    // level 1.
    const int level = static_cast<int>(r / d.countModes.size());
    row.sums = SumsFromJson(sums[r], TrialsOfShard(d.trials, level, result.shard));
  }
  if (document.contains(kTrialRows)) {
    result.trials = TrialsFromJson(document[kTrialRows], d);
    // Each kept trial must be one the shard holds by its blocks, so trials from another shard are
    // refused.
    for (const TrialRow& trial : result.trials)
      if (!result.shard.Holds(trial.trial))
        throw FormatError{"trial " + std::to_string(trial.trial) + " is not the shard's"};
  }
  return result;
}

}  // namespace tesselo::formats
