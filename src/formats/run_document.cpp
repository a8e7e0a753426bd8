/*
 * Writes one experiment run's JSON document and reads it back. Writing computes the two
 * noise-to-signal ratios from the hidden sequence and its noise, and reading skips them. Reading
 * resets the model, installs any recorded letters and builds the dictionary before choosing the
 * pattern. It then reads the parameters, the noise level, the hidden layout, the noise and the
 * observation, and then the estimate, unless the run is a simulation. The seed, the count mode and
 * the costs come last. A simulation's document has an estimation whose samples are an empty array,
 * found word 0 and an empty costs list.
 */
#include "formats/run_document.h"

#include <limits>
#include <utility>

#include "experiment/noise_ratios.h"
#include "experiment/start_state.h"
#include "formats/alphabet_record.h"
#include "formats/count_name.h"
#include "formats/parameters_record.h"
#include "formats/run_parts.h"

namespace tesselo::formats {

std::string RunDocumentText(const RunRecord& run) {
  using namespace run_keys;
  const SeriesModel& m = run.model;
  // The ratios are derived here rather than kept in the model; each one becomes null when it is
  // absent.
  const NoiseRatios ratios = NoiseToSignal(m.unobservable, m.noise, m.N, m.q);
  ObjectText text;
  text.Add(kSeed, run.seed)
      .Add(kParameters, ParametersJson(ParametersRecord::Of(m)))
      .Add(kCount, CountName(run.count))
      .Add(kNoiseLevel, RealJson(m.noiseLevel))
      .Add(kPattern, m.PatNum)
      .AddObject(kUnobservable, LayoutText(m.unobservable))
      .AddWholes(kNoise, m.noise.samples)
      .AddWholes(kObservable, m.observable.samples)
      .AddObject(kEstimation, LayoutText(m.estimation))
      .Add(kFoundWord, run.outcome.foundWord)
      .Add(kCosts, CostsJson(run.outcome.wordCosts))
      .Add(kNsr, OrNull(ratios.fragments))
      .Add(kAllNsr, OrNull(ratios.all))
      .Add(kDictionary, DictionaryJson(m));
  if (run.alphabet) text.Add(alphabet_keys::kAlphabet, AlphabetJson(*run.alphabet));
  return std::move(text).DocumentText();
}

// The unobservable key alone marks a run's document.
bool IsRunDocument(const Json& document) {
  return document.is_object() && document.contains(run_keys::kUnobservable);
}

bool IsSimulation(const Json& run) {
  using namespace run_keys;
  const Json& estimation = Field(run, kEstimation);
  // Only an estimation whose samples array is empty counts as a simulation; any other estimation
  // is read in full as a layout.
  return estimation.is_object() && estimation.contains(kSamples) &&
         estimation[kSamples].is_array() && estimation[kSamples].empty();
}

RunDocument ReadRunDocument(const Json& run) {
  using namespace run_keys;
  RunDocument document;
  SeriesModel& model = document.model;
  ResetToStartState(model);
  if (run.contains(alphabet_keys::kAlphabet)) {
    document.alphabet = AlphabetFromJson(Field(run, alphabet_keys::kAlphabet));
    UseAlphabet(*document.alphabet, *model.alphabet);
  }
  document.dictionary = DictionaryOf(run, model.alphabet->AlSize);
  DicTable& dictionary = document.dictionary;
  // The pattern must be a word number in 1..NWords, and it is chosen on the typed dictionary
  // before that dictionary is copied into the model.
  model.PatNum = static_cast<int>(ReadWhole(run, kPattern, 1, dictionary.NWords));
  dictionary.ChoosePattern(model.PatNum);
  const bool simulated = IsSimulation(run);
  // A simulated run sought no word, so its found word must be exactly 0; any other run allows
  // 0..NWords.
  const int foundWord =
      static_cast<int>(ReadWhole(run, kFoundWord, 0, simulated ? 0 : dictionary.NWords));
  CopyDictionary(model, dictionary);
  *model.word = model.words->words[model.PatNum];
  // Unlike a recognition, the pattern's own length, not the longest word's, bounds the parameters
  // and counts the hidden sequence's series.
  ReadParameters(run, model.word->length, model);
  model.noiseLevel = ReadNonNegativeReal(run, kNoiseLevel);
  model.unobservable = LayoutOf(run, kUnobservable, model, model.word->length);
  // M comes from the hidden layout, which LayoutOf has bounded by M_max.
  model.M = model.unobservable.count;
  model.noise = SequenceOf(run, kNoise, model.N);
  model.observable = SequenceOf(run, kObservable, model.N);
  // For a simulation the estimate keeps the state that ResetToStartState gave it.
  if (!simulated)
    model.estimation = LayoutOf(run, kEstimation, model, dictionary.Words[foundWord].Len);
  // The seed is read across the whole 32-bit unsigned range, so the cast loses nothing.
  document.seed = static_cast<std::uint32_t>(
      ReadWhole(run, kSeed, 0, std::numeric_limits<std::uint32_t>::max()));
  document.count = CountModeOf(ReadText(run, kCount));
  document.outcome.foundWord = foundWord;
  // With 0 words, a simulation's costs must be an empty list.
  document.outcome.wordCosts = CostsOf(run, simulated ? 0 : dictionary.NWords);
  return document;
}

}  // namespace tesselo::formats
