#pragma once
#include <pybind11/pybind11.h>

#include <sstream>

#include "arguments.h"
#include "errors.h"
#include "estimation/memory_budget.h"
#include "experiment/recognition.h"
#include "interruptible.h"
#include "requests/request_refusal.h"

// What a recognition and a segmentation share among their arguments: the signal, its letters,
// the bounds, the scale, the threads and the memory limit; and how each reads and runs its task.
namespace tesselo::python {

struct SignalArguments {
  pybind11::object signal;  // an array-like, or a file's path
  pybind11::object alphabet;
  pybind11::object tmin;
  pybind11::object tmax;
  pybind11::object firstStartMax;
  pybind11::object lastStartMin;
  pybind11::object scale;
  pybind11::object threads;
  pybind11::object memoryLimit;
};

// What Python shows of each of them that is given, added to `reprs`.
void AddReprs(const SignalArguments& arguments, GivenReprs& reprs);

// Reads them into a request's given values: the arrays with the checked scale, the observation's
// samples held in `samples`.
template <typename Given>
void TakeSignalArguments(const SignalArguments& a, const GivenReprs& reprs, Samples& samples,
                         Given& given) {
  given.scale = ScaleOf(a.scale, reprs);
  given.observation = ObservationOf(a.signal, given.scale, samples);
  given.alphabet = AlphabetOf(a.alphabet, given.scale);
  given.tmin = WholeOf(a.tmin, "tmin");
  given.tmax = WholeOf(a.tmax, "tmax");
  given.firstStartMax = WholeOf(a.firstStartMax, "first_start_max");
  given.lastStartMin = WholeOf(a.lastStartMin, "last_start_min");
  given.threads = WholeOf(a.threads, "threads");
  given.memoryLimit = MemoryLimitOf(a.memoryLimit);
}

// The task of the given values, built by `readRequest` and read by `readInput` (files read,
// no standard input); a refusal raised as Python's error naming the argument. `limitGiven`
// tells whether a memory limit was given.
template <typename Given, typename ReadRequest, typename ReadInput>
auto ReadTask(const Given& given, const GivenReprs& reprs, bool& limitGiven,
              ReadRequest readRequest, ReadInput readInput) {
  try {
    const auto request = readRequest(given);
    limitGiven = request.estimation.memoryLimit.has_value();
    std::istringstream noStandardInput;
    return readInput(request, noStandardInput);
  } catch (const RequestRefused& refused) {
    RaiseRefusedValue(refused.Refused(), reprs);
  }
}

// Runs `work(task)` on the task's estimation settings interruptibly, its progress relayed to
// `progress` (a callable or None): a refusal raised as ValueError, a lack of memory as
// MemoryLimitError in the words `memoryText(shortfall, limitGiven)` gives.
template <typename Task, typename Work, typename MemoryText>
auto RunSignalTask(Task& task, const pybind11::object& progress, bool limitGiven,
                   MemoryText memoryText, Work work) {
  ProgressRelay relay(progress);
  task.estimation.progress = relay.EstimationReport();
  try {
    return Interruptible(
        [&](const StopFlag* stop) {
          task.estimation.stop = stop;
          return work(task);
        },
        &relay);
  } catch (const RecognitionRefusal& refusal) {
    throw pybind11::value_error(Spelled(refusal.Text()));
  } catch (const EstimationMemoryError& error) {
    RaiseMemoryLimit(Spelled(memoryText(error.Shortfall(), limitGiven)), error.Shortfall(),
                     std::nullopt);
  }
}

}  // namespace tesselo::python
