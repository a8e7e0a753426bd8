/*
 * Writes and reads the parts that the run and recognition documents share. The model keeps its
 * per-fragment, per-word and per-letter lists with index 0 unused. CostsJson and DictionaryJson
 * leave that slot out, and on reading FromOne and CostsOf put it back. Each reader throws a
 * FormatError that names the key and the problem. ReadParameters needs the model's alphabet in
 * place and sets N, B, q and M_max through SetRanges, which LayoutOf and SequenceOf then bound
 * against, so it must run before them.
 */
#include "formats/run_parts.h"

#include <algorithm>
#include <limits>
#include <span>

#include "estimation/cost.h"
#include "experiment/parameter_checks.h"
#include "formats/parameters_record.h"
#include "model/alphabet.h"
#include "model/int_math.h"

namespace tesselo::formats {
namespace {

// Builds a FormatError from a message alone, with no file, line or column.
FormatError Bad(const std::string& what) { return FormatError{what}; }

std::string Quoted(const char* key) { return "\"" + std::string(key) + "\""; }

// A list counted from 1, as the model keeps it.
std::vector<int> FromOne(std::vector<int> list) {
  list.insert(list.begin(), 0);
  return list;
}

// Each start must lie in 0..B and sit at least q after the one before it. With q = 4, starts 0 and
// 4 pass, while 0 and 3 are refused as overlapping. An empty list passes.
void CheckStarts(const std::vector<int>& starts, const SeriesModel& model, const char* key) {
  for (std::size_t k = 0; k < starts.size(); ++k) {
    if (starts[k] < 0 || starts[k] > model.B)
      throw Bad(Quoted(key) + ": start " + std::to_string(starts[k]) +
                " is outside 0..B = " + std::to_string(model.B));
    if (k > 0 && starts[k] - starts[k - 1] < model.q)
      throw Bad(Quoted(key) + ": starts " + std::to_string(starts[k - 1]) + " and " +
                std::to_string(starts[k]) + " overlap or are out of order");
  }
}

// Series of a word of `letters` letters: the last fragment of each, increasing, the last
// series ending at the last fragment.
void CheckSeriesEnds(const std::vector<int>& ends, int count, int letters, const char* key) {
  const std::string where = Quoted(key) + ": ";
  // Exactly one end per letter: for example, a word of 2 letters over 5 fragments needs two ends.
  if (ends.size() != static_cast<std::size_t>(letters))
    throw Bad(where + std::to_string(ends.size()) + " series for a word of " +
              std::to_string(letters) + " letters");
  // Ends must strictly increase within 1..count: with count 5, {2, 5} passes, {3, 3} fails and {0,
  // 5} fails.
  for (std::size_t e = 0; e < ends.size(); ++e)
    if (ends[e] < 1 || ends[e] > count || (e > 0 && ends[e] <= ends[e - 1]))
      throw Bad(where + "the series ends are not increasing fragment numbers 1.." +
                std::to_string(count));
  // With count 5, {2, 4} is refused here because its last series stops before fragment 5. Empty
  // ends occur only with letters 0, which LayoutOf passes when there are no fragments.
  if (!ends.empty() && ends.back() != count) throw Bad(where + "the last series ends early");
}

}  // namespace

std::vector<std::vector<int>> ReadResearcherLetters(const Json& object, const char* key) {
  const std::vector<std::vector<int>> letters = ReadWholeLists(object, key);
  const std::string where = Quoted(key);
  if (letters.empty()) throw Bad(where + " has no letter");
  if (letters.size() > static_cast<std::size_t>(Alphabet::kMostLetters))
    throw Bad(where + " has " + std::to_string(letters.size()) + " letters, more than " +
              std::to_string(Alphabet::kMostLetters));
  // front() is safe because an empty list was refused above; every other letter is measured
  // against letter 1.
  const std::size_t length = letters.front().size();
  if (length < Alphabet::kLeastLetterLength)
    throw Bad(where + ": letter 1 has fewer than " + std::to_string(Alphabet::kLeastLetterLength) +
              " samples");
  for (std::size_t l = 1; l < letters.size(); ++l)
    if (letters[l].size() != length)
      throw Bad(where + ": letter " + std::to_string(l + 1) + " has " +
                std::to_string(letters[l].size()) + " samples, letter 1 has " +
                std::to_string(length));
  return letters;
}

ObjectText LayoutText(const FragmentSequence& sequence) {
  using namespace run_keys;
  ObjectText layout;
  // LayoutOf reads back exactly these four keys.
  layout.Add(kCount, sequence.count)
      .AddWholes(kStarts, sequence.RecordedStarts())
      .AddWholes(kSeriesEnds, sequence.RecordedSeriesEnds())
      .AddWholes(kSamples, sequence.samples);
  return layout;
}

std::optional<Int64> PlacedCost(const SeriesModel::WordCosts& costs, std::size_t w) {
  // An index past the list, an absent cost and kUnreachable all give nothing, so an unreachable
  // word is written as null, just like a skipped one.
  if (w >= costs.size() || !costs[w] || *costs[w] == kUnreachable) return std::nullopt;
  return costs[w];
}

Json CostsJson(const SeriesModel::WordCosts& costs) {
  Json list = Json::array();
  // Index 0 is unused, so word w lands at position w - 1 of the list.
  for (std::size_t w = 1; w < costs.size(); ++w) {
    const std::optional<Int64> cost = PlacedCost(costs, w);
    list.push_back(cost ? Json(*cost) : Json(nullptr));
  }
  return list;
}

Json DictionaryJson(const SeriesModel& model) {
  Json words = Json::array();
  // A model without a word set writes an empty dictionary.
  if (model.words == nullptr) return words;
  for (int w = 1; w <= model.words->count; ++w) {
    const Word& word = model.words->words[w];
    // A word's letters are indexed from 1, so the subspan takes letters 1..length.
    words.push_back(std::span<const int>(word.letters).subspan(1, word.length));
  }
  return words;
}

void ReadParameters(const Json& document, int patternLength, SeriesModel& model) {
  const ParametersRecord p = ParametersFromJson(Field(document, run_keys::kParameters));
  // q must match the alphabet already installed, so the letters must be settled before this call.
  if (p.q != model.alphabet->letterLength)
    throw Bad("\"parameters\": q is " + std::to_string(p.q) + ", the letters have " +
              std::to_string(model.alphabet->letterLength) + " samples");
  const SeriesParameters bounds{p.T_min, p.T_max, p.A_plus, p.B_minus, p.B};
  if (const auto refused = ExplainSeriesParameters(bounds, 0, p.q, patternLength))
    throw Bad("\"parameters\" are not bounds a run can have: " + refused->condition);
  // The sum is taken in Int64 so that a very large B cannot overflow int; for example, B = 100 and
  // q = 4 require N = 104.
  if (Int64{p.B} + p.q != p.N)
    throw Bad("\"parameters\": N = " + std::to_string(p.N) +
              " is not B + q = " + std::to_string(Int64{p.B} + p.q));
  // SetRanges derives the remaining bounds from the given ones. Comparing the whole record then
  // rejects any stored M_min, M_max, A_minus or other value that differs from the derived one.
  model.SetRanges(p.N, p.A_plus, p.B_minus, p.T_min, p.T_max, p.q);
  if (!(ParametersRecord::Of(model) == p))
    throw Bad("\"parameters\": N, M_min, M_max, A_minus or B do not follow from the bounds");
}

Sequence SequenceOf(const Json& object, const char* key, int N) {
  Sequence sequence;
  sequence.length = N;
  sequence.samples = ReadWholeList(object, key);
  if (sequence.samples.size() != static_cast<std::size_t>(N))
    throw Bad(Quoted(key) + " holds " + std::to_string(sequence.samples.size()) +
              " samples, not N = " + std::to_string(N));
  return sequence;
}

FragmentSequence LayoutOf(const Json& document, const char* key, const SeriesModel& model,
                          int letters) {
  using namespace run_keys;
  const Json& layout = Field(document, key);
  FragmentSequence sequence;
  sequence.length = model.N;
  sequence.samples = SequenceOf(layout, kSamples, model.N).samples;
  // The fragment count is bounded by the M_max that ReadParameters set, and the starts must match
  // it one for one.
  sequence.count = static_cast<int>(ReadWhole(layout, kCount, 0, model.M_max));
  const std::vector<int> starts = ReadWholeList(layout, kStarts);
  if (starts.size() != static_cast<std::size_t>(sequence.count))
    throw Bad(Quoted(key) + ": " + std::to_string(starts.size()) + " starts for " +
              std::to_string(sequence.count) + " fragments");
  CheckStarts(starts, model, key);
  const std::vector<int> ends = ReadWholeList(layout, kSeriesEnds);
  // With no fragments there is no series, so the expected number of ends becomes 0 and the list
  // must be empty.
  CheckSeriesEnds(ends, sequence.count, sequence.count == 0 ? 0 : letters, key);
  sequence.starts = FromOne(starts);
  sequence.seriesEnds = FromOne(ends);
  return sequence;
}

DicTable DictionaryOf(const Json& document, int letterCount) {
  const std::vector<std::vector<int>> words = ReadWholeLists(document, run_keys::kDictionary);
  if (words.empty()) throw Bad("\"dictionary\" has no word");
  if (words.size() > static_cast<std::size_t>(DicTable::kMaxWords))
    throw Bad("\"dictionary\" has " + std::to_string(words.size()) + " words, more than " +
              std::to_string(DicTable::kMaxWords));
  DicTable dictionary;
  // Words are typed in document order, so word w of the document becomes word w + 1 of the table,
  // matching the 1-based numbers in the messages.
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::vector<int>& letters = words[w];
    // Each letter must be an existing letter number in 1..letterCount of the current alphabet.
    const bool lettersOk = std::all_of(letters.begin(), letters.end(),
                                       [&](int l) { return l >= 1 && l <= letterCount; });
    if (letters.empty() || letters.size() > static_cast<std::size_t>(DicWord::kMaxLetters) ||
        !lettersOk)
      throw Bad("\"dictionary\": word " + std::to_string(w + 1) + " is not 1.." +
                std::to_string(DicWord::kMaxLetters) + " letters from 1.." +
                std::to_string(letterCount));
    dictionary.AddWord(letters);
  }
  return dictionary;
}

SeriesModel::WordCosts CostsOf(const Json& document, int words) {
  const Json& list = Field(document, run_keys::kCosts);
  if (!list.is_array() || list.size() != static_cast<std::size_t>(words))
    throw Bad("\"costs\" does not hold one cost or null per word of the dictionary");
  // Starting with one empty slot puts word w's cost at index w, as PlacedCost expects.
  SeriesModel::WordCosts costs(1);
  for (const Json& cost : list) {
    if (cost.is_null()) {
      // A null cost becomes an empty entry, which means the word has no placement.
      costs.emplace_back();
      continue;
    }
    // Only integers are taken, and an unsigned value above kUnreachable - 1 is refused along with
    // those that would not fit an Int64.
    if (!cost.is_number_integer() ||
        (cost.is_number_unsigned() &&
         cost.get<std::uint64_t>() > static_cast<std::uint64_t>(kUnreachable - 1)))
      throw Bad("\"costs\" does not hold whole numbers within 64 bits, or null");
    costs.emplace_back(cost.get<Int64>());
  }
  return costs;
}

}  // namespace tesselo::formats
