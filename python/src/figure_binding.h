#pragma once
#include <pybind11/pybind11.h>

namespace tesselo::python {

// The function `_figure`: a document's figure as `tesselo-figure` draws it, as the bytes of a
// PNG, SVG or PDF file.
void DefineFigure(pybind11::module_& module);

}  // namespace tesselo::python
