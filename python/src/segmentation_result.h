#pragma once
#include <pybind11/pybind11.h>

namespace tesselo::python {

// The class `_Segmentation` of the module: a completed segmentation's record (where its samples
// and rules came from, the letters, the grammar as used, the observation and the result) with
// its fields as Python values (arrays as numpy arrays), its document and its table.
void DefineSegmentationResult(pybind11::module_& module);

// The function `_segment`: the segmentation of a signal (an array or a file of samples) by a
// grammar of letters.
void DefineSegment(pybind11::module_& module);

}  // namespace tesselo::python
