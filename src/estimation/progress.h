#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "model/int_math.h"

namespace tesselo {

// What an estimation's progress counts: with the count known, the stages of the programme
// (one per fragment, and those computed again); with it unknown, the words placed; a grammar's
// programme, the starts gone through.
enum class ProgressUnit { kStages, kWords, kSamples };

// How far an estimation has come: `done` of `total` units of its work.
struct EstimationProgress {
  Int64 done = 0;
  Int64 total = 0;
  ProgressUnit unit = ProgressUnit::kStages;
};

// Told of an estimation's progress now and then, from one thread at a time.
using EstimationProgressReport = std::function<void(const EstimationProgress&)>;

// A request, from any thread, that long work stop at its next check: a study between trials,
// a word search between words (and, with the count known, between stages of a word).
class StopFlag {
 public:
  void Request() { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
};

// Thrown by work that stopped on request; what the work was to change is left as it was.
class WorkStopped : public std::runtime_error {
 public:
  WorkStopped() : std::runtime_error("stopped on request") {}
};

// Throws WorkStopped when `stop` is given and requested.
void CheckStop(const StopFlag* stop);

// Counts an estimation's work as the threads placing words do it, and tells `report` of it at
// most every tenth of a second, from one thread at a time, and once more when all is done.
// Each count first checks `stop`, when given.
class ProgressMeter {
 public:
  ProgressMeter(Int64 total, ProgressUnit unit, EstimationProgressReport report,
                const StopFlag* stop = nullptr);

  // Counts `work` more units done; any thread may call it. WorkStopped when stop is requested.
  void Add(Int64 work);

 private:
  using Clock = std::chrono::steady_clock;

  const Int64 total_;
  const ProgressUnit unit_;
  const EstimationProgressReport report_;
  const StopFlag* const stop_;
  std::atomic<Int64> done_{0};
  std::atomic<Clock::rep> nextReport_;
  std::mutex reporting_;
};

}  // namespace tesselo
