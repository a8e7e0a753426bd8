/*
 * Runs the dialog that edits the model's series bounds. DoModal first applies any named preset,
 * copies the model's values into the members and from them into the fields, then executes. Ok
 * reads the fields back and checks them against the model's A_minus and q and the dictionary's
 * pattern length. Only then does it store them and clear the control panel's preset flag. While B
 * is typed, the label under the fields shows N = B + q, or a dark-red warning past kLongSequence.
 */
#include "app/series_parameters_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "app/data_exchange.h"
#include "app/dialog_template.h"
#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/program_language.h"
#include "app/program_state.h"
#include "app/utf8_text.h"
#include "app/whole_number.h"
#include "experiment/parameter_checks.h"
#include "experiment/series_presets.h"
#include "model/series_model.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"

namespace tesselo {

namespace {

// Built once on first call; each id here is the one GetDlgItem and controls_.As look up, so a
// field's id must match its param_ids entry.
const DialogTemplate& Template131() {
  using enum ControlKind;
  static const DialogTemplate dialogTemplate{
      131,
      119,
      192,
      {{param_ids::kA_plus, kEdit, "", {48, 11, 40, 14}},
       {kStaticId, kLabel, "A+", {20, 14, 10, 8}},
       {kStaticId, kLabel, "B-", {20, 33, 8, 8}},
       {kStaticId, kLabel, "B", {20, 54, 8, 8}},
       {param_ids::kB_minus, kEdit, "", {47, 30, 40, 14}},
       {param_ids::kB, kEdit, "", {47, 50, 40, 14}},
       {param_ids::kT_min, kEdit, "", {48, 69, 40, 14}},
       {kStaticId, kLabel, "T_min", {18, 73, 22, 8}},
       {param_ids::kT_max, kEdit, "", {48, 89, 40, 14}},
       {kStaticId, kLabel, "T_max", {19, 92, 23, 8}},
       {param_ids::kOk, kDefaultButton, "Ok", {31, 111, 50, 14}},
       {param_ids::kCancel, kPushButton, "Cancel", {30, 134, 50, 14}},
       // Four lines, for the warning wrapped.
       {param_ids::kSequenceLength, kLabel, "", {7, 154, 105, 32}}}};
  return dialogTemplate;
}

// N = B + q when B is a whole number; nothing otherwise.
std::optional<Int64> TypedSequenceLength(const QString& bText) {
  // Only a whole number gives a length, otherwise the label shows the formula alone; e.g. B = 190
  // with a letter length q = 10 gives N = 200.
  const std::optional<int> B = ParseWholeNumber(bText.toStdString());
  if (!B) return std::nullopt;
  return SequenceLength(*B, Model().alphabet->letterLength);
}

QString SequenceLengthText(std::optional<Int64> N) {
  const QString formula = QString::fromUtf8(ParamDlg::kSequenceLength);
  if (!N) return formula;
  // Past kLongSequence the warning replaces the formula, with N put in place of its %1.
  if (*N > kLongSequence) return QString::fromUtf8(ParamDlg::kLongSequenceWarning).arg(*N);
  return formula + " = " + QString::number(*N);
}

}  // namespace

ParamDlg::ParamDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(ProgramText("Series Parametres"));
  controls_ = CreateDialogControls(*this, Template131());
  connect(controls_.As<QAbstractButton>(param_ids::kOk), &QAbstractButton::clicked, this,
          &ParamDlg::OnOK);
  connect(controls_.As<QAbstractButton>(param_ids::kCancel), &QAbstractButton::clicked, this,
          &QDialog::reject);
  controls_.As<QLabel>(param_ids::kSequenceLength)->setWordWrap(true);
  // textEdited fires only on the user's typing, not on text set by code, so OnInitDialog calls
  // ShowSequenceLength itself after filling the fields.
  connect(controls_.As<QLineEdit>(param_ids::kB), &QLineEdit::textEdited, this,
          &ParamDlg::ShowSequenceLength);
}

int ParamDlg::DoModal() {
  OnInitDialog();
  return exec();
}

void ParamDlg::OnInitDialog() {
  SeriesModel& model = Model();
  // The named preset is applied at once, and stays applied when the dialog is cancelled.
  if (PresetN != 0) SetStandardParameters(model, PresetN);
  B = model.B;
  A_plus = model.A_plus;
  B_minus = model.B_minus;
  T_max = model.T_max;
  T_min = model.T_min;
  // The pattern length is read once at opening, and OnOK checks the edited values against this
  // copy.
  PatLen = MainFrame->DicWnd->dictionary.PatLen;
  DoDataExchange(false);
  ShowSequenceLength(controls_.As<QLineEdit>(param_ids::kB)->text());
}

void ParamDlg::ShowSequenceLength(const QString& bText) {
  const std::optional<Int64> N = TypedSequenceLength(bText);
  auto* label = controls_.As<QLabel>(param_ids::kSequenceLength);
  label->setText(SequenceLengthText(N));
  // The palette starts from the dialog's own each time, so a warning colour from earlier typing is
  // reset once N drops back.
  QPalette palette = this->palette();
  if (N && *N > kLongSequence) palette.setColor(QPalette::WindowText, kWarningColour);
  label->setPalette(palette);
}

bool ParamDlg::DoDataExchange(bool saveAndValidate) {
  // With saveAndValidate false the members fill the fields; with true the fields are read into the
  // members, and the result tells whether every one was a whole number.
  return DataExchange(saveAndValidate)
      .Int(GetDlgItem(param_ids::kT_min), T_min, "T_min")
      .Int(GetDlgItem(param_ids::kT_max), T_max, "T_max")
      .Int(GetDlgItem(param_ids::kA_plus), A_plus, "A+")
      .Int(GetDlgItem(param_ids::kB_minus), B_minus, "B-")
      .Int(GetDlgItem(param_ids::kB), B, "B")
      .Succeeded();
}

void ParamDlg::OnOK() {
  // A field that is not a whole number has had its prompt: the dialog stays open.
  if (!DoDataExchange(true)) return;
  SeriesModel& model = Model();
  const SeriesParameters edited{T_min, T_max, A_plus, B_minus, B};
  // The check runs on the edited copy, so a refused edit leaves the model unchanged and the dialog
  // open behind the message.
  if (const auto message = CheckSeriesParameters(edited, model.A_minus, model.q, PatLen)) {
    ShowMessage(ProgramText(*message));
    return;
  }
  StoreSeriesParameters(model, edited);
  // A refusal above returns before this line, so the flag is cleared only when values were stored.
  MainFrame->DlgWnd->PresetFlag = 0;
  accept();
}

}  // namespace tesselo
