#include "app/shown_figure.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QWidget>
#include <cmath>

#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/experiment_figure.h"
#include "pictures/picture_font.h"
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

constexpr double kPointsPerInch = 72;

// The pictures' font at the size it has in the figure's files, in pixels of kDefaultDpi: a
// recording played back sizes a font in points for the device it plays on, whereas a font in
// pixels scales with the rest of the figure.
QFont FigureFileFont() {
  QFont font = PictureFont();
  font.setPixelSize(
      static_cast<int>(std::lround(font.pointSizeF() * kDefaultDpi / kPointsPerInch)));
  return font;
}

// The figure's drawing commands in its own pixels, to be played on any device at any scale:
// the pictures' own mappings onto the recording's pixels are recorded as they are, and the
// player's transformation follows them.
QPicture FigureRecording(const ShownFigure& figure) {
  QPicture recording;
  QPainter painter(&recording);
  painter.setFont(FigureFileFont());
  figure.paint(painter, QRect(0, 0, figure.size.width, figure.size.height));
  painter.end();
  return recording;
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
// would not follow: the painter plays their recording, scaled. Playing scales a recording by
// the device's resolution over the recording's, which the scale takes back.
void PaintFigureFitted(const ShownFigure& figure, QPainter& painter, const QRectF& page) {
  const QSizeF size(figure.size.width, figure.size.height);
  if (size.isEmpty()) return;
  const QPicture recording = FigureRecording(figure);
  const QSizeF fitted = size.scaled(page.size(), Qt::KeepAspectRatio);
  const QPaintDevice& device = *painter.device();
  const double xResolution = static_cast<double>(device.logicalDpiX()) / recording.logicalDpiX();
  const double yResolution = static_cast<double>(device.logicalDpiY()) / recording.logicalDpiY();
  painter.save();
  painter.translate(page.center() - QPointF(fitted.width(), fitted.height()) / 2);
  painter.scale(fitted.width() / size.width() / xResolution,
                fitted.height() / size.height() / yResolution);
  painter.drawPicture(0, 0, recording);
  painter.restore();
}

void PrintFigure(const ShownFigure& figure, QPrinter& printer) {
  QPainter painter(&printer);
  PaintFigureFitted(figure, painter, painter.viewport());
}

}  // namespace tesselo
