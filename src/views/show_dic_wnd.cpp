#include "views/show_dic_wnd.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "app/control_panel.h"
#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/statistics_picture.h"
#include "views/dic_wnd.h"

namespace tesselo {

// An opened recognition is drawn in the last run's place.
void CShowDicWnd::PaintClient(QPainter& painter) {
  if (const OpenedRecognition* recognition = MainFrame->Recognition.get()) {
    const RunPicture& run = recognition->picture;
    PaintStatistics(painter, contentsRect(), run.model, run.dictionary, run.foundWord);
    return;
  }
  PaintStatistics(painter, contentsRect(), Model(), MainFrame->DicWnd->dictionary, FoundWord);
}

// Rows are measured against the whole window's height, its sizing border included, from the
// top of the client area; a click on the figures does nothing, and neither does a click on
// the words of an opened recognition, which are not the dictionary's.
void CShowDicWnd::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !InClient(position) || MainFrame->Recognition) return;
  DicTable& dictionary = MainFrame->DicWnd->dictionary;
  const std::optional<int> word = WordAtRow(ClientPoint(position).y(), height(), dictionary.NWords,
                                            QFontMetricsF(font(), this));
  if (!word) return;
  dictionary.SetPatNum(*word);
  update();
  MainFrame->Panel->OnCreateSeries();
}

}  // namespace tesselo
