/*
 * Builds the JSON pieces that run files share: the fragment layout, each word's cost with null for
 * a word not placed, and the dictionary's letters.
 */
#include "cli/common/run_json.h"

#include <span>

#include "estimation/cost.h"

namespace tesselo::cli {

Json LayoutJson(const FragmentSequence& sequence) {
  return {{"count", sequence.count},
          {"starts", sequence.RecordedStarts()},
          {"seriesEnds", sequence.RecordedSeriesEnds()},
          {"samples", sequence.samples}};
}

std::optional<Int64> PlacedCost(const SeriesModel::WordCosts& costs, std::size_t w) {
  // An index past the end, an empty cost and kUnreachable all count as not placed.
  if (w >= costs.size() || !costs[w] || *costs[w] == kUnreachable) return std::nullopt;
  return costs[w];
}

Json CostsJson(const SeriesModel::WordCosts& costs) {
  Json list = Json::array();
  // The loop starts at 1, so the list's first entry is word 1 and slot 0 is left out.
  for (std::size_t w = 1; w < costs.size(); ++w) {
    const std::optional<Int64> cost = PlacedCost(costs, w);
    list.push_back(cost ? Json(*cost) : Json(nullptr));
  }
  return list;
}

Json DictionaryJson(const SeriesModel& model) {
  Json words = Json::array();
  if (model.words == nullptr) return words;
  for (int w = 1; w <= model.words->count; ++w) {
    const Word& word = model.words->words[w];
    // Letters are stored from index 1, so the subspan skips slot 0 and takes length letters.
    words.push_back(std::span<const int>(word.letters).subspan(1, word.length));
  }
  return words;
}

}  // namespace tesselo::cli
