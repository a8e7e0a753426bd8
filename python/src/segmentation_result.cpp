/*
 * Binds the segmentation to Python. `_segment` takes raw Python objects and turns them into a
 * request's given values: the shared signal arguments, plus a grammar, a gain range and a pause.
 * It reads them into a task, runs the segmentation interruptibly and returns a record.
 * `_Segmentation` exposes that record as read-only properties, building numpy arrays, dicts and
 * lists anew on each access. Errors in the grammar and the gain raise ValueError naming the exact
 * entry, such as grammar["transitions"][2], and refusals from the core are raised again with the
 * repr of the argument as the caller gave it.
 */
#include "segmentation_result.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "experiment/refusal_advice.h"
#include "formats/segmentation_document.h"
#include "requests/segmentation_request.h"
#include "signal_arguments.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;
using formats::SegmentationRecord;

// Copies the vector into a new one-dimensional numpy array of the same length; with no base object
// given, pybind11 copies the data, so the array does not depend on the record staying alive.
template <typename Value>
py::array_t<Value> ArrayOf(const std::vector<Value>& values) {
  return py::array_t<Value>(static_cast<py::ssize_t>(values.size()), values.data());
}

// One field of every fragment, as a numpy array.
template <typename Value>
py::array_t<Value> FragmentArray(const SegmentationRecord& r, Value SegmentFragment::*field) {
  const std::vector<SegmentFragment>& fragments = r.segmentation.fragments;
  py::array_t<Value> array(static_cast<py::ssize_t>(fragments.size()));
  // The unchecked view skips bounds checks, which holds because the index below stays under the
  // size the array was allocated with.
  auto values = array.template mutable_unchecked<1>();
  for (std::size_t f = 0; f < fragments.size(); ++f)
    values(static_cast<py::ssize_t>(f)) = fragments[f].*field;
  return array;
}

// The bounds the segmentation used, keyed by the core's own field names, so Python reads
// bounds["T_min"] as the core writes it.
py::dict BoundsOf(const SegmentationBounds& b) {
  py::dict bounds;
  bounds["N"] = b.N;
  bounds["q"] = b.q;
  bounds["T_min"] = b.T_min;
  bounds["T_max"] = b.T_max;
  bounds["A_plus"] = b.A_plus;
  bounds["B_minus"] = b.B_minus;
  bounds["B"] = b.B;
  bounds["pause"] = b.pause;
  return bounds;
}

// Each series becomes a (letter, first, last) tuple, kept in the segmentation's order.
py::list SeriesOf(const std::vector<SegmentSeries>& series) {
  py::list list;
  for (const SegmentSeries& s : series) list.append(py::make_tuple(s.letter, s.first, s.last));
  return list;
}

// The grammar given as a dict: its keys and where each rule is, for the core's messages.
constexpr char kStartKey[] = "start";
constexpr char kEndKey[] = "end";
constexpr char kTransitionsKey[] = "transitions";
constexpr char kGrammarExpected[] =
    "\"any\", a grammar file's path or a dict of \"start\", \"end\" and \"transitions\"";
constexpr char kTransitionExpected[] =
    "a transition (from, to) or (from, to, tmin, tmax) of whole numbers";

// Names one element for messages: Item("gain", 2) gives "gain[2]".
std::string Item(const std::string& where, std::size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// A letter number or a distance of the rule at `origin`, refused beyond 32 bits.
int RuleNumber(Int64 value, const std::string& origin) {
  // The refusal is raised again as ValueError prefixed by this rule's own origin, so the message
  // names grammar["start"][1] rather than the whole grammar.
  try {
    return WholeWithin32Bits(Field::kGrammar, value);
  } catch (const RequestRefused& refused) {
    throw py::value_error(origin + ": " + Spelled(refused.Refused().rule));
  }
}

// The letters that may begin or end: one, or a list of them.
std::vector<GrammarLetter> RuleLettersOf(py::handle value, const std::string& where) {
  const std::vector<Int64> letters = WholesOf(value, where);
  // WholesOf accepts one number or a sequence, and only a sequence gets indexed origins. A single
  // start letter 3 has the origin grammar["start"]; the second letter of [3, 5] has
  // grammar["start"][1].
  const bool list = py::isinstance<py::sequence>(value);
  std::vector<GrammarLetter> rules;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string origin = list ? Item(where, i) : where;
    // Each letter keeps its origin so that later refusals by the core can point back at this
    // entry.
    rules.push_back({RuleNumber(letters[i], origin), origin});
  }
  return rules;
}

LetterTransition TransitionOf(py::handle entry, const std::string& origin) {
  // A str is a sequence in Python, so it is excluded first; otherwise "12" would be read as
  // characters.
  if (py::isinstance<py::str>(entry) || !py::isinstance<py::sequence>(entry))
    Expected(entry, origin, kTransitionExpected);
  const std::vector<Int64> numbers = WholesOf(entry, origin);
  // Two numbers give a transition without distance bounds, and four add them: (1, 2, 5, 9) gives
  // from 1, to 2, T_min 5 and T_max 9. Three numbers are refused.
  if (numbers.size() != 2 && numbers.size() != 4)
    throw py::value_error(origin + "=" + Repr(entry) + ": a transition is (from, to) or (from, " +
                          "to, tmin, tmax), not " + std::to_string(numbers.size()) + " numbers");
  LetterTransition transition{RuleNumber(numbers[0], origin), RuleNumber(numbers[1], origin),
                              std::nullopt, std::nullopt, origin};
  if (numbers.size() == 4) {
    transition.T_min = RuleNumber(numbers[2], origin);
    transition.T_max = RuleNumber(numbers[3], origin);
  }
  return transition;
}

std::vector<LetterTransition> TransitionsOf(py::handle value, const std::string& where) {
  if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value))
    Expected(value, where, "a list of transitions");
  std::vector<LetterTransition> transitions;
  const auto entries = py::reinterpret_borrow<py::sequence>(value);
  for (std::size_t i = 0; i < entries.size(); ++i)
    transitions.push_back(TransitionOf(entries[i], Item(where, i)));
  return transitions;
}

// "any", a grammar file's path, or the rules of a dict, each with its entry as its origin:
// grammar["transitions"][2].
GrammarSource GrammarOf(py::handle value) {
  // Anything PathOf recognizes is passed on as it is; only a dict is read as rules.
  if (const auto path = PathOf(value)) return *path;
  if (!py::isinstance<py::dict>(value)) Expected(value, "grammar", kGrammarExpected);
  Grammar grammar;
  for (const auto& [key, rules] : py::reinterpret_borrow<py::dict>(value)) {
    // A key that is not a string gets an empty name. That name matches no known key, so the key is
    // reported as unknown by its repr. A known key left out of the dict leaves that part of the
    // Grammar as constructed.
    const std::string name = py::isinstance<py::str>(key) ? key.cast<std::string>() : "";
    const std::string where = "grammar[\"" + name + "\"]";
    if (name == kStartKey)
      grammar.starts = RuleLettersOf(rules, where);
    else if (name == kEndKey)
      grammar.ends = RuleLettersOf(rules, where);
    else if (name == kTransitionsKey)
      grammar.transitions = TransitionsOf(rules, where);
    else
      throw py::value_error("grammar: unknown key " + Repr(key) +
                            "; the keys are \"start\", \"end\" and \"transitions\"");
  }
  return grammar;
}

// The gains, a (low, high, step) tuple of numbers; nothing for None.
std::optional<GainRange> GainOf(py::handle value) {
  constexpr char kWhat[] = "a tuple (low, high, step) of numbers";
  if (value.is_none()) return std::nullopt;
  if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value))
    Expected(value, "gain", kWhat);
  const auto items = py::reinterpret_borrow<py::sequence>(value);
  // Exactly three items are needed; any other count is refused with the value's repr.
  if (items.size() != 3)
    throw py::value_error("gain=" + Repr(value) + ": give three numbers (low, high, step)");
  double range[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> number = NumberOf(items[i], Item("gain", i));
    // When an item is not a number, the error is raised through Expected against the whole gain
    // argument, not the single item.
    if (!number) Expected(value, "gain", kWhat);
    range[i] = *number;
  }
  return GainRange{range[0], range[1], range[2]};
}

// What a call of `_segment` is given.
struct SegmentArguments {
  SignalArguments signal;
  py::object grammar;
  py::object gain;
  py::object pause;
  py::object progress;
};

// What Python shows of each argument given.
GivenReprs ReprsOf(const SegmentArguments& a) {
  GivenReprs reprs;
  AddReprs(a.signal, reprs);
  // Only arguments that are not None get a repr, so refusal messages quote only what the caller
  // passed. The grammar gets none, since its own errors name their entries.
  if (!a.gain.is_none()) reprs[Field::kGain] = Repr(a.gain);
  if (!a.pause.is_none()) reprs[Field::kPause] = Repr(a.pause);
  return reprs;
}

// The values given, read into the request's types; the observation's samples held in `samples`.
GivenSegmentation Given(const SegmentArguments& a, const GivenReprs& reprs, Samples& samples) {
  GivenSegmentation given;
  // The signal arguments are read first, so the scale is checked before the grammar, the gain or
  // the pause.
  TakeSignalArguments(a.signal, reprs, samples, given);
  given.grammar = GrammarOf(a.grammar);
  given.gain = GainOf(a.gain);
  given.pause = WholeOf(a.pause, "pause");
  return given;
}

SegmentationRecord Segmented(const SegmentArguments& a) {
  // `samples` holds the observation's samples for the given values, so it is declared here and
  // stays alive across ReadTask.
  Samples samples;
  // ReadTask sets this; RunSignalTask passes it on to the memory message, which can then say
  // whether the caller set a limit.
  bool limitGiven = false;
  const GivenReprs reprs = ReprsOf(a);
  SegmentationInput input = ReadTask(Given(a, reprs, samples), reprs, limitGiven,
                                     ReadSegmentationRequest, ReadSegmentationInput);
  SegmentationRecord record;
  record.segmentation = RunSignalTask(input.task, a.progress, limitGiven, SegmentationMemoryText,
                                      [](const SegmentationTask& task) { return Segment(task); });
  // The run comes first because it needs the task. After it, the source, letters and grammar are
  // moved into the record, since the task is no longer used; the observation is copied into the
  // record's own vector.
  record.source = std::move(input.source);
  record.letters = std::move(input.task.letters);
  record.grammar = std::move(input.task.grammar);
  record.observation.assign(input.task.observation.begin(), input.task.observation.end());
  return record;
}

}  // namespace

void DefineSegmentationResult(py::module_& module) {
  using R = SegmentationRecord;
  // Every property is read-only and built from the record on each access. "nsr" and "all_nsr" come
  // from the segmentation's ratios, "scale" from the source.
  py::class_<R>(module, "_Segmentation")
      .def_property_readonly("starts",
                             [](const R& r) { return FragmentArray(r, &SegmentFragment::start); })
      .def_property_readonly("letters",
                             [](const R& r) { return FragmentArray(r, &SegmentFragment::letter); })
      .def_property_readonly("gains",
                             [](const R& r) { return FragmentArray(r, &SegmentFragment::gain); })
      .def_property_readonly("costs",
                             [](const R& r) { return FragmentArray(r, &SegmentFragment::cost); })
      .def_property_readonly("series", [](const R& r) { return SeriesOf(r.segmentation.series); })
      .def_property_readonly("total_cost", [](const R& r) { return r.segmentation.totalCost; })
      .def_property_readonly("estimate",
                             [](const R& r) { return ArrayOf(r.segmentation.estimate); })
      .def_property_readonly("observation", [](const R& r) { return ArrayOf(r.observation); })
      .def_property_readonly("residual_sum_of_squares",
                             [](const R& r) { return r.segmentation.residualSumOfSquares; })
      .def_property_readonly("nsr", [](const R& r) { return r.segmentation.ratios.fragments; })
      .def_property_readonly("all_nsr", [](const R& r) { return r.segmentation.ratios.all; })
      .def_property_readonly("bounds", [](const R& r) { return BoundsOf(r.segmentation.bounds); })
      .def_property_readonly("scale", [](const R& r) { return r.source.scale; })
      .def("to_json", [](const R& r) { return formats::SegmentationDocumentText(r); })
      .def("to_csv", [](const R& r) { return formats::SegmentationCsvText(r); });
}

void DefineSegment(py::module_& module) {
  module.def(
      "_segment",
      [](py::object signal, py::object alphabet, py::object grammar, py::object tmin,
         py::object tmax, py::object firstStartMax, py::object lastStartMin, py::object gain,
         py::object pause, py::object scale, py::object threads, py::object memoryLimit,
         py::object progress) {
        // Aggregate initialization follows declaration order, so the first brace must list the
        // arguments in SignalArguments' field order. Every argument is declared without a default,
        // and a None marks one not given.
        return Segmented({{signal, alphabet, tmin, tmax, firstStartMax, lastStartMin, scale,
                           threads, memoryLimit},
                          grammar,
                          gain,
                          pause,
                          progress});
      },
      py::arg("signal"), py::arg("alphabet"), py::arg("grammar"), py::arg("tmin"), py::arg("tmax"),
      py::arg("first_start_max"), py::arg("last_start_min"), py::arg("gain"), py::arg("pause"),
      py::arg("scale"), py::arg("threads"), py::arg("memory_limit"), py::arg("progress"));
}

}  // namespace tesselo::python
