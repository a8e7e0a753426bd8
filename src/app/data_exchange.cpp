/*
 * Moves values between dialog controls and their members in the direction chosen at construction.
 * Each step returns the exchange, so steps chain. Once any step fails, every later step returns at
 * once. Int and Text remember the control they touched, so that a following MinMax or a failure
 * can name that field and give it the focus. Only combo boxes and line edits take part; any other
 * widget reads as an empty text and is never written.
 */
#include "app/data_exchange.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/message_box.h"
#include "app/whole_number.h"

namespace tesselo {

namespace {

// The text of an edit field or of an editable combo box, and how to set it.
QString ControlText(const QWidget* control) {
  if (const auto* box = qobject_cast<const QComboBox*>(control)) return box->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  return {};
}

void SetControlText(QWidget* control, const QString& text) {
  // Both casts are tried. A widget that is neither is left unchanged.
  if (auto* box = qobject_cast<QComboBox*>(control)) box->setEditText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
}

}  // namespace

DataExchange& DataExchange::Int(QWidget* control, int& member, const QString& fieldName) {
  if (failed_) return *this;
  lastControl_ = control;
  // Kept so that a later MinMax, or this step's own failure, names this field and focuses it.
  lastFieldName_ = fieldName;
  if (!save_) {
    SetControlText(control, QString::number(member));
    return *this;
  }
  // On a parse failure the member keeps its previous value.
  const std::optional<int> value = ParseWholeNumber(ControlText(control).toStdString());
  if (value)
    member = *value;
  else
    Fail(QString::fromUtf8(exchange_prompts::kInteger));
  return *this;
}

DataExchange& DataExchange::MinMax(int value, int min, int max) {
  // Loading checks nothing: members are written out as they stand.
  if (failed_ || !save_) return *this;
  if (value < min || value > max)
    Fail(QString::fromUtf8(exchange_prompts::kIntegerRange).arg(min).arg(max));
  return *this;
}

DataExchange& DataExchange::Text(QWidget* control, QString& member) {
  if (failed_) return *this;
  lastControl_ = control;
  // A text field has no name, so a MinMax chained after it gives its prompt without one.
  lastFieldName_.clear();
  if (save_)
    member = ControlText(control);
  else
    SetControlText(control, member);
  return *this;
}

void DataExchange::Fail(const QString& prompt) {
  failed_ = true;
  // For example, the range prompt between 0 and 10 for "the noise level" becomes "Please enter an
  // integer between 0 and 10 for the noise level.".
  ShowMessage(lastFieldName_.isEmpty() ? prompt + '.' : prompt + " for " + lastFieldName_ + '.');
  if (lastControl_ != nullptr) lastControl_->setFocus();
}

}  // namespace tesselo
