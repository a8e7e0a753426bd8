#include "experiment/series_presets.h"

#include <array>
#include <utility>

namespace tesselo {
namespace {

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

void SetStandardParameters(SeriesModel& model, int N) {
  model.SetParameters(N, kOwnTMin, kOwnTMax, Alphabet::kOwnLetterLength);
}

}  // namespace tesselo
