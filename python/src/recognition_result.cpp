#include "recognition_result.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <sstream>
#include <utility>

#include "arguments.h"
#include "errors.h"
#include "estimation/memory_budget.h"
#include "experiment/refusal_advice.h"
#include "formats/count_name.h"
#include "formats/parameters_record.h"
#include "formats/run_parts.h"
#include "interruptible.h"
#include "requests/recognition_request.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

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

// What a call of `_recognize` is given.
struct RecognizeArguments {
  py::object signal;  // an array-like, or a file's path
  py::object words;
  py::object alphabet;
  py::object tmin;
  py::object tmax;
  py::object firstStartMax;
  py::object lastStartMin;
  py::object fragments;
  py::object scale;
  py::object threads;
  py::object memoryLimit;
};

// What Python shows of each argument given.
GivenReprs ReprsOf(const RecognizeArguments& a) {
  GivenReprs reprs;
  const std::pair<Field, const py::object*> arguments[] = {
      {Field::kTMin, &a.tmin},
      {Field::kTMax, &a.tmax},
      {Field::kFirstStartMax, &a.firstStartMax},
      {Field::kLastStartMin, &a.lastStartMin},
      {Field::kFragments, &a.fragments},
      {Field::kScale, &a.scale},
      {Field::kThreads, &a.threads},
      {Field::kMemoryLimit, &a.memoryLimit}};
  for (const auto& [field, value] : arguments)
    if (!value->is_none()) reprs[field] = Repr(*value);
  return reprs;
}

// The values given, read into the request's types; the arrays read with the checked scale, the
// observation's samples held in `samples`.
GivenRecognition Given(const RecognizeArguments& a, const GivenReprs& reprs, Samples& samples) {
  GivenRecognition given;
  given.scale = ScaleOf(a.scale, reprs);
  given.observation = ObservationOf(a.signal, given.scale, samples);
  given.alphabet = AlphabetOf(a.alphabet, given.scale);
  if (const auto path = PathOf(a.words))
    given.words = *path;
  else
    given.words = WordsOf(a.words);
  given.tmin = WholeOf(a.tmin, "tmin");
  given.tmax = WholeOf(a.tmax, "tmax");
  given.firstStartMax = WholeOf(a.firstStartMax, "first_start_max");
  given.lastStartMin = WholeOf(a.lastStartMin, "last_start_min");
  given.fragments = WholeOf(a.fragments, "fragments");
  if (given.fragments) given.count = "known";
  given.threads = WholeOf(a.threads, "threads");
  given.memoryLimit = MemoryLimitOf(a.memoryLimit);
  return given;
}

// The task of the arguments, its files read.
RecognitionInput InputOf(const RecognizeArguments& a, Samples& samples, bool& limitGiven) {
  const GivenReprs reprs = ReprsOf(a);
  const GivenRecognition given = Given(a, reprs, samples);
  try {
    const RecognitionRequest request = ReadRecognitionRequest(given);
    limitGiven = request.estimation.memoryLimit.has_value();
    std::istringstream noStandardInput;
    return ReadRecognitionInput(request, noStandardInput);
  } catch (const RequestRefused& refused) {
    RaiseRefusedValue(refused.Refused(), reprs);
  }
}

RecognitionResult Recognise(const RecognizeArguments& a) {
  Samples samples;
  bool limitGiven = false;
  RecognitionInput input = InputOf(a, samples, limitGiven);
  RecognitionResult result;
  result.source = input.source;
  result.model = std::make_unique<SeriesModel>();
  try {
    result.recognition = Interruptible([&](const StopFlag* stop) {
      input.task.estimation.stop = stop;
      return Recognize(*result.model, input.task);
    });
  } catch (const RecognitionRefusal& refusal) {
    throw py::value_error(Spelled(refusal.Text()));
  } catch (const EstimationMemoryError& error) {
    RaiseMemoryLimit(Spelled(RecognitionMemoryText(error.Shortfall(), limitGiven)),
                     error.Shortfall(), std::nullopt);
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
      [](py::object signal, py::object words, py::object alphabet, py::object tmin, py::object tmax,
         py::object firstStartMax, py::object lastStartMin, py::object fragments, py::object scale,
         py::object threads, py::object memoryLimit) {
        return Recognise({signal, words, alphabet, tmin, tmax, firstStartMax, lastStartMin,
                          fragments, scale, threads, memoryLimit});
      },
      py::arg("signal"), py::arg("words"), py::arg("alphabet"), py::arg("tmin"), py::arg("tmax"),
      py::arg("first_start_max"), py::arg("last_start_min"), py::arg("fragments"), py::arg("scale"),
      py::arg("threads"), py::arg("memory_limit"));
}

}  // namespace tesselo::python
