/*
 * Sets up the start of a run: resets the global model, types the dictionary, checks hand-set
 * bounds against the pattern's length and stores them. The random source is seeded last, so a
 * refusal returns before any seeding.
 */
#include "experiment/experiment_request.h"

#include "experiment/start_state.h"
#include "model/random_source.h"

namespace tesselo {

StudyPlan ExperimentRequest::Plan() const {
  // Without a shard, the plan gets a default-constructed Shard.
  return {noiseLevels, countModes, trials, jobs, shard.value_or(Shard{})};
}

DicTable TypedDictionary(const std::vector<std::vector<int>>& words, std::optional<int> pattern) {
  DicTable dictionary;
  for (const std::vector<int>& word : words) dictionary.AddWord(word);
  if (pattern)
    dictionary.ChoosePattern(*pattern);
  else
    dictionary.DefaultSinglePattern();
  return dictionary;
}

std::variant<DicTable, ParameterRefusal> BeginRequest(ExperimentRequest& request) {
  ResetToStartState(Model());
  DicTable dictionary = TypedDictionary(request.words, request.pattern);
  if (request.custom) {
    auto refused =
        ExplainSeriesParameters(*request.custom, Model().A_minus, Model().q, dictionary.PatLen);
    if (refused) return std::move(*refused);
    StoreSeriesParameters(Model(), *request.custom);
    // Bounds set by hand no longer match any preset.
    request.paramsChoice = SeriesPreset::kAnother;
  }
  random_source::Seed(request.seed);
  return dictionary;
}

}  // namespace tesselo
