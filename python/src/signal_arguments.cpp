/*
 * Records what Python shows of each signal argument given, for refusal messages.
 */
#include "signal_arguments.h"

#include <utility>

namespace tesselo::python {

void AddReprs(const SignalArguments& a, GivenReprs& reprs) {
  // Each field is paired with a pointer to its argument, so one loop can skip every None. Signal
  // and alphabet are not in the table and get no entry here.
  const std::pair<Field, const pybind11::object*> arguments[] = {
      {Field::kTMin, &a.tmin},
      {Field::kTMax, &a.tmax},
      {Field::kFirstStartMax, &a.firstStartMax},
      {Field::kLastStartMin, &a.lastStartMin},
      {Field::kScale, &a.scale},
      {Field::kThreads, &a.threads},
      {Field::kMemoryLimit, &a.memoryLimit}};
  for (const auto& [field, value] : arguments)
    if (!value->is_none()) reprs[field] = Repr(*value);
}

}  // namespace tesselo::python
