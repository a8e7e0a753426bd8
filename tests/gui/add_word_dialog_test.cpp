#include "app/add_word_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "gui/program_fixture.h"

namespace tesselo {
namespace {

using namespace add_word_ids;

class AddWordDialogTest : public test_support::ProgramTest {
 protected:
  // Opens the dialog for words of `letterCount` letters, types the text, presses "OK" and
  // records what follows; the dialog is closed with "Cancel" when it stayed open.
  struct Outcome {
    int result = QDialog::Rejected;
    std::vector<int> word;
    std::vector<std::string> messages;
    bool stayedOpen = false;
    bool lettersFocused = false;
  };
  Outcome TypeAndPressOk(int letterCount, const QString& text) {
    Outcome outcome;
    test_support::WhenModal<AddWordDlg>([&](AddWordDlg& dialog) {
      qobject_cast<QLineEdit*>(dialog.GetDlgItem(kLetters))->setText(text);
      QTest::mouseClick(dialog.GetDlgItem(kOk), Qt::LeftButton);
      outcome.stayedOpen = dialog.isVisible();
      outcome.lettersFocused = dialog.focusWidget() == dialog.GetDlgItem(kLetters);
      for (const QString& message : messages.Messages())
        outcome.messages.push_back(message.toStdString());
      if (outcome.stayedOpen) QTest::mouseClick(dialog.GetDlgItem(kCancel), Qt::LeftButton);
    });
    AddWordDlg dialog(letterCount, MainFrame);
    outcome.result = dialog.exec();
    outcome.word = dialog.Word();
    return outcome;
  }
};

// The letters as a comma-separated text of `count` copies of `letter`.
QString Repeated(int letter, int count) {
  QStringList letters;
  for (int i = 0; i < count; ++i) letters << QString::number(letter);
  return letters.join(',');
}

struct Typed {
  QString text;
  int letterCount;
  std::vector<int> word;  // empty: refused with the message
  std::string message;
};

// A word passes with its letters in order; any other text shows the field and the rule it
// breaks, focuses the field and keeps the dialog open.
TEST_F(AddWordDialogTest, OkAcceptsAWordOfTheAlphabetOrNamesTheRuleItBreaks) {
  const Typed cases[] = {
      {"3,11,16", 21, {3, 11, 16}, ""},
      {"3 11 16", 21, {3, 11, 16}, ""},
      {" 21, 1  7 ", 21, {21, 1, 7}, ""},
      {Repeated(4, 99), 21, std::vector<int>(99, 4), ""},
      {"", 21, {}, "Letters: an empty word; a word has 1 to 99 letters."},
      {"0", 21, {}, "Letters: letter 0 is outside 1..21."},
      {"22", 21, {}, "Letters: letter 22 is outside 1..21."},
      {"3,6", 5, {}, "Letters: letter 6 is outside 1..5."},
      {"3,,x", 21, {}, "Letters: \"x\" is not a number."},
      {"3.5", 21, {}, "Letters: 3.5 has a fractional part."},
      {Repeated(4, 100), 21, {}, "Letters: a word of 100 letters; a word has at most 99."},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    messages.Clear();
    const Outcome outcome = TypeAndPressOk(c.letterCount, c.text);
    const bool accepted = c.message.empty();
    EXPECT_EQ(outcome.result, accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(outcome.word, c.word);
    EXPECT_EQ(outcome.stayedOpen, !accepted);
    EXPECT_EQ(outcome.lettersFocused, !accepted);
    EXPECT_EQ(outcome.messages,
              accepted ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

// Accepting the dialog otherwise than with "OK" checks the word all the same; "Cancel" then
// leaves no word.
TEST_F(AddWordDialogTest, TheFieldIsLabelledAndEveryAcceptanceIsChecked) {
  QString caption, label;
  bool stayedOpen = false;
  test_support::WhenModal<AddWordDlg>([&](AddWordDlg& dialog) {
    caption = dialog.windowTitle();
    label = dialog.findChild<QLabel*>()->text();
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(kLetters))->setText("22");
    dialog.accept();
    stayedOpen = dialog.isVisible();
    QTest::mouseClick(dialog.GetDlgItem(kCancel), Qt::LeftButton);
  });
  AddWordDlg dialog(21, MainFrame);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(caption, "Add Word");
  EXPECT_EQ(label, "Letters:");
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(dialog.Word().empty());
  EXPECT_EQ(messages.Messages(), QStringList("Letters: letter 22 is outside 1..21."));
}

}  // namespace
}  // namespace tesselo
