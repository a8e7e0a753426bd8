#pragma once
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "experiment/dictionary.h"
#include "experiment/parameter_checks.h"
#include "experiment/series_presets.h"
#include "experiment/study.h"
#include "model/count_mode.h"
#include "model/series_model.h"

namespace tesselo {

// One headless run, or study, of the experiment as the commands and the Python module ask for
// it: the dictionary as typed, the pattern's number, the noise levels, the series parameters
// (a standard preset, or bounds set by hand), the count modes in order, the random source's
// seed, the trials per noise level, the threads, and the shard.
struct ExperimentRequest {
  std::vector<std::vector<int>> words;  // letters 1..21, in dictionary order
  std::optional<int> pattern;           // the pattern word's number, as given
  std::vector<int> noiseLevels{0};
  SeriesPreset paramsChoice = SeriesPreset::kStandard200;
  std::optional<SeriesParameters> custom;  // hand-set bounds, to be checked
  std::vector<CountMode> countModes{CountMode::kKnown};
  std::uint32_t seed = 0;
  int trials = 1;
  int jobs = 1;
  std::optional<Shard> shard;

  // Whether the request is for a study (rows of figures) rather than one experiment.
  bool IsStudy() const {
    return trials > 1 || noiseLevels.size() > 1 || countModes.size() > 1 || shard;
  }
  // The study's plan: its levels, modes, trials, threads and shard.
  StudyPlan Plan() const;
};

// The dictionary as typed into the desktop program: each word finished, then the pattern
// chosen by its number (a number with no word is kept, and the run refuses it). Without a
// pattern, a single word is the pattern, as "Create" makes it.
DicTable TypedDictionary(const std::vector<std::vector<int>>& words, std::optional<int> pattern);

// Makes the global model the desktop program's at start, takes the hand-set bounds when the
// request has them (the preset becomes "another"), and seeds the random source: the state in
// which a run or a study of the request begins. Returns the typed dictionary, or the refusal
// of the hand-set bounds (with nothing seeded).
std::variant<DicTable, ParameterRefusal> BeginRequest(ExperimentRequest& request);

}  // namespace tesselo
