/*
 * Maps the three standard series lengths to their presets and back. It also tells whether a
 * model's bounds are exactly those a standard preset would set. SetStandardParameters applies the
 * program's own distances and letter length, and PresetOfModel compares a model against a fresh
 * model given them.
 */
#include "experiment/series_presets.h"

#include <array>
#include <utility>

namespace tesselo {
namespace {

// kAnother has no entry, so both lookups give nothing for it or for any other length.
constexpr std::array<std::pair<SeriesPreset, int>, 3> kStandardLengths = {
    {{SeriesPreset::kStandard200, 200},
     {SeriesPreset::kStandard600, 600},
     {SeriesPreset::kStandard1200, 1200}}};

}  // namespace

std::optional<int> PresetLength(SeriesPreset preset) {
  for (const auto& [standard, N] : kStandardLengths)
    if (standard == preset) return N;
  return std::nullopt;
}

std::optional<SeriesPreset> StandardPreset(int N) {
  for (const auto& [standard, length] : kStandardLengths)
    if (length == N) return standard;
  return std::nullopt;
}

// A standard length alone is not enough. All six bounds must equal a fresh standard model's, so a
// 600-sample model with a hand-set T_max yields nothing.
std::optional<SeriesPreset> PresetOfModel(const SeriesModel& model) {
  const std::optional<SeriesPreset> preset = StandardPreset(model.N);
  if (!preset) return std::nullopt;
  SeriesModel standard;
  SetStandardParameters(standard, model.N);
  const bool same = standard.q == model.q && standard.T_min == model.T_min &&
                    standard.T_max == model.T_max && standard.A_plus == model.A_plus &&
                    standard.B_minus == model.B_minus && standard.B == model.B;
  return same ? preset : std::nullopt;
}

void SetStandardParameters(SeriesModel& model, int N) {
  model.SetParameters(N, kOwnTMin, kOwnTMax, Alphabet::kOwnLetterLength);
}

}  // namespace tesselo
