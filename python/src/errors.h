#pragma once
#include <pybind11/pybind11.h>

#include <map>
#include <optional>
#include <string>

#include "estimation/memory_budget.h"
#include "experiment/field_text.h"
#include "requests/experiment_jobs.h"
#include "requests/request_refusal.h"

// How the module words what the core refuses: the fields by the names of its arguments, and
// Python's own exceptions.
namespace tesselo::python {

// The module's names for the fields: its functions' arguments, "threads", "pattern=N".
class ArgumentSpelling : public Spelling {
 public:
  std::string Name(Field field) const override;
  std::string Mention(Field field, std::string_view value) const override;
};

// The text in the arguments' names.
std::string Spelled(const FieldText& text);

// The arguments of a call as Python shows them (their repr), for the messages that name a value.
using GivenReprs = std::map<Field, std::string>;

// Raises the refused value as a ValueError: the argument (with its value, or the item of a list
// that fails), then the rule in the arguments' names.
[[noreturn]] void RaiseRefusedValue(const RefusedValue& refused, const GivenReprs& reprs = {});

// Raises the experiment's refusal: tesselo.MemoryLimitError when memory lacked, else
// tesselo.RefusedError; each with the English advice and the program's own message.
[[noreturn]] void RaiseExperimentRefused(const ExperimentRefusal& refusal);

// Raises tesselo.MemoryLimitError with the English text, the bytes needed and the limit, and the
// program's own message when it has one.
[[noreturn]] void RaiseMemoryLimit(const std::string& text, const MemoryShortfall& shortfall,
                                   const std::optional<std::string>& programMessage);

}  // namespace tesselo::python
