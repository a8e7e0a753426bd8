#include "app/document_commands.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/menu_commands.h"
#include "app/panel_templates.h"
#include "app/program_state.h"
#include "app/tesselo_app.h"
#include "figure/figure_documents.h"
#include "formats/word_file.h"
#include "gui/program_fixture.h"
#include "gui/window_picture.h"
#include "model/series_model.h"
#include "support/temp_files.h"
#include "views/alph_wnd.h"
#include "views/dic_wnd.h"
#include "views/result_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {
namespace {

using namespace panel_ids;
using test_support::ClientPicture;
using test_support::Slurp;

using namespace menu_command;

const std::vector<std::vector<int>> kThreeWords = {{5, 18, 21}, {3, 11, 16}, {3, 16}};

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The program with its dialogs answered by the test: the names to open and save under, the
// answer to every question (the questions are kept), and every printer accepted as it is.
class DocumentCommandsTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    FileQuestions& answers = MainFrame->Documents().questions;
    answers.fileToOpen = [this](const QString&) { return openName; };
    answers.fileToSave = [this](const QString&, const QString&) { return saveName; };
    answers.agrees = [this](const QString& question) {
      asked << question;
      return agree;
    };
    answers.printerChosen = [](QPrinter&) { return true; };
    answers.preview = [](QPrinter& printer, const std::function<void(QPrinter&)>& print) {
      print(printer);
    };
  }

  static void Trigger(int command) { MainFrame->Action(command)->trigger(); }
  static DicTable& Dictionary() { return MainFrame->DicWnd->dictionary; }

  std::string SaveAs(const std::string& name) {
    saveName = QString::fromStdString(folder / name);
    Trigger(kSaveAs);
    return Slurp(folder / name);
  }
  void Open(const std::string& path) {
    openName = QString::fromStdString(path);
    Trigger(kOpen);
  }

  // The three words, word 2 the pattern, and one press of "Create" with these settings.
  void Create(int countButton, const QString& noise, const QString& params) {
    Button(countButton)->setChecked(true);
    Box(kNoiseLevel)->setEditText(noise);
    Box(kParameters)->setCurrentText(params);
    Click(kCreate);
  }
  void TypeThreeWordsAndCreate(int countButton, const QString& noise, const QString& params) {
    TypeWords(kThreeWords);
    Dictionary().ChoosePattern(2);
    Create(countButton, noise, params);
  }

  test_support::TempFolder folder;
  QString openName, saveName;
  bool agree = true;
  QStringList asked;
};

struct SeededCase {
  int countButton;
  const char* count;
  const char* noise;
  const char* params;
  const char* length;
};

// Whichever "Create" of the session it was, the saved run is the command's run with the
// seed the document names: the same bytes.
TEST_F(DocumentCommandsTest, SavedRunIsTheCommandsDocumentOfItsSeed) {
  const SeededCase cases[] = {{kKnown, "known", "60", "200 (Standard)", "200"},
                              {kUnknown, "unknown", "30", "600 (Standard)", "600"}};
  for (const SeededCase& c : cases) {
    TypeThreeWordsAndCreate(c.countButton, c.noise, c.params);
    Click(kCreate);  // a second run of the session, the source's state drawn on
    ASSERT_TRUE(MainFrame->LastRun);
    const std::uint32_t seed = MainFrame->LastRun->seed;
    const std::string saved = SaveAs(std::string("run-") + c.count + ".json");
    const std::string expected =
        test_support::Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16",
                              "--pattern", "2", "--noise", c.noise, "--params", c.length, "--count",
                              c.count, "--seed", std::to_string(seed), "--json"})
            .out;
    EXPECT_EQ(saved, expected) << c.count;
    EXPECT_NE(saved.find("\"seed\":" + std::to_string(seed) + ","), std::string::npos);
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().join("; ").toStdString();
    TearDown();  // the next case in a program started afresh
    SetUp();
  }
}

// Reopened, the run shows as it showed when it was saved, with the panel set as for it, and
// is saved again byte for byte; the session's random stream goes on unchanged.
TEST_F(DocumentCommandsTest, ReopenedRunShowsAsTheViewThatSavedIt) {
  TypeThreeWordsAndCreate(kUnknown, "90", "600 (Standard)");
  const QImage result = ClientPicture(*MainFrame->ResultWnd);
  const QImage statistics = ClientPicture(*MainFrame->ShowDicWnd);
  const std::string saved = SaveAs("run.json");
  const std::string words = formats::WordFileText(Dictionary());

  Click(kSetDictionary);
  Trigger(kNew);
  TypeWords({{1, 2}});
  Create(kKnown, "0", "200 (Standard)");
  const std::uint32_t stream = ProgramRandomSource().State();
  Open(folder / "run.json");

  ASSERT_EQ(asked.size(), 1);  // the typed word would be lost
  EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().join("; ").toStdString();
  EXPECT_TRUE(MainFrame->InResultView());
  EXPECT_EQ(ClientPicture(*MainFrame->ResultWnd), result);
  EXPECT_EQ(ClientPicture(*MainFrame->ShowDicWnd), statistics);
  EXPECT_EQ(formats::WordFileText(Dictionary()), words);
  EXPECT_EQ(Box(kNoiseLevel)->currentText(), "90");
  EXPECT_EQ(Box(kParameters)->currentText(), "600 (Standard)");
  EXPECT_TRUE(Button(kUnknown)->isChecked());
  EXPECT_EQ(ProgramRandomSource().State(), stream);
  EXPECT_EQ(SaveAs("again.json"), saved);
}

// A figure is saved as the figure command draws the saved run.
TEST_F(DocumentCommandsTest, SavedFigureIsTheFigureCommandsOfTheSavedRun) {
  TypeThreeWordsAndCreate(kKnown, "60", "200 (Standard)");
  SaveAs("run.json");
  const std::string png = SaveAs("run.png");
  const test_support::Result drawn =
      test_support::InvokeFigure({folder / "run.json", "-o", folder / "command.png"});
  ASSERT_EQ(drawn.status, 0) << drawn.error;
  EXPECT_EQ(png, Slurp(folder / "command.png"));
  EXPECT_EQ(test_support::PngOf(png).size(), QSize(1600, 900));
}

// A recognition shows in the result view as the figure command draws it, sets the panel's
// count mode and parameters to its own, leaves the program's dictionary alone, and is saved
// again as it was read.
TEST_F(DocumentCommandsTest, RecognitionOpensInTheResultView) {
  TypeWords({{1, 2}});
  const std::string words = formats::WordFileText(Dictionary());
  const std::string text = test_support::RecognitionOfSeededRunJson();
  const nlohmann::json document = nlohmann::json::parse(text);
  ASSERT_EQ(document["count"], "known");
  ASSERT_EQ(document["parameters"]["N"], 200);
  Button(kUnknown)->setChecked(true);
  Box(kParameters)->setCurrentText("600 (Standard)");
  WriteFile(folder / "recognition.json", text);
  Open(folder / "recognition.json");
  EXPECT_TRUE(Button(kKnown)->isChecked());
  EXPECT_EQ(Box(kParameters)->currentText(), "200 (Standard)");
  EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().join("; ").toStdString();
  EXPECT_TRUE(asked.isEmpty());
  ASSERT_TRUE(MainFrame->InResultView());
  ASSERT_NE(MainFrame->Recognition, nullptr);
  EXPECT_EQ(formats::WordFileText(Dictionary()), words);
  EXPECT_EQ(SaveAs("again.json"), text);
  const std::string png = SaveAs("recognition.png");
  const test_support::Result drawn =
      test_support::InvokeFigure({folder / "recognition.json", "-o", folder / "command.png"});
  EXPECT_EQ(png, Slurp(folder / "command.png"));
  // The estimate's stripes are drawn: the picture is not blank.
  const QImage picture = ClientPicture(*MainFrame->ResultWnd);
  EXPECT_LT(test_support::CountPixels(picture, picture.rect(), Qt::white),
            picture.width() * picture.height());
}

// A run of letters of one's own shows as its figure too, and the program keeps its own letters
// (its alphabet window draws all 21) and words.
TEST_F(DocumentCommandsTest, ARunOfOnesOwnLettersOpensAsItsFigure) {
  TypeWords({{1, 2}});
  const std::string words = formats::WordFileText(Dictionary());
  WriteFile(folder / "letters.txt", "0 500 900 500 0\n0 -400 -800 -400 0\n");
  const std::string text =
      test_support::Invoke({"--alphabet", folder / "letters.txt", "--word", "1,2", "--word", "2",
                            "--pattern", "1", "--length", "80", "--tmin", "7", "--tmax", "20",
                            "--noise", "30", "--seed", "5", "--json"})
          .out;
  WriteFile(folder / "run.json", text);
  Open(folder / "run.json");
  EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().join("; ").toStdString();
  ASSERT_TRUE(MainFrame->InResultView());
  ASSERT_NE(MainFrame->Recognition, nullptr);
  EXPECT_EQ(Model().alphabet->AlSize, 21);
  EXPECT_EQ(formats::WordFileText(Dictionary()), words);
  EXPECT_EQ(SaveAs("again.json"), text);
  const std::string png = SaveAs("run.png");
  ASSERT_EQ(test_support::InvokeFigure({folder / "run.json", "-o", folder / "command.png"}).status,
            0);
  EXPECT_EQ(png, Slurp(folder / "command.png"));
  EXPECT_FALSE(ClientPicture(*MainFrame->AlphWnd).isNull());
}

struct BadFile {
  const char* name;
  std::string text;
  const char* problem;  // a part of the message
};

// A file that cannot be used is named with its problem, and nothing changes: not the
// dictionary, the view, the model, the run kept for saving nor the random stream.
TEST_F(DocumentCommandsTest, UnusableFilesChangeNothing) {
  TypeThreeWordsAndCreate(kKnown, "60", "200 (Standard)");
  const std::string run = SaveAs("run.json");
  Click(kSetDictionary);
  TypeWords({{4}});
  const BadFile files[] = {
      {"not-json.json", "{\"seed\": 1, ", "JSON"},
      {"study.json", "{\"rows\": []}", "a study's result"},
      {"image.json", "\x89PNG\r\n\x1a\n", "a PNG image, not a run"},
      {"nothing.txt", "", "an empty file"},
      {"folder.json", "", "a folder, not a file"},
      {"truncated.json", run.substr(0, run.size() / 2), "JSON"},
      {"letter.txt", "1,2\n3,22\n", "letter 22 of word 2"},
      {"empty.txt", "# nothing\n", "no word"},
      {"missing.json", "", ""},
  };
  const std::string words = formats::WordFileText(Dictionary());
  const std::uint32_t stream = ProgramRandomSource().State();
  const int N = Model().N;
  for (const BadFile& file : files) {
    messages.Clear();
    if (std::string(file.name) == "folder.json")
      std::filesystem::create_directory(folder / file.name);
    else if (std::string(file.name) != "missing.json")
      WriteFile(folder / file.name, file.text);
    Open(folder / file.name);
    ASSERT_EQ(messages.Messages().size(), 1) << file.name;
    const std::string message = messages.Messages()[0].toStdString();
    EXPECT_NE(message.find(folder / file.name), std::string::npos) << message;
    EXPECT_NE(message.find(file.problem), std::string::npos) << message;
    EXPECT_TRUE(asked.isEmpty()) << file.name;
    EXPECT_EQ(formats::WordFileText(Dictionary()), words) << file.name;
    EXPECT_FALSE(MainFrame->InResultView()) << file.name;
    EXPECT_EQ(ProgramRandomSource().State(), stream) << file.name;
    EXPECT_EQ(Model().N, N) << file.name;
  }
  EXPECT_EQ(MainFrame->Action(kRecentFile)->menu()->actions().size(), 1);  // run.json only
}

// The dictionary saved with its pattern and opened again; New empties it, asking first
// when its words are in no file.
TEST_F(DocumentCommandsTest, WordFilesKeepTheDictionaryAndNewAsksBeforeLosingWords) {
  TypeWords(kThreeWords);
  Dictionary().ChoosePattern(3);
  EXPECT_EQ(SaveAs("words.txt"), "# pattern: 3\n5,18,21\n3,11,16\n3,16\n");
  Trigger(kNew);
  EXPECT_TRUE(asked.isEmpty());  // the words are in words.txt
  EXPECT_EQ(Dictionary().NWords, 0);

  TypeWords({{7}});
  agree = false;
  Trigger(kNew);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(Dictionary().NWords, 1);
  Open(folder / "words.txt");
  EXPECT_EQ(Dictionary().NWords, 1);  // declined again

  agree = true;
  Open(folder / "words.txt");
  EXPECT_EQ(formats::WordFileText(Dictionary()), "# pattern: 3\n5,18,21\n3,11,16\n3,16\n");
  EXPECT_EQ(Dictionary().PatLen, 2);
  EXPECT_FALSE(MainFrame->InResultView());
  // Save writes to the name last used, without asking.
  TypeWords({{9, 9}});
  saveName.clear();
  Trigger(kSave);
  EXPECT_EQ(Slurp(folder / "words.txt"), "# pattern: 3\n5,18,21\n3,11,16\n3,16\n9,9\n");
}

// Saving an empty dictionary would make a file no reader takes: it is refused.
TEST_F(DocumentCommandsTest, EmptyDictionaryIsNotSaved) {
  saveName = QString::fromStdString(folder / "words.txt");
  Trigger(kSaveAs);
  EXPECT_EQ(messages.Messages().size(), 1);
  EXPECT_TRUE(folder.Names().empty());
}

// A refused run changes the model, so the result shown is no completed run: its document is
// refused, its figure is not.
TEST_F(DocumentCommandsTest, AfterARefusedRunOnlyTheFigureIsSaved) {
  TypeThreeWordsAndCreate(kKnown, "60", "200 (Standard)");
  Dictionary().SetPatNum(0);
  Click(kCreate);
  ASSERT_EQ(messages.Messages().size(), 1);
  EXPECT_TRUE(MainFrame->InResultView());
  SaveAs("run.json");
  EXPECT_EQ(messages.Messages().size(), 2);
  EXPECT_FALSE(SaveAs("run.svg").empty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"run.svg"});
}

// Copy puts the column's picture and the word lines on the clipboard; Paste adds word lines
// after the words, and anything else adds nothing.
TEST_F(DocumentCommandsTest, CopyAndPasteWordLines) {
  TypeWords({{5, 18, 21}, {3, 16}});
  Trigger(kCopy);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), "5,18,21\n3,16\n");
  const QImage image = qvariant_cast<QImage>(copied->imageData());
  const QRect column = MainFrame->AlphWnd->geometry().united(MainFrame->DicWnd->geometry());
  EXPECT_EQ(image.size(), column.size());

  Dictionary().AddLetter(7, false);  // an open word is finished before the pasted ones
  Trigger(kPaste);
  EXPECT_EQ(formats::WordFileText(Dictionary()), "5,18,21\n3,16\n7\n5,18,21\n3,16\n");
  const char* const unusable[] = {"hello", "", "1,2\n1,22\n"};
  for (const char* text : unusable) {
    messages.Clear();
    QGuiApplication::clipboard()->setText(text);
    Trigger(kPaste);
    EXPECT_EQ(messages.Messages().size(), 1) << text;
    EXPECT_EQ(Dictionary().NWords, 5) << text;
  }
}

// In the result view Copy gives the figure and the run's document, and Undo and Paste,
// which would change the dictionary under the result, are greyed.
TEST_F(DocumentCommandsTest, CopyInTheResultViewGivesTheFigureAndTheDocument) {
  TypeWords(kThreeWords);
  Dictionary().ChoosePattern(2);
  QGuiApplication::clipboard()->setText("7\n");
  Trigger(kPaste);  // a step to undo
  Create(kKnown, "60", "200 (Standard)");
  EXPECT_FALSE(MainFrame->Action(kUndo)->isEnabled());
  EXPECT_FALSE(MainFrame->Action(kPaste)->isEnabled());
  Trigger(kCopy);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text().toStdString(), SaveAs("run.json"));
  EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).size(), QSize(1600, 900));
  Click(kSetDictionary);
  EXPECT_TRUE(MainFrame->Action(kUndo)->isEnabled());
  EXPECT_TRUE(MainFrame->Action(kPaste)->isEnabled());
}

int PdfPages(const std::string& pdf) {
  static const QRegularExpression page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// Print and Print Preview put the column's figure on one page, in either view.
// A page, landscape unless Print Setup chooses otherwise, with the figure drawn as vectors.
TEST_F(DocumentCommandsTest, PrintingGivesOnePage) {
  EXPECT_EQ(MainFrame->Documents().Printer().pageLayout().orientation(), QPageLayout::Landscape);
  TypeThreeWordsAndCreate(kKnown, "60", "200 (Standard)");
  for (const int command : {kPrint, kPrintPreview}) {
    for (const bool resultView : {true, false}) {
      if (!resultView) Click(kSetDictionary);
      if (resultView) Click(kCreate);
      QPrinter& printer = MainFrame->Documents().Printer();
      printer.setOutputFormat(QPrinter::PdfFormat);
      const std::string file = folder / ("print-" + std::to_string(command) +
                                         (resultView ? "-result.pdf" : "-dictionary.pdf"));
      printer.setOutputFileName(QString::fromStdString(file));
      Trigger(command);
      const std::string pdf = Slurp(file);
      EXPECT_EQ(PdfPages(pdf), 1) << file;
      EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << file;
    }
  }
}

// The last four files opened or saved, the latest first, kept for the next session.
TEST_F(DocumentCommandsTest, RecentFilesAreKeptBetweenSessions) {
  QAction* recent = MainFrame->Action(kRecentFile);
  EXPECT_FALSE(recent->isEnabled());
  TypeWords({{1}});
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "c.txt"}) SaveAs(name);
  const auto texts = [] {
    QStringList items;
    for (const QAction* item : MainFrame->Action(kRecentFile)->menu()->actions())
      items << item->text();
    return items;
  };
  const QStringList expected = {"&1 " + QString::fromStdString(folder / "c.txt"),
                                "&2 " + QString::fromStdString(folder / "e.txt"),
                                "&3 " + QString::fromStdString(folder / "d.txt"),
                                "&4 " + QString::fromStdString(folder / "b.txt")};
  EXPECT_TRUE(recent->isEnabled());
  EXPECT_EQ(texts(), expected);

  delete MainFrame;
  static_cast<CTesseloApp*>(QApplication::instance())->InitInstance(test_support::kScreen1280x1024);
  EXPECT_EQ(texts(), expected);
  EXPECT_TRUE(MainFrame->Action(kRecentFile)->isEnabled());
  MainFrame->Action(kRecentFile)->menu()->actions()[1]->trigger();
  EXPECT_EQ(MainFrame->DicWnd->dictionary.NWords, 1);

  // A recent file that is gone says so, once, and leaves the list.
  std::filesystem::remove(folder / "d.txt");
  MainFrame->Action(kRecentFile)->menu()->actions()[2]->trigger();
  EXPECT_EQ(messages.Messages().size(), 1);
  EXPECT_FALSE(texts().contains("&3 " + QString::fromStdString(folder / "d.txt")));
  EXPECT_EQ(texts().size(), 3);
}

// Save As goes by the name's extension: none gets the document's, and a result takes only a
// document's or a figure's, any other refused with a message and nothing written.
TEST_F(DocumentCommandsTest, SaveAsGoesByTheNamesExtension) {
  TypeWords({{1, 2}});
  SaveAs("words");
  EXPECT_EQ(Slurp(folder / "words.txt"), formats::WordFileText(Dictionary()));
  TypeThreeWordsAndCreate(kKnown, "60", "200 (Standard)");
  ASSERT_TRUE(MainFrame->InResultView());
  SaveAs("run");
  EXPECT_EQ(Slurp(folder / "run.json").substr(0, 8), "{\"seed\":");
  EXPECT_TRUE(Slurp(folder / "figure.PNG").empty());
  EXPECT_EQ(SaveAs("figure.PNG").substr(1, 3), "PNG");
  for (const char* refused : {"x1.jpg", "x2.txt"}) {
    SCOPED_TRACE(refused);
    const qsizetype before = messages.Messages().size();
    EXPECT_TRUE(SaveAs(refused).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / refused));
    ASSERT_EQ(messages.Messages().size(), before + 1);
    EXPECT_TRUE(messages.Messages().back().contains("(.png, .svg, .pdf)"));
  }
}

}  // namespace
}  // namespace tesselo
