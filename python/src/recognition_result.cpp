#include "recognition_result.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <fstream>

#include "arguments.h"
#include "errors.h"
#include "estimation/memory_budget.h"
#include "estimation/worker_threads.h"
#include "formats/count_name.h"
#include "formats/parameters_record.h"
#include "formats/run_parts.h"
#include "formats/sample_file.h"
#include "formats/whole_file.h"
#include "formats/word_file.h"
#include "interruptible.h"
#include "model/alphabet.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

constexpr int kMostThreads = 1024;

py::array_t<int> ArrayOf(std::span<const int> values) {
  return py::array_t<int>(static_cast<py::ssize_t>(values.size()), values.data());
}

py::object OrNone(const std::optional<Int64>& value) {
  return value ? py::object(py::int_(*value)) : py::none();
}

py::object OrNone(const std::optional<double>& value) {
  return value ? py::object(py::float_(*value)) : py::none();
}

py::dict ParametersOf(const SeriesModel& model) {
  const formats::ParametersRecord record = formats::ParametersRecord::Of(model);
  py::dict parameters;
  for (const formats::ParameterField& field : formats::ParameterFields())
    parameters[field.key] = record.*field.field;
  return parameters;
}

py::list CostsOf(const Recognition& recognition) {
  py::list costs;
  for (std::size_t w = 1; w < recognition.costs.size(); ++w)
    costs.append(OrNone(formats::PlacedCost(recognition.costs, w)));
  return costs;
}

py::list WordsOfModel(const SeriesModel& model) {
  py::list words;
  for (int w = 1; w <= model.words->count; ++w) {
    const Word& word = model.words->words[w];
    words.append(std::vector<int>(word.letters.begin() + 1, word.letters.end()));
  }
  return words;
}

// The samples of a file, read as the command reads its --observation.
std::vector<int> FileSamples(const std::string& path, std::optional<double> scale) {
  std::ifstream file = formats::OpenForReading(path);
  return formats::ReadObservation(file, path, formats::SampleReading{scale});
}

std::vector<std::vector<int>> FileLetters(const std::string& path, std::optional<double> scale) {
  std::ifstream file = formats::OpenForReading(path);
  return formats::ReadLetters(file, path, formats::SampleReading{scale});
}

std::vector<std::vector<int>> FileWords(const std::string& path, int letterCount) {
  std::ifstream file = formats::OpenForReading(path);
  return formats::ReadWords(file, path, letterCount);
}

// What a call of `_recognize` is given.
struct RecognizeArguments {
  py::object signal;  // an array-like, or a file's path as a text
  py::object words;
  py::object alphabet;
  RecognitionBounds bounds;
  std::optional<int> fragments;
  std::optional<double> scale;
  int threads = 1;
  py::object memoryLimit;
};

// The task of the arguments, with the samples it views held in `samples`, and where they came
// from in `source`.
RecognitionTask TaskOf(const RecognizeArguments& a, Samples& samples,
                       formats::RecognitionSource& source) {
  RecognitionTask task;
  source.scale = a.scale.value_or(1.0);
  if (!a.alphabet.is_none()) {
    if (py::isinstance<py::str>(a.alphabet)) {
      source.alphabet = a.alphabet.cast<std::string>();
      task.letters = FileLetters(*source.alphabet, a.scale);
    } else {
      source.alphabet = "array";
      task.letters = LettersOf(a.alphabet, a.scale);
    }
  }
  const int letterCount =
      task.letters ? static_cast<int>(task.letters->size()) : Alphabet::kOwnSize;
  task.words = py::isinstance<py::str>(a.words)
                   ? FileWords(a.words.cast<std::string>(), letterCount)
                   : WordsOf(a.words, letterCount);
  if (py::isinstance<py::str>(a.signal)) {
    source.observation = a.signal.cast<std::string>();
    samples.converted = FileSamples(source.observation, a.scale);
    samples.view = samples.converted;
  } else {
    source.observation = "array";
    samples = SamplesOf(a.signal, a.scale, "signal");
  }
  task.observation = samples.view;
  task.bounds = a.bounds;
  task.fragments = a.fragments;
  task.workers = a.threads;
  return task;
}

RecognitionResult Recognise(const RecognizeArguments& a) {
  if (a.threads < 1 || a.threads > kMostThreads)
    throw py::value_error("threads " + std::to_string(a.threads) + ": give 1 to " +
                          std::to_string(kMostThreads));
  if (!a.alphabet.is_none() && !(a.bounds.T_min && a.bounds.T_max))
    throw py::value_error(
        "alphabet: give the distances between fragment starts, tmin and tmax, for these letters "
        "(the program's 40 and 135 suit its own letters of 20 samples)");
  const std::optional<std::int64_t> limit = MemoryLimitOf(a.memoryLimit);
  RecognitionResult result;
  Samples samples;
  RecognitionTask task;
  try {
    task = TaskOf(a, samples, result.source);
  } catch (const formats::FormatError& bad) {
    throw SampleError("", bad);
  }
  result.model = std::make_unique<SeriesModel>();
  try {
    result.recognition = Interruptible([&](const StopFlag* stop) {
      task.stop = stop;
      const ScopedMemoryLimit scoped(limit);
      return Recognize(*result.model, task);
    });
  } catch (const RecognitionRefusal& refusal) {
    throw py::value_error(refusal.what());
  } catch (const EstimationMemoryError& error) {
    RaiseMemoryLimit(
        "not enough memory: " +
            MemoryText(error.Shortfall(), limit.has_value(), "the estimation's tables",
                       "what reduces it: fewer fragments, narrower bounds (tmin, tmax, "
                       "first_start_max, last_start_min), fewer or shorter words, fewer threads, "
                       "a shorter signal; or a larger memory_limit if the machine has it"),
        error.Shortfall());
  }
  return result;
}

}  // namespace

void DefineRecognitionResult(py::module_& module) {
  using R = RecognitionResult;
  py::class_<R>(module, "_Recognition")
      .def_property_readonly("found_word", [](const R& r) { return r.recognition.foundWord; })
      .def_property_readonly("count",
                             [](const R& r) { return formats::CountName(r.recognition.count); })
      .def_property_readonly("fragments", [](const R& r) { return r.model->estimation.count; })
      .def_property_readonly("costs", [](const R& r) { return CostsOf(r.recognition); })
      .def_property_readonly("ranking",
                             [](const R& r) {
                               py::list ranking;
                               for (const RankedWord& w : r.recognition.ranking)
                                 ranking.append(py::make_tuple(w.word, w.cost));
                               return ranking;
                             })
      .def_property_readonly("margin", [](const R& r) { return OrNone(r.recognition.margin); })
      .def_property_readonly(
          "starts", [](const R& r) { return ArrayOf(r.model->estimation.RecordedStarts()); })
      .def_property_readonly(
          "series_ends",
          [](const R& r) { return ArrayOf(r.model->estimation.RecordedSeriesEnds()); })
      .def_property_readonly("series_letters",
                             [](const R& r) { return ArrayOf(r.recognition.seriesLetters); })
      .def_property_readonly(
          "estimate",
          [](const R& r) {
            return ArrayOf(std::span<const int>(r.model->estimation.samples).first(r.model->N));
          })
      .def_property_readonly("observation",
                             [](const R& r) { return ArrayOf(r.model->observable.samples); })
      .def_property_readonly("residual_sum_of_squares",
                             [](const R& r) { return r.recognition.residualSumOfSquares; })
      .def_property_readonly("nsr",
                             [](const R& r) { return OrNone(r.recognition.ratios.fragments); })
      .def_property_readonly("all_nsr", [](const R& r) { return OrNone(r.recognition.ratios.all); })
      .def_property_readonly("parameters", [](const R& r) { return ParametersOf(*r.model); })
      .def_property_readonly("words", [](const R& r) { return WordsOfModel(*r.model); })
      .def_property_readonly("scale", [](const R& r) { return r.source.scale; })
      .def("to_json", [](const R& r) {
        return formats::RecognitionDocumentText({r.source, *r.model, r.recognition});
      });
}

void DefineRecognize(py::module_& module) {
  module.def(
      "_recognize",
      [](py::object signal, py::object words, py::object alphabet, std::optional<int> tmin,
         std::optional<int> tmax, std::optional<int> firstStartMax, std::optional<int> lastStartMin,
         std::optional<int> fragments, std::optional<double> scale, int threads,
         py::object memoryLimit) {
        return Recognise({signal,
                          words,
                          alphabet,
                          {tmin, tmax, firstStartMax, lastStartMin},
                          fragments,
                          ScaleOf(scale),
                          threads,
                          memoryLimit});
      },
      py::arg("signal"), py::arg("words"), py::arg("alphabet"), py::arg("tmin"), py::arg("tmax"),
      py::arg("first_start_max"), py::arg("last_start_min"), py::arg("fragments"), py::arg("scale"),
      py::arg("threads"), py::arg("memory_limit"));
}

}  // namespace tesselo::python
