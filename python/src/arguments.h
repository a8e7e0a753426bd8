#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "model/int_math.h"
#include "requests/experiment_request.h"
#include "requests/signal_input.h"

// The module's arguments read into the values the requests take. A value of the wrong kind
// raises TypeError naming the argument and what is expected ("threads=2.5: a whole number is
// expected, not float"); the requests check the values themselves.
namespace tesselo::python {

// What Python shows of a value: its repr.
std::string Repr(pybind11::handle value);

// Raises TypeError naming the argument, its value and what is expected: "`name`=VALUE: `what`
// is expected, not TYPE".
[[noreturn]] void Expected(pybind11::handle value, const std::string& name,
                           const std::string& what);

// A whole number (an int or a numpy integer, not a bool); nothing for None.
std::optional<Int64> WholeOf(pybind11::handle value, const std::string& name);

// True or False (a bool, numpy's included); nothing for None.
std::optional<bool> FlagOf(pybind11::handle value, const std::string& name);

// A real number (an int or a float, numpy's included, not a bool); nothing for None.
std::optional<double> NumberOf(pybind11::handle value, const std::string& name);

// Whole numbers: one, or a sequence of them.
std::vector<Int64> WholesOf(pybind11::handle value, const std::string& name);

// Real numbers: one, or a sequence of them.
std::vector<double> NumbersOf(pybind11::handle value, const std::string& name);

// Texts: one (its comma-separated items), or a sequence of them.
std::vector<std::string> TextsOf(pybind11::handle value, const std::string& name);

// A pair of whole numbers, such as a shard's (I, K).
std::pair<Int64, Int64> PairOf(pybind11::handle value, const std::string& name);

// A memory limit: a text such as "512M", or a number of bytes; nothing for None.
std::optional<GivenMemoryLimit> MemoryLimitOf(pybind11::handle value);

// The words of a dictionary: a sequence of words, each a sequence of whole letter numbers.
std::vector<std::vector<Int64>> WordsOf(pybind11::handle words);

// A signal's samples: a C-contiguous int32 array read without a scale is viewed in place;
// anything else is converted once into `converted`.
struct Samples {
  pybind11::object held;  // the array viewed, kept alive
  std::vector<int> converted;
  std::span<const int> view;
};

// The samples of a 1-D array-like, each whole (or multiplied by `scale` and rounded), as the
// files' numbers are read; `name` names the argument in messages, each pointing at the first
// offending index.
Samples SamplesOf(pybind11::handle signal, std::optional<double> scale, const std::string& name);

// An alphabet's letters: the rows of a 2-D array, or the arrays of a sequence, each converted as
// a signal's samples are (the requests check their number and lengths).
std::vector<std::vector<int>> LettersOf(pybind11::handle alphabet, std::optional<double> scale);

// A path as text (str or os.PathLike), or nothing for anything else.
std::optional<std::string> PathOf(pybind11::handle value);

// The scale given, checked: ValueError naming it unless it is a number greater than 0.
std::optional<double> ScaleOf(pybind11::handle scale, const GivenReprs& reprs);

// The signal: a file's path, or the samples of an array-like (read with the checked scale),
// held in `samples`.
ObservationSource ObservationOf(pybind11::handle signal, std::optional<double> scale,
                                Samples& samples);

// One's own letters: a file's path, or an array-like's rows read with the checked scale;
// nothing for None.
std::optional<LettersSource> AlphabetOf(pybind11::handle alphabet, std::optional<double> scale);

}  // namespace tesselo::python
