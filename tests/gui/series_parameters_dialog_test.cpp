#include "app/series_parameters_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "app/data_exchange.h"
#include "app/program_state.h"
#include "experiment/parameter_checks.h"
#include "gui/program_fixture.h"
#include "model/alphabet.h"
#include "model/series_model.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"

namespace tesselo {
namespace {

using test_support::ProgramTest;

using namespace param_ids;

// The edits, in the order the dialog exchanges them.
constexpr int kEdits[] = {kT_min, kT_max, kA_plus, kB_minus, kB};

class SeriesParametersDialogTest : public ProgramTest {
 protected:
  // Opens the dialog for a preset (0: "Another"), types into the edits, presses "Ok" and
  // records what it then shows; the dialog is closed with "Cancel" when it stayed open.
  struct Outcome {
    std::vector<std::string> messages;
    bool stayedOpen = false;
    int focusedEdit = 0;
  };
  Outcome TypeAndPressOk(int presetN, const std::vector<std::pair<int, const char*>>& typed) {
    Outcome outcome;
    test_support::WhenModal<ParamDlg>([&](ParamDlg& dialog) {
      for (const auto& [id, text] : typed) Edit(dialog, id)->setText(text);
      QTest::mouseClick(dialog.GetDlgItem(kOk), Qt::LeftButton);
      outcome.stayedOpen = dialog.isVisible();
      for (const int id : kEdits)
        if (dialog.focusWidget() == dialog.GetDlgItem(id)) outcome.focusedEdit = id;
      for (const QString& message : messages.Messages())
        outcome.messages.push_back(message.toStdString());
      if (outcome.stayedOpen) dialog.reject();
    });
    ParamDlg dialog(MainFrame);
    dialog.PresetN = presetN;
    dialog.DoModal();
    return outcome;
  }
  static QLineEdit* Edit(const ParamDlg& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
  }
  static SeriesParameters Stored() {
    const SeriesModel& m = Model();
    return {m.T_min, m.T_max, m.A_plus, m.B_minus, m.B};
  }
};

TEST_F(SeriesParametersDialogTest, OpensOnThePresetsValuesAndOkAcceptsThemUnchanged) {
  std::vector<QString> shown;
  QString caption;
  test_support::WhenModal<ParamDlg>([&](ParamDlg& dialog) {
    caption = dialog.windowTitle();
    for (const int id : kEdits) shown.push_back(Edit(dialog, id)->text());
    QTest::mouseClick(dialog.GetDlgItem(kOk), Qt::LeftButton);
  });
  MainFrame->DicWnd->dictionary.AddLetter(1, true);
  ParamDlg dialog(MainFrame);
  dialog.PresetN = 200;
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_EQ(caption, "Series Parametres");
  EXPECT_EQ(shown, (std::vector<QString>{"40", "135", "115", "65", "180"}));
  EXPECT_TRUE(messages.Messages().isEmpty());
  EXPECT_EQ(Stored(), (SeriesParameters{40, 135, 115, 65, 180}));
  EXPECT_EQ(MainFrame->DlgWnd->PresetFlag, 0);
}

struct Refusal {
  std::string name;
  std::vector<std::pair<int, const char*>> typed;
  std::string_view message;
};

// Each refusal shows its message and keeps the dialog open with nothing stored.
TEST_F(SeriesParametersDialogTest, RefusedValuesShowTheirMessageAndStoreNothing) {
  using namespace parameter_messages;
  const Refusal cases[] = {
      {"T_min 0", {{kT_min, "0"}}, kIncorrect},       {"A+ -1", {{kA_plus, "-1"}}, kAMid},
      {"B- beyond B", {{kB_minus, "181"}}, kBMid},    {"T_min equal to q", {{kT_min, "20"}}, kTMin},
      {"T_max below T_min", {{kT_max, "30"}}, kTMax},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    const SeriesParameters before = Stored();
    const Outcome outcome = TypeAndPressOk(0, c.typed);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{std::string(c.message)});
    EXPECT_TRUE(outcome.stayedOpen);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(MainFrame->DlgWnd->PresetFlag, 1);
  }
}

// The pattern chosen by a click must fit: B = 180 and T_min = 40 allow 5 fragments.
TEST_F(SeriesParametersDialogTest, ThePatternsLengthMustFitTheFragmentCount) {
  DicTable& dictionary = MainFrame->DicWnd->dictionary;
  for (const int letter : {1, 2, 3, 4, 5, 6}) dictionary.AddLetter(letter, letter == 6);
  dictionary.ChoosePattern(1);
  const Outcome outcome = TypeAndPressOk(200, {});
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{std::string(parameter_messages::kIncorrect)});
  EXPECT_TRUE(outcome.stayedOpen);
}

// Each field's prompt names it; the first field that is not a whole number is the one named.
TEST_F(SeriesParametersDialogTest, APromptNamesItsField) {
  const std::pair<int, const char*> fields[] = {
      {kT_min, "T_min"}, {kT_max, "T_max"}, {kA_plus, "A+"}, {kB_minus, "B-"}, {kB, "B"}};
  for (const auto& [id, name] : fields) {
    SCOPED_TRACE(name);
    messages.Clear();
    const Outcome outcome = TypeAndPressOk(0, {{id, "x"}, {kB, ""}});
    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{std::string("Please enter an integer for ") + name + "."});
    EXPECT_EQ(outcome.focusedEdit, id);
  }
}

// A field that is not a whole number: its prompt, the focus on it, the dialog open and
// nothing stored, even though the fields before it were read.
TEST_F(SeriesParametersDialogTest, ANonIntegerFieldKeepsTheDialogOpenWithNothingStored) {
  const SeriesParameters before = Stored();
  const Outcome outcome = TypeAndPressOk(0, {{kT_min, "50"}, {kB, "18o"}});
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"Please enter an integer for B."});
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_EQ(outcome.focusedEdit, kB);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(MainFrame->DlgWnd->PresetFlag, 1);
}

struct Exchanged {
  QString fieldName;
  const char* typed;
  std::string prompt;  // empty: no prompt
};

// The exchange the dialogs share: a prompt ends with the field's name when it has one, the
// range's prompt too.
TEST_F(SeriesParametersDialogTest, TheDataExchangesPromptsEndWithTheFieldsName) {
  const Exchanged cases[] = {
      {"the noise level", "12", ""},
      {"the noise level", "abc", "Please enter an integer for the noise level."},
      {"the noise level", "-5", "Please enter an integer between 0 and 100 for the noise level."},
      {"", "abc", "Please enter an integer."},
      {"", "-5", "Please enter an integer between 0 and 100."},
  };
  for (const Exchanged& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.Clear();
    QLineEdit edit(c.typed);
    int member = 0;
    const bool succeeded =
        DataExchange(true).Int(&edit, member, c.fieldName).MinMax(member, 0, 100).Succeeded();
    EXPECT_EQ(succeeded, c.prompt.empty());
    EXPECT_EQ(messages.Messages(),
              c.prompt.empty() ? QStringList() : QStringList(QString::fromStdString(c.prompt)));
  }
}

struct TypedB {
  int letterLength;  // q
  const char* typed;
  const char* shown;
  bool warning;
};

// Under the fields, N = B + q follows B as it is typed: the 200 preset's first, then each
// text typed over it; past 10^6 samples the warning in dark red takes its place, and it
// fits the label, which lies under the buttons inside the dialog.
TEST_F(SeriesParametersDialogTest, TheSequenceLengthFollowsBAsItIsTyped) {
  const TypedB cases[] = {
      {20, nullptr, "N = B + q = 200", false},
      {20, "480", "N = B + q = 500", false},
      {40, "480", "N = B + q = 520", false},
      {20, "999980", "N = B + q = 1000000", false},
      {20, "999981", "N = 1000001: long runs (over 10^6 samples) take minutes and much memory",
       true},
      {20, "2147483647",
       "N = 2147483667: long runs (over 10^6 samples) take minutes and much memory", true},
      {20, "18o", "N = B + q", false},
      {20, "", "N = B + q", false},
  };
  for (const TypedB& c : cases) {
    SCOPED_TRACE(c.typed == nullptr ? "as opened" : c.typed);
    Model().alphabet->letterLength = c.letterLength;
    QString shown;
    QString colour, usual;  // as #rrggbb
    bool fits = false;
    test_support::WhenModal<ParamDlg>([&](ParamDlg& dialog) {
      auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(kSequenceLength));
      if (c.typed != nullptr) {
        QLineEdit* b = Edit(dialog, kB);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, c.typed);
      }
      shown = label->text();
      colour = label->palette().color(QPalette::WindowText).name();
      usual = dialog.palette().color(QPalette::WindowText).name();
      const QRect place = label->geometry();
      fits = dialog.rect().contains(place) &&
             place.top() > dialog.GetDlgItem(kCancel)->geometry().bottom() &&
             label->heightForWidth(place.width()) <= place.height();
      dialog.reject();
    });
    ParamDlg dialog(MainFrame);
    dialog.PresetN = 200;
    dialog.DoModal();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(colour, c.warning ? "#8b0000" : usual);
    EXPECT_NE(usual, "#8b0000");
    EXPECT_TRUE(fits);
  }
}

}  // namespace
}  // namespace tesselo
