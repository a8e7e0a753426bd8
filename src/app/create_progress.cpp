/*
 * Shows a running job's progress as a bar with a Cancel button. Begin only arms a single-shot
 * timer, so a run that ends within half a second never shows the widget. When that timer fires,
 * the bar is filled, shown and then refreshed every 100 ms by polling the job's Current. End stops
 * both timers and hides the widget. Cancel is only forwarded as CancelRequested; stopping the job
 * is left to whoever listens.
 */
#include "app/create_progress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "app/create_job.h"

namespace tesselo {

namespace {

// The bar's scale. Progress is mapped onto 0..1000 so that large word or stage totals still fit
// the bar's int range.
constexpr int kBarSteps = 1000;

QString StageText(const CreateJob::Progress& progress) {
  // The job reports no estimation progress until the series has been generated and observed.
  if (!progress.estimating) return QStringLiteral("Generating and observing the series...");
  const EstimationProgress& done = progress.estimation;
  const QString unit =
      done.unit == ProgressUnit::kWords ? QStringLiteral("word") : QStringLiteral("stage");
  // For example, 3 of 8 words reads "Finding the word: word 3 of 8".
  return QStringLiteral("Finding the word: %1 %2 of %3").arg(unit).arg(done.done).arg(done.total);
}

}  // namespace

CreateProgress::CreateProgress(const CreateJob& job, QWidget* parent)
    : QWidget(parent),
      job_(job),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  bar_->setMinimumWidth(320);
  bar_->setTextVisible(true);
  cancel_->setToolTip(QStringLiteral("Stop the run and keep the result shown before it (Esc)"));
  connect(cancel_, &QPushButton::clicked, this, &CreateProgress::CancelRequested);
  showing_.setSingleShot(true);
  // The first fill happens before show(), so the bar never appears empty. The periodic refresh
  // only starts from here.
  connect(&showing_, &QTimer::timeout, this, [this] {
    ShowStage();
    show();
    updating_.start(kUpdateEveryMs);
  });
  connect(&updating_, &QTimer::timeout, this, &CreateProgress::ShowStage);
  hide();
}

void CreateProgress::Begin() { showing_.start(kShowAfterMs); }

void CreateProgress::End() {
  showing_.stop();
  updating_.stop();
  hide();
}

// Before the estimation reports, the bar only shows that work goes on.
void CreateProgress::ShowStage() {
  const CreateJob::Progress progress = job_.Current();
  const EstimationProgress& done = progress.estimation;
  if (progress.estimating && done.total > 0) {
    bar_->setRange(0, kBarSteps);
    // For example, 3 of 8 gives 3*1000/8 = 375. The multiplication is done in Int64, and the
    // result is capped at 1000 in case done ever exceeds total.
    bar_->setValue(
        static_cast<int>(std::min<Int64>(done.done * kBarSteps / done.total, kBarSteps)));
  } else {
    // A 0..0 range makes QProgressBar show a busy indicator instead of a fraction. This also
    // covers a total of 0, which would otherwise divide by zero.
    bar_->setRange(0, 0);
  }
  bar_->setFormat(StageText(progress));
}

}  // namespace tesselo
