/*
 * Binds `_recognize` and the `_Recognition` result it returns. Recognise reads the Python
 * arguments into a GivenRecognition, noting their reprs for messages, and turns them into a
 * recognition task. RunSignalTask, given the progress callable, then runs Recognize on a fresh
 * model owned by the result. `_Recognition` exposes the result read-only and converts each
 * property on every access: integer lists become NumPy arrays, missing numbers None, and the
 * model's parameters and words a dict and lists. to_json writes the recognition document.
 */
#include "recognition_result.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <utility>

#include "arguments.h"
#include "experiment/refusal_advice.h"
#include "formats/count_name.h"
#include "formats/parameters_record.h"
#include "formats/run_parts.h"
#include "requests/recognition_request.h"
#include "signal_arguments.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

py::array_t<int> ArrayOf(std::span<const int> values) {
  // With no base object given, pybind11 copies the span's ints into the new array, so the array
  // does not alias the model.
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
  // Every field that ParameterFields lists becomes a key, its value read from the record through a
  // pointer to member.
  for (const formats::ParameterField& field : formats::ParameterFields())
    parameters[field.key] = record.*field.field;
  return parameters;
}

py::list CostsOf(const Recognition& recognition) {
  py::list costs;
  // Index 0 of the costs is skipped, so the list's first entry is word 1's cost; a word with no
  // placed cost shows as None.
  for (std::size_t w = 1; w < recognition.costs.size(); ++w)
    costs.append(OrNone(formats::PlacedCost(recognition.costs, w)));
  return costs;
}

py::list WordsOfModel(const SeriesModel& model) {
  py::list words;
  // Words are numbered from 1, and each word's letters are copied from index 1, so index 0 of both
  // is left out.
  for (int w = 1; w <= model.words->count; ++w) {
    const Word& word = model.words->words[w];
    words.append(std::vector<int>(word.letters.begin() + 1, word.letters.end()));
  }
  return words;
}

// What a call of `_recognize` is given.
struct RecognizeArguments {
  SignalArguments signal;
  py::object words;
  py::object fragments;
  py::object progress;
};

// What Python shows of each argument given.
GivenReprs ReprsOf(const RecognizeArguments& a) {
  GivenReprs reprs;
  AddReprs(a.signal, reprs);
  // AddReprs notes the signal's arguments; only fragments is added here, and words gets no repr.
  if (!a.fragments.is_none()) reprs[Field::kFragments] = Repr(a.fragments);
  return reprs;
}

// The values given, read into the request's types; the observation's samples held in `samples`.
GivenRecognition Given(const RecognizeArguments& a, const GivenReprs& reprs, Samples& samples) {
  GivenRecognition given;
  TakeSignalArguments(a.signal, reprs, samples, given);
  // words is read as a path when PathOf accepts it, otherwise as a list of words.
  if (const auto path = PathOf(a.words))
    given.words = *path;
  else
    given.words = WordsOf(a.words);
  given.fragments = WholeOf(a.fragments, "fragments");
  // Giving fragments sets the count mode to "known".
  if (given.fragments) given.count = "known";
  return given;
}

RecognitionResult Recognise(const RecognizeArguments& a) {
  Samples samples;
  // ReadTask sets limitGiven, which is then passed to RunSignalTask along with
  // RecognitionMemoryText.
  bool limitGiven = false;
  const GivenReprs reprs = ReprsOf(a);
  RecognitionInput input = ReadTask(Given(a, reprs, samples), reprs, limitGiven,
                                    ReadRecognitionRequest, ReadRecognitionInput);
  RecognitionResult result;
  result.source = input.source;
  // The model is made before the task runs and is the one Recognize fills, so the estimation,
  // observation and words that the properties read all come from it.
  result.model = std::make_unique<SeriesModel>();
  result.recognition =
      RunSignalTask(input.task, a.progress, limitGiven, RecognitionMemoryText,
                    [&](const RecognitionTask& task) { return Recognize(*result.model, task); });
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
            // The estimation's samples are cut to their first model->N entries.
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
        // Writes the source, model and recognition as one recognition document, which `_load`
        // reads back into this class.
        return formats::RecognitionDocumentText({r.source, *r.model, r.recognition});
      });
}

void DefineRecognize(py::module_& module) {
  module.def(
      "_recognize",
      [](py::object signal, py::object words, py::object alphabet, py::object tmin, py::object tmax,
         py::object firstStartMax, py::object lastStartMin, py::object fragments, py::object scale,
         py::object threads, py::object memoryLimit, py::object progress) {
        // The signal's arguments are grouped in SignalArguments' member order, which differs from
        // the keyword order of `_recognize`.
        return Recognise({{signal, alphabet, tmin, tmax, firstStartMax, lastStartMin, scale,
                           threads, memoryLimit},
                          words,
                          fragments,
                          progress});
      },
      py::arg("signal"), py::arg("words"), py::arg("alphabet"), py::arg("tmin"), py::arg("tmax"),
      py::arg("first_start_max"), py::arg("last_start_min"), py::arg("fragments"), py::arg("scale"),
      py::arg("threads"), py::arg("memory_limit"), py::arg("progress"));
}

}  // namespace tesselo::python
