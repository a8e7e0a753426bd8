#pragma once
#include <cstddef>
#include <optional>

#include "cli/common/json_document.h"
#include "model/series_model.h"

// The parts of a run's JSON that every command writing one shares, so that tesselo-figure
// reads them alike.
namespace tesselo::cli {

// A sequence with its fragments: {"count", "starts", "seriesEnds", "samples"}.
Json LayoutJson(const FragmentSequence& sequence);

// Word w's cost, or nothing when the word was skipped or has no placement.
std::optional<Int64> PlacedCost(const SeriesModel::WordCosts& costs, std::size_t w);

// Every word's cost in dictionary order, null for a word not placed.
Json CostsJson(const SeriesModel::WordCosts& costs);

// The model's copy of the dictionary: each word's letters, in order.
Json DictionaryJson(const SeriesModel& model);

}  // namespace tesselo::cli
