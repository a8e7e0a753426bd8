#pragma once
#include <optional>
#include <stdexcept>

#include "model/int_math.h"

namespace tesselo {

// The most memory the estimation's tables may take: `limit` when given (at least 1 byte), or
// else three quarters of the memory the machine has available now (read again at most once a
// second), so that the rest of the process and the machine keep some room.
Int64 EstimationMemoryBudget(std::optional<Int64> limit = std::nullopt);

// The memory this process can still obtain: the kernel's estimate of the available memory,
// lowered to what the process's control group still allows when it sets a limit. Nothing
// when neither can be read.
std::optional<Int64> AvailableMemory();

// Why an estimation could not have its memory: the bytes its tables need (0 when an
// allocation failed within the budget) and the budget that refused them.
struct MemoryShortfall {
  Int64 needed = 0;
  Int64 limit = 0;
};

// Thrown when an estimation would need more memory than the budget, or when its memory
// cannot be obtained. The estimation's results are then left as they were.
class EstimationMemoryError : public std::runtime_error {
 public:
  explicit EstimationMemoryError(MemoryShortfall shortfall);

  const MemoryShortfall& Shortfall() const { return shortfall_; }

 private:
  MemoryShortfall shortfall_;
};

// Throws EstimationMemoryError when tables of `bytes` in all exceed `budget`.
void CheckMemoryBudget(Int64 bytes, Int64 budget);

}  // namespace tesselo
