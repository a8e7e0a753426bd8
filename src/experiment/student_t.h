#pragma once
#include "model/int_math.h"

namespace tesselo {

// The t that Student's t distribution with `degrees` degrees of freedom (1 or more) exceeds
// in absolute value with probability 5 %: the half-width, in standard errors, of a mean's
// 95 % interval (12.7062 for 1 degree, 2.2281 for 10, tending to 1.95996).
double StudentT95(Int64 degrees);

}  // namespace tesselo
