#pragma once
#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

#include "estimation/progress.h"
#include "experiment/study.h"
#include "model/int_math.h"

namespace tesselo::python {

// Long work's progress, noted by the work's threads and passed on to a Python callable
// `progress(done, total)` by the calling thread, which holds the GIL: the work's threads never
// call into Python.
class ProgressRelay {
 public:
  // `callback` is a callable, or None for no progress wanted.
  explicit ProgressRelay(pybind11::object callback) : callback_(std::move(callback)) {}

  bool Wanted() const { return !callback_.is_none(); }

  // From any of the work's threads: where the work stands.
  void Note(Int64 done, Int64 total) {
    total_.store(total, std::memory_order_relaxed);
    done_.store(done, std::memory_order_release);
  }

  // The reports that note an estimation's or a study's progress; none when no progress is
  // wanted.
  EstimationProgressReport EstimationReport() {
    if (!Wanted()) return {};
    return [this](const EstimationProgress& progress) { Note(progress.done, progress.total); };
  }
  StudyProgressReport StudyReport() {
    if (!Wanted()) return {};
    return [this](const StudyProgress& progress) { Note(progress.done, progress.total); };
  }

  // With the GIL: calls back when the work has moved since the last call. What the callable
  // raises propagates.
  void Pass() {
    if (!Wanted()) return;
    const Int64 done = done_.load(std::memory_order_acquire);
    const Int64 total = total_.load(std::memory_order_relaxed);
    if (total == 0 || (done == passedDone_ && total == passedTotal_)) return;
    passedDone_ = done;
    passedTotal_ = total;
    callback_(done, total);
  }

 private:
  pybind11::object callback_;
  std::atomic<Int64> done_{0};
  std::atomic<Int64> total_{0};
  Int64 passedDone_ = -1;
  Int64 passedTotal_ = -1;
};

// Runs `work(stop)` on a thread of its own with the GIL released, while the calling thread
// checks every tenth of a second for a signal Python must handle (Ctrl-C) and passes the
// work's progress to `relay`'s callable, when given. On a signal, or an exception from the
// callable, the work is asked to stop, waited for, and that exception (KeyboardInterrupt from
// the signal's handler) is raised; the work's own result or exception otherwise. Each call works
// on a model and a random source of its own, so calls from several Python threads run at once.
template <typename Work>
auto Interruptible(Work work, ProgressRelay* relay = nullptr) {
  namespace py = pybind11;
  StopFlag stop;
  auto done = [&] {
    const py::gil_scoped_release released;
    return std::async(std::launch::async, [&work, &stop] { return work(&stop); });
  }();
  const auto stopAndRaise = [&](auto raise) {
    stop.Request();
    {
      const py::gil_scoped_release released;
      done.wait();
    }
    raise();
  };
  constexpr std::chrono::milliseconds kCheckEvery{100};
  while (true) {
    bool finished = false;
    {
      const py::gil_scoped_release released;
      finished = done.wait_for(kCheckEvery) == std::future_status::ready;
    }
    if (!finished && PyErr_CheckSignals() != 0) stopAndRaise([] { throw py::error_already_set(); });
    if (relay) {
      try {
        relay->Pass();
      } catch (py::error_already_set& raised) {
        if (finished) throw;
        stopAndRaise([&raised] { throw std::move(raised); });
      }
    }
    if (finished) break;
  }
  return done.get();
}

}  // namespace tesselo::python
