#pragma once
#include <QString>
#include <string_view>

#include "experiment/series_presets.h"

namespace tesselo {

// The items of the control panel's "Parameters" box, in order: the three standard presets and
// the researcher's own bounds.
namespace params_choice {
inline constexpr std::string_view kPreset200 = "200 (Standard)";
inline constexpr std::string_view kPreset600 = "600 (Standard)";
inline constexpr std::string_view kPreset1200 = "1200 (Standard)";
inline constexpr std::string_view kAnother = "Another";
}  // namespace params_choice

// The preset the box's text names; "Another", or a typed text that names no item, keeps the
// model's parameters.
SeriesPreset PresetOfChoice(const QString& ParamsChoice);

// The box's text that names the preset.
QString ChoiceOfPreset(SeriesPreset preset);

}  // namespace tesselo
