/*
 * The desktop program's control panel. It fills its boxes, keeps NoiseLevel and ParamsChoice in
 * step with them through UpdateData, and drives experiments. Create runs on a copy of the model: a
 * run that fails preparation or the memory check is refused at once, and any other is handed to a
 * background job. OnCreateFinished adopts that job's result, records the last run and switches to
 * the result view. The panel registers itself as MainFrame->Panel and, on destruction, clears that
 * only while it is still the one registered.
 */
#include "app/control_panel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <utility>

#include "app/data_exchange.h"
#include "app/document_commands.h"
#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/panel_templates.h"
#include "app/params_choice.h"
#include "app/program_language.h"
#include "app/program_state.h"
#include "app/refusal_text.h"
#include "app/series_parameters_dialog.h"
#include "app/utf8_text.h"
#include "experiment/experiment_run.h"
#include "model/int_math.h"
#include "model/series_model.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

namespace {

constexpr char kNoDictionary[] = "Не выбран словарь!!!";

// The dictionary belongs to the dictionary window, so MainFrame and that window must exist
// whenever the panel uses it.
DicTable& Dictionary() { return MainFrame->DicWnd->dictionary; }

// What each control does, shown when the mouse rests on it.
constexpr std::pair<int, const char*> kToolTips[] = {
    {panel_ids::kKnown, "The estimation is told the number of fragments the series has"},
    {panel_ids::kUnknown, "The estimation finds the number of fragments as well"},
    {panel_ids::kNoiseLevel,
     "The noise's standard deviation, in the letters' sample units (they reach about 139)"},
    {panel_ids::kParameters,
     "A standard series length N, or \"Another\" for the bounds set with Show/Change "
     "Parameters"},
    {panel_ids::kShowParams, "Shows and changes the series bounds T_min, T_max, A+, B- and B"},
    {panel_ids::kNextWord, "Finishes the word being typed: the next letter starts a new word"},
    {panel_ids::kSetDictionary, "Back to the alphabet and the dictionary, to change the words"},
    {panel_ids::kResetDic, "Removes every word of the dictionary (Undo brings them back)"},
    {panel_ids::kUnselectLast, "Removes the last word (Undo brings it back)"},
    {panel_ids::kCreate,
     "Hides the pattern in a random series, adds noise and finds the word that explains it "
     "best; Esc stops a long run"},
};

}  // namespace

rDataDlg::rDataDlg(int templateId, QWidget* parent) : QWidget(parent), templateId_(templateId) {
  MainFrame->Panel = this;
  controls_ = CreateDialogControls(*this, PanelTemplate(templateId));
  using namespace params_choice;
  controls_.As<QComboBox>(panel_ids::kNoiseLevel)
      ->addItems({"0", "30", "60", "90", "120", "150", "180", "210"});
  controls_.As<QComboBox>(panel_ids::kParameters)
      ->addItems({Utf8(kPreset200), Utf8(kPreset600), Utf8(kPreset1200), Utf8(kAnother)});
  // Set Dictionary is enabled only by ShowResult, once a result is shown, and disabled again by
  // OnSetDictionary.
  EnableButton(panel_ids::kSetDictionary, false);
  for (const auto& [id, tip] : kToolTips) GetDlgItem(id)->setToolTip(QString::fromUtf8(tip));
  ConnectCommands();
  connect(&job_, &CreateJob::Finished, this, &rDataDlg::OnCreateFinished);
  move(0, 0);
  // Runs after the boxes are filled, so UpdateData(false) can select the default values in them.
  OnInitDialog();
  show();
}

rDataDlg::~rDataDlg() {
  // Clears the registration only if it still points here, so a panel that has replaced this one
  // stays registered.
  if (MainFrame != nullptr && MainFrame->Panel == this) MainFrame->Panel = nullptr;
}

QRect rDataDlg::ScreenRect() const { return {mapToGlobal(QPoint(0, 0)), size()}; }

void rDataDlg::ConnectCommands() {
  const std::pair<int, void (rDataDlg::*)()> commands[] = {
      {panel_ids::kCreate, &rDataDlg::OnCreateSeries},
      {panel_ids::kSetDictionary, &rDataDlg::OnSetDictionary},
      {panel_ids::kShowParams, &rDataDlg::OnShowParams},
      {panel_ids::kUnselectLast, &rDataDlg::OnUnselectLast},
      {panel_ids::kResetDic, &rDataDlg::OnResetDic},
      {panel_ids::kNextWord, &rDataDlg::OnNextWord},
  };
  for (const auto& [id, handler] : commands)
    connect(controls_.As<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
}

void rDataDlg::OnInitDialog() {
  NoiseLevel = 0;
  ParamsChoice = Utf8(params_choice::kPreset200);
  controls_.As<QAbstractButton>(panel_ids::kKnown)->setChecked(true);
  UpdateData(false);
}

bool rDataDlg::UpdateData(bool saveAndValidate) {
  // Reading (true) parses the noise box as an int and requires 0..kIntMax; writing (false) fills
  // the boxes from the members. Returns false when a value fails.
  return DataExchange(saveAndValidate)
      .Int(GetDlgItem(panel_ids::kNoiseLevel), NoiseLevel, QStringLiteral("the noise level"))
      .MinMax(NoiseLevel, 0, kIntMax)
      .Text(GetDlgItem(panel_ids::kParameters), ParamsChoice)
      .Succeeded();
}

void rDataDlg::EnableButton(int id, bool enabled) { GetDlgItem(id)->setEnabled(enabled); }

bool rDataDlg::IsChecked(int id) const { return controls_.As<QAbstractButton>(id)->isChecked(); }

void rDataDlg::OnCreateSeries() {
  // A Create while a job is still running is ignored.
  if (Creating()) return;
  Dictionary().DefaultSinglePattern();
  // The two radio buttons form one group: exactly one of them is checked.
  if (IsChecked(panel_ids::kUnknown)) RunOnce(CountMode::kUnknown);
  if (IsChecked(panel_ids::kKnown)) RunOnce(CountMode::kKnown);
}

// One experiment with the panel's values; a bad value in a box has its prompt shown, and
// the run goes on with what the members then hold. The run is prepared here, then generated
// and estimated on a worker thread while the windows show the last result; one that would
// need more memory than it may take does not start. The random source's state as the run
// begins is its seed, kept for its document.
void rDataDlg::RunOnce(CountMode known) {
  UpdateData(true);
  const RunChoice choice{known, static_cast<double>(NoiseLevel), PresetOfChoice(ParamsChoice)};
  // The experiment prepares a copy, so a stopped run leaves Model() as it was; a refused one still
  // has the copy adopted by Refuse.
  SeriesModel prepared = ExperimentCopy(Model());
  ExperimentOutcome outcome;
  const auto refused =
      PrepareExperiment(prepared, Dictionary(), choice.noiseLevel, choice.preset, outcome);
  // PresetFlag is raised whenever the preset was applied, even if the run is refused afterwards.
  if (outcome.presetApplied) MainFrame->DlgWnd->PresetFlag = 1;
  if (refused) {
    outcome.refusal = Refusal(*refused);
    Refuse(std::move(prepared), outcome, RefusalMessage);
    return;
  }
  if (const auto shortOfMemory = CheckLeastMemory(prepared, known, estimation, outcome)) {
    outcome.refusal = Refusal(*shortOfMemory);
    Refuse(std::move(prepared), outcome, MemoryRefusalMessage);
    return;
  }
  RandomSource& random = ProgramRandomSource();
  // The state of the random source as the run starts is stored as the run's seed. The source's
  // state after the run comes back in the work.
  job_.Start({std::move(prepared), random, choice, estimation, std::move(outcome), random.State()});
  // Paired with CreatingChanged(false) when the job finishes, whatever its outcome.
  emit CreatingChanged(true);
}

// A completed run is shown; a refused one leaves no run to keep, since the steps before the
// refusal may have changed the model; a stopped one leaves everything as it was before it.
void rDataDlg::OnCreateFinished() {
  CreateJob::Work work = job_.TakeResult();
  emit CreatingChanged(false);
  if (work.stopped) return;
  // The random state advances only for runs that were not stopped, whether they completed or were
  // refused.
  ProgramRandomSource() = work.random;
  if (work.outcome.refusal) {
    Refuse(std::move(work.model), work.outcome, RefusalMessage);
    return;
  }
  // The result is adopted first; then the open word is closed, the found word is shown, the last
  // run is recorded and any earlier recognition is dropped before the view switches.
  AdoptExperiment(Model(), std::move(work.model), true);
  Dictionary().CloseWord();
  MainFrame->ShowDicWnd->FoundWord = work.outcome.foundWord;
  MainFrame->LastRun = ShownRun{work.seed, work.choice.known, std::move(work.outcome), {}};
  MainFrame->Recognition.reset();
  ShowResult();
}

void rDataDlg::Refuse(SeriesModel&& prepared, const ExperimentOutcome& outcome,
                      QString (*message)(const RefusedRun&)) {
  // A refused run still adopts the prepared model and drops the last run, so no earlier result is
  // shown against a changed model.
  AdoptExperiment(Model(), std::move(prepared), false);
  MainFrame->LastRun.reset();
  ShowMessage(message(
      {outcome, Dictionary(), Model(), estimation.memoryLimit.has_value(), estimation.workers}));
}

void rDataDlg::ShowResult() {
  MainFrame->ShowResultView();
  EnableButton(panel_ids::kSetDictionary, true);
  EnableButton(panel_ids::kResetDic, false);
  EnableButton(panel_ids::kUnselectLast, false);
  EnableButton(panel_ids::kNextWord, false);
}

void rDataDlg::ShowRunSettings(CountMode count, int noiseLevel, const QString& paramsChoice) {
  controls_
      .As<QAbstractButton>(count == CountMode::kKnown ? panel_ids::kKnown : panel_ids::kUnknown)
      ->setChecked(true);
  // Sets the radio button and the members, then writes the members to the boxes.
  NoiseLevel = noiseLevel;
  ParamsChoice = paramsChoice;
  UpdateData(false);
}

void rDataDlg::OnSetDictionary() {
  MainFrame->ShowDictionaryView();
  EnableButton(panel_ids::kSetDictionary, false);
  EnableButton(panel_ids::kUnselectLast, true);
  EnableButton(panel_ids::kNextWord, true);
  EnableButton(panel_ids::kResetDic, true);
}

void rDataDlg::OnShowParams() {
  UpdateData(true);
  DicTable& dictionary = Dictionary();
  // The open word is closed first, so NWords is checked after it.
  dictionary.CloseWord();
  if (dictionary.NWords < 1) {
    ShowMessage(ProgramText(kNoDictionary));
    return;
  }
  // A typed text that names no preset keeps the model's parameters, as the run does.
  ParamDlg dialog(MainFrame);
  // PresetN is 0 when the choice names no preset.
  dialog.PresetN = PresetLength(PresetOfChoice(ParamsChoice)).value_or(0);
  dialog.DoModal();
  // If the dialog left PresetFlag at 0, the box switches to "Another", so the panel names the
  // bounds the dialog set.
  if (MainFrame->DlgWnd->PresetFlag == 0) ParamsChoice = Utf8(params_choice::kAnother);
  UpdateData(false);
}

void rDataDlg::OnUnselectLast() {
  // Each dictionary edit goes through the document commands under a name, so Undo can bring it
  // back.
  MainFrame->Documents().EditDictionary(QStringLiteral("Remove Last Word"),
                                        [](DicTable& dictionary) { dictionary.RemoveLastWord(); });
}

void rDataDlg::OnResetDic() {
  MainFrame->Documents().EditDictionary(QStringLiteral("Reset Dictionary"),
                                        [](DicTable& dictionary) { dictionary.ResetDictionary(); });
}

void rDataDlg::OnNextWord() {
  MainFrame->Documents().EditDictionary(QStringLiteral("Finish Word"),
                                        [](DicTable& dictionary) { dictionary.NextWord(); });
}

}  // namespace tesselo
