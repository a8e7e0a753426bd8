#pragma once
#include <pybind11/pybind11.h>

namespace tesselo::python {

// The functions `_experiment`, `_study`, `_merge` and `_alphabet`: the experiment of the
// desktop program run headless as `tesselo-experiment` runs it, its studies and their shards'
// merge, each giving the command's documents.
void DefineExperiment(pybind11::module_& module);

}  // namespace tesselo::python
