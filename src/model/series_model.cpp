/*
 * Sets a series' parameters and derives the bounds on the fragment count and the start windows.
 * SetParameters derives them from the length alone, and SetRanges from given first-start and
 * last-start limits. TakeParameters copies the same fields from another model.
 */
#include "model/series_model.h"

#include "model/int_math.h"

namespace tesselo {

int SeriesModel::SetParameters(int n, int tMin, int tMax, int fragmentLength) {
  N = n;
  T_min = tMin;
  T_max = tMax;
  q = fragmentLength;
  const Int64 n64 = n;
  // With N = 100, q = 10, T_max = 30 and T_min = 20: M_min = 109 / 30 = 3 and M_max = 90 / 20 + 1
  // = 5.
  M_min = SaturateToInt((n64 + q - 1) / T_max);
  M_max = SaturateToInt((n64 - q) / T_min + 1);
  A_minus = 0;
  A_plus = SaturateToInt(Int64{T_max} - q);
  B_minus = SaturateToInt(n64 - T_max);
  B = SaturateToInt(n64 - q);
  return 1;
}

void SeriesModel::TakeParameters(const SeriesModel& other) {
  N = other.N;
  M_min = other.M_min;
  M_max = other.M_max;
  T_min = other.T_min;
  T_max = other.T_max;
  M = other.M;
  q = other.q;
  A_minus = other.A_minus;
  A_plus = other.A_plus;
  B_minus = other.B_minus;
  B = other.B;
}

int SeriesModel::SetRanges(int n, int aPlus, int bMinus, int tMin, int tMax, int fragmentLength) {
  N = n;
  T_min = tMin;
  T_max = tMax;
  q = fragmentLength;
  A_plus = aPlus;
  B_minus = bMinus;
  // Steps of at most T_max needed to get from the first-start window to the last-start one.
  M_min = bMinus > aPlus ? SaturateToInt(FloorDiv(Int64{bMinus} - aPlus + tMax - 1, tMax) + 1) : 1;
  M_max = SaturateToInt(FloorDiv(Int64{n} - q, tMin) + 1);
  A_minus = 0;
  B = SaturateToInt(Int64{n} - q);
  return 1;
}

}  // namespace tesselo
