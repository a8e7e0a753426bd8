#pragma once
#include <optional>

#include "model/series_model.h"

namespace tesselo {

// The program's own distances between consecutive fragment starts, made for its own letters
// of Alphabet::kOwnLetterLength samples: the standard presets and the start state have them.
inline constexpr int kOwnTMin = 40;
inline constexpr int kOwnTMax = 135;

// The series parameters an experiment run applies: a standard preset of 200, 600 or 1200
// samples, or the model's own bounds as they stand (set by hand, or by an earlier preset).
enum class SeriesPreset { kStandard200, kStandard600, kStandard1200, kAnother };

// The sequence length N of a standard preset; nothing for kAnother.
std::optional<int> PresetLength(SeriesPreset preset);

// The standard preset of N samples; nothing for a length that has none.
std::optional<SeriesPreset> StandardPreset(int N);

// The standard preset whose parameters the model's bounds are; nothing when they are the
// researcher's own.
std::optional<SeriesPreset> PresetOfModel(const SeriesModel& model);

// Sets the standard parameters of N samples: the program's own distances and letter length.
void SetStandardParameters(SeriesModel& model, int N);

}  // namespace tesselo
