#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/format_error.h"

// The Python module's arguments as the core takes them. Arguments that cannot be used raise
// ValueError (or TypeError for a value of the wrong kind) with the commands' wording.
namespace tesselo::python {

// A signal's samples: a C-contiguous int32 array read without a scale is viewed in place;
// anything else is converted once into `converted`.
struct Samples {
  pybind11::object held;  // the array viewed, kept alive
  std::vector<int> converted;
  std::span<const int> view;
};

// The samples of a 1-D array-like, each whole (or multiplied by `scale` and rounded), as the
// files' numbers are read; `what` names the argument in messages, each pointing at the first
// offending index.
Samples SamplesOf(pybind11::handle signal, std::optional<double> scale, const char* what);

// An alphabet's letters: the rows of a 2-D array-like, 1 to 999 rows of at least 2 samples.
std::vector<std::vector<int>> LettersOf(pybind11::handle alphabet, std::optional<double> scale);

// The dictionary: a list of words, each a list of letter numbers 1..letterCount, at most 99
// words of at most 99 letters.
std::vector<std::vector<int>> WordsOf(pybind11::handle words, int letterCount);

// A problem with samples (of `where`: a file, or an array's index) as a ValueError, with the
// way to give a scale when a sample is fractional.
pybind11::value_error SampleError(const std::string& where, const formats::FormatError& bad);

// A memory limit: a whole number of bytes, or a text such as "512M"; nothing for None.
std::optional<std::int64_t> MemoryLimitOf(pybind11::handle limit);

// The scale: nothing for None, else a number greater than 0.
std::optional<double> ScaleOf(std::optional<double> scale);

}  // namespace tesselo::python
