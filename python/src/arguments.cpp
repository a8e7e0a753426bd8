#include "arguments.h"

#include <cmath>
#include <string_view>

#include "experiment/dictionary.h"
#include "formats/format_error.h"
#include "formats/number_text.h"
#include "formats/sample_file.h"
#include "model/alphabet.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

std::string ShapeText(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < array.ndim(); ++d)
    text += (d ? ", " : "") + std::to_string(array.shape(d));
  return text + (array.ndim() == 1 ? ",)" : ")");
}

// Converts `count` values, each by `sample`, naming the first that fails.
template <typename Value>
void Convert(const Value* values, py::ssize_t count, const formats::SampleReading& reading,
             const std::string& what, std::vector<int>& out) {
  out.resize(static_cast<std::size_t>(count));
  for (py::ssize_t i = 0; i < count; ++i) {
    const Value value = values[i];
    if constexpr (std::is_same_v<Value, int>) {
      if (!reading.scale) {
        out[i] = value;
        continue;
      }
    }
    try {
      out[i] = formats::RealSample(static_cast<double>(value), reading);
    } catch (const formats::FormatError& bad) {
      throw SampleError(what + "[" + std::to_string(i) + "]", bad);
    }
  }
}

template <typename Value>
bool IsExactly(const py::array& array) {
  return py::isinstance<py::array_t<Value>>(array) &&
         (array.flags() & py::array::c_style) == py::array::c_style;
}

// The array as given when it is one, else converted once to float64.
py::array ArrayOf(py::handle value, const std::string& what) {
  if (py::isinstance<py::array>(value)) {
    py::array array = py::reinterpret_borrow<py::array>(value);
    if (array.dtype().kind() == 'i' || array.dtype().kind() == 'u' || array.dtype().kind() == 'f' ||
        array.dtype().kind() == 'b')
      return array;
    throw py::type_error(what + ": an array of numbers is expected, not of dtype " +
                         py::str(array.dtype()).cast<std::string>());
  }
  if (auto converted =
          py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value))
    return converted;
  throw py::type_error(what + ": an array of numbers is expected, not " +
                       py::str(py::type::of(value).attr("__name__")).cast<std::string>());
}

}  // namespace

Samples SamplesOf(py::handle signal, std::optional<double> scale, const char* what) {
  py::array array = ArrayOf(signal, what);
  if (array.ndim() != 1)
    throw py::value_error(std::string(what) + ": a 1-D array of samples is expected, not one of " +
                          "shape " + ShapeText(array));
  const py::ssize_t count = array.shape(0);
  if (count == 0) throw py::value_error(std::string(what) + ": no samples; give at least one");
  if (count > formats::kMostSamples)
    throw py::value_error(std::string(what) + ": " + std::to_string(count) +
                          " samples, more than the " + formats::Grouped(formats::kMostSamples) +
                          " a signal may have");
  Samples samples;
  samples.held = array;
  const formats::SampleReading reading{scale};
  if (IsExactly<int>(array) && !scale) {
    samples.view = {static_cast<const int*>(array.data()), static_cast<std::size_t>(count)};
    return samples;
  }
  if (IsExactly<int>(array))
    Convert(static_cast<const int*>(array.data()), count, reading, what, samples.converted);
  else if (IsExactly<std::int64_t>(array))
    Convert(static_cast<const std::int64_t*>(array.data()), count, reading, what,
            samples.converted);
  else if (IsExactly<double>(array))
    Convert(static_cast<const double*>(array.data()), count, reading, what, samples.converted);
  else {
    const auto reals =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
    Convert(reals.data(), count, reading, what, samples.converted);
  }
  samples.view = samples.converted;
  return samples;
}

std::vector<std::vector<int>> LettersOf(py::handle alphabet, std::optional<double> scale) {
  py::array array = ArrayOf(alphabet, "alphabet");
  if (array.ndim() != 2)
    throw py::value_error("alphabet: a 2-D array, a letter a row, is expected, not one of shape " +
                          ShapeText(array));
  const py::ssize_t letters = array.shape(0);
  const py::ssize_t length = array.shape(1);
  if (letters < 1 || letters > Alphabet::kMostLetters)
    throw py::value_error("alphabet: " + std::to_string(letters) + " letters; give 1 to " +
                          std::to_string(Alphabet::kMostLetters));
  if (length < Alphabet::kLeastLetterLength)
    throw py::value_error("alphabet: letters of " + std::to_string(length) +
                          " samples; a letter has at least " +
                          std::to_string(Alphabet::kLeastLetterLength));
  const auto reals = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(letters));
  for (py::ssize_t r = 0; r < letters; ++r)
    Convert(reals.data() + r * length, length, formats::SampleReading{scale},
            "alphabet[" + std::to_string(r) + "]", rows[r]);
  return rows;
}

std::vector<std::vector<int>> WordsOf(py::handle words, int letterCount) {
  if (py::isinstance<py::str>(words) || !py::isinstance<py::sequence>(words))
    throw py::type_error("words: a list of words, each a list of letter numbers, is expected");
  const auto list = py::reinterpret_borrow<py::sequence>(words);
  if (list.size() == 0)
    throw py::value_error("words: no dictionary: give at least one word of letter numbers");
  if (list.size() > static_cast<std::size_t>(DicTable::kMaxWords))
    throw py::value_error("words: " + std::to_string(list.size()) +
                          " words; the dictionary holds at most 99");
  std::vector<std::vector<int>> dictionary;
  for (std::size_t w = 0; w < list.size(); ++w) {
    const std::string where = "words[" + std::to_string(w) + "]";
    std::vector<int> word;
    try {
      word = list[w].cast<std::vector<int>>();
    } catch (const py::cast_error&) {
      throw py::type_error(where + ": a word is a list of whole letter numbers");
    }
    if (word.empty()) throw py::value_error(where + ": an empty word; a word has 1 to 99 letters");
    if (word.size() > static_cast<std::size_t>(DicWord::kMaxLetters))
      throw py::value_error(where + ": a word of " + std::to_string(word.size()) +
                            " letters; a word has at most 99");
    for (const int letter : word)
      if (letter < 1 || letter > letterCount)
        throw py::value_error(where + ": letter " + std::to_string(letter) + " is outside 1.." +
                              std::to_string(letterCount));
    dictionary.push_back(std::move(word));
  }
  return dictionary;
}

py::value_error SampleError(const std::string& where, const formats::FormatError& bad) {
  std::string message = where.empty() ? bad.Message() : where + ": " + bad.what;
  if (bad.kind == formats::FormatError::Kind::kFractionalSample)
    message += formats::ScaleAdvice("scale=S", "scale=1000");
  return py::value_error(message);
}

std::optional<std::int64_t> MemoryLimitOf(py::handle limit) {
  if (limit.is_none()) return std::nullopt;
  if (py::isinstance<py::str>(limit)) {
    const std::string text = limit.cast<std::string>();
    if (const auto bytes = formats::ByteSize(text)) return bytes;
    throw py::value_error("memory_limit \"" + text +
                          "\": expected a size such as 512M or 8G (bytes, or K, M, G, T: powers "
                          "of 1024)");
  }
  if (py::isinstance<py::int_>(limit) && !py::isinstance<py::bool_>(limit)) {
    const auto bytes = limit.cast<long long>();
    if (bytes > 0) return bytes;
    throw py::value_error("memory_limit " + std::to_string(bytes) +
                          ": the limit must be a number of bytes greater than 0");
  }
  throw py::type_error("memory_limit: a number of bytes or a text such as \"512M\" is expected");
}

std::optional<double> ScaleOf(std::optional<double> scale) {
  if (scale && !(std::isfinite(*scale) && *scale > 0))
    throw py::value_error("scale " + formats::Shortest(*scale) +
                          ": the scale must be a number greater than 0");
  return scale;
}

}  // namespace tesselo::python
