/*
 * Converts a study's per-trial rows to a CSV table and to a JSON list, and reads the JSON list
 * back against the study's definition. Both writers take their column names from trial_keys, so
 * the CSV header, the CSV fields and the JSON keys stay the same set. TrialsFromJson checks each
 * row through TrialFromJson and labels any FormatError with that row's number.
 */
#include "formats/trial_rows.h"

#include <array>
#include <limits>
#include <sstream>

#include "formats/count_name.h"
#include "formats/number_text.h"
#include "formats/study_document.h"

namespace tesselo::formats {
namespace {

namespace trial_keys {
inline constexpr char kTrial[] = "trial";
inline constexpr char kNoiseLevel[] = "noiseLevel";
inline constexpr char kCount[] = "count";
inline constexpr char kPattern[] = "pattern";
inline constexpr char kFoundWord[] = "foundWord";
inline constexpr char kRecognized[] = "recognized";
inline constexpr char kFragmentsFound[] = "fragmentsFound";
inline constexpr char kCountFound[] = "countFound";
inline constexpr char kLayoutExact[] = "layoutExact";
inline constexpr char kStartError[] = "startError";
inline constexpr char kMargin[] = "margin";
inline constexpr char kSeed[] = "seed";
// Column order of the CSV header; TrialsCsv writes each row's fields in this same order, so a key
// added here needs its field added there too.
constexpr std::array<const char*, 12> kInOrder = {
    kTrial,          kNoiseLevel, kCount,       kPattern,    kFoundWord, kRecognized,
    kFragmentsFound, kCountFound, kLayoutExact, kStartError, kMargin,    kSeed};
}  // namespace trial_keys

// Only a JSON true or false passes; a 0, a 1 or a "true" string is a FormatError naming the key.
bool ReadFlag(const Json& row, const char* key) {
  const Json& flag = Field(row, key);
  if (!flag.is_boolean()) throw FormatError{"\"" + std::string(key) + "\" is not true or false"};
  return flag.get<bool>();
}

TrialRow TrialFromJson(const Json& row, const StudyDefinition& d) {
  using namespace trial_keys;
  TrialRow t;
  // The trial index bounds everything after it: it must lie in 0..TotalTrials()-1, and the trial's
  // noise level is found from it, not taken from the row.
  t.trial = ReadWhole(row, kTrial, 0, d.TotalTrials() - 1);
  // Trials come in blocks of d.trials per noise level: with d.trials 100, trial 250 belongs to
  // noiseLevels[2].
  t.noiseLevel = d.noiseLevels[static_cast<std::size_t>(t.trial / d.trials)];
  // The row's own noiseLevel must equal that value exactly, as a comparison of doubles, so a
  // rounded or altered level is refused.
  if (ReadNonNegativeReal(row, kNoiseLevel) != t.noiseLevel)
    throw FormatError{"\"noiseLevel\" is not the trial's, " + Plain(t.noiseLevel)};
  t.count = CountModeOf(ReadText(row, kCount));
  const int words = static_cast<int>(d.words.size());
  // Pattern and found word may each be 0 or any word number up to the definition's word count.
  t.pattern = static_cast<int>(ReadWhole(row, kPattern, 0, words));
  t.foundWord = static_cast<int>(ReadWhole(row, kFoundWord, 0, words));
  t.findings.recognized = ReadFlag(row, kRecognized);
  // Bounded by the int maximum so the narrowing cast cannot overflow; the seed below is bounded by
  // the uint32 maximum for the same reason.
  t.fragmentsFound =
      static_cast<int>(ReadWhole(row, kFragmentsFound, 0, std::numeric_limits<int>::max()));
  t.findings.countFound = ReadFlag(row, kCountFound);
  t.findings.layoutExact = ReadFlag(row, kLayoutExact);
  // startError and margin may be null, which leaves them empty; a margin that is present must not
  // be negative.
  t.findings.startError = ReadRealOrNull(row, kStartError);
  t.margin = ReadWholeOrNull(row, kMargin, 0, std::numeric_limits<Int64>::max());
  t.seedState = static_cast<std::uint32_t>(
      ReadWhole(row, kSeed, 0, std::numeric_limits<std::uint32_t>::max()));
  return t;
}

}  // namespace

std::string TrialsCsv(const StudyDefinition& definition, const std::vector<TrialRow>& trials) {
  std::ostringstream out;
  WriteCsvDefinition(out, definition);
  for (std::size_t k = 0; k < trial_keys::kInOrder.size(); ++k)
    out << (k ? "," : "") << trial_keys::kInOrder[k];
  out << "\n";
  const auto flag = [](bool value) { return value ? "true" : "false"; };
  // Fields follow kInOrder; a missing start error or margin becomes an empty field, and flags are
  // written as true or false.
  for (const TrialRow& t : trials)
    out << t.trial << "," << Plain(t.noiseLevel) << "," << CountName(t.count) << "," << t.pattern
        << "," << t.foundWord << "," << flag(t.findings.recognized) << "," << t.fragmentsFound
        << "," << flag(t.findings.countFound) << "," << flag(t.findings.layoutExact) << ","
        << ShortestOrEmpty(t.findings.startError) << ","
        << (t.margin ? std::to_string(*t.margin) : "") << "," << t.seedState << "\n";
  return out.str();
}

Json TrialsJson(const std::vector<TrialRow>& trials) {
  using namespace trial_keys;
  Json list = Json::array();
  for (const TrialRow& t : trials)
    list.push_back({{kTrial, t.trial},
                    {kNoiseLevel, RealJson(t.noiseLevel)},
                    {kCount, CountName(t.count)},
                    {kPattern, t.pattern},
                    {kFoundWord, t.foundWord},
                    {kRecognized, t.findings.recognized},
                    {kFragmentsFound, t.fragmentsFound},
                    {kCountFound, t.findings.countFound},
                    {kLayoutExact, t.findings.layoutExact},
                    {kStartError, OrNull(t.findings.startError)},
                    {kMargin, OrNull(t.margin)},
                    {kSeed, t.seedState}});
  return list;
}

std::vector<TrialRow> TrialsFromJson(const Json& list, const StudyDefinition& definition) {
  if (!list.is_array()) throw FormatError{"\"trials\" is not a list of trial rows"};
  std::vector<TrialRow> trials;
  for (std::size_t r = 0; r < list.size(); ++r) {
    try {
      trials.push_back(TrialFromJson(list[r], definition));
    } catch (const FormatError& bad) {
      // Copied so the error keeps its other fields while its message gains the row counted from 1:
      // the third row's becomes "trial row 3: ...".
      FormatError error = bad;
      error.what = "trial row " + std::to_string(r + 1) + ": " + bad.what;
      throw error;
    }
  }
  return trials;
}

}  // namespace tesselo::formats
