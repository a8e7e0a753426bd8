/*
 * Turns the core's refusals into Python exceptions worded by the module's argument names.
 * ArgumentSpelling maps each Field to the keyword the Python functions take and writes a field
 * with its value the way a Python call would. RaiseRefusedValue builds a ValueError from the
 * field, an item index or the value's repr, followed by the rule spelled the same way. Experiment
 * refusals become instances of the tesselo._errors classes, built with the advice and the
 * program's message and set as the pending Python error before error_already_set is thrown.
 */
#include "errors.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

// Looks the class up by name in tesselo._errors on each call and sets `error`, an instance already
// built, as the pending Python exception; throwing error_already_set then lets pybind11 hand that
// exception to Python unchanged.
[[noreturn]] void Raise(const char* name, const py::object& error) {
  PyErr_SetObject(py::module_::import("tesselo._errors").attr(name).ptr(), error.ptr());
  throw py::error_already_set();
}

py::object OrNone(const std::optional<std::string>& text) {
  // A missing program message becomes None.
  return text ? py::object(py::str(*text)) : py::none();
}

}  // namespace

std::string ArgumentSpelling::Name(Field field) const {
  // The words and dictionary fields both map to the one keyword `words`, and kObservation is
  // spelled `signal`.
  switch (field) {
    case Field::kWords:
    case Field::kDictionary:
      return "words";
    case Field::kPattern:
      return "pattern";
    case Field::kNoise:
      return "noise";
    case Field::kParams:
      return "params";
    case Field::kCustom:
      return "custom";
    case Field::kCount:
      return "count";
    case Field::kSeed:
      return "seed";
    case Field::kTrials:
      return "trials";
    case Field::kThreads:
      return "threads";
    case Field::kShard:
      return "shard";
    case Field::kPlanShards:
      return "plan_shards";
    case Field::kMemoryLimit:
      return "memory_limit";
    case Field::kObservation:
      return "signal";
    case Field::kAlphabet:
      return "alphabet";
    case Field::kTMin:
      return "tmin";
    case Field::kTMax:
      return "tmax";
    case Field::kFirstStartMax:
      return "first_start_max";
    case Field::kLastStartMin:
      return "last_start_min";
    case Field::kFragments:
      return "fragments";
    case Field::kScale:
      return "scale";
    case Field::kGrammar:
      return "grammar";
    case Field::kGain:
      return "gain";
    case Field::kPause:
      return "pause";
    case Field::kLength:
      return "length";
    case Field::kShardResults:
      // kShardResults breaks out so its name is returned after the switch; any value outside the
      // listed cases also reaches that return.
      break;
  }
  return "shard_results";
}

// For example, kWords with "3" gives words=[[3], ...], and an empty value gives "word in words=";
// kShard with "2/5" gives shard=(2, 5); a shard value without a slash, like every other field,
// gives name=value.
std::string ArgumentSpelling::Mention(Field field, std::string_view value) const {
  // A word of the dictionary is one list among `words`.
  if (field == Field::kWords)
    return value.empty() ? "word in words=" : "words=[[" + std::string(value) + "], ...]";
  // Shard I of K is the pair (I, K).
  const std::size_t slash = value.find('/');
  if (field == Field::kShard && slash != std::string_view::npos)
    return "shard=(" + std::string(value.substr(0, slash)) + ", " +
           std::string(value.substr(slash + 1)) + ")";
  return Name(field) + "=" + std::string(value);
}

std::string Spelled(const FieldText& text) { return text.Spelled(ArgumentSpelling()); }

// The head is name[i] when one item of a list fails, and the bare name unless the head is kNone;
// for kNameAndValue without an item it adds =value, using the call's repr when one was noted and
// the core's own value text otherwise. With head "pattern=7" and rule R the message is "pattern=7:
// R"; an empty head leaves only the rule.
void RaiseRefusedValue(const RefusedValue& refused, const GivenReprs& reprs) {
  const ArgumentSpelling spelling;
  std::string head;
  if (refused.item)
    head = spelling.Name(refused.field) + "[" + std::to_string(*refused.item) + "]";
  else if (refused.head != RefusalHead::kNone)
    head = spelling.Name(refused.field);
  if (refused.head == RefusalHead::kNameAndValue && !refused.item) {
    const auto given = reprs.find(refused.field);
    head += "=" + (given != reprs.end() ? given->second : refused.value);
  }
  const std::string rule = refused.rule.Spelled(spelling);
  throw py::value_error(head.empty() ? rule : head + ": " + rule);
}

void RaiseExperimentRefused(const ExperimentRefusal& refusal) {
  const std::string advice = Spelled(refusal.advice);
  // RaiseMemoryLimit never returns, so RefusedError is raised only when there is no shortfall.
  if (refusal.shortfall) RaiseMemoryLimit(advice, *refusal.shortfall, refusal.programMessage);
  Raise(
      "RefusedError",
      py::module_::import("tesselo._errors").attr("RefusedError")(advice, refusal.programMessage));
}

void RaiseMemoryLimit(const std::string& text, const MemoryShortfall& shortfall,
                      const std::optional<std::string>& programMessage) {
  // The class is called with the advice, the needed bytes, the limit and the message or None, then
  // raised through Raise.
  Raise("MemoryLimitError", py::module_::import("tesselo._errors")
                                .attr("MemoryLimitError")(text, shortfall.needed, shortfall.limit,
                                                          OrNone(programMessage)));
}

}  // namespace tesselo::python
