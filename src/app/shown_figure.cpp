#include "app/shown_figure.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/experiment_figure.h"
#include "pictures/run_picture.h"
#include "views/alph_wnd.h"
#include "views/dic_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

namespace {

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

// The pictures set their own mapping onto the painter's device pixels, which a scaled painter
// would not follow: the page gets the figure's image, scaled smoothly.
void PrintFigure(const ShownFigure& figure, QPrinter& printer) {
  const QImage image = FigureImage(figure);
  QPainter painter(&printer);
  const QRect page = painter.viewport();
  const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  const QRect target(page.left() + (page.width() - fitted.width()) / 2,
                     page.top() + (page.height() - fitted.height()) / 2, fitted.width(),
                     fitted.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
}

}  // namespace tesselo
