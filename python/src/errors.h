#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "estimation/memory_budget.h"

namespace tesselo::python {

// Raises tesselo.MemoryLimitError, a MemoryError with the bytes needed and the limit.
[[noreturn]] void RaiseMemoryLimit(const std::string& message, const MemoryShortfall& shortfall);

// Raises tesselo.RefusedError with the program's own message and the English advice.
[[noreturn]] void RaiseRefused(const std::string& message, const std::string& advice);

// The memory shortfall's text for the Python module, with what reduces the need.
std::string MemoryText(const MemoryShortfall& shortfall, bool limitGiven, const std::string& tables,
                       const std::string& remedies);

}  // namespace tesselo::python
