#include "experiment/student_t.h"

#include <cmath>
#include <numbers>

namespace tesselo {
namespace {

constexpr double kNormal975 = 1.959963984540054;   // the normal quantile of 0.975
constexpr double kCauchy975 = 12.706204736174704;  // tan(0.45 pi), the quantile for 1 degree
// Above this many degrees the expansion in 1/degrees is exact to rounding.
constexpr Int64 kMostSummed = 1000;

// P(|T| < t) for T with `degrees` degrees of freedom, by the finite series for whole degrees.
double CentralProbability(double t, Int64 degrees) {
  const double theta = std::atan(t / std::sqrt(static_cast<double>(degrees)));
  const double c = std::cos(theta) * std::cos(theta);
  double term = 1;
  double sum = 1;
  if (degrees % 2 == 0) {
    for (Int64 k = 1; k <= (degrees - 2) / 2; ++k) sum += term *= (2.0 * k - 1) / (2.0 * k) * c;
    return std::sin(theta) * sum;
  }
  if (degrees == 1) return 2 * theta / std::numbers::pi;
  for (Int64 k = 1; k <= (degrees - 3) / 2; ++k) sum += term *= (2.0 * k) / (2.0 * k + 1) * c;
  return 2 / std::numbers::pi * (theta + std::sin(theta) * std::cos(theta) * sum);
}

// The Cornish-Fisher expansion of the quantile in powers of 1/degrees, to the fourth.
double Expansion(Int64 degrees) {
  const double x = kNormal975;
  const double x2 = x * x;
  const double g1 = x * (x2 + 1) / 4;
  const double g2 = x * ((5 * x2 + 16) * x2 + 3) / 96;
  const double g3 = x * (((3 * x2 + 19) * x2 + 17) * x2 - 15) / 384;
  const double g4 = x * ((((79 * x2 + 776) * x2 + 1482) * x2 - 1920) * x2 - 945) / 92160;
  const double v = 1 / static_cast<double>(degrees);
  return x + v * (g1 + v * (g2 + v * (g3 + v * g4)));
}

}  // namespace

double StudentT95(Int64 degrees) {
  if (degrees > kMostSummed) return Expansion(degrees);
  // The probability grows with t: halve the bracket between the normal and the Cauchy
  // quantiles, which hold every other.
  double low = kNormal975;
  double high = kCauchy975;
  for (int step = 0; step < 64; ++step) {
    const double middle = (low + high) / 2;
    (CentralProbability(middle, degrees) < 0.95 ? low : high) = middle;
  }
  return (low + high) / 2;
}

}  // namespace tesselo
