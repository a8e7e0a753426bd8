#pragma once
#include <pybind11/pybind11.h>

#include <memory>

#include "experiment/recognition.h"
#include "formats/recognition_document.h"

namespace tesselo::python {

// A completed recognition: where its samples came from, the model it left (the observation,
// the estimate, the parameters, the dictionary) and what it found.
struct RecognitionResult {
  formats::RecognitionSource source;
  std::unique_ptr<SeriesModel> model;
  Recognition recognition;
};

// The class `_Recognition` of the module: the result's fields as Python values (arrays as numpy
// arrays) and its document.
void DefineRecognitionResult(pybind11::module_& module);

// The function `_recognize`: the recognition of a signal (an array or a file of samples).
void DefineRecognize(pybind11::module_& module);

}  // namespace tesselo::python
