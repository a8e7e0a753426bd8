#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

#include "app/create_job.h"
#include "app/dialog_template.h"
#include "estimation/estimation_settings.h"
#include "experiment/refusal_advice.h"
#include "model/count_mode.h"

namespace tesselo {

// The control panel: the choice between a known and an unknown number of fragments, the
// noise level, the series parameters, the dictionary buttons, "Create" and "Set
// Dictionary". It lives inside the container window at the top right of the main frame.
// Enter and Escape leave it as it is.
class rDataDlg : public QWidget {
  Q_OBJECT

 public:
  // Stores itself as the main frame's panel and creates its controls from the template
  // (135, 134, 132 or 130) as a visible child of `parent`, at its top-left corner.
  rDataDlg(int templateId, QWidget* parent);
  ~rDataDlg() override;

  int NoiseLevel = 0;
  QString ParamsChoice;
  // How "Create" estimates: on one thread, within the memory the machine has unless a limit
  // is set.
  EstimationSettings estimation;

  // Exchanges the members with the controls: reading them when `saveAndValidate`, with the
  // prompts of a failed exchange, and writing them otherwise. Returns whether it succeeded.
  bool UpdateData(bool saveAndValidate);

  // The control with this identifier, null for none.
  QWidget* GetDlgItem(int id) const { return controls_.Item(id); }
  int TemplateId() const { return templateId_; }
  // The panel's outer rectangle in screen coordinates.
  QRect ScreenRect() const;

  // The command handlers.
  void OnCreateSeries();
  void OnSetDictionary();
  void OnShowParams();
  void OnUnselectLast();
  void OnResetDic();
  void OnNextWord();

  // Whether a "Create" is running; its stop is asked for with StopCreate.
  bool Creating() const { return job_.Running(); }
  void StopCreate() { job_.Stop(); }
  const CreateJob& Job() const { return job_; }

  // The result view with the buttons as after a completed run.
  void ShowResult();
  // The count mode, noise level and parameters of a run opened from its document.
  void ShowRunSettings(CountMode count, int noiseLevel, const QString& paramsChoice);

 private:
  void OnInitDialog();
  void ConnectCommands();
  void RunOnce(CountMode known);
  void OnCreateFinished();
  // Keeps what the run's preparation changed, forgets the last run and shows the refusal as
  // `message` words it.
  void Refuse(SeriesModel&& prepared, const ExperimentOutcome& outcome,
              QString (*message)(const RefusedRun&));
  void EnableButton(int id, bool enabled);
  bool IsChecked(int id) const;

  int templateId_;
  DialogControls controls_;
  CreateJob job_;

 signals:
  // A "Create" has begun (true) or ended (false).
  void CreatingChanged(bool creating);
};

}  // namespace tesselo
