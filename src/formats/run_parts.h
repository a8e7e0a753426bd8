#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "experiment/dictionary.h"
#include "formats/json_document.h"
#include "model/series_model.h"

// What the documents of a run and of a recognition share, so that both are written and read
// alike: the keys, a sequence with its fragments, the costs, the dictionary, the samples of N,
// and the series parameters checked as a run derives them.
namespace tesselo::formats {

namespace run_keys {
inline constexpr char kParameters[] = "parameters";
inline constexpr char kCount[] = "count";  // the count mode; in a layout, its fragments
inline constexpr char kObservable[] = "observable";
inline constexpr char kEstimation[] = "estimation";
inline constexpr char kFoundWord[] = "foundWord";
inline constexpr char kCosts[] = "costs";
inline constexpr char kNsr[] = "nsr";
inline constexpr char kAllNsr[] = "allNsr";
inline constexpr char kDictionary[] = "dictionary";
// A layout's own.
inline constexpr char kStarts[] = "starts";
inline constexpr char kSeriesEnds[] = "seriesEnds";
inline constexpr char kSamples[] = "samples";
}  // namespace run_keys

// A sequence with its fragments: {"count", "starts", "seriesEnds", "samples"}.
ObjectText LayoutText(const FragmentSequence& sequence);

// Word w's cost, or nothing when the word was skipped or has no placement.
std::optional<Int64> PlacedCost(const SeriesModel::WordCosts& costs, std::size_t w);

// Every word's cost in dictionary order, null for a word not placed.
Json CostsJson(const SeriesModel::WordCosts& costs);

// The model's copy of the dictionary: each word's letters, in order.
Json DictionaryJson(const SeriesModel& model);

// The readers of these parts. Each throws FormatError naming the key and the problem.

// The series parameters, checked as the parameters dialog checks them (the longest word the
// fragments must hold has `patternLength` letters) and derived as a run derives them, so that
// the model's bounds are those of a real run; q must be the alphabet's letter length.
void ReadParameters(const Json& document, int patternLength, SeriesModel& model);

// The samples of `key`, exactly N of them.
Sequence SequenceOf(const Json& object, const char* key, int N);

// The layout of `key`: N samples, at most M_max fragments starting in 0..B in order and q
// apart at least, and the series ends of a word of `letters` letters.
FragmentSequence LayoutOf(const Json& document, const char* key, const SeriesModel& model,
                          int letters);

// A researcher's letters under `key`: 1..Alphabet::kMostLetters letters, all of one length of at
// least Alphabet::kLeastLetterLength samples; FormatError naming the key otherwise.
std::vector<std::vector<int>> ReadResearcherLetters(const Json& object, const char* key);

// The dictionary's words, 1 to DicTable::kMaxWords of 1 to DicWord::kMaxLetters letters from
// 1..letterCount, typed in order.
DicTable DictionaryOf(const Json& document, int letterCount);

// Every word's cost: one per word of the dictionary, a whole number or null; at [w] for word w.
SeriesModel::WordCosts CostsOf(const Json& document, int words);

}  // namespace tesselo::formats
