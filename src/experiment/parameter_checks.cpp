/*
 * Checks hand-edited series bounds in a fixed order and explains the first failure in English with
 * its values, beside the dialog's message. The fragment-count check runs first: the greatest count
 * the bounds allow must reach both the steps between the start windows and the pattern's length.
 * Then A+ and B- must lie in 0..B, T_min must be above q and at most B, T_max must be in T_min..B,
 * and some fragment start must be admissible. CheckSeriesParameters keeps only the message, and
 * StoreSeriesParameters writes accepted bounds into the model.
 */
#include "experiment/parameter_checks.h"

#include <cmath>
#include <string>
#include <utility>

#include "model/int_math.h"

namespace tesselo {

SeriesParameters HandSetBounds(std::span<const int, 5> values) {
  SeriesParameters bounds;
  bounds.A_plus = values[0];
  bounds.B_minus = values[1];
  bounds.B = values[2];
  bounds.T_min = values[3];
  bounds.T_max = values[4];
  return bounds;
}

namespace {

// What a count comes to when its divisor is 0.
constexpr Int64 kZeroDivisorCount = kIntMin;

// floor(numerator / divisor) of the real quotient, for a divisor other than 0. The operands
// stay below 2^33 in magnitude, so the double quotient is exact enough for its floor.
Int64 FlooredQuotient(Int64 numerator, Int64 divisor) {
  // std::floor rounds toward minus infinity, unlike integer division: -7 over 2 gives -4 here, not
  // -3.
  return static_cast<Int64>(std::floor(static_cast<double>(numerator) / divisor));
}

// The greatest number of fragments the bounds allow.
Int64 GreatestCount(const SeriesParameters& p, int A_minus) {
  // A T_min of 0 gives the sentinel, which lies below any step count or pattern length, so the
  // count check fails and explains the zero divisor.
  if (p.T_min == 0) return kZeroDivisorCount;
  // For example, B 180, A- 0 and T_min 25 give floor(180 / 25) + 1 = 8.
  return FlooredQuotient(Int64{p.B} - A_minus, p.T_min) + 1;
}

// One less than the least number of fragments the bounds allow: the steps of at most T_max
// needed to get from the first-start window into the last-start one.
Int64 StepsBetweenWindows(const SeriesParameters& p) {
  // When the last-start window begins no later than A+, one fragment is the least, matching the
  // "at least 1" message.
  if (p.B_minus <= p.A_plus) return 1;
  if (p.T_max == 0) return kZeroDivisorCount;
  // ceil((B- - A+) / T_max) by adding T_max - 1 before the floor; for example, B- 150, A+ 20 and
  // T_max 40 give floor(169 / 40) = 4.
  return FlooredQuotient(Int64{p.B_minus} - p.A_plus + p.T_max - 1, p.T_max);
}

// The fragment-count check: enough fragments to get from the first-start window into the
// last-start one, and to give each letter of the pattern a fragment.
std::optional<std::string> CountCondition(const SeriesParameters& p, int A_minus, int q, int PatLen,
                                          LengthOf lengthOf) {
  const Int64 greatest = GreatestCount(p, A_minus);
  const Int64 steps = StepsBetweenWindows(p);
  // Accepted only when the greatest count covers both the window steps and PatLen.
  if (greatest >= steps && greatest >= PatLen) return std::nullopt;
  // Tested before the other explanations because the greatest count is then only the sentinel.
  if (p.T_min == 0)
    return "T_min = 0 leaves no greatest number of fragments (it divides by T_min); T_min must "
           "be greater than the fragment length q = " +
           std::to_string(q);
  const std::string countText = "the greatest number of fragments, floor((B - A-) / T_min) + 1 = " +
                                std::to_string(greatest) + " (B = " + std::to_string(p.B) +
                                ", A- = " + std::to_string(A_minus) +
                                ", T_min = " + std::to_string(p.T_min) + "),";
  // In this case steps is 1.
  if (greatest < steps && p.B_minus <= p.A_plus) return countText + " must be at least 1";
  if (greatest < steps)
    return countText + " must be at least ceil((B- - A+) / T_max) = " + std::to_string(steps) +
           " (B- = " + std::to_string(p.B_minus) + ", A+ = " + std::to_string(p.A_plus) +
           ", T_max = " + std::to_string(p.T_max) + ")";
  // The message names the longest word only when the caller says PatLen is that length.
  if (lengthOf == LengthOf::kLongestWord)
    return countText + " must be at least the longest word's length, " + std::to_string(PatLen) +
           " letters, so that every word can be placed";
  return countText + " must be at least the pattern word's length, " + std::to_string(PatLen) +
         " letters (the pattern's length took part in this check)";
}

std::string Within(std::string_view name, int value, std::string_view range, Int64 lo, Int64 hi) {
  return std::string(name) + " = " + std::to_string(value) + " must be within " +
         std::string(range) + " = " + std::to_string(lo) + ".." + std::to_string(hi);
}

}  // namespace

std::optional<ParameterRefusal> ExplainSeriesParameters(const SeriesParameters& p, int A_minus,
                                                        int q, int PatLen, LengthOf lengthOf) {
  namespace msg = parameter_messages;
  // The count check runs first, so its message wins even when a window check would also fail.
  if (auto condition = CountCondition(p, A_minus, q, PatLen, lengthOf))
    return ParameterRefusal{msg::kIncorrect, std::move(*condition)};
  if (p.A_plus > p.B || p.A_plus < 0)
    return ParameterRefusal{msg::kAMid, Within("A+", p.A_plus, "0..B", 0, p.B)};
  if (p.B_minus > p.B || p.B_minus < 0)
    return ParameterRefusal{msg::kBMid, Within("B-", p.B_minus, "0..B", 0, p.B)};
  // T_min must exceed q strictly: with q 20, a T_min of 20 is refused.
  if (p.T_min <= q || p.T_min > p.B)
    return ParameterRefusal{
        msg::kTMin, "T_min = " + std::to_string(p.T_min) +
                        " must be greater than the fragment length q = " + std::to_string(q) +
                        " and at most B = " + std::to_string(p.B)};
  if (p.T_max < p.T_min || p.T_max > p.B)
    return ParameterRefusal{msg::kTMax, Within("T_max", p.T_max, "T_min..B", p.T_min, p.B)};
  // The admissible starts are counted with the A- the caller gives, which the windows above do not
  // check.
  if (SeriesModel::CountAdmissibleStarts(A_minus, p.A_plus, p.B_minus, p.B, p.T_min, p.T_max) == 0)
    return ParameterRefusal{
        msg::kEmptySet,
        "no fragment start in 0..B = 0.." + std::to_string(p.B) +
            " lies on a series that starts in A-..A+ = " + std::to_string(A_minus) + ".." +
            std::to_string(p.A_plus) + ", ends in B-..B = " + std::to_string(p.B_minus) + ".." +
            std::to_string(p.B) + " and steps by T_min..T_max = " + std::to_string(p.T_min) + ".." +
            std::to_string(p.T_max)};
  return std::nullopt;
}

// Uses the default LengthOf::kPattern, and drops the English condition.
std::optional<std::string_view> CheckSeriesParameters(const SeriesParameters& p, int A_minus, int q,
                                                      int PatLen) {
  if (auto refusal = ExplainSeriesParameters(p, A_minus, q, PatLen)) return refusal->message;
  return std::nullopt;
}

void StoreSeriesParameters(SeriesModel& model, const SeriesParameters& accepted) {
  model.A_plus = accepted.A_plus;
  model.B_minus = accepted.B_minus;
  model.T_max = accepted.T_max;
  model.T_min = accepted.T_min;
  model.B = accepted.B;
}

// Widened to Int64, so a B near the int maximum plus q cannot overflow.
Int64 SequenceLength(int B, int q) { return Int64{B} + q; }

}  // namespace tesselo
