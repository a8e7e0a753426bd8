#pragma once
#include <QDialog>
#include <vector>

#include "app/dialog_template.h"

namespace tesselo {

// The control identifiers of the "Add Word" dialog.
namespace add_word_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kLetters = 1001;
}  // namespace add_word_ids

// The "Add Word" dialog: a word typed as its letter numbers, "3,11,16" or "3 11 16". "OK"
// accepts it only when it is a word of the alphabet's letters; otherwise a message names the
// field and the rule the word breaks, and the dialog stays open.
class AddWordDlg : public QDialog {
  Q_OBJECT

 public:
  // The field's name in messages: "Letters: letter 22 is outside 1..21.".
  static constexpr char kLettersField[] = "Letters";

  // A dialog for words of letters 1..letterCount.
  explicit AddWordDlg(int letterCount, QWidget* parent);

  // The word accepted, its letters in order; empty until the dialog accepts one.
  std::vector<int> Word() const { return word_; }
  QWidget* GetDlgItem(int id) const { return controls_.Item(id); }
  // "OK", and any other acceptance: reads and checks the word, and closes the dialog only
  // when it passes.
  void accept() override;

 private:
  int letterCount_ = 0;
  std::vector<int> word_;
  DialogControls controls_;
};

}  // namespace tesselo
