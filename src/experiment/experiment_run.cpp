/*
 * Runs one experiment on a series model in two stages. PrepareExperiment applies the noise level
 * and any preset, makes the dictionary's words and pattern the model's, and checks their lengths
 * against M_max. GenerateAndEstimate then generates the hidden series, observes it through noise
 * and, when asked, finds the word. Before generating, the last experiment's count and sequences
 * are set aside in a LastExperiment and moved back on every refusal or stop, so only a completed
 * run replaces them. RunExperiment chains the two stages, and the copy helpers let an experiment
 * run on a separate model that is adopted afterwards.
 */
#include "experiment/experiment_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "estimation/find_word.h"
#include "estimation/tables.h"
#include "experiment/parameter_checks.h"
#include "model/int_math.h"

namespace tesselo {
namespace {

// Letters are kept from index 1, so the span skips slot 0 and takes Len letters; for example, Len
// 3 gives Letters[1..3].
std::span<const int> LettersOf(const DicWord& word) {
  return std::span<const int>(word.Letters).subspan(1, word.Len);
}

// The last experiment's count and sequences, kept aside while a new one is generated so
// that they can come back if the generation or the estimation fails (the estimate itself is
// only replaced when the estimation succeeds).
struct LastExperiment {
  int M = 0;
  FragmentSequence unobservable;
  Sequence observable;
  Sequence noise;

  // Takes the sequences by std::move; the model's own fields are filled again by Generate or by
  // PutBack.
  static LastExperiment TakeFrom(SeriesModel& model) {
    return {model.M, std::move(model.unobservable), std::move(model.observable),
            std::move(model.noise)};
  }
  // Rvalue-qualified, so a LastExperiment is spent by one PutBack, as the std::move(previous) at
  // each call makes explicit.
  void PutBack(SeriesModel& model) && {
    model.M = M;
    model.unobservable = std::move(unobservable);
    model.observable = std::move(observable);
    model.noise = std::move(noise);
  }
};

// kOutOfMemory breaks to the shared return, which also answers any value outside the listed kinds.
std::string_view MessageOf(RefusalKind kind) {
  switch (kind) {
    case RefusalKind::kNoPattern:
      return refusal::kNoPattern;
    case RefusalKind::kWordsTooLong:
      return refusal::kWordsTooLong;
    case RefusalKind::kPatternTooLong:
      return refusal::kPatternTooLong;
    case RefusalKind::kNoLayout:
      return refusal::kNoLayout;
    case RefusalKind::kOutOfMemory:
      break;
  }
  return refusal::kOutOfMemory;
}

}  // namespace

// Generates and observes a series for the pattern, then finds the word when the choice asks. When
// the bounds admit no layout of the drawn count, or memory runs short, the last experiment is put
// back and the refusal is returned; when the work is stopped, it is put back before WorkStopped
// goes on.
std::optional<RefusalKind> GenerateAndEstimate(SeriesModel& model, RandomSource& random,
                                               const RunChoice& choice,
                                               const EstimationSettings& estimation,
                                               ExperimentOutcome& outcome) {
  // Set aside before anything can throw, so every exit below can restore it.
  LastExperiment previous = LastExperiment::TakeFrom(model);
  // Stays kNoLayout unless a memory catch changes it: Generate returning false falls out of the
  // try and reaches the shared restore with this kind.
  RefusalKind refused = RefusalKind::kNoLayout;
  const Int64 budget = EstimationMemoryBudget(estimation.memoryLimit);
  try {
    // The generation's tables are checked against the same budget as the estimation before
    // Generate allocates them.
    CheckMemoryBudget(GenerationBytes(model), budget);
    if (model.Generate(*model.alphabet, random)) {
      model.observable.MakeObservation(model.NoiseDeviation(), model.unobservable, model.noise,
                                       random);
      if (choice.estimate)
        outcome.foundWord =
            FindWord(model, *model.alphabet, choice.known, &outcome.wordCosts, estimation);
      // Completed: `previous` is dropped here, and the model keeps the new count, sequences and
      // estimate.
      return std::nullopt;
    }
  } catch (const EstimationMemoryError& error) {
    // The error carries the need and the budget that refused it.
    outcome.memoryShortfall = error.Shortfall();
    refused = RefusalKind::kOutOfMemory;
  } catch (const std::bad_alloc&) {
    // A plain allocation failure has no known need, so the shortfall records 0 beside the budget.
    outcome.memoryShortfall = MemoryShortfall{0, budget};
    refused = RefusalKind::kOutOfMemory;
  } catch (const WorkStopped&) {
    // Restored before rethrowing, so a stop leaves the last experiment just as a refusal does.
    std::move(previous).PutBack(model);
    throw;
  }
  // Reached on no layout and on either memory refusal.
  std::move(previous).PutBack(model);
  return refused;
}

// The word and the word list are copied into new allocations, so the copy owns its own; sequences
// and alphabet stay as a default model has them.
SeriesModel ParametersAndWords(const SeriesModel& model) {
  SeriesModel copy;
  copy.TakeParameters(model);
  copy.PatNum = model.PatNum;
  copy.noiseLevel = model.noiseLevel;
  if (model.word) copy.word = std::make_unique<Word>(*model.word);
  if (model.words) copy.words = std::make_unique<WordList>(*model.words);
  return copy;
}

SeriesModel ExperimentCopy(const SeriesModel& model) {
  SeriesModel copy = ParametersAndWords(model);
  // Copied only when the source has an alphabet; a null alphabet stays null.
  if (model.alphabet) copy.alphabet = std::make_unique<Alphabet>(*model.alphabet);
  return copy;
}

// After a refusal, the model's sequences and estimate are first moved into the copy and then moved
// back with it. The model therefore keeps the last experiment's results while taking the copy's
// parameters and words.
void AdoptExperiment(SeriesModel& model, SeriesModel&& copy, bool completed) {
  if (!completed) {
    copy.unobservable = std::move(model.unobservable);
    copy.observable = std::move(model.observable);
    copy.noise = std::move(model.noise);
    copy.estimation = std::move(model.estimation);
  }
  model = std::move(copy);
}

// The larger of the two, not their sum, because each part is checked against the budget on its
// own.
Int64 LeastExperimentBytes(const SeriesModel& model, CountMode known, int workers) {
  return std::max(GenerationBytes(model), LeastEstimationBytes(model, known, workers));
}

std::optional<RefusalKind> CheckLeastMemory(const SeriesModel& model, CountMode known,
                                            const EstimationSettings& estimation,
                                            ExperimentOutcome& outcome) {
  const Int64 budget = EstimationMemoryBudget(estimation.memoryLimit);
  const Int64 least = LeastExperimentBytes(model, known, estimation.workers);
  // A need equal to the budget still passes.
  if (least <= budget) return std::nullopt;
  outcome.memoryShortfall = MemoryShortfall{least, budget};
  return RefusalKind::kOutOfMemory;
}

Refusal::Refusal(RefusalKind refused) : kind(refused), message(MessageOf(refused)) {}

Int64 GenerationBytes(const SeriesModel& model) {
  // Four int tables of N entries and three of M_max + 1 entries; M_max is widened to Int64 before
  // adding 1, so the addition cannot overflow int.
  return TotalBytes({TableBytes({4, model.N}, sizeof(int)),
                     TableBytes({3, Int64{model.M_max} + 1}, sizeof(int))});
}

void CopyDictionary(SeriesModel& model, const DicTable& dictionary) {
  model.words = std::make_unique<WordList>();
  model.word = std::make_unique<Word>();
  WordList& list = *model.words;
  list.count = dictionary.NWords;
  list.maxLength = dictionary.MaxLen;
  // Slot 0 is left empty so that word numbers match the dictionary's 1..NWords.
  list.words.resize(dictionary.NWords + 1);
  for (int w = 1; w <= dictionary.NWords; ++w) list.words[w].Assign(LettersOf(dictionary.Words[w]));
}

std::optional<RefusalKind> PrepareExperiment(SeriesModel& model, DicTable& dictionary,
                                             double noiseLevel, SeriesPreset preset,
                                             ExperimentOutcome& outcome) {
  // Finished first, so that every check below sees the dictionary as FinishWord leaves it.
  dictionary.FinishWord();
  model.noiseLevel = noiseLevel;
  // A preset with no fixed length yields nothing and leaves the model's bounds as they were.
  if (const std::optional<int> N = PresetLength(preset)) {
    outcome.presetApplied = true;
    SetStandardParameters(model, *N);
  }
  // This refusal comes after the noise level and preset are applied; those changes stay.
  if (!dictionary.HasPattern()) return RefusalKind::kNoPattern;

  CopyDictionary(model, dictionary);
  const int q = model.alphabet->letterLength;
  // N is B + q clamped to int; these ranges set the M_max that the two length checks below use.
  model.SetRanges(SaturateToInt(SequenceLength(model.B, q)), model.A_plus, model.B_minus,
                  model.T_min, model.T_max, q);
  // When even the shortest word has more letters than M_max, no word of the dictionary fits the
  // allowed fragments.
  if (dictionary.MinLen > model.M_max) return RefusalKind::kWordsTooLong;
  model.PatNum = dictionary.PatNum;
  const DicWord& pattern = dictionary.Words[dictionary.PatNum];
  if (pattern.Len > model.M_max) return RefusalKind::kPatternTooLong;
  model.word->Assign(LettersOf(pattern));
  return std::nullopt;
}

ExperimentOutcome RunExperiment(SeriesModel& model, DicTable& dictionary, RandomSource& random,
                                const RunChoice& choice, const EstimationSettings& estimation) {
  ExperimentOutcome outcome;
  auto refused = PrepareExperiment(model, dictionary, choice.noiseLevel, choice.preset, outcome);
  // Generation runs only when the preparation did not refuse.
  if (!refused) refused = GenerateAndEstimate(model, random, choice, estimation, outcome);
  if (refused) {
    outcome.refusal = Refusal(*refused);
    return outcome;
  }
  // Only a completed run reaches CloseWord.
  dictionary.CloseWord();
  return outcome;
}

}  // namespace tesselo
