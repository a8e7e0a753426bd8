/*
 * Maps the Parameters box's texts to series presets and back through one table of four pairs, so
 * that both directions agree.
 */
#include "app/params_choice.h"

#include <array>
#include <utility>

#include "app/utf8_text.h"

namespace tesselo {

namespace {

using ChoiceText = std::pair<std::string_view, SeriesPreset>;

const std::array<ChoiceText, 4>& Choices() {
  using namespace params_choice;
  static const std::array<ChoiceText, 4> choices = {{{kPreset200, SeriesPreset::kStandard200},
                                                     {kPreset600, SeriesPreset::kStandard600},
                                                     {kPreset1200, SeriesPreset::kStandard1200},
                                                     {kAnother, SeriesPreset::kAnother}}};
  return choices;
}

}  // namespace

SeriesPreset PresetOfChoice(const QString& ParamsChoice) {
  for (const auto& [text, preset] : Choices())
    if (ParamsChoice == Utf8(text)) return preset;
  return SeriesPreset::kAnother;
}

QString ChoiceOfPreset(SeriesPreset preset) {
  for (const auto& [text, named] : Choices())
    if (named == preset) return Utf8(text);
  return Utf8(params_choice::kAnother);
}

}  // namespace tesselo
