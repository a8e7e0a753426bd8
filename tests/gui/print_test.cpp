#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "app/panel_templates.h"
#include "app/program_state.h"
#include "app/shown_figure.h"
#include "gui/program_fixture.h"
#include "gui/window_picture.h"
#include "pictures/drawing.h"
#include "support/temp_files.h"
#include "views/dic_wnd.h"

namespace tesselo {
namespace {

const QColor kOutside(255, 0, 0);

// The smallest rectangle holding every pixel not of the colour.
QRect BoundsOfAllBut(const QImage& picture, const QColor& colour) {
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y) != colour) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Which pixels of the picture have the colour, row by row.
std::vector<bool> PixelsOf(const QImage& picture, const QColor& colour) {
  std::vector<bool> pixels;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) pixels.push_back(picture.pixelColor(x, y) == colour);
  return pixels;
}

int PdfPages(const std::string& pdf) {
  static const QRegularExpression page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// A seeded run of three words at the 200 preset, in the result view.
class PrintTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TypeWords({{5, 18, 21}, {3, 11, 16}, {3, 16}});
    MainFrame->DicWnd->dictionary.ChoosePattern(2);
    ProgramRandomSource().Seed(12345);
    Click(panel_ids::kCreate);
    ASSERT_TRUE(MainFrame->InResultView());
  }

  test_support::TempFolder folder;
};

// The 1600 x 900 figure fills the page's width or its height, whichever it reaches first,
// centred on the page. At its own size its lines lie where its image has them: the blue
// overlay, drawn last, pixel for pixel (texts may lie a pixel lower, as they are laid out
// again).
TEST_F(PrintTest, TheFigureIsFittedToThePageAndCentred) {
  const ShownFigure figure = LeftColumnFigure(*MainFrame);
  const QImage image = FigureImage(figure);
  ASSERT_GT(test_support::CountPixels(image, image.rect(), colours::kPattern), 1000);
  const struct {
    QSize device;
    QRectF page;
    QRect figure;
  } cases[] = {
      {{1800, 900}, {0, 0, 1800, 900}, {100, 0, 1600, 900}},
      {{1600, 1300}, {0, 0, 1600, 1300}, {0, 200, 1600, 900}},
      {{1700, 1000}, {50, 30, 1600, 950}, {50, 55, 1600, 900}},
      {{800, 800}, {0, 0, 800, 800}, {0, 175, 800, 450}},
      {{3200, 1800}, {0, 0, 3200, 1800}, {0, 0, 3200, 1800}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device.width());
    QImage page(c.device, QImage::Format_RGB32);
    page.fill(kOutside);
    {
      QPainter painter(&page);
      PaintFigureFitted(figure, painter, c.page);
    }
    EXPECT_EQ(BoundsOfAllBut(page, kOutside), c.figure);
    if (c.figure.size() == image.size()) {
      EXPECT_EQ(PixelsOf(page.copy(c.figure), colours::kPattern),
                PixelsOf(image, colours::kPattern));
    }
  }
}

// A landscape PDF page of the figure.
std::string PrintedPdf(const ShownFigure& figure, const std::string& file) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  printer.setPageOrientation(QPageLayout::Landscape);
  PrintFigure(figure, printer);
  return test_support::Slurp(file);
}

// A printed page holds the figure as lines, fills and text, in either view: no image, and
// much more than a blank page.
TEST_F(PrintTest, APrintedPageHoldsNoImage) {
  const std::string blank = PrintedPdf({}, folder / "blank.pdf");
  for (const bool resultView : {true, false}) {
    SCOPED_TRACE(resultView ? "result view" : "dictionary view");
    if (!resultView) MainFrame->ShowDictionaryView();
    const std::string pdf = PrintedPdf(LeftColumnFigure(*MainFrame),
                                       folder / (resultView ? "result.pdf" : "dictionary.pdf"));
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
    EXPECT_GT(pdf.size(), 4 * blank.size()) << "the drawing";
  }
}

}  // namespace
}  // namespace tesselo
