#include "views/show_dic_wnd.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/opened_file.h"
#include "app/panel_templates.h"
#include "app/program_state.h"
#include "gui/program_fixture.h"
#include "gui/window_picture.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "pictures/picture_font.h"
#include "pictures/statistics_picture.h"
#include "support/experiment_setup.h"
#include "views/dic_wnd.h"
#include "views/result_wnd.h"

namespace tesselo {
namespace {

using test_support::ClientPicture;
using test_support::CountPixels;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 private:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

class StatisticsWindowTest : public test_support::ProgramTest {
 protected:
  CShowDicWnd& Window() const { return *MainFrame->ShowDicWnd; }
  DicTable& Dictionary() const { return MainFrame->DicWnd->dictionary; }
  QPoint WidgetPoint(QPoint client) const { return client + Window().contentsRect().topLeft(); }
};

// Sequences of the given samples, one fragment of q = 2 starting at 1.
void SetSamples(SeriesModel& model, std::vector<int> signal, std::vector<int> noise) {
  model.q = 2;
  model.N = static_cast<int>(signal.size());
  model.unobservable.samples = std::move(signal);
  model.unobservable.count = 1;
  model.unobservable.starts = {0, 1};
  model.noise.samples = std::move(noise);
}

TEST(StatisticsFigures, LinesGiveNTheBoundsAndBothRatios) {
  SeriesModel model;
  model.alphabet = std::make_unique<Alphabet>(test_support::StartAlphabet());
  model.T_min = 40;
  model.T_max = 135;
  const struct {
    std::vector<int> signal, noise;
    const char* fragmentRatio;
    const char* allRatio;
  } cases[] = {
      // Fragment samples 1 and 2: 8 / 25; all samples: 10 / 25. A silent fragment has no
      // fragment ratio.
      {{0, 3, 4, 0}, {1, 2, 2, 1}, "NSR = 0.320000", "All NSR = 0.400000"},
      {{0, 3, 4, 0}, {0, 0, 0, 0}, "NSR = 0.000000", "All NSR = 0.000000"},
      {{5, 0, 0, 0}, {1, 1, 1, 1}, "NSR = -", "All NSR = 0.160000"},
      {{0, 0, 0, 0}, {1, 1, 1, 1}, "NSR = -", "All NSR = -"},
  };
  for (const auto& c : cases) {
    SetSamples(model, c.signal, c.noise);
    EXPECT_EQ(StatisticsFigures(model),
              QStringList({"N = 4, AlSize = 21 ", "T_min = 40,  T_max = 135", c.fragmentRatio,
                           c.allRatio}));
  }
}

// The statistics picture as a figure's panel: 400 x 900 pixels in the pictures' font.
QImage StatisticsPicture(const SeriesModel& model, const DicTable& dictionary, int foundWord) {
  QImage picture(400, 900, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setFont(PictureFont());
  PaintStatistics(painter, picture.rect(), model, dictionary, foundWord);
  return picture;
}

// The lines of text above `bottom`, as their first and last rows that hold anything but white:
// one blank row, as between a text and its underscores, does not end a line.
std::vector<std::pair<int, int>> InkedRows(const QImage& picture, int bottom) {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < bottom; ++y) {
    const QRect row(0, y, picture.width(), 1);
    if (CountPixels(picture, row, colours::kBackground) == row.width()) continue;
    if (!runs.empty() && runs.back().second >= y - 2)
      runs.back().second = y;
    else
      runs.emplace_back(y, y);
  }
  return runs;
}

// The four lines over the words never print over one another or over the words. With the usual
// few words they hang where they always have, 280, 200, 120 and 40 units over the words in a
// row of 300 units, here 225 pixels; 30 or 99 words leave that row 29 or 9 pixels, and the
// header grows to hold the lines, the words sharing the rest. Without an alphabet only the lines
// and the band of the found word, the top one, are drawn; with one, the letters leave the
// lines' rows as they were.
TEST(StatisticsPicture, TheHeaderLinesNeverPrintOverOneAnotherOrTheWords) {
  const struct {
    int words;
    std::vector<int> lineTops;  // in pixels, when pinned
  } cases[] = {{3, {15, 75, 135, 195}}, {30, {}}, {99, {}}};
  const int lineHeight = QFontMetrics(PictureFont()).height();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.words << " words");
    SeriesModel model;
    SetSamples(model, {0, 3, 4, 0}, {1, 2, 2, 1});
    model.T_min = 40;
    model.T_max = 135;
    const DicTable dictionary =
        TypedDictionary(std::vector<std::vector<int>>(c.words, {4, 9}), std::nullopt);
    const QImage lines = StatisticsPicture(model, dictionary, c.words);
    int wordsTop = 0;
    while (wordsTop < 900 && lines.pixelColor(399, wordsTop) != colours::kFoundBand) ++wordsTop;
    if (!c.lineTops.empty()) {
      EXPECT_EQ(wordsTop, 225);
    }

    const std::vector<std::pair<int, int>> inked = InkedRows(lines, wordsTop);
    ASSERT_EQ(inked.size(), 4u) << "four lines apart";
    for (std::size_t line = 0; line < inked.size(); ++line) {
      EXPECT_LE(inked[line].second - inked[line].first, lineHeight) << line;
      if (c.lineTops.empty()) continue;
      EXPECT_GE(inked[line].first, c.lineTops[line]) << line;
      EXPECT_LT(inked[line].second, c.lineTops[line] + lineHeight) << line;
    }
    const QRect words(0, wordsTop, 400, 900 - wordsTop);
    EXPECT_EQ(CountPixels(lines, words, colours::kBackground) +
                  CountPixels(lines, words, colours::kFoundBand),
              words.width() * words.height())
        << "nothing of the lines over the words";

    model.alphabet = std::make_unique<Alphabet>(test_support::StartAlphabet());
    const QImage withLetters = StatisticsPicture(model, dictionary, c.words);
    // The band and the letters round the words' top to neighbouring rows.
    EXPECT_EQ(InkedRows(withLetters, wordsTop - 1), InkedRows(lines, wordsTop - 1));
    EXPECT_GT(CountPixels(withLetters, words, colours::kInk), 10 * c.words) << "the letters";
  }
}

// A click finds the word whose row it lands on, the found word's grey band there, whatever the
// header's height; a click on the header finds none.
TEST(StatisticsPicture, ARowOfThePictureIsTheWordDrawnThere) {
  const QFontMetricsF metrics(PictureFont(), nullptr);
  for (const int words : {3, 30, 99}) {
    const DicTable dictionary =
        TypedDictionary(std::vector<std::vector<int>>(words, {4, 9}), std::nullopt);
    for (const int found : {1, words / 2 + 1, words}) {
      SCOPED_TRACE(testing::Message() << "word " << found << " of " << words);
      const QImage picture = StatisticsPicture(SeriesModel{}, dictionary, found);
      std::vector<int> band;
      for (int y = 0; y < 900; ++y)
        if (picture.pixelColor(399, y) == colours::kFoundBand) band.push_back(y);
      ASSERT_GE(band.size(), 3u);
      // Rows inside the band: its edge rows may round to the neighbouring rows.
      for (const int y : {band[1], band[band.size() / 2], band[band.size() - 2]})
        EXPECT_EQ(WordAtRow(y, 900, words, metrics), found) << "row " << y;
      if (found == words) {
        EXPECT_EQ(WordAtRow(band.front() - 2, 900, words, metrics), std::nullopt);
      }
    }
  }
}

// A real run without noise: both ratios are 0.
TEST_F(StatisticsWindowTest, AnExperimentWithoutNoiseHasRatiosOfZero) {
  TypeWords({{3, 11, 16}});
  Click(panel_ids::kCreate);
  const QStringList figures = StatisticsFigures(Model());
  EXPECT_EQ(figures.mid(2), QStringList({"NSR = 0.000000", "All NSR = 0.000000"}));
  EXPECT_EQ(figures[0], "N = 200, AlSize = 21 ");
}

// Three words, the longest of 2 letters, in a 400 x 400 client area: rows of 100 pixels, the
// figures in the top one, word 1 at the bottom; the found word's row is grey to the right
// edge, the pattern's letters blue.
TEST_F(StatisticsWindowTest, TheFoundWordLiesOnGreyAndThePatternIsBlue) {
  TypeWords({{1, 2}, {3}, {4}});
  Dictionary().ChoosePattern(3);
  Window().FoundWord = 2;
  test_support::SetClientSize(Window(), {400, 400});
  const QImage picture = ClientPicture(Window());
  EXPECT_EQ(picture.pixelColor(395, 250), colours::kFoundBand);
  EXPECT_EQ(picture.pixelColor(395, 350), colours::kBackground);
  EXPECT_EQ(picture.pixelColor(395, 150), colours::kBackground);
  EXPECT_GT(CountPixels(picture, QRect(0, 200, 400, 100), colours::kFoundBand), 100 * 200);
  const QRect patternRow(0, 99, 400, 102);
  EXPECT_GT(CountPixels(picture, patternRow, colours::kPattern), 100);
  EXPECT_EQ(CountPixels(picture, picture.rect(), colours::kPattern),
            CountPixels(picture, patternRow, colours::kPattern));
  EXPECT_GT(CountPixels(picture, QRect(0, 200, 400, 200), colours::kInk), 100) << "words 1, 2";
  EXPECT_GT(CountPixels(picture, QRect(0, 0, 400, 85), colours::kInk), 50) << "the figures";
}

// Removing the last word repaints the statistics window as well as the dictionary window;
// typing a letter only the dictionary window.
TEST_F(StatisticsWindowTest, RemovingAWordRepaintsItTypingALetterDoesNot) {
  TypeWords({{1}, {2}});
  Dictionary().ChoosePattern(1);
  Click(panel_ids::kCreate);
  ASSERT_TRUE(Window().isVisible());
  QApplication::processEvents();
  const PaintCounter statistics(&Window());
  const PaintCounter dictionary(MainFrame->DicWnd);
  Dictionary().AddLetter(5, false);
  QApplication::processEvents();
  EXPECT_EQ(statistics.paints, 0);
  MainFrame->DicWnd->show();  // as in the dictionary view, to see its repaints
  Dictionary().RemoveLastWord();
  QApplication::processEvents();
  EXPECT_EQ(statistics.paints, 1);
  EXPECT_GE(dictionary.paints, 1);
}

// Figures and words alike need a word: an empty dictionary leaves the window white.
TEST_F(StatisticsWindowTest, AnEmptyDictionaryPaintsOnlyTheWhiteBackground) {
  Window().FoundWord = 1;
  test_support::SetClientSize(Window(), {400, 400});
  const QImage picture = ClientPicture(Window());
  EXPECT_EQ(CountPixels(picture, picture.rect(), colours::kBackground), 400 * 400);
}

// Rows are taken against the whole window's height, H = 400 + 8 here, from the top of the
// client area: a click at y below H / (NWords + 1) chooses word NWords - (NWords + 1) y / H
// + 1 and runs the experiment again. The tooltip there names that word, and the pattern it
// becomes.
TEST_F(StatisticsWindowTest, ClickBelowTheFiguresChoosesTheWordAndRunsAgain) {
  const std::vector<std::vector<int>> one{{1}}, three{{1}, {2, 7}, {3, 11, 16}};
  const struct {
    const std::vector<std::vector<int>>& words;
    int y;
    int chosen;  // 0: the click does nothing
    QString tip;
  } cases[] = {
      {one, 204, 0, ""},
      {one, 205, 1, "Word 1: 1"},
      {one, 399, 1, "Word 1: 1"},
      {three, 102, 0, ""},
      {three, 103, 3, "Word 3: 3,11,16"},
      {three, 203, 3, "Word 3: 3,11,16"},
      {three, 204, 2, "Word 2: 2,7"},
      {three, 305, 2, "Word 2: 2,7"},
      {three, 306, 1, "Word 1: 1"},
      {three, 399, 1, "Word 1: 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.words.size() << " words, y " << c.y);
    Dictionary().ResetDictionary();
    TypeWords(c.words);
    Dictionary().SetPatNum(0);
    test_support::SetClientSize(Window(), {200, 400});
    MainFrame->ShowDictionaryView();
    Model().observable.samples.clear();  // a run fills it again
    EXPECT_EQ(Window().ToolTipAt(WidgetPoint({50, c.y})), c.tip);
    test_support::ClickAt(Window(), Qt::LeftButton, {50, c.y});
    test_support::WaitForCreate();
    EXPECT_EQ(Dictionary().PatNum, c.chosen);
    EXPECT_EQ(Model().observable.samples.size(), c.chosen == 0 ? 0u : 200u);
    EXPECT_EQ(MainFrame->ResultWnd->isVisible(), c.chosen != 0);
    if (c.chosen != 0) {
      EXPECT_EQ(Window().ToolTipAt(WidgetPoint({50, c.y})), c.tip + " (pattern)");
    }
  }
  EXPECT_TRUE(messages.Messages().isEmpty());
}

// An opened recognition's words are the ones drawn and named, and a click on them chooses
// nothing.
TEST_F(StatisticsWindowTest, AnOpenedRecognitionsWordsAreNamedNotChosen) {
  TypeWords({{1}, {2}});
  MainFrame->Recognition = std::make_unique<OpenedRecognition>();
  MainFrame->Recognition->picture.dictionary = TypedDictionary({{5, 6}, {7}}, 1);
  test_support::SetClientSize(Window(), {200, 400});
  EXPECT_EQ(Window().ToolTipAt(WidgetPoint({50, 399})), "Word 1: 5,6 (pattern)");
  EXPECT_EQ(Window().ToolTipAt(WidgetPoint({50, 250})), "Word 2: 7");
  EXPECT_EQ(Window().ToolTipAt(WidgetPoint({50, 402})), "") << "the sizing border";
  test_support::ClickAt(Window(), Qt::LeftButton, {50, 399});
  EXPECT_EQ(Dictionary().PatNum, 0);
}

}  // namespace
}  // namespace tesselo
