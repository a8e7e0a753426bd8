#include "errors.h"

#include "experiment/refusal_advice.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

[[noreturn]] void Raise(const char* name, const py::object& error) {
  PyErr_SetObject(py::module_::import("tesselo._errors").attr(name).ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace

void RaiseMemoryLimit(const std::string& message, const MemoryShortfall& shortfall) {
  const py::object error =
      py::module_::import("tesselo._errors")
          .attr("MemoryLimitError")(message, shortfall.needed, shortfall.limit);
  Raise("MemoryLimitError", error);
}

void RaiseRefused(const std::string& message, const std::string& advice) {
  const py::object error =
      py::module_::import("tesselo._errors").attr("RefusedError")(message, advice);
  Raise("RefusedError", error);
}

std::string MemoryText(const MemoryShortfall& shortfall, bool limitGiven, const std::string& tables,
                       const std::string& remedies) {
  return MemoryShortfallText(shortfall, limitGiven ? "memory_limit" : "", tables) + "; " + remedies;
}

}  // namespace tesselo::python
