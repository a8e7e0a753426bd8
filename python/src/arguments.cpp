/*
 * Converts Python arguments into the C++ values the requests take. A value of the wrong kind
 * raises TypeError through Expected, and a wrongly shaped array raises ValueError; ranges are left
 * to the requests. Kinds are judged strictly: bools, numpy's included, never count as numbers,
 * whole numbers are objects with __index__, and str or bytes are not read as sequences of numbers.
 * A C-contiguous int array read without a scale is viewed in place. Every other array is converted
 * sample by sample by the rules a file's samples follow, so a bad sample is named by its index.
 */
#include "arguments.h"

#include <limits>
#include <string_view>

#include "errors.h"
#include "formats/format_error.h"
#include "formats/number_text.h"
#include "formats/sample_file.h"
#include "requests/recognition_request.h"
#include "requests/request_refusal.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

// Only the type's name, e.g. "float" for 2.5, as it ends Expected's messages.
std::string TypeName(py::handle value) {
  return py::str(py::type::of(value).attr("__name__")).cast<std::string>();
}

// numpy.bool_ is not a subclass of Python's bool, so it is checked apart; numpy is imported on
// each call.
bool IsBool(py::handle value) {
  return PyBool_Check(value.ptr()) ||
         py::isinstance(value, py::module_::import("numpy").attr("bool_"));
}

bool IsText(py::handle value) {
  return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value);
}

// bool has __index__ as an int subclass, so it is excluded first; numpy integers pass through
// PyIndex_Check.
bool IsWhole(py::handle value) { return !IsBool(value) && PyIndex_Check(value.ptr()); }

// A whole number's value, saturated to 64 bits: the requests refuse it by its range.
Int64 WholeValue(py::handle value) {
  // Example: 2**70 overflows upward and becomes the Int64 maximum rather than an error here;
  // -2**70 becomes the minimum.
  int overflow = 0;
  // PyNumber_Index returns a new reference, which is stolen so it is released on return; it also
  // turns a numpy integer into a Python int.
  const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
  const long long number = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (overflow != 0)
    return overflow > 0 ? std::numeric_limits<Int64>::max() : std::numeric_limits<Int64>::min();
  return number;
}

// The whole numbers of a sequence; TypeError, naming the sequence as `what` is expected, for
// an item that is not one.
std::vector<Int64> WholeItems(py::handle sequence, const std::string& name, const char* what) {
  std::vector<Int64> numbers;
  // An item that is not whole reports the whole sequence under `name`, not the item alone.
  for (const py::handle item : py::reinterpret_borrow<py::sequence>(sequence)) {
    if (!IsWhole(item)) Expected(sequence, name, what);
    numbers.push_back(WholeValue(item));
  }
  return numbers;
}

// Shapes are written as Python writes them: (3,) for one dimension, (2, 4) for two, () for none.
std::string ShapeText(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < array.ndim(); ++d)
    text += (d ? ", " : "") + std::to_string(array.shape(d));
  return text + (array.ndim() == 1 ? ",)" : ")");
}

// Converts `count` values, each read as a file's sample is, naming the first that fails.
template <typename Value>
void Convert(const Value* values, py::ssize_t count, const formats::SampleReading& reading,
             Field field, const std::string& where, std::vector<int>& out) {
  out.resize(static_cast<std::size_t>(count));
  for (py::ssize_t i = 0; i < count; ++i) {
    const Value value = values[i];
    // The unscaled shortcut applies to int values only; int64 and double values always go through
    // RealSample as doubles.
    if constexpr (std::is_same_v<Value, int>) {
      if (!reading.scale) {
        out[i] = value;
        continue;
      }
    }
    try {
      out[i] = formats::RealSample(static_cast<double>(value), reading);
    } catch (const formats::FormatError& bad) {
      // The FormatError is given the location `where`[i], e.g. "signal[7]", and raised as a
      // refused value of the given field.
      RaiseRefusedValue(
          FileRefused(field, formats::InFile(bad, where + "[" + std::to_string(i) + "]"))
              .Refused());
    }
  }
}

// True only for an array of exactly Value's dtype in C order, so its data can be read as
// consecutive Values.
template <typename Value>
bool IsExactly(const py::array& array) {
  return py::isinstance<py::array_t<Value>>(array) &&
         (array.flags() & py::array::c_style) == py::array::c_style;
}

// The array as given when it is one of numbers, else converted once to float64.
py::array ArrayOf(py::handle value, const std::string& name) {
  // An ndarray of integer, unsigned or float kind is returned as it is, whatever its layout; bool,
  // complex, object or text dtypes raise TypeError naming the dtype.
  if (py::isinstance<py::array>(value)) {
    py::array array = py::reinterpret_borrow<py::array>(value);
    const char kind = array.dtype().kind();
    if (kind == 'i' || kind == 'u' || kind == 'f') return array;
    throw py::type_error(name + ": an array of numbers is expected, not one of dtype " +
                         py::str(array.dtype()).cast<std::string>());
  }
  // Text and bools are refused before conversion, so True or "12" is not taken for an array.
  if (IsText(value) || IsBool(value)) Expected(value, name, "an array of numbers");
  if (auto converted =
          py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value))
    return converted;
  // ensure gives a null array when numpy cannot convert the value, which ends here in TypeError.
  Expected(value, name, "an array of numbers");
}

}  // namespace

std::string Repr(py::handle value) { return py::repr(value).cast<std::string>(); }

void Expected(py::handle value, const std::string& name, const std::string& what) {
  throw py::type_error(name + "=" + Repr(value) + ": " + what + " is expected, not " +
                       TypeName(value));
}

std::optional<Int64> WholeOf(py::handle value, const std::string& name) {
  if (value.is_none()) return std::nullopt;
  if (!IsWhole(value)) Expected(value, name, "a whole number");
  return WholeValue(value);
}

std::optional<bool> FlagOf(py::handle value, const std::string& name) {
  if (value.is_none()) return std::nullopt;
  if (!IsBool(value)) Expected(value, name, "True or False");
  // PyObject_IsTrue gives 1 for a true value; numpy.bool_ is read through it as well.
  return PyObject_IsTrue(value.ptr()) == 1;
}

std::optional<double> NumberOf(py::handle value, const std::string& name) {
  if (value.is_none()) return std::nullopt;
  // Complex numbers pass PyNumber_Check, so they are refused explicitly; any other number, numpy
  // scalars included, is read through PyFloat_AsDouble.
  if (IsBool(value) || IsText(value) || !PyNumber_Check(value.ptr()) ||
      PyComplex_Check(value.ptr()))
    Expected(value, name, "a number");
  return PyFloat_AsDouble(value.ptr());
}

std::vector<Int64> WholesOf(py::handle value, const std::string& name) {
  // A single whole number becomes a one-item list: 4 gives {4}, and [2, 4] gives {2, 4}.
  if (IsWhole(value)) return {WholeValue(value)};
  if (IsText(value) || !py::isinstance<py::sequence>(value))
    Expected(value, name, "a whole number or a list of them");
  return WholeItems(value, name, "a list of whole numbers");
}

std::vector<double> NumbersOf(py::handle value, const std::string& name) {
  if (IsText(value) || IsBool(value) ||
      !(PyNumber_Check(value.ptr()) || py::isinstance<py::sequence>(value)))
    Expected(value, name, "a number or a list of them");
  // A bare number becomes a one-item list, while a sequence is read item by item.
  if (!py::isinstance<py::sequence>(value)) return {*NumberOf(value, name)};
  std::vector<double> numbers;
  for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
    // None is checked apart because NumberOf returns nothing for it rather than raising.
    if (item.is_none()) Expected(value, name, "a list of numbers");
    try {
      numbers.push_back(*NumberOf(item, name));
    } catch (const py::type_error&) {
      Expected(value, name, "a list of numbers");
    }
  }
  return numbers;
}

std::vector<std::string> TextsOf(py::handle value, const std::string& name) {
  // A single str yields its comma-separated items; the items of a sequence are taken as they are,
  // unsplit.
  if (py::isinstance<py::str>(value)) return formats::CommaSeparated(value.cast<std::string>());
  if (!py::isinstance<py::sequence>(value)) Expected(value, name, "a text or a list of texts");
  std::vector<std::string> texts;
  for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
    if (!py::isinstance<py::str>(item)) Expected(value, name, "a list of texts");
    texts.push_back(item.cast<std::string>());
  }
  return texts;
}

std::pair<Int64, Int64> PairOf(py::handle value, const std::string& name) {
  constexpr const char* kPair = "a pair of whole numbers (I, K)";
  // The length is checked before the items are read, so (1, 2, 3) is refused with the pair
  // message.
  if (IsText(value) || !py::isinstance<py::sequence>(value) || py::len(value) != 2)
    Expected(value, name, kPair);
  const std::vector<Int64> pair = WholeItems(value, name, kPair);
  return {pair[0], pair[1]};
}

std::optional<GivenMemoryLimit> MemoryLimitOf(py::handle value) {
  if (value.is_none()) return std::nullopt;
  // A str is kept as text here; a whole number is saturated like any other.
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (!IsWhole(value))
    Expected(value, "memory_limit", "a number of bytes or a text such as \"512M\"");
  return *WholeOf(value, "memory_limit");
}

// Each word is reported under its own index, e.g. words[2]. Letter numbers are not checked against
// an alphabet here.
std::vector<std::vector<Int64>> WordsOf(py::handle words) {
  if (IsText(words) || !py::isinstance<py::sequence>(words))
    Expected(words, "words", "a list of words, each a list of letter numbers,");
  constexpr const char* kWord = "a list of whole letter numbers";
  std::vector<std::vector<Int64>> dictionary;
  const auto list = py::reinterpret_borrow<py::sequence>(words);
  for (std::size_t w = 0; w < list.size(); ++w) {
    const py::object word = list[w];
    const std::string where = "words[" + std::to_string(w) + "]";
    if (IsText(word) || !py::isinstance<py::sequence>(word)) Expected(word, where, kWord);
    dictionary.push_back(WholeItems(word, where, kWord));
  }
  return dictionary;
}

Samples SamplesOf(py::handle signal, std::optional<double> scale, const std::string& name) {
  py::array array = ArrayOf(signal, name);
  // The shape is checked after ArrayOf, so a nested list has already become a float64 array and is
  // refused here by its shape.
  if (array.ndim() != 1)
    throw py::value_error(name + ": a 1-D array of samples is expected, not one of shape " +
                          ShapeText(array));
  const py::ssize_t count = array.shape(0);
  Samples samples;
  // held keeps the array alive, since view may point into its buffer.
  samples.held = array;
  const formats::SampleReading reading{scale};
  const Field field = Field::kObservation;
  // The zero-copy case: a C-contiguous int array with no scale is viewed in place, and converted
  // stays empty.
  if (IsExactly<int>(array) && !scale) {
    samples.view = {static_cast<const int*>(array.data()), static_cast<std::size_t>(count)};
    return samples;
  }
  // int, int64 and double arrays in C order are read directly by their type. Anything else, such
  // as int16 or a strided array, is first copied into a C-contiguous float64 array.
  if (IsExactly<int>(array))
    Convert(static_cast<const int*>(array.data()), count, reading, field, name, samples.converted);
  else if (IsExactly<std::int64_t>(array))
    Convert(static_cast<const std::int64_t*>(array.data()), count, reading, field, name,
            samples.converted);
  else if (IsExactly<double>(array))
    Convert(static_cast<const double*>(array.data()), count, reading, field, name,
            samples.converted);
  else {
    const auto reals =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
    Convert(reals.data(), count, reading, field, name, samples.converted);
  }
  // The view points into converted's buffer, so converted must not be resized afterwards.
  samples.view = samples.converted;
  return samples;
}

std::vector<std::vector<int>> LettersOf(py::handle alphabet, std::optional<double> scale) {
  const formats::SampleReading reading{scale};
  std::vector<std::vector<int>> rows;
  // Each row is copied to C-contiguous float64 and read with the alphabet's field, so even an
  // unscaled int row goes through RealSample. The row is appended before conversion, and a failure
  // names it, e.g. "alphabet[3][5]".
  const auto convert = [&](const py::array& row, const std::string& where) {
    const auto reals = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(row);
    Convert(reals.data(), reals.size(), reading, Field::kAlphabet, where, rows.emplace_back());
  };
  // An ndarray must be 2-D with one letter per row. A list or tuple may hold rows of differing
  // lengths, each its own 1-D array.
  if (py::isinstance<py::array>(alphabet)) {
    const py::array array = ArrayOf(alphabet, "alphabet");
    if (array.ndim() != 2)
      throw py::value_error(
          "alphabet: a 2-D array, a letter a row, is expected, not one of shape " +
          ShapeText(array));
    for (py::ssize_t r = 0; r < array.shape(0); ++r)
      convert(array[py::int_(r)], "alphabet[" + std::to_string(r) + "]");
    return rows;
  }
  if (IsText(alphabet) || !py::isinstance<py::sequence>(alphabet))
    Expected(alphabet, "alphabet", "an array of letters, a letter a row,");
  const auto letters = py::reinterpret_borrow<py::sequence>(alphabet);
  for (std::size_t r = 0; r < letters.size(); ++r) {
    const std::string where = "alphabet[" + std::to_string(r) + "]";
    const py::array row = ArrayOf(letters[r], where);
    if (row.ndim() != 1)
      throw py::value_error(where + ": a letter is a 1-D array of samples, not one of shape " +
                            ShapeText(row));
    convert(row, where);
  }
  return rows;
}

std::optional<std::string> PathOf(py::handle value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // os is imported on each call; a PathLike such as pathlib.Path becomes text through os.fspath.
  if (py::isinstance(value, py::module_::import("os").attr("PathLike")))
    return py::module_::import("os").attr("fspath")(value).cast<std::string>();
  return std::nullopt;
}

std::optional<double> ScaleOf(py::handle scale, const GivenReprs& reprs) {
  try {
    return ReadScale(NumberOf(scale, "scale"));
  } catch (const RequestRefused& refused) {
    // ReadScale's refusal is raised as a Python exception built with the reprs of the given
    // arguments.
    RaiseRefusedValue(refused.Refused(), reprs);
  }
}

ObservationSource ObservationOf(py::handle signal, std::optional<double> scale, Samples& samples) {
  // For a path, `samples` is left untouched. Otherwise the returned source views `samples`, which
  // must outlive it.
  if (const auto path = PathOf(signal)) return *path;
  samples = SamplesOf(signal, scale, "signal");
  return samples.view;
}

std::optional<LettersSource> AlphabetOf(py::handle alphabet, std::optional<double> scale) {
  // The path is tried first; PathOf gives nothing for None, which then means no letters of one's
  // own.
  if (const auto path = PathOf(alphabet)) return *path;
  if (alphabet.is_none()) return std::nullopt;
  return LettersOf(alphabet, scale);
}

}  // namespace tesselo::python
