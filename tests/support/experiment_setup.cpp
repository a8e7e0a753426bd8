/*
 * Builds the estimation tests' experiments. SeriesBounds sets up a SeriesModel either from a
 * preset or from explicit ranges. Experiment then fills the model's word list from a dictionary,
 * selects the pattern word and runs one generation and observation from a single seeded source.
 * RandomDictionary draws such dictionaries. Every experiment uses one shared alphabet built from a
 * default random source, so only the seed varies between runs.
 */
#include "support/experiment_setup.h"

#include <memory>
#include <random>
#include <utility>

namespace tesselo::test_support {

const Alphabet& StartAlphabet() {
  // The lambda runs on the first call only; later calls return the same alphabet, so building it
  // never draws from any experiment's seeded source.
  static const Alphabet alphabet = [] {
    RandomSource atStart;
    Alphabet built;
    built.Build(atStart);
    return built;
  }();
  return alphabet;
}

SeriesBounds SeriesBounds::Preset(int N) {
  SeriesBounds bounds;
  bounds.name = "Preset" + std::to_string(N);
  bounds.N = N;
  return bounds;
}

SeriesBounds SeriesBounds::Custom(std::string name, int N, int aPlus, int bMinus, int tMin,
                                  int tMax) {
  // The braced values follow the struct's field order: name, N, preset (false here), A_plus,
  // B_minus, T_min, T_max.
  return {std::move(name), N, false, aPlus, bMinus, tMin, tMax};
}

void SeriesBounds::ApplyTo(SeriesModel& m) const {
  // A preset passes fixed values and ignores the stored A_plus, B_minus, T_min and T_max; only
  // custom bounds read those fields.
  if (preset)
    m.SetParameters(N, 40, 135, 20);
  else
    m.SetRanges(N, A_plus, B_minus, T_min, T_max, 20);
}

SeriesModel Experiment(const SeriesBounds& bounds, const std::vector<Letters>& dictionary,
                       int pattern, std::uint32_t seed, double sigma, RandomSource* random) {
  SeriesModel m;
  bounds.ApplyTo(m);
  m.words = std::make_unique<WordList>();
  m.words->count = static_cast<int>(dictionary.size());
  // Words are indexed from 1 and slot 0 stays empty, so dictionary entry i lands at i + 1 and
  // `pattern` counts from 1; a dictionary of 3 words gives 4 slots and count 3.
  m.words->words.resize(dictionary.size() + 1);
  for (std::size_t i = 0; i < dictionary.size(); ++i) {
    m.words->words[i + 1].Assign(dictionary[i]);
    m.words->maxLength = std::max<int>(m.words->maxLength, dictionary[i].size());
  }
  m.PatNum = pattern;
  m.word = std::make_unique<Word>(m.words->words[pattern]);
  RandomSource seeded(seed);
  // Generation and noise draw from the same seeded stream, so the observation depends on how many
  // draws the generation used.
  if (m.Generate(StartAlphabet(), seeded))
    m.observable.MakeObservation(sigma, m.unobservable, m.noise, seeded);
  // Copied only after both steps, so the caller can continue the same stream.
  if (random) *random = seeded;
  return m;
}

EstimationSettings Workers(int workers) {
  EstimationSettings settings;
  settings.workers = workers;
  return settings;
}

std::vector<Letters> RandomDictionary(std::uint32_t seed, int count, int maxLength) {
  std::mt19937 random(seed);
  // Letters are drawn from 1 to 21 inclusive.
  std::uniform_int_distribution<int> letter(1, 21);
  std::uniform_int_distribution<int> length(1, maxLength);
  std::vector<Letters> dictionary(count);
  for (Letters& word : dictionary) {
    word.resize(length(random));
    for (int& l : word) l = letter(random);
  }
  return dictionary;
}

}  // namespace tesselo::test_support
