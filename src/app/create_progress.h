#pragma once
#include <QTimer>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace tesselo {

class CreateJob;

// The status bar's report of a running "Create": half a second after it begins, a bar with the
// stage and how far it has come, and a "Cancel" button; hidden again when the run ends.
class CreateProgress : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShowAfterMs = 500;
  static constexpr int kUpdateEveryMs = 100;

  CreateProgress(const CreateJob& job, QWidget* parent);

  void Begin();
  void End();

  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void CancelRequested();

 private:
  void ShowStage();

  const CreateJob& job_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QTimer showing_;
  QTimer updating_;
};

}  // namespace tesselo
