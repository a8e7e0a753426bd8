#pragma once
#include <QObject>
#include <cstdint>
#include <memory>
#include <mutex>

#include "estimation/progress.h"
#include "experiment/experiment_run.h"

class QThread;

namespace tesselo {

// The generation and estimation of one "Create", on a worker thread and on a copy of the model
// (see ExperimentCopy), so that the windows go on showing the last result meanwhile and the
// person can stop it. What the work leaves is taken back on the windows' thread once Finished
// is signalled.
class CreateJob : public QObject {
  Q_OBJECT

 public:
  // What the worker is given, and what it leaves.
  struct Work {
    SeriesModel model;  // prepared for the run
    RandomSource random;
    RunChoice choice;
    EstimationSettings estimation;
    ExperimentOutcome outcome;  // the preparation's, completed by the run
    std::uint32_t seed = 0;     // the random source's state as the run began
    bool stopped = false;       // stopped on request: nothing of it is to be kept
  };

  // How far the work has come: the series is generated and observed first, then the words are
  // placed.
  struct Progress {
    bool estimating = false;
    EstimationProgress estimation;
  };

  explicit CreateJob(QObject* parent = nullptr);
  // Stops the work and waits for the worker.
  ~CreateJob() override;

  // Starts the work on a worker thread; expects none to be running.
  void Start(Work work);
  bool Running() const { return thread_ != nullptr; }
  // Asks the work to stop at its next check (between the estimation's stages and words).
  void Stop();
  Progress Current() const;
  // The work as it ended; once, after Finished.
  Work TakeResult();

 signals:
  void Finished();

 private:
  void RunWork();
  void OnThreadFinished();

  std::unique_ptr<Work> work_;
  QThread* thread_ = nullptr;
  std::unique_ptr<StopFlag> stop_;  // the running work's
  mutable std::mutex progressLock_;
  Progress progress_;
};

}  // namespace tesselo
