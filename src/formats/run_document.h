#pragma once
#include <cstdint>
#include <string>

#include "experiment/dictionary.h"
#include "experiment/experiment_run.h"
#include "formats/alphabet_record.h"
#include "formats/json_document.h"
#include "model/count_mode.h"
#include "model/series_model.h"

// The document of one run of the experiment, as `tesselo-experiment --json` writes it.
namespace tesselo::formats {

// The run's own keys, beside those of formats/run_parts.h.
namespace run_keys {
inline constexpr char kSeed[] = "seed";
inline constexpr char kNoiseLevel[] = "noiseLevel";
inline constexpr char kPattern[] = "pattern";
inline constexpr char kUnobservable[] = "unobservable";
inline constexpr char kNoise[] = "noise";
}  // namespace run_keys

// A completed run: the random source's seed it began with, the count mode, the model as the
// run left it (its parameters, noise level, pattern, four sequences and copy of the
// dictionary) and what the estimation found.
struct RunRecord {
  std::uint32_t seed = 0;
  CountMode count = CountMode::kKnown;
  const SeriesModel& model;
  const ExperimentOutcome& outcome;
  std::optional<AlphabetRecord> alphabet{};  // the researcher's letters; none for the program's
};

// The run's document: the seed, the parameters, the count mode, the noise level, the pattern,
// the four sequences (the hidden one and the estimate with their fragments), the found word,
// every word's cost, the two noise-to-signal ratios of the hidden sequence's noise, the
// dictionary, and the researcher's letters when the run had them.
std::string RunDocumentText(const RunRecord& run);

// A run read back from its document: what a RunRecord refers to, and the dictionary as typed.
// The ratios are not read: they follow from the sequences.
struct RunDocument {
  std::uint32_t seed = 0;
  CountMode count = CountMode::kKnown;
  SeriesModel model;
  DicTable dictionary;
  ExperimentOutcome outcome;  // the found word and every word's cost
  std::optional<AlphabetRecord> alphabet;

  RunRecord Record() const { return {seed, count, model, outcome, alphabet}; }
};

// Whether the document holds a run's hidden sequence, as a run's does and no other's; and
// whether a run's document is of a simulation: its series generated and observed, and no word
// sought (an estimate without samples, no word found, no costs).
bool IsRunDocument(const Json& document);
bool IsSimulation(const Json& run);

// Reads what RunDocumentText writes. FormatError naming the problem when a key is missing, out of
// range or inconsistent: arrays that do not hold N samples, fragments that do not fit the
// bounds, words the dictionary cannot hold. The model has the researcher's letters the document
// records, or else the program's own alphabet, built as the program starts.
RunDocument ReadRunDocument(const Json& document);

}  // namespace tesselo::formats
