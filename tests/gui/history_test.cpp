#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/add_word_dialog.h"
#include "app/document_commands.h"
#include "app/menu_commands.h"
#include "app/panel_templates.h"
#include "formats/word_file.h"
#include "gui/program_fixture.h"
#include "gui/window_picture.h"
#include "support/temp_files.h"
#include "views/alph_wnd.h"
#include "views/dic_wnd.h"

namespace tesselo {
namespace {

using namespace menu_command;

// The program with the file dialogs answered by the test, and the answer to "save before
// closing?" chosen by it.
class HistoryTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    FileQuestions& answers = MainFrame->Documents().questions;
    answers.fileToOpen = [this](const QString&) { return openName; };
    answers.fileToSave = [this](const QString&, const QString&) {
      ++saveQuestions;
      return saveName;
    };
    answers.agrees = [](const QString&) { return true; };
    answers.saveChanges = [this](const QString& question) {
      asked << question;
      return answer;
    };
  }

  static void Trigger(int command) { MainFrame->Action(command)->trigger(); }
  static DicTable& Dictionary() { return MainFrame->DicWnd->dictionary; }
  static bool Enabled(int command) { return MainFrame->Action(command)->isEnabled(); }

  // What the dictionary window shows: the words, the pattern and whether a word is open.
  static std::string Shown() {
    const DicTable& d = Dictionary();
    return formats::WordFileText(d) + "pattern " + std::to_string(d.PatNum) + " open " +
           std::to_string(d.WordOpen);
  }

  // A click on the letter's box of the alphabet window.
  static void ClickLetter(int letter, Qt::KeyboardModifiers modifiers = {}) {
    CAlphWnd& window = *MainFrame->AlphWnd;
    const QSize client = window.ClientSize();
    const int row = (letter - 1) / CAlphWnd::kColumns;
    const int column = (letter - 1) % CAlphWnd::kColumns;
    const QPoint centre((2 * column + 1) * client.width() / (2 * CAlphWnd::kColumns),
                        (2 * row + 1) * client.height() / (2 * CAlphWnd::kRows));
    test_support::ClickAt(window, Qt::LeftButton, centre, modifiers);
  }

  test_support::TempFolder folder;
  QString openName, saveName;
  int saveQuestions = 0;
  SaveAnswer answer = SaveAnswer::kCancel;
  QStringList asked;
};

// Each action a person takes on the dictionary is one step: Undo gives back exactly what was
// shown before it, Redo what was shown after it, and with nothing left the items are greyed.
TEST_F(HistoryTest, EveryActionIsOneStepThatUndoAndRedoWalk) {
  const std::string wordFile = folder / "words.txt";
  std::ofstream(wordFile) << "4,5\n6\n";
  struct Step {
    const char* action;
    std::function<void()> take;
  };
  const std::vector<Step> steps = {
      {"a letter", [] { ClickLetter(3); }},
      {"a second letter", [] { ClickLetter(11); }},
      {"a letter finishing its word", [] { ClickLetter(16, Qt::ShiftModifier); }},
      {"a letter", [] { ClickLetter(2); }},
      {"Next Word", [this] { Click(panel_ids::kNextWord); }},
      {"a paste of two words",
       [] {
         QGuiApplication::clipboard()->setText("7,8\n9\n");
         Trigger(kPaste);
       }},
      {"a word added by its numbers",
       [] {
         test_support::WhenModal<AddWordDlg>([](AddWordDlg& dialog) {
           dialog.findChild<QLineEdit*>()->setText("3,11,16");
           dialog.accept();
         });
         Trigger(kAddWord);
       }},
      {"the pattern chosen", [] { test_support::RightClickWord(2); }},
      {"Remove Last Word", [this] { Click(panel_ids::kUnselectLast); }},
      {"an opened word file",
       [this, wordFile] {
         openName = QString::fromStdString(wordFile);
         Trigger(kOpen);
       }},
      {"New", [] { Trigger(kNew); }},
  };
  EXPECT_FALSE(Enabled(kUndo));
  std::vector<std::string> shown = {Shown()};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    step.take();
    const std::string after = Shown();
    EXPECT_NE(after, shown.back());
    ASSERT_TRUE(Enabled(kUndo));
    EXPECT_FALSE(Enabled(kRedo));
    Trigger(kUndo);
    EXPECT_EQ(Shown(), shown.back());
    ASSERT_TRUE(Enabled(kRedo));
    Trigger(kRedo);
    EXPECT_EQ(Shown(), after);
    shown.push_back(after);
  }
  EXPECT_EQ(Dictionary().NWords, 0);  // after New
  for (auto before = shown.rbegin() + 1; before != shown.rend(); ++before) {
    Trigger(kUndo);
    EXPECT_EQ(Shown(), *before);
  }
  EXPECT_FALSE(Enabled(kUndo));
  EXPECT_TRUE(Enabled(kRedo));
  ASSERT_EQ(messages.Messages().size(), 1);  // the pattern's confirmation
  EXPECT_TRUE(messages.Messages()[0].endsWith("PatNum = 2"));
}

// Closing asks only while words or a result are in no file; Cancel keeps the program, Discard
// closes it, Save saves through Save As first.
TEST_F(HistoryTest, ClosingAsksBeforeUnsavedWorkIsLost) {
  EXPECT_FALSE(MainFrame->Documents().HasUnsavedWork());
  TypeWords({{3, 11, 16}, {5}});
  EXPECT_FALSE(MainFrame->close());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "The words are in no file. Save them before closing?");
  EXPECT_TRUE(MainFrame->isVisible());

  answer = SaveAnswer::kSave;
  saveName = QString::fromStdString(folder / "kept");
  const QPointer<CMainFrame> frame = MainFrame;
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(saveQuestions, 1);
  EXPECT_EQ(test_support::Slurp(folder / "kept.txt"), "3,11,16\n5\n");
}

TEST_F(HistoryTest, DiscardClosesWithoutSavingAndSavedWorkClosesWithoutAsking) {
  TypeWords({{3, 11, 16}});
  Click(panel_ids::kCreate);
  answer = SaveAnswer::kDiscard;
  EXPECT_TRUE(MainFrame->close());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "The words and the result are in no file. Save them before closing?");
  EXPECT_EQ(saveQuestions, 0);
}

// The title names the shown file, marked while something is in no file.
TEST_F(HistoryTest, TheTitleNamesTheFileAndMarksUnsavedWork) {
  const std::string title = test_support::ShownTitle(*MainFrame).toStdString();
  ClickLetter(3, Qt::ShiftModifier);
  EXPECT_EQ(test_support::ShownTitle(*MainFrame).toStdString(), title + "*");
  saveName = QString::fromStdString(folder / "w.txt");
  Trigger(kSaveAs);
  EXPECT_EQ(test_support::ShownTitle(*MainFrame).toStdString(), "w.txt - " + title);
  ClickLetter(5, Qt::ShiftModifier);
  EXPECT_EQ(test_support::ShownTitle(*MainFrame).toStdString(), "w.txt* - " + title);
  Trigger(kUndo);
  EXPECT_EQ(test_support::ShownTitle(*MainFrame).toStdString(), "w.txt - " + title);
}

}  // namespace
}  // namespace tesselo
