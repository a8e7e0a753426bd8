#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "estimation/estimation_settings.h"
#include "estimation/memory_budget.h"
#include "experiment/dictionary.h"
#include "experiment/series_presets.h"
#include "model/count_mode.h"
#include "model/random_source.h"
#include "model/series_model.h"

namespace tesselo {

// Why an experiment run stopped without generating (the first three), or after generating
// without an estimate (the last two).
enum class RefusalKind { kNoPattern, kWordsTooLong, kPatternTooLong, kNoLayout, kOutOfMemory };

// The program's own message of each refusal, as its message box shows it.
namespace refusal {
inline constexpr std::string_view kNoPattern =
    "Не выбран образец, /n для выбора нажмите правую кнопку мыши на выбранном слове.";
inline constexpr std::string_view kWordsTooLong = "Слишком длинные слова в словаре!!!";
inline constexpr std::string_view kPatternTooLong =
    "Выбранное слово слишком длино, чтобы быть образцом";
inline constexpr std::string_view kNoLayout =
    "Не удалось построить последовательность: при заданных параметрах фрагменты нельзя "
    "расположить.";
inline constexpr std::string_view kOutOfMemory = "Недостаточно памяти для проведения эксперимента.";
}  // namespace refusal

// A refusal: its kind, and the program's own message of it.
struct Refusal {
  RefusalKind kind;
  std::string_view message;

  explicit Refusal(RefusalKind refused);
  bool operator==(const Refusal&) const = default;
};

struct ExperimentOutcome {
  bool presetApplied = false;                      // a standard preset was applied, refused or not
  std::optional<Refusal> refusal;                  // nothing when completed
  int foundWord = 0;                               // the word the estimation found, 0 for none
  SeriesModel::WordCosts wordCosts;                // what each dictionary word's placement cost
  std::optional<MemoryShortfall> memoryShortfall;  // with the out-of-memory refusal
};

// What the control panel chooses for one experiment: whether the estimation knows the number
// of fragments, the noise level and the series parameters.
struct RunChoice {
  CountMode known = CountMode::kKnown;
  double noiseLevel = 0;  // in the alphabet's units
  SeriesPreset preset = SeriesPreset::kStandard200;
  bool estimate = true;  // false: the series is generated and observed, and no word is sought
};

// One experiment on `model`, as the "Create" command runs it: the open word is closed, the
// noise level and the chosen preset are applied, the dictionary and its pattern become the
// model's, a series is generated from `random` and observed through noise, and the estimation
// finds the word that explains it best, as `estimation` says it runs. A refusal keeps whatever
// the steps before it changed, and never touches the last experiment's count, sequences or
// estimate; the random stream simply goes on.
ExperimentOutcome RunExperiment(SeriesModel& model, DicTable& dictionary, RandomSource& random,
                                const RunChoice& choice, const EstimationSettings& estimation = {});

// The steps of RunExperiment before the generation, on `model`: the word closed, the noise
// level and the preset applied (noted in `outcome`), the dictionary and the pattern made
// the model's and checked. Returns the refusal when the checks refuse.
std::optional<RefusalKind> PrepareExperiment(SeriesModel& model, DicTable& dictionary,
                                             double noiseLevel, SeriesPreset preset,
                                             ExperimentOutcome& outcome);

// The steps of RunExperiment after PrepareExperiment: a series generated from `random` and
// observed, and the word found when the choice asks; the completed outcome's estimate is the
// model's, a refusal (no layout, memory) leaves the last experiment as it was. WorkStopped when
// estimation.stop is requested, with the last experiment put back as well.
std::optional<RefusalKind> GenerateAndEstimate(SeriesModel& model, RandomSource& random,
                                               const RunChoice& choice,
                                               const EstimationSettings& estimation,
                                               ExperimentOutcome& outcome);

// The parameters, the noise level, the pattern's number, the current word and the words of a
// model, without its sequences and its alphabet: what an estimation reads beside the alphabet.
SeriesModel ParametersAndWords(const SeriesModel& model);

// A model to run an experiment on beside `model`, which goes on being shown meanwhile: its
// parameters, noise level, words and alphabet, without its sequences.
SeriesModel ExperimentCopy(const SeriesModel& model);

// Puts what an experiment on `copy` (from ExperimentCopy) left in `model`: all of it when the
// experiment completed; after a refusal everything but the sequences and the estimate, which
// stay `model`'s own, as a refusal leaves them.
void AdoptExperiment(SeriesModel& model, SeriesModel&& copy, bool completed);

// The least memory an experiment on the prepared model takes, known before its count is drawn:
// the larger of the generation's sequences and what the estimation cannot do without (see
// LeastEstimationBytes), each of which the run checks against the budget alone. A run refuses
// for memory whenever this exceeds its budget.
Int64 LeastExperimentBytes(const SeriesModel& model, CountMode known, int workers);

// The refusal of a run on the prepared model that would need more memory than `estimation`'s
// budget holds (LeastExperimentBytes over EstimationMemoryBudget), with the need and the budget
// in the outcome's shortfall; nothing when the run may start.
std::optional<RefusalKind> CheckLeastMemory(const SeriesModel& model, CountMode known,
                                            const EstimationSettings& estimation,
                                            ExperimentOutcome& outcome);

// Makes the dictionary's words 1..NWords the model's copy of it, and leaves the model's
// current word unfilled.
void CopyDictionary(SeriesModel& model, const DicTable& dictionary);

// The memory the generation takes: the four sequences of N samples and the fragment
// starts and flags of up to M_max fragments.
Int64 GenerationBytes(const SeriesModel& model);

}  // namespace tesselo
