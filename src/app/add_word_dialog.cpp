#include "app/add_word_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <optional>
#include <sstream>
#include <string>

#include "app/message_box.h"
#include "app/utf8_text.h"
#include "formats/sample_file.h"
#include "requests/request_refusal.h"
#include "requests/word_values.h"

namespace tesselo {

namespace {

const DialogTemplate& AddWordTemplate() {
  using enum ControlKind;
  static const DialogTemplate dialogTemplate{
      137,
      186,
      50,
      {{kStaticId, kLabel, "Letters:", {7, 9, 28, 8}},
       {add_word_ids::kLetters, kEdit, "", {38, 7, 141, 14}},
       {add_word_ids::kOk, kDefaultButton, "OK", {75, 29, 50, 14}},
       {add_word_ids::kCancel, kPushButton, "Cancel", {129, 29, 50, 14}}}};
  return dialogTemplate;
}

// The letters of the text, separated as a word file's are, checked as every word a
// dictionary is given. FormatError for a text that is not numbers, RequestRefused for
// numbers that are not such a word.
std::vector<int> ReadWord(const QString& text, int letterCount) {
  std::istringstream in(text.toStdString());
  const std::vector<int> numbers = formats::ReadSamples(in, {}, {});
  return ReadWordValues({std::vector<Int64>(numbers.begin(), numbers.end())}, letterCount).front();
}

// The rule the text breaks as a word; nothing when it is one, which is then stored in `word`.
std::optional<std::string> BrokenRule(const QString& text, int letterCount,
                                      std::vector<int>& word) {
  try {
    word = ReadWord(text, letterCount);
  } catch (const formats::FormatError& bad) {
    return bad.what;
  } catch (const RequestRefused& refused) {
    return refused.what();
  }
  return std::nullopt;
}

}  // namespace

AddWordDlg::AddWordDlg(int letterCount, QWidget* parent)
    : QDialog(parent), letterCount_(letterCount) {
  setWindowTitle(QStringLiteral("Add Word"));
  controls_ = CreateDialogControls(*this, AddWordTemplate());
  controls_.As<QLineEdit>(add_word_ids::kLetters)->setPlaceholderText(QStringLiteral("3,11,16"));
  connect(controls_.As<QAbstractButton>(add_word_ids::kOk), &QAbstractButton::clicked, this,
          &AddWordDlg::accept);
  connect(controls_.As<QAbstractButton>(add_word_ids::kCancel), &QAbstractButton::clicked, this,
          &QDialog::reject);
}

// A refused word's message names the field, then the rule; the field gets the focus.
void AddWordDlg::accept() {
  auto* letters = controls_.As<QLineEdit>(add_word_ids::kLetters);
  if (const std::optional<std::string> rule = BrokenRule(letters->text(), letterCount_, word_)) {
    ShowMessage(QString("%1: %2.").arg(QString::fromUtf8(kLettersField), Utf8(*rule)));
    letters->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace tesselo
