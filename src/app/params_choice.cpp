#include "app/params_choice.h"

#include <array>
#include <utility>

#include "app/utf8_text.h"

namespace tesselo {

SeriesPreset PresetOfChoice(const QString& ParamsChoice) {
  using namespace params_choice;
  const std::array<std::pair<std::string_view, SeriesPreset>, 3> presets = {
      {{kPreset200, SeriesPreset::kStandard200},
       {kPreset600, SeriesPreset::kStandard600},
       {kPreset1200, SeriesPreset::kStandard1200}}};
  for (const auto& [text, preset] : presets)
    if (ParamsChoice == Utf8(text)) return preset;
  return SeriesPreset::kAnother;
}

}  // namespace tesselo
