/*
 * Chooses axis ticks at round steps of 1, 2 or 5 times a power of ten. Each chooser climbs
 * RoundStep::Next from a smallest step until a caller's fit test accepts: ChooseTicks over ticks
 * covering the range, TicksWithin and ThinnedTicksWithin over multiples inside it.
 */
#include "pictures/round_ticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tesselo {
namespace {

// How far a quotient may miss a whole number and still count as one: 0.6 / 0.2 is
// 2.9999999999999996.
constexpr double kWholeTolerance = 1e-9;

double PowerOfTen(int exponent) { return std::pow(10.0, std::abs(exponent)); }

}  // namespace

double RoundStep::Times(long long n) const {
  const double units = static_cast<double>(n) * mantissa;
  // A negative exponent divides by the whole number 10^|exponent| instead of multiplying by an
  // inexact tenth: step {2, -1} times 3 is 6 / 10, the double nearest 0.6.
  return exponent < 0 ? units / PowerOfTen(exponent) : units * PowerOfTen(exponent);
}

RoundStep RoundStep::Next() const {
  switch (mantissa) {
    case 1:
      return {2, exponent};
    case 2:
      return {5, exponent};
    default:
      return {1, exponent + 1};
  }
}

RoundStep RoundStepAtLeast(double value) {
  // Starts at the power of ten at or below the value and climbs: 0.37 gives 0.1, 0.2, then 0.5. A
  // step short of the value only by rounding is taken.
  RoundStep step{1, static_cast<int>(std::floor(std::log10(value)))};
  while (step.Value() < value * (1 - kWholeTolerance)) step = step.Next();
  return step;
}

AxisTicks TicksCovering(double low, double high, RoundStep step) {
  const double size = step.Value();
  // The tolerance keeps an end that lies on a multiple at that multiple. With 0.1..0.55 and step
  // 0.2 the ticks are 0, 0.2, 0.4, 0.6; with 0.4..0.4 they are 0.4 and 0.6.
  const auto first = static_cast<long long>(std::floor(low / size + kWholeTolerance));
  auto last = static_cast<long long>(std::ceil(high / size - kWholeTolerance));
  last = std::max(last, first + 1);
  AxisTicks ticks{step, step.Times(first), step.Times(last), {}};
  for (long long n = first; n <= last; ++n) ticks.values.push_back(step.Times(n));
  return ticks;
}

AxisTicks ChooseTicks(double low, double high, RoundStep smallest, int maxIntervals,
                      const std::function<bool(const AxisTicks&)>& fit) {
  const double widest = std::max(std::abs(low), std::abs(high));
  for (RoundStep step = smallest;; step = step.Next()) {
    AxisTicks ticks = TicksCovering(low, high, step);
    if (ticks.Intervals() <= maxIntervals && fit(ticks)) return ticks;
    // From here on larger steps give only the ticks around 0, so this step's unaccepted ticks end
    // the search.
    if (step.Value() >= widest) return ticks;
  }
}

AxisTicks MultiplesWithin(double low, double high, RoundStep step) {
  const double size = step.Value();
  const auto first = static_cast<long long>(std::ceil(low / size - kWholeTolerance));
  const auto last = static_cast<long long>(std::floor(high / size + kWholeTolerance));
  AxisTicks ticks{step, low, high, {}};
  for (long long n = first; n <= last; ++n) ticks.values.push_back(step.Times(n));
  return ticks;
}

AxisTicks TicksWithin(double low, double high, RoundStep smallest,
                      const std::function<bool(const AxisTicks&)>& fit) {
  for (RoundStep step = smallest; step.Value() <= high - low; step = step.Next()) {
    AxisTicks ticks = MultiplesWithin(low, high, step);
    if (fit(ticks)) return ticks;
  }
  return {RoundStepAtLeast(high - low), low, high, {low, high}};
}

AxisTicks ThinnedTicksWithin(double low, double high, RoundStep smallest,
                             const std::function<bool(const AxisTicks&)>& fit) {
  RoundStep step = smallest;
  AxisTicks ticks = MultiplesWithin(low, high, step);
  // One tick or none is returned untested. From 11..14 at step 2, 12 and 14 are rejected, step 5
  // has no multiple there, so 12 alone is kept.
  while (ticks.values.size() > 1 && !fit(ticks)) {
    step = step.Next();
    AxisTicks coarser = MultiplesWithin(low, high, step);
    if (coarser.values.empty()) {
      const double least =
          *std::min_element(ticks.values.begin(), ticks.values.end(),
                            [](double a, double b) { return std::abs(a) < std::abs(b); });
      ticks.values = {least};
      break;
    }
    ticks = std::move(coarser);
  }
  return ticks;
}

}  // namespace tesselo
