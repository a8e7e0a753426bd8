#pragma once
#include <initializer_list>

#include "estimation/memory_budget.h"
#include "model/int_math.h"

namespace tesselo {

// The product of table dimensions and an element size, saturating instead of overflowing.
Int64 TableBytes(std::initializer_list<Int64> dimensions, Int64 elementSize);

// The sum of table sizes in bytes, saturating instead of overflowing.
Int64 TotalBytes(std::initializer_list<Int64> tableBytes);

}  // namespace tesselo
