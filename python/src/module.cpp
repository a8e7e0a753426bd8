// The compiled part of the Python package `tesselo`: the core, the requests, the formats library
// and the pictures behind the package's functions (see tesselo/__init__.py).
#include <pybind11/pybind11.h>

#include "document_binding.h"
#include "experiment_binding.h"
#include "figure_binding.h"
#include "recognition_result.h"
#include "segmentation_result.h"
#include "version.h"

PYBIND11_MODULE(_tesselo, module) {
  module.doc() = "Tesselo's core, documents and figures; use the package tesselo.";
  module.attr("__version__") = tesselo::kVersion;
  tesselo::python::DefineRecognitionResult(module);
  tesselo::python::DefineRecognize(module);
  tesselo::python::DefineSegmentationResult(module);
  tesselo::python::DefineSegment(module);
  tesselo::python::DefineExperiment(module);
  tesselo::python::DefineFigure(module);
  tesselo::python::DefineLoad(module);
}
