#pragma once
#include <pybind11/pybind11.h>

#include <chrono>
#include <future>
#include <utility>

#include "estimation/progress.h"

namespace tesselo::python {

// Runs `work(stop)` on a thread of its own with the GIL released, while the calling thread
// checks every tenth of a second for a signal Python must handle (Ctrl-C). On one, the work is
// asked to stop, waited for, and what the signal's handler raised (KeyboardInterrupt) is raised;
// the work's own result or exception otherwise. Each call works on a model and a random source
// of its own, so calls from several Python threads run at once.
template <typename Work>
auto Interruptible(Work work) {
  namespace py = pybind11;
  StopFlag stop;
  auto done = [&] {
    const py::gil_scoped_release released;
    return std::async(std::launch::async, [&work, &stop] { return work(&stop); });
  }();
  constexpr std::chrono::milliseconds kCheckEvery{100};
  while (true) {
    {
      const py::gil_scoped_release released;
      if (done.wait_for(kCheckEvery) == std::future_status::ready) break;
    }
    if (PyErr_CheckSignals() != 0) {
      stop.Request();
      {
        const py::gil_scoped_release released;
        done.wait();
      }
      throw py::error_already_set();
    }
  }
  return done.get();
}

}  // namespace tesselo::python
