#pragma once
#include <pybind11/pybind11.h>

#include <chrono>
#include <future>
#include <mutex>
#include <utility>

#include "estimation/progress.h"

namespace tesselo::python {

// What every call into the core holds: the experiment's model, the random source and the
// alphabet built at start are the process's own, one call at a time.
std::mutex& CoreLock();

// Runs `work(stop)` on a thread of its own, the GIL released and the core locked, while the
// calling thread checks every tenth of a second for a signal Python must handle (Ctrl-C). On
// one, the work is asked to stop, waited for, and what the signal's handler raised
// (KeyboardInterrupt) is raised; the work's own result or exception otherwise.
template <typename Work>
auto Interruptible(Work work) {
  namespace py = pybind11;
  StopFlag stop;
  std::unique_lock<std::mutex> lock(CoreLock(), std::defer_lock);
  auto done = [&] {
    const py::gil_scoped_release released;
    lock.lock();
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

// Runs `work()` with the core locked and the GIL released: short work, not to be interrupted.
template <typename Work>
auto Locked(Work work) {
  const pybind11::gil_scoped_release released;
  const std::lock_guard<std::mutex> lock(CoreLock());
  return work();
}

}  // namespace tesselo::python
