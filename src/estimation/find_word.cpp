#include "estimation/find_word.h"

#include <tbb/enumerable_thread_specific.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "estimation/known_count.h"
#include "estimation/pattern_division.h"
#include "estimation/tables.h"
#include "estimation/worker_threads.h"
#include "model/series_model.h"

namespace tesselo {
namespace {

// Runs an estimation step within `budget`, turning a failed allocation into the estimation's
// own error.
template <typename Step>
auto WithinMemory(Int64 budget, Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    throw EstimationMemoryError({0, budget});
  }
}

// The observed samples x[0..N-1]; the estimation runs on a fresh observation of N samples.
std::span<const int> Observation(const SeriesModel& m) {
  assert(m.observable.samples.size() >= static_cast<std::size_t>(std::max(m.N, 0)));
  return std::span<const int>(m.observable.samples).first(std::max(m.N, 0));
}

std::span<const int> LettersOf(const Word& word) {
  return std::span<const int>(word.letters).subspan(1, std::max(word.length, 0));
}

// The letters, each once, in increasing order.
std::vector<int> Distinct(std::vector<int> letters) {
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  return letters;
}

// The words of a list that can be placed with at most `mostLetters` fragments: their numbers,
// the words, and the letters they use, each once.
struct PlaceableWords {
  std::vector<int> numbers;
  std::vector<const Word*> words;
  std::vector<int> letters;

  PlaceableWords(const WordList& list, int mostLetters) {
    for (int i = 1; i <= list.count; ++i) {
      const Word& word = list.words[i];
      if (word.length > mostLetters) continue;
      numbers.push_back(i);
      words.push_back(&word);
      const auto its = LettersOf(word);
      letters.insert(letters.end(), its.begin(), its.end());
    }
    letters = Distinct(std::move(letters));
  }
};

// The costs of the given letters (each given once) over the observation, checked against
// `budget` before they are computed by up to `workers` threads; `bytes` receives their size.
LetterCosts CostsOfLetters(const SeriesModel& m, const Alphabet& alphabet,
                           const std::vector<int>& letters, int workers, Int64 budget,
                           Int64& bytes) {
  bytes = LetterCosts::Bytes(m.N, m.q, static_cast<Int64>(letters.size()));
  CheckMemoryBudget(bytes, budget);
  return LetterCosts(alphabet, Observation(m), m.q, letters, workers);
}

// What a placer needs beyond its tables before it is made, checked against `budget`.
template <typename Placer>
void CheckPlacerBudget(const SeriesModel& m, Int64 budget) {
  if constexpr (requires { Placer::StageBytes(m); })
    CheckMemoryBudget(Placer::StageBytes(m), budget);
}

// Lets the placer choose how to keep its tables within `bytes`, where it can choose.
template <typename Placer>
void FitTables(Placer& placer, Int64 bytes, const CheckpointChoice& choice) {
  if constexpr (requires { placer.FitTables(bytes, choice); }) placer.FitTables(bytes, choice);
}

// Reports, before the placer places its word, the diagnostics the placement gives.
template <typename Placer>
void ReportDiagnostics(const Placer& placer, const DiagnosticSink& sink) {
  if constexpr (requires { placer.EmptyWindowReports(); })
    for (int i = 0; i < placer.EmptyWindowReports(); ++i)
      ReportDiagnostic(sink, "something wrong with Omega");
}

// Places every word, by up to `workers` threads at once (see WithWorkers), each word's
// placement in its own entry: the result does not depend on which thread placed which
// word. Each thread at work has tables of its own, kept from one word to the next and let
// go at the end; they count against `budget`, each as large as the largest word's, with
// the letter costs of `costBytes`. The words' work is counted on the settings' progress, when
// given; WorkStopped when their stop is requested before a word or between its stages.
template <typename Placer>
std::vector<Placement> PlaceWords(const SeriesModel& m, const std::vector<const Word*>& words,
                                  const LetterCosts& costs, Int64 costBytes, Int64 budget,
                                  const EstimationSettings& settings) {
  CheckPlacerBudget<Placer>(m, budget);
  std::vector<Placer> placers;
  placers.reserve(words.size());
  for (const Word* word : words) placers.emplace_back(m, *word);
  const int threads =
      static_cast<int>(std::min<std::size_t>(std::max(settings.workers, 1), words.size()));
  const Int64 share = (budget - costBytes) / std::max(threads, 1);
  Int64 largest = 0;
  Int64 work = 0;
  for (Placer& placer : placers) {
    FitTables(placer, share, settings.checkpoints);
    largest = std::max(largest, placer.TableBytes());
    work += placer.Work();
  }
  CheckMemoryBudget(TotalBytes({costBytes, TableBytes({threads}, largest)}), budget);

  std::optional<ProgressMeter> meter;
  if (settings.progress || settings.stop)
    meter.emplace(work, Placer::kProgressUnit, settings.progress, settings.stop);
  ProgressMeter* counted = meter ? &*meter : nullptr;
  tbb::enumerable_thread_specific<typename Placer::Tables> tables;
  std::vector<Placement> placements(words.size());
  ForEachRange(words.size(), threads, [&](std::size_t first, std::size_t last) {
    typename Placer::Tables& own = tables.local();
    for (std::size_t i = first; i < last; ++i) {
      CheckStop(settings.stop);
      ReportDiagnostics(placers[i], settings.diagnostics);
      placements[i] = placers[i].Place(costs, own, counted);
    }
  });
  return placements;
}

template <typename Placer>
Int64 PlaceCurrentWord(SeriesModel& m, const Alphabet& alphabet,
                       const EstimationSettings& settings) {
  const Int64 budget = EstimationMemoryBudget(settings.memoryLimit);
  return WithinMemory(budget, [&] {
    const Word& word = *m.word;
    Int64 costBytes = 0;
    const auto letters = LettersOf(word);
    const LetterCosts costs = CostsOfLetters(
        m, alphabet, Distinct({letters.begin(), letters.end()}), 1, budget, costBytes);
    EstimationSettings one = settings;
    one.workers = 1;
    Placement placement =
        std::move(PlaceWords<Placer>(m, {&word}, costs, costBytes, budget, one)[0]);
    const Cost cost = placement.cost;
    m.estimation = EstimatedSequence(m.N, std::move(placement), alphabet, word);
    return cost;
  });
}

}  // namespace

Int64 PlaceKnownCount(SeriesModel& model, const Alphabet& alphabet,
                      const EstimationSettings& settings) {
  return PlaceCurrentWord<KnownCountPlacer>(model, alphabet, settings);
}

Int64 DividePattern(SeriesModel& model, const Alphabet& alphabet,
                    const EstimationSettings& settings) {
  return PlaceCurrentWord<PatternDivider>(model, alphabet, settings);
}

int FindWord(SeriesModel& model, const Alphabet& alphabet, CountMode known,
             SeriesModel::WordCosts* costs, const EstimationSettings& settings) {
  const Int64 budget = EstimationMemoryBudget(settings.memoryLimit);
  const int workers = settings.workers;
  const WordList& words = *model.words;
  int found = 0;
  WithWorkers(workers, [&] {
    found = WithinMemory(budget, [&] {
      // Words longer than the greatest count, or in the known mode than the count itself,
      // cannot be placed.
      const PlaceableWords placeable(
          words, known == CountMode::kKnown ? std::min(model.M, model.M_max) : model.M_max);
      const std::vector<int>& candidates = placeable.numbers;
      Int64 costBytes = 0;
      const LetterCosts letterCosts =
          CostsOfLetters(model, alphabet, placeable.letters, workers, budget, costBytes);
      std::vector<Placement> placements =
          known == CountMode::kKnown
              ? PlaceWords<KnownCountPlacer>(model, placeable.words, letterCosts, costBytes, budget,
                                             settings)
              : PlaceWords<PatternDivider>(model, placeable.words, letterCosts, costBytes, budget,
                                           settings);

      // In dictionary order, so that the first of equal costs wins however the words were
      // shared out.
      Placement best;
      int bestWord = 0;
      SeriesModel::WordCosts wordCosts(words.count + 1);
      for (std::size_t k = 0; k < candidates.size(); ++k) {
        wordCosts[candidates[k]] = placements[k].cost;
        if (placements[k].cost < best.cost) {
          best = std::move(placements[k]);
          bestWord = candidates[k];
        }
      }

      // Nothing is committed until everything that can fail has been done.
      const Word none;
      FragmentSequence found = EstimatedSequence(model.N, std::move(best), alphabet,
                                                 bestWord != 0 ? words.words[bestWord] : none);
      std::unique_ptr<Word> pattern = model.PatNum >= 1 && model.PatNum <= words.count
                                          ? std::make_unique<Word>(words.words[model.PatNum])
                                          : nullptr;
      model.estimation = std::move(found);
      if (pattern) model.word = std::move(pattern);
      if (costs) *costs = std::move(wordCosts);
      return bestWord;
    });
  });
  return found;
}

Int64 LeastEstimationBytes(const SeriesModel& model, CountMode known, int workers) {
  const WordList none;
  // Both sides lvalues of one type: the words placeable refers to are the model's own.
  const WordList& words = model.words ? static_cast<const WordList&>(*model.words) : none;
  const PlaceableWords placeable(words, model.M_max);
  Int64 largestTables = 0;
  if (known == CountMode::kUnknown)
    for (const Word* word : placeable.words)
      largestTables = std::max(largestTables, PatternDivider(model, *word).TableBytes());
  const Int64 threads =
      std::clamp<Int64>(static_cast<Int64>(placeable.words.size()), 1, std::max(workers, 1));
  SeriesModel mostFragments;
  mostFragments.TakeParameters(model);
  mostFragments.M = model.M_max;
  const Int64 placing = known == CountMode::kKnown ? KnownCountPlacer::StageBytes(mostFragments)
                                                   : TableBytes({threads}, largestTables);
  return TotalBytes(
      {LetterCosts::Bytes(model.N, model.q, static_cast<Int64>(placeable.letters.size())),
       placing});
}

}  // namespace tesselo
