#include "app/params_choice.h"

#include <gtest/gtest.h>

namespace tesselo {
namespace {

TEST(PresetOfChoice, NamesAPresetOnlyForTheBoxsOwnItems) {
  EXPECT_EQ(PresetOfChoice("200 (Standard)"), SeriesPreset::kStandard200);
  EXPECT_EQ(PresetOfChoice("600 (Standard)"), SeriesPreset::kStandard600);
  EXPECT_EQ(PresetOfChoice("1200 (Standard)"), SeriesPreset::kStandard1200);
  // A typed text that names no item keeps the model's bounds, as "Another" does.
  for (const char* text : {"Another", "400 (Custom)", "200", "200 (standard)", ""})
    EXPECT_EQ(PresetOfChoice(text), SeriesPreset::kAnother) << text;
}

}  // namespace
}  // namespace tesselo
