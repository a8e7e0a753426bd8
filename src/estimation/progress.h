#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "model/int_math.h"

namespace tesselo {

// What an estimation's progress counts: with the count known, the stages of the programme
// (one per fragment, and those computed again); with it unknown, the words placed.
enum class ProgressUnit { kStages, kWords };

// How far an estimation has come: `done` of `total` units of its work.
struct EstimationProgress {
  Int64 done = 0;
  Int64 total = 0;
  ProgressUnit unit = ProgressUnit::kStages;
};

// Told of an estimation's progress now and then, from one thread at a time.
using EstimationProgressReport = std::function<void(const EstimationProgress&)>;

// Counts an estimation's work as the threads placing words do it, and tells `report` of it at
// most every tenth of a second, from one thread at a time, and once more when all is done.
class ProgressMeter {
 public:
  ProgressMeter(Int64 total, ProgressUnit unit, EstimationProgressReport report);

  // Counts `work` more units done; any thread may call it.
  void Add(Int64 work);

 private:
  using Clock = std::chrono::steady_clock;

  const Int64 total_;
  const ProgressUnit unit_;
  const EstimationProgressReport report_;
  std::atomic<Int64> done_{0};
  std::atomic<Clock::rep> nextReport_;
  std::mutex reporting_;
};

}  // namespace tesselo
