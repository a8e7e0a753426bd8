#include "pictures/experiment_figure.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>

#include "app/panel_templates.h"
#include "app/program_state.h"
#include "gui/program_fixture.h"
#include "gui/window_picture.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "pictures/picture_font.h"
#include "pictures/result_picture.h"
#include "pictures/statistics_picture.h"
#include "views/dic_wnd.h"
#include "views/result_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {
namespace {

using test_support::ClientPicture;
using test_support::CountPixels;

const QColor kWhite(255, 255, 255);

// How many pixels differ between two pictures; -1 when their sizes differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage left = a.convertToFormat(QImage::Format_RGB32);
  const QImage right = b.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x) differing += left.pixel(x, y) != right.pixel(x, y);
  return differing;
}

// The program after "Create" with three words, the second the pattern, at noise level 60
// from seed 12345: the estimation finds word 3 (as tesselo-experiment reports for the same
// run), so the statistics show a grey band and a blue pattern on different rows.
class SeededRunFigureTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TypeWords({{5, 18, 21}, {3, 11, 16}, {3, 16}});
    Dictionary().ChoosePattern(2);
    Box(panel_ids::kNoiseLevel)->setEditText("60");
    ProgramRandomSource().Seed(12345);
    Click(panel_ids::kCreate);
    ASSERT_EQ(FoundWord(), 3);
    ASSERT_TRUE(MainFrame->ResultWnd->isVisible());
    MainFrame->ResultWnd->setFont(PictureFont());
    MainFrame->ShowDicWnd->setFont(PictureFont());
  }

  DicTable& Dictionary() const { return MainFrame->DicWnd->dictionary; }
  static int FoundWord() { return MainFrame->ShowDicWnd->FoundWord; }

  // The window's client area at `client` pixels, as painted.
  static QImage WindowPicture(CMyWnd& window, QSize client) {
    test_support::SetClientSize(window, client);
    return ClientPicture(window);
  }

  // The figure as a command draws it: a fresh image and painter in the picture font.
  QImage Figure(QSize size, bool withDictionary) const {
    QImage figure(size, QImage::Format_RGB32);
    QPainter painter(&figure);
    painter.setFont(PictureFont());
    PaintExperimentFigure(painter, size, Model(), Dictionary(), FoundWord(), withDictionary);
    return figure;
  }
};

TEST_F(SeededRunFigureTest, WithTheDictionaryItIsTheResultAndTheStatisticsWindowsSideBySide) {
  const QSize size(1000, 600);
  const ExperimentFigureAreas areas = ExperimentFigureLayout(size, true);
  ASSERT_TRUE(areas.statistics.has_value());
  const QImage result = WindowPicture(*MainFrame->ResultWnd, areas.result.size());
  const QImage statistics = WindowPicture(*MainFrame->ShowDicWnd, areas.statistics->size());
  const QImage figure = Figure(size, true);

  EXPECT_EQ(DifferingPixels(figure.copy(areas.result), result), 0);
  EXPECT_EQ(DifferingPixels(figure.copy(*areas.statistics), statistics), 0);
  const QRect gap(areas.result.right() + 1, 0, kExperimentFigureGap, size.height());
  EXPECT_EQ(gap.right() + 1, areas.statistics->left());
  EXPECT_EQ(CountPixels(figure, gap, kWhite), gap.width() * gap.height());
  // What is compared is a picture: stripes and ink on the left, the found word's band and
  // the pattern on the right.
  EXPECT_GT(CountPixels(figure, areas.result, colours::kSeriesBandA), 10000);
  EXPECT_GT(CountPixels(figure, areas.result, colours::kInk), 1000);
  EXPECT_GT(CountPixels(figure, *areas.statistics, colours::kFoundBand), 10000);
  EXPECT_GT(CountPixels(figure, *areas.statistics, colours::kPattern), 100);
}

TEST_F(SeededRunFigureTest, WithoutTheDictionaryItIsTheResultWindowAtTheWholeSize) {
  const QSize size(900, 500);
  ASSERT_FALSE(ExperimentFigureLayout(size, false).statistics.has_value());
  const QImage result = WindowPicture(*MainFrame->ResultWnd, size);
  const QImage figure = Figure(size, false);

  EXPECT_EQ(DifferingPixels(figure, result), 0);
  EXPECT_GT(CountPixels(figure, figure.rect(), colours::kSeriesBandA), 10000);
  EXPECT_GT(CountPixels(figure, figure.rect(), colours::kInk), 1000);
}

// Each painter draws inside its area and any clip already set, and hands the painter back
// as it got it.
TEST_F(SeededRunFigureTest, PaintersKeepToTheirAreaAndRestoreThePainter) {
  const struct {
    const char* name;
    std::function<void(QPainter&, const QRect&)> paint;
  } painters[] = {
      {"result", [](QPainter& painter,
                    const QRect& area) { PaintResult(painter, area, Model(), FoundWord()); }},
      {"statistics",
       [this](QPainter& painter, const QRect& area) {
         PaintStatistics(painter, area, Model(), Dictionary(), FoundWord());
       }},
  };
  const QColor untouched(255, 0, 255);
  const QRect clip(0, 0, 300, 300);
  const QRect area(100, 50, 250, 200);
  const QRect painted = clip & area;
  for (const auto& p : painters) {
    SCOPED_TRACE(p.name);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(untouched);
    QPainter painter(&image);
    const QPen pen(Qt::red, 3);
    const QFont font(PictureFont().family(), 20);
    painter.setPen(pen);
    painter.setBrush(Qt::green);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setClipRect(clip);

    p.paint(painter, area);

    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.brush(), QBrush(Qt::green));
    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);
    EXPECT_EQ(painter.clipRegion(), QRegion(clip));
    EXPECT_TRUE(painter.worldTransform().isIdentity());
    EXPECT_EQ(painter.window(), image.rect());
    EXPECT_EQ(painter.viewport(), image.rect());
    painter.end();
    EXPECT_EQ(CountPixels(image, painted, untouched), 0);
    EXPECT_EQ(CountPixels(image, image.rect(), untouched),
              image.width() * image.height() - painted.width() * painted.height());
  }
}

TEST(ExperimentFigureLayout, TheStatisticsTakeTheRightQuarterBeyondAGapOfEightPixels) {
  const struct {
    QSize size;
    bool withDictionary;
    QRect result;
    std::optional<QRect> statistics;
  } cases[] = {
      {{1000, 600}, true, {0, 0, 742, 600}, QRect(750, 0, 250, 600)},
      {{803, 400}, true, {0, 0, 595, 400}, QRect(603, 0, 200, 400)},
      {{1000, 600}, false, {0, 0, 1000, 600}, std::nullopt},
      // Too narrow for the gap: the result has no width rather than a negative one.
      {{6, 10}, true, {0, 0, 0, 10}, QRect(5, 0, 1, 10)},
  };
  for (const auto& c : cases) {
    const ExperimentFigureAreas areas = ExperimentFigureLayout(c.size, c.withDictionary);
    EXPECT_EQ(areas.result, c.result) << c.size.width() << " " << c.withDictionary;
    EXPECT_EQ(areas.statistics, c.statistics) << c.size.width() << " " << c.withDictionary;
  }
}

// The figures' text is DejaVu Sans itself, not a substitute.
TEST(PictureFont, IsDejaVuSansAtNinePoints) {
  const QFont font = PictureFont();
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
}

}  // namespace
}  // namespace tesselo
