/*
 * Runs one "Create" on a QThread and hands its result back on the owner's thread. Start stores the
 * work and a fresh stop flag, and the thread runs RunWork on them. The estimation's progress
 * reports are copied under a mutex so that Current can read them from the windows' thread. When
 * the thread ends, the job deletes it and emits Finished, after which TakeResult moves the work
 * out. A WorkStopped raised inside the work is recorded as `stopped` and does not escape the
 * thread.
 */
#include "app/create_job.h"

#include <QThread>
#include <utility>

namespace tesselo {

CreateJob::CreateJob(QObject* parent) : QObject(parent) {}

CreateJob::~CreateJob() {
  // With no worker there is nothing to stop. Otherwise the thread must be waited for before
  // deletion, because its lambda uses `this`.
  if (thread_ == nullptr) return;
  stop_->Request();
  thread_->wait();
  delete thread_;
}

void CreateJob::Start(Work work) {
  work_ = std::make_unique<Work>(std::move(work));
  stop_ = std::make_unique<StopFlag>();
  // Cleared so that Current does not report the previous run's progress while this run is still
  // generating.
  progress_ = {};
  thread_ = QThread::create([this] { RunWork(); });
  connect(thread_, &QThread::finished, this, &CreateJob::OnThreadFinished);
  thread_->start();
}

void CreateJob::RunWork() {
  Work& work = *work_;
  EstimationSettings settings = work.estimation;
  // The stop flag is set on this copy only, so Stop reaches the estimation while the caller's
  // settings stay untouched.
  settings.stop = stop_.get();
  settings.progress = [this](const EstimationProgress& progress) {
    const std::lock_guard lock(progressLock_);
    progress_ = {true, progress};
  };
  try {
    if (const auto refused =
            GenerateAndEstimate(work.model, work.random, work.choice, settings, work.outcome))
      work.outcome.refusal = Refusal(*refused);
  } catch (const WorkStopped&) {
    // Whatever the outcome holds by now is partial, and the flag tells the owner to keep none of
    // it.
    work.stopped = true;
  }
}

void CreateJob::OnThreadFinished() {
  delete thread_;
  thread_ = nullptr;
  emit Finished();
}

void CreateJob::Stop() {
  if (stop_) stop_->Request();
}

CreateJob::Progress CreateJob::Current() const {
  const std::lock_guard lock(progressLock_);
  return progress_;
}

CreateJob::Work CreateJob::TakeResult() { return std::move(*work_); }

}  // namespace tesselo
