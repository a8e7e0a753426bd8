/*
 * Checks the five series bounds T_min, T_max, A+, B- and B against a table of edits. Each edit
 * expects either acceptance or the message of the first check that fails. Every case goes through
 * CheckSeriesParameters, which returns only the message, and through ExplainSeriesParameters,
 * which must agree on acceptance and message and also states the failing condition with its
 * values. The calls pass 0 and 20, which the expected conditions name as A- and the fragment
 * length q. StoreSeriesParameters must write the five bounds into a model and leave N, M_max and q
 * as they were.
 */
#include "experiment/parameter_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace tesselo {
namespace {

namespace msg = parameter_messages;

// One edit: its description, the bounds, a pattern length and the expected message, with nullopt
// meaning acceptance. PatLen is 0 in every case that does not test the pattern's length.
struct Case {
  const char* what;
  SeriesParameters edited;  // T_min, T_max, A+, B-, B
  int PatLen;
  std::optional<std::string_view> expected;
};

// With A- = 0, K_max = floor((180 - 0) / 40) + 1 = 5, so patterns of up to 5 letters pass and a
// pattern of 6 fails.
constexpr SeriesParameters kPreset200{40, 135, 115, 65, 180};

// Copies the bounds and overwrites one of them through a pointer to member, so each case differs
// from the preset only in the field it names.
SeriesParameters With(SeriesParameters p, int SeriesParameters::*member, int value) {
  p.*member = value;
  return p;
}

// Where several checks fail, only the earliest message counts. T_min 0 breaks both the K_max check
// and the T_min check, and it expects kIncorrect from the K_max check.
const Case kCases[] = {
    {"the 200 preset", kPreset200, 0, std::nullopt},
    {"T_min just above q", With(kPreset200, &SeriesParameters::T_min, 21), 0, std::nullopt},
    {"a pattern of K_max letters", kPreset200, 5, std::nullopt},
    {"a pattern longer than K_max = 5", kPreset200, 6, msg::kIncorrect},
    {"T_min 0 makes K_max the least integer", With(kPreset200, &SeriesParameters::T_min, 0), 0,
     msg::kIncorrect},
    {"a negative T_min", With(kPreset200, &SeriesParameters::T_min, -1), 0, msg::kIncorrect},
    // K_low = floor(404 / 135) = 2 exceeds K_max = 1.
    {"K_max below K_low", {301, 135, 0, 270, 300}, 0, msg::kIncorrect},
    // K_low = floor(269 / 135) = 1 = K_max: one less than the least count passes.
    {"K_max equal to K_low", {301, 135, 0, 135, 300}, 0, msg::kTMin},
    {"A+ negative", With(kPreset200, &SeriesParameters::A_plus, -1), 0, msg::kAMid},
    {"A+ beyond B", With(kPreset200, &SeriesParameters::A_plus, 181), 0, msg::kAMid},
    {"B- beyond B", With(kPreset200, &SeriesParameters::B_minus, 181), 0, msg::kBMid},
    {"B- negative", With(kPreset200, &SeriesParameters::B_minus, -1), 0, msg::kBMid},
    {"T_min equal to q", With(kPreset200, &SeriesParameters::T_min, 20), 0, msg::kTMin},
    {"T_min beyond B", {181, 181, 115, 65, 180}, 0, msg::kTMin},
    {"T_max below T_min", With(kPreset200, &SeriesParameters::T_max, 30), 0, msg::kTMax},
    {"T_max beyond B", With(kPreset200, &SeriesParameters::T_max, 181), 0, msg::kTMax},
    {"T_max 0", {40, 0, 0, 65, 180}, 0, msg::kTMax},
    // Reachable starts 40..45, 80..90: none in the last window 60..70.
    {"no admissible start", {40, 45, 0, 60, 70}, 0, msg::kEmptySet},
    // B- - A+ + T_max - 1 and K_max leave the 32-bit range: K_low = 3 > K_max = 2.
    {"32-bit extremes", {INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX}, 0, msg::kIncorrect},
    {"the greatest accepted B", {40, 135, 115, INT_MAX - 200, INT_MAX}, 0, std::nullopt},
};

TEST(CheckSeriesParameters, GivesTheFirstFailingChecksMessage) {
  for (const Case& c : kCases) {
    // The description is streamed with every expectation so that a mismatch names its case.
    EXPECT_EQ(CheckSeriesParameters(c.edited, 0, 20, c.PatLen), c.expected) << c.what;
    const auto explained = ExplainSeriesParameters(c.edited, 0, 20, c.PatLen);
    EXPECT_EQ(explained.has_value(), c.expected.has_value()) << c.what;
    // Messages are compared only when both functions refuse; a disagreement on acceptance has
    // already been reported on the line above.
    if (explained && c.expected) {
      EXPECT_EQ(explained->message, *c.expected) << c.what;
    }
  }
}

// The failing condition named with the values involved, so that bounds set on a command
// line can be corrected without reading code.
TEST(ExplainSeriesParameters, NamesTheFailingConditionWithItsValues) {
  struct Explained {
    SeriesParameters edited;
    int PatLen;
    std::string condition;
  };
  // Each condition is compared as a whole string, so its wording, the order of its values and the
  // formulas shown must stay exactly as written.
  const Explained cases[] = {
      {kPreset200, 6,
       "the greatest number of fragments, floor((B - A-) / T_min) + 1 = 5 (B = 180, A- = 0, "
       "T_min = 40), must be at least the pattern word's length, 6 letters (the pattern's "
       "length took part in this check)"},
      {{301, 135, 0, 270, 300},
       0,
       "the greatest number of fragments, floor((B - A-) / T_min) + 1 = 1 (B = 300, A- = 0, "
       "T_min = 301), must be at least ceil((B- - A+) / T_max) = 2 (B- = 270, A+ = 0, "
       "T_max = 135)"},
      {With(kPreset200, &SeriesParameters::T_min, 0), 0,
       "T_min = 0 leaves no greatest number of fragments (it divides by T_min); T_min must be "
       "greater than the fragment length q = 20"},
      {With(kPreset200, &SeriesParameters::A_plus, 181), 0,
       "A+ = 181 must be within 0..B = 0..180"},
      {With(kPreset200, &SeriesParameters::B_minus, -1), 0, "B- = -1 must be within 0..B = 0..180"},
      {With(kPreset200, &SeriesParameters::T_min, 20), 0,
       "T_min = 20 must be greater than the fragment length q = 20 and at most B = 180"},
      {With(kPreset200, &SeriesParameters::T_max, 30), 0,
       "T_max = 30 must be within T_min..B = 40..180"},
      {{40, 45, 0, 60, 70},
       0,
       "no fragment start in 0..B = 0..70 lies on a series that starts in A-..A+ = 0..0, ends "
       "in B-..B = 60..70 and steps by T_min..T_max = 40..45"},
  };
  for (const Explained& c : cases) {
    const auto refusal = ExplainSeriesParameters(c.edited, 0, 20, c.PatLen);
    // An accepted case ends the test here, because reading the condition below would dereference
    // an empty optional.
    ASSERT_TRUE(refusal.has_value()) << c.condition;
    EXPECT_EQ(refusal->condition, c.condition);
  }
}

TEST(StoreSeriesParameters, StoresTheFiveBoundsAndLeavesTheRest) {
  SeriesModel model;
  // The model gets N = 200, q = 20 and M_max = 5 before the store. The store must derive none of
  // these from the new bounds.
  model.SetParameters(200, 40, 135, 20);
  StoreSeriesParameters(model, {41, 136, 100, 245, 380});
  EXPECT_EQ(model.T_min, 41);
  EXPECT_EQ(model.T_max, 136);
  EXPECT_EQ(model.A_plus, 100);
  EXPECT_EQ(model.B_minus, 245);
  EXPECT_EQ(model.B, 380);
  EXPECT_EQ(model.N, 200);
  EXPECT_EQ(model.M_max, 5);
  EXPECT_EQ(model.q, 20);
}

}  // namespace
}  // namespace tesselo
