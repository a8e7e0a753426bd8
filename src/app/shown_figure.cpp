#include "app/shown_figure.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "app/main_frame.h"
#include "model/series_model.h"
#include "pictures/experiment_figure.h"
#include "pictures/picture_font.h"
#include "pictures/run_picture.h"
#include "views/alph_wnd.h"
#include "views/dic_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

namespace {

constexpr double kPointsPerInch = 72.0;

ShownFigure ResultFigure(const CMainFrame& frame) {
  if (const OpenedRecognition* recognition = frame.Recognition.get()) {
    const RunPicture& run = recognition->picture;
    return {kRunFigureSize, [&run](QPainter& painter, const QRect& area) {
              PaintExperimentFigure(painter, area.size(), run.model, run.dictionary, run.foundWord,
                                    true, run.bands);
            }};
  }
  const DicTable& dictionary = frame.DicWnd->dictionary;
  const int foundWord = frame.ShowDicWnd->FoundWord;
  return {kRunFigureSize, [&dictionary, foundWord](QPainter& painter, const QRect& area) {
            PaintExperimentFigure(painter, area.size(), Model(), dictionary, foundWord, true);
          }};
}

// The two windows at their places in the column, the column's top-left corner at (0, 0).
ShownFigure DictionaryFigure(const CMainFrame& frame) {
  QWidget* const windows[] = {frame.AlphWnd, frame.DicWnd};
  const QRect column = frame.AlphWnd->geometry().united(frame.DicWnd->geometry());
  return {{column.width(), column.height()}, [windows, column](QPainter& painter, const QRect&) {
            painter.fillRect(QRect(QPoint(0, 0), column.size()), Qt::white);
            for (QWidget* window : windows)
              window->render(&painter, window->pos() - column.topLeft());
          }};
}

}  // namespace

ShownFigure LeftColumnFigure(const CMainFrame& frame) {
  return frame.InResultView() ? ResultFigure(frame) : DictionaryFigure(frame);
}

std::string FigureFileBytes(const ShownFigure& figure, FigureFormat format) {
  return RenderFigure(format, figure.size, kDefaultDpi, figure.paint);
}

QImage FigureImage(const ShownFigure& figure) {
  const std::string png = FigureFileBytes(figure, FigureFormat::kPng);
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                          "PNG");
}

// The figure's pixels are those of the default resolution, and so is its text.
void PrintFigure(const ShownFigure& figure, QPrinter& printer) {
  QPainter painter(&printer);
  const QRect page = painter.viewport();
  const double scale = std::min(static_cast<double>(page.width()) / figure.size.width,
                                static_cast<double>(page.height()) / figure.size.height);
  painter.translate((page.width() - figure.size.width * scale) / 2,
                    (page.height() - figure.size.height * scale) / 2);
  painter.scale(scale, scale);
  QFont font = PictureFont();
  font.setPixelSize(static_cast<int>(font.pointSizeF() * kDefaultDpi / kPointsPerInch + 0.5));
  painter.setFont(font);
  figure.paint(painter, QRect(0, 0, figure.size.width, figure.size.height));
}

}  // namespace tesselo
