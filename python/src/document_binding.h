#pragma once
#include <pybind11/pybind11.h>

namespace tesselo::python {

// The function `_load`: any document the commands write, read back as what wrote it.
void DefineLoad(pybind11::module_& module);

}  // namespace tesselo::python
