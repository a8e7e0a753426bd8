#pragma once
#include <functional>
#include <vector>

namespace tesselo {

// A step of 1, 2 or 5 times a power of ten.
struct RoundStep {
  int mantissa = 1;  // 1, 2 or 5
  int exponent = 0;

  // n steps, rounded once: three steps of 0.2 are exactly the double nearest 0.6.
  double Times(long long n) const;
  double Value() const { return Times(1); }
  // The next larger round step: 1, 2, 5, 10, 20, ...
  RoundStep Next() const;
  // The decimals a multiple of the step needs: 0 for steps of 1 and above.
  int Decimals() const { return exponent < 0 ? -exponent : 0; }
};

// The smallest round step at or above `value`, which is positive.
RoundStep RoundStepAtLeast(double value);

// The ticks of an axis that runs from `low` to `high`.
struct AxisTicks {
  RoundStep step;
  double low = 0, high = 1;
  std::vector<double> values;  // increasing

  int Intervals() const { return static_cast<int>(values.size()) - 1; }
};

// The ticks of `step` from the one at or below `low` to the one at or above `high`, which the
// axis runs between; at least one interval, also when low equals high.
AxisTicks TicksCovering(double low, double high, RoundStep step);

// The ticks of the first round step, from `smallest` up, that cover low..high in at most
// `maxIntervals` intervals and that `fit` accepts. When no step is accepted, those of the
// step at which a larger one can only widen the range: one or two intervals around 0.
AxisTicks ChooseTicks(double low, double high, RoundStep smallest, int maxIntervals,
                      const std::function<bool(const AxisTicks&)>& fit);

// The ticks of an axis that runs from `low` to `high`: the multiples of `step` between them.
AxisTicks MultiplesWithin(double low, double high, RoundStep step);

// The ticks of an axis that runs from `low` to `high`: the multiples between them of the first
// round step, from `smallest` up, that `fit` accepts; when none is accepted, low and high alone.
AxisTicks TicksWithin(double low, double high, RoundStep smallest,
                      const std::function<bool(const AxisTicks&)>& fit);

// The same for an axis whose ends are no values to label: when no step with two multiples or
// more between low and high is accepted, the one multiple of the first step that has only one
// there, or else the multiple of least magnitude of the last step that has two.
AxisTicks ThinnedTicksWithin(double low, double high, RoundStep smallest,
                             const std::function<bool(const AxisTicks&)>& fit);

}  // namespace tesselo
