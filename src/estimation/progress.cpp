/*
 * Counts work done by any thread, checks the stop flag on every count, and calls the report at
 * most every 100 ms.
 */
#include "estimation/progress.h"

#include <utility>

namespace tesselo {
namespace {

constexpr std::chrono::milliseconds kReportEvery{100};

}  // namespace

void CheckStop(const StopFlag* stop) {
  if (stop && stop->Requested()) throw WorkStopped();
}

ProgressMeter::ProgressMeter(Int64 total, ProgressUnit unit, EstimationProgressReport report,
                             const StopFlag* stop)
    : total_(total),
      unit_(unit),
      report_(std::move(report)),
      stop_(stop),
      nextReport_((Clock::now() + kReportEvery).time_since_epoch().count()) {}

void ProgressMeter::Add(Int64 work) {
  CheckStop(stop_);
  // Only the call whose addition reaches the total sees last as true.
  const bool last = done_.fetch_add(work, std::memory_order_relaxed) + work >= total_;
  const Clock::rep now = Clock::now().time_since_epoch().count();
  if (!last && now < nextReport_.load(std::memory_order_relaxed)) return;
  std::unique_lock lock(reporting_, std::defer_lock);
  // The final count waits for the lock so its report is never dropped; other counts skip when
  // another thread is reporting.
  if (last)
    lock.lock();
  else if (!lock.try_lock())
    return;
  nextReport_.store(now + std::chrono::duration_cast<Clock::duration>(kReportEvery).count(),
                    std::memory_order_relaxed);
  if (report_) report_({done_.load(std::memory_order_relaxed), total_, unit_});
}

}  // namespace tesselo
