#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "estimation/memory_budget.h"
#include "experiment/dictionary.h"
#include "model/series_model.h"

namespace tesselo {

// The texts of the "Parameters" box: three standard presets and the researcher's own bounds.
namespace params_choice {
inline constexpr std::string_view kPreset200 = "200 (Standard)";
inline constexpr std::string_view kPreset600 = "600 (Standard)";
inline constexpr std::string_view kPreset1200 = "1200 (Standard)";
inline constexpr std::string_view kAnother = "Another";
}  // namespace params_choice

// The sequence length N of a standard preset's text; nothing for "Another" or any other
// text, which keep the model's parameters.
std::optional<int> PresetLength(std::string_view paramsChoice);

// Why an experiment run stopped without generating (the first three), or after generating
// without an estimate (the last two).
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

struct ExperimentOutcome {
  bool presetApplied = false;          // a standard preset was applied, refused or not
  std::optional<std::string> refusal;  // the message of a refusal; nothing when completed
  int foundWord = 0;                   // the word the estimation found, 0 for none
  SeriesModel::WordCosts wordCosts;    // what each dictionary word's placement cost
  std::optional<MemoryShortfall> memoryShortfall;  // with the out-of-memory refusal
};

// One experiment on the global model, as the "Create" command runs it: the open word is
// closed, the noise level and the chosen preset are applied, the dictionary and its
// pattern become the model's, a series is generated and observed through noise, and the
// estimation finds the word that explains it best (up to `workers` threads placing words).
// A refusal keeps whatever the steps before it changed, and never touches the last
// experiment's count, sequences or estimate; the random source's stream simply goes on.
ExperimentOutcome RunExperiment(DicTable& dictionary, int known, int NoiseLevel,
                                std::string_view ParamsChoice, int workers = 1);

// The steps of RunExperiment before the generation, on `model`: the word closed, the noise
// level and the preset applied (noted in `outcome`), the dictionary and the pattern made
// the model's and checked. Returns the refusal's message when the checks refuse.
std::optional<std::string_view> PrepareExperiment(SeriesModel& model, DicTable& dictionary,
                                                  int NoiseLevel, std::string_view ParamsChoice,
                                                  ExperimentOutcome& outcome);

// Makes the dictionary's words 1..NWords the model's copy of it, and leaves the model's
// current word unfilled.
void CopyDictionary(SeriesModel& model, const DicTable& dictionary);

// The memory the generation takes: the four sequences of N samples and the fragment
// starts and flags of up to M_max fragments.
Int64 GenerationBytes(const SeriesModel& model);

}  // namespace tesselo
