#pragma once
#include "model/int_math.h"

namespace tesselo {

// The gains as a researcher gives them: from `low` to `high` in steps of `step`.
struct GainRange {
  double low = 1;
  double high = 1;
  double step = 1;

  friend bool operator==(const GainRange&, const GainRange&) = default;
};

// The gains a fragment may carry: `count` values from first / denominator in steps of
// step / denominator, held as whole numerators over one denominator so that every cost the
// estimation sums stays a whole number. The default grid holds the gain 1 alone.
struct GainGrid {
  Int64 denominator = 1;
  Int64 first = 1;
  Int64 step = 1;
  int count = 1;

  Int64 Numerator(int index) const { return first + step * index; }
  Int64 LastNumerator() const { return Numerator(count - 1); }
  double Value(int index) const {
    return static_cast<double>(Numerator(index)) / static_cast<double>(denominator);
  }

  friend bool operator==(const GainGrid&, const GainGrid&) = default;
};

}  // namespace tesselo
